// Test log server: records every upload it receives. Each call appends one line to
// "<Peer.LogDir>/received.log" and keeps the payload as "<n>.bin" in that folder;
// names sent by clients are logged, never used as file names.
#include "tests/peers/PeerPrograms.h"
#include "tests/peers/servers/PeerProperties.h"
#include <Ice/Ice.h>

#include <ice/Logger/client_log.h>

#include <atomic>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {

// Servant for the client log interface. Its four public operations differ only in how they word
// the log line and which bytes they pass on; the numbering and the file writing happen in keep, so
// the lock is needed there and nowhere else.
class ClientLogServerI : public LogSpace::ClientLogServer {
  public:
    explicit ClientLogServerI(std::string dir) : dir_(std::move(dir)) {}

    void log(const Ice::ByteSeq& data, const Ice::Current&) override { keep("log", data); }
    void logFatal(const LogSpace::FatalLogInfo& info, const Ice::Current&) override
    {
        // The dump travels as the payload and not in the text, so bytes= in the log line counts
        // the dump alone.
        keep("logFatal meetVer=" + info.meetVer + " meetId=" + std::to_string(info.meetId) +
                 " memberId=" + std::to_string(info.memberId) + " dumpTime=" + info.dumpTime,
             info.dumpData);
    }
    void usrReport(const LogSpace::UsrReportInfo& info, const Ice::Current&) override
    {
        // Of the pictures only their number is logged. The description is copied into a byte
        // sequence because keep takes its payload in that form.
        keep("usrReport version=" + info.version + " meetId=" + std::to_string(info.meetId) +
                 " termId=" + std::to_string(info.termId) + " pics=" + std::to_string(info.pics.size()),
             Ice::ByteSeq(info.description.begin(), info.description.end()));
    }
    void logDetail(Ice::Int meetId, const std::string& fileName, const Ice::ByteSeq& data,
                   const Ice::Current&) override
    {
        keep("logDetail meetId=" + std::to_string(meetId) + " fileName=" + fileName, data);
    }

  private:
    void keep(const std::string& what, const Ice::ByteSeq& data)
    {
        // Held over the counter and both files, so concurrent uploads get different numbers and
        // their lines stand in received.log in number order.
        std::lock_guard<std::mutex> lock(mutex_);
        const int n = ++count_;
        // The temporary stream closes at the end of this statement, so the payload file is
        // finished before its line is appended. The folder must exist already, since ofstream
        // creates none.
        std::ofstream(dir_ + "/" + std::to_string(n) + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // A first call of log with 10 bytes gives "1 log bytes=10", next to 1.bin.
        std::ofstream(dir_ + "/received.log", std::ios::app)
            << n << " " << what << " bytes=" << data.size() << std::endl;
    }

    std::string dir_;
    std::mutex mutex_;
    int count_ = 0;
};

} // namespace

int peers::logServerMain(int argc, char** argv)
{
    try {
        Ice::InitializationData init = peers::peerInitData(argc, argv);
        // The holder destroys the communicator when the try block is left, also by an exception.
        Ice::CommunicatorHolder holder(init);
        Ice::CommunicatorPtr communicator = holder.communicator();
        const std::string dir = communicator->getProperties()->getPropertyWithDefault("Peer.LogDir", ".");
        Ice::ObjectAdapterPtr adapter = communicator->createObjectAdapter("LogServer");
        // The servant is added before activation so that the first request already finds it.
        adapter->add(new ClientLogServerI(dir), Ice::stringToIdentity("Log/ClientLogServer"));
        adapter->activate();
        // Printed after activation, and flushed by endl, so whoever reads this line can connect at
        // once.
        std::cout << "log server ready" << std::endl;
        communicator->waitForShutdown();
    } catch (const std::exception& ex) {
        std::cerr << "log server: " << ex.what() << std::endl;
        return 1;
    }
    return 0;
}
