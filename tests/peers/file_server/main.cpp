// Test file server: a challenge, a login checked against the control server's signed
// loginInfo, then the member's FSClient session (resumable push, pulls, lists, quota,
// deletion, conversion) or a recording FSSync. Sessions that stop refreshing are dropped.
//
// Settings (Ice properties): FileServer.Endpoints, FileServer.Folder (its files),
// FileServer.KeyFile (the key shared with the control server), FileServer.QuotaKiB (default 1 GiB),
// FileServer.SessionTimeoutMs (default 60000), FileServer.SharedStore (1: other servers
// work in the same folder), FileServer.FaultFile (scripted faults, read at every request
// that awaits an answer), FileServer.PullWindow (default 48: how many pullData of one
// session may be unanswered at once, the most a member keeps outstanding).
//
// A fault file holds lines "<operation> <action> [<number> [<times>]]"; a line with a
// positive <times> applies that many times, otherwise always. Actions: "silence" (the
// request is never answered), "error" (FSExcept with the code <number>), for pullData
// "short" (only the first <number> bytes) and "long" (one byte more than asked), for
// queryFileInfoMany "unfinished" (every file reads as not finished), for login4Client
// "null" (no session proxy). A session's pullData while a whole window of its pulls is
// unanswered writes "file server: pullData beyond the window" to standard output, a
// cancelled upload "file server: upload of <name> cancelled".
#include "Converter.h"
#include "FileStore.h"
#include "tests/peers/PeerPrograms.h"
#include "tests/peers/servers/FileServerTicket.h"
#include "tests/peers/servers/PeerProperties.h"

#include <Ice/Ice.h>
#include <IceUtil/Timer.h>
#include <ice/FileServer/FSWorker.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

namespace peers {

namespace {

typedef std::chrono::steady_clock Clock;

// Who is logged in, and when each session was last heard of.
class Sessions : public IceUtil::TimerTask {
  public:
    Sessions(const Ice::ObjectAdapterPtr& adapter, int timeoutMs) : adapter_(adapter), timeoutMs_(timeoutMs)
    {
    }
    Ice::ObjectPrx add(const Ice::ObjectPtr& servant, Ice::Identity& id)
    {
        id = Ice::stringToIdentity("session/" + Ice::generateUUID());
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_[id] = Clock::now();
        }
        return adapter_->add(servant, id);
    }
    void touch(const Ice::Identity& id)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = seen_.find(id);
        if (it != seen_.end())
            it->second = Clock::now();
    }
    void drop(const Ice::Identity& id)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!seen_.erase(id))
                return;
        }
        try {
            adapter_->remove(id);
        } catch (const Ice::Exception&) {
        }
    }
    void runTimerTask() override
    {
        std::vector<Ice::Identity> silent;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const auto& [id, when] : seen_)
                if (Clock::now() - when > std::chrono::milliseconds(timeoutMs_))
                    silent.push_back(id);
        }
        for (const Ice::Identity& id : silent)
            drop(id);
    }

  private:
    Ice::ObjectAdapterPtr adapter_;
    const int timeoutMs_;
    std::mutex mutex_;
    std::map<Ice::Identity, Clock::time_point> seen_;
};
typedef IceUtil::Handle<Sessions> SessionsPtr;

struct Fault {
    std::string action;
    long long number = 0;
};

class Faults {
  public:
    explicit Faults(std::string path) : path_(std::move(path)) {}

    bool take(const std::string& op, Fault& out)
    {
        // An empty or missing script, the usual case, costs one stat per request.
        struct stat st {};
        if (path_.empty() || ::stat(path_.c_str(), &st) != 0 || st.st_size == 0)
            return false;
        std::ifstream in(path_);
        std::string line;
        std::lock_guard<std::mutex> lock(mutex_);
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string name;
            Fault f;
            long long times = 0;
            if (!(words >> name >> f.action) || name != op)
                continue;
            words >> f.number >> times;
            if (times > 0 && used_[line] >= times)
                continue;
            ++used_[line];
            out = f;
            return true;
        }
        return false;
    }
    // Keeps a request that is never to be answered alive until the server ends.
    void hold(const IceUtil::Handle<Ice::AMDCallback>& cb)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(cb);
    }

  private:
    const std::string path_;
    std::mutex mutex_;
    std::map<std::string, long long> used_;
    std::vector<IceUtil::Handle<Ice::AMDCallback>> held_;
};

// Applies a scripted silence or refusal; other actions are the operation's to apply.
template <class Cb> bool scripted(Faults& faults, const Cb& cb, const std::string& op, Fault& f)
{
    if (!faults.take(op, f))
        return false;
    if (f.action == "silence") {
        faults.hold(cb);
        return true;
    }
    if (f.action == "error") {
        cb->ice_exception(fsError(static_cast<FileServer::FSError>(f.number), "scripted refusal"));
        return true;
    }
    return false;
}

// Runs a request against the store, answering its call-back with the result or the refusal.
template <class Cb, class Fn> void answer(const Cb& cb, Fn fn)
{
    try {
        fn();
    } catch (const FileServer::FSExcept& ex) {
        cb->ice_exception(ex);
    } catch (const std::exception& ex) {
        cb->ice_exception(fsError(FileServer::FS_INTERNAL_ERROR, ex.what()));
    }
}

class FSClientI : public FileServer::FSClient {
  public:
    FSClientI(FileStore& store, Converter& converter, const SessionsPtr& sessions, const FileCaller& caller,
              Faults& faults, int pullWindow)
        : store_(store), converter_(converter), sessions_(sessions), caller_(caller), faults_(faults),
          pullWindow_(pullWindow)
    {
    }

    void refresh(const Ice::Current& c) override { sessions_->touch(c.id); }
    void destroy(const Ice::Current& c) override { sessions_->drop(c.id); }

#define ZT_CB(op) const FileServer::AMD_FSClient_##op##Ptr& cb
#define ZT_SCRIPTED(op)                                                                                      \
    Fault fault;                                                                                             \
    if (scripted(faults_, cb, #op, fault))                                                                   \
        return;
    void queryFileInfo_async(ZT_CB(queryFileInfo), const FileServer::QueryFileInfoRequest& r,
                             const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        answer(cb, [&] { cb->ice_response(store_.queryFileInfo(caller_, r)); });
    }
    void queryFileInfoMany_async(ZT_CB(queryFileInfoMany), const FileServer::QueryFileInfoRequestSeq& r,
                                 const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(queryFileInfoMany)
        answer(cb, [&] {
            FileServer::UserFileInfoSeq files = store_.queryFileInfoMany(caller_, r);
            if (fault.action == "unfinished")
                for (auto& f : files)
                    f.fstatus = FileServer::FILE_UNFINISHED;
            cb->ice_response(files);
        });
    }
    void list_async(ZT_CB(list), const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(list)
        answer(cb, [&] { cb->ice_response(store_.list(caller_)); });
    }
    void stat_async(ZT_CB(stat), const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(stat)
        answer(cb, [&] { cb->ice_response(store_.stat()); });
    }
    void beginPush_async(ZT_CB(beginPush), const FileServer::BeginPushRequest& r,
                         const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(beginPush)
        answer(cb, [&] { cb->ice_response(store_.beginPush(caller_, r)); });
    }
    void cancelPush_async(ZT_CB(cancelPush), const std::string& pushid, const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(cancelPush)
        answer(cb, [&] {
            const std::string name = store_.cancelPush(caller_, pushid);
            std::cout << "file server: upload of " << name << " cancelled" << std::endl;
            cb->ice_response();
        });
    }
    void pushData_async(ZT_CB(pushData), const FileServer::PushDataRequest& r, const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        // A block sent ahead in a run comes without a request id (no answer is awaited):
        // the store keeps it for the run's answered block, which writes the run at once.
        // Scripted faults apply to answered blocks.
        const bool more = c.requestId == 0;
        if (more) {
            answer(cb, [&] {
                store_.pushData(caller_, r, true);
                cb->ice_response();
            });
            return;
        }
        ZT_SCRIPTED(pushData)
        answer(cb, [&] {
            store_.pushData(caller_, r);
            cb->ice_response();
        });
    }
    void endPush_async(ZT_CB(endPush), const std::string& pushid, const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(endPush)
        answer(cb, [&] {
            store_.endPush(caller_, pushid);
            cb->ice_response();
        });
    }
    void pullData_async(ZT_CB(pullData), const FileServer::PullDataRequest& r, const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        // A member keeps a bounded window of block requests outstanding per server: one
        // more is the client's fault, logged for tests to find.
        if (pullsUnanswered_.fetch_add(1) >= pullWindow_)
            std::cout << "file server: pullData beyond the window (" << pullWindow_ << " unanswered)"
                      << std::endl;
        Fault fault;
        if (faults_.take("pullData", fault) && fault.action == "silence") {
            faults_.hold(cb); // stays unanswered
            return;
        }
        // Counted off before the answer goes out, as the next request may follow at once.
        --pullsUnanswered_;
        if (fault.action == "error") {
            cb->ice_exception(fsError(static_cast<FileServer::FSError>(fault.number), "scripted refusal"));
            return;
        }
        answer(cb, [&] {
            // The answer is marshalled before ice_response returns, so the dispatching
            // thread's buffer serves its next pull.
            thread_local FileServer::DataSeq data;
            store_.pullData(caller_, r, data);
            if (fault.action == "short" && static_cast<long long>(data.size()) > fault.number)
                data.resize(static_cast<size_t>(std::max(0LL, fault.number)));
            else if (fault.action == "long")
                data.push_back(0);
            cb->ice_response(data);
        });
    }
    void delFile_async(ZT_CB(delFile), const FileServer::DelRequest& r, const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        ZT_SCRIPTED(delFile)
        answer(cb, [&] {
            store_.delFile(caller_, r);
            cb->ice_response();
        });
    }
    void convert_async(ZT_CB(convert), const DocConverter::DocConvertRequest& r,
                       const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        answer(cb, [&] { cb->ice_response(converter_.start(caller_, r)); });
    }
    void convertTaskState_async(ZT_CB(convertTaskState), const std::string& taskId,
                                const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        answer(cb, [&] {
            DocConverter::DocConvertResponse result{};
            const DocConverter::TaskState state = converter_.state(caller_, taskId, result);
            cb->ice_response(state, result);
        });
    }
#undef ZT_SCRIPTED
#undef ZT_CB

  private:
    FileStore& store_;
    Converter& converter_;
    SessionsPtr sessions_;
    const FileCaller caller_;
    Faults& faults_;
    const int pullWindow_;
    std::atomic<int> pullsUnanswered_{0};
};

// A synchronising peer's session: records what it is told and serves stored files by
// "kind/owner/name".
class FSSyncI : public FileServer::FSSync {
  public:
    FSSyncI(FileStore& store, const SessionsPtr& sessions, const FileCaller& caller)
        : store_(store), sessions_(sessions), caller_(caller)
    {
    }
    void refresh(const Ice::Current& c) override { sessions_->touch(c.id); }
    void destroy(const Ice::Current& c) override { sessions_->drop(c.id); }

#define ZT_CB(op) const FileServer::AMD_FSSync_##op##Ptr& cb
    void getSyncFileData_async(ZT_CB(getSyncFileData), const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        std::lock_guard<std::mutex> lock(mutex_);
        cb->ice_response(FileServer::DataSeq(recorded_.begin(), recorded_.end()));
    }
    void notifySync_async(ZT_CB(notifySync), const FileServer::SyncNotification& n,
                          const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        std::lock_guard<std::mutex> lock(mutex_);
        recorded_ += "notifySync " + std::to_string(n.id) + " " + std::to_string(int(n.op)) + " " + n.name +
                     " " + std::to_string(n.fields.size()) + "\n";
        cb->ice_response();
    }
    void pullData_async(ZT_CB(pullData), const std::string& fileId, Ice::Long startPos, Ice::Long len,
                        const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        answer(cb, [&] {
            const auto first = fileId.find('/');
            const auto second = first == std::string::npos ? first : fileId.find('/', first + 1);
            if (second == std::string::npos)
                throw fsError(FileServer::FS_FILE_NOT_FOUND, "a file id is kind/owner/name");
            FileServer::PullDataRequest r{};
            r.fileType = std::stoi(fileId.substr(0, first)) == 1 ? FileServer::FT_CONTENT_FILE
                                                                 : FileServer::FT_SHARE_FILE;
            r.ownerId = static_cast<short>(std::stoi(fileId.substr(first + 1, second - first - 1)));
            r.fileName = fileId.substr(second + 1);
            r.startPos = startPos;
            r.len = len;
            cb->ice_response(store_.pullData(caller_, r));
        });
    }
    void initSyncCallbackObj_async(ZT_CB(initSyncCallbackObj), const Ice::Identity& id,
                                   const Ice::Current& c) override
    {
        sessions_->touch(c.id);
        std::lock_guard<std::mutex> lock(mutex_);
        recorded_ += "initSyncCallbackObj " + Ice::identityToString(id) + "\n";
        cb->ice_response();
    }
#undef ZT_CB

  private:
    FileStore& store_;
    SessionsPtr sessions_;
    const FileCaller caller_;
    std::mutex mutex_;
    std::string recorded_;
};

class FSWorkerI : public FileServer::FSWorker {
  public:
    FSWorkerI(FileStore& store, Converter& converter, const SessionsPtr& sessions, const std::string& key,
              int timeoutMs, Faults& faults, int pullWindow)
        : store_(store), converter_(converter), sessions_(sessions), key_(key), timeoutMs_(timeoutMs),
          faults_(faults), pullWindow_(pullWindow)
    {
    }
    Ice::Int getSessionTimeout(const Ice::Current&) override { return timeoutMs_; }
    std::string getMacAddr(const Ice::Current&) override { return "02:00:00:00:00:01"; }
    std::string getChallengeStr(Ice::Short termId, const Ice::Current&) override
    {
        std::uniform_int_distribution<int> digit(0, 15);
        std::string challenge;
        std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < 32; ++i)
            challenge += "0123456789abcdef"[digit(random_)];
        challenges_[challenge] = termId;
        return challenge;
    }
    FileServer::FSClientPrx login4Client(const FileServer::LoginRequest& r, const Ice::Current&) override
    {
        const FileCaller caller = admit(r);
        Fault fault;
        if (faults_.take("login4Client", fault)) {
            if (fault.action == "null")
                return FileServer::FSClientPrx();
            if (fault.action == "error")
                throw fsError(static_cast<FileServer::FSError>(fault.number), "scripted refusal");
        }
        Ice::Identity id;
        return FileServer::FSClientPrx::uncheckedCast(
            sessions_->add(new FSClientI(store_, converter_, sessions_, caller, faults_, pullWindow_), id));
    }
    FileServer::FSSyncPrx login4Sync(const FileServer::LoginRequest& r, const Ice::Current&) override
    {
        const FileCaller caller = admit(r);
        Ice::Identity id;
        return FileServer::FSSyncPrx::uncheckedCast(
            sessions_->add(new FSSyncI(store_, sessions_, caller), id));
    }
    void deactiveConf(const Ice::Current&) override {}
    void deleteConf(const Ice::Current&) override {}
    void updateConfProp(const Ice::PropertyDict&, const Ice::Current&) override {}

  private:
    // A challenge counts once, for the terminal it was given to; the loginInfo must be
    // the control server's word for this meeting and terminal.
    FileCaller admit(const FileServer::LoginRequest& r)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = challenges_.find(r.auth.challenge);
            if (it == challenges_.end() || it->second != r.termId)
                throw fsError(FileServer::FS_BAD_CHALLENGE, "unknown challenge");
            challenges_.erase(it);
        }
        FileServerTicket ticket;
        if (!readTicket(r.auth.loginInfo, key_, ticket) || ticket.meetID != r.confId ||
            ticket.termID != r.termId)
            throw fsError(FileServer::FS_BAD_LOGIN_INFO, "the login is not vouched for");
        FileCaller caller;
        caller.meetID = r.confId;
        caller.termID = r.termId;
        caller.host = ticket.host;
        return caller;
    }

    FileStore& store_;
    Converter& converter_;
    SessionsPtr sessions_;
    const std::string key_;
    const int timeoutMs_;
    Faults& faults_;
    const int pullWindow_;
    std::mutex mutex_;
    std::mt19937_64 random_{std::random_device{}()};
    std::map<std::string, short> challenges_;
};

} // namespace

} // namespace peers

int peers::fileServerMain(int argc, char** argv)
{
    try {
        Ice::InitializationData init = peers::peerInitData(argc, argv);
        Ice::CommunicatorHolder holder(init);
        Ice::CommunicatorPtr communicator = holder.communicator();
        Ice::PropertiesPtr props = communicator->getProperties();
        const std::string folder = props->getProperty("FileServer.Folder");
        const std::string key = peers::readKeyFile(props->getProperty("FileServer.KeyFile"));
        if (folder.empty() || key.empty()) {
            std::cerr << "file server: FileServer.Folder and a readable FileServer.KeyFile are required"
                      << std::endl;
            return 2;
        }
        const int timeoutMs = props->getPropertyAsIntWithDefault("FileServer.SessionTimeoutMs", 60000);
        peers::FileStore store(folder,
                               std::stoll(props->getPropertyWithDefault("FileServer.QuotaKiB", "1048576")),
                               props->getPropertyAsInt("FileServer.SharedStore") > 0);
        peers::Faults faults(props->getProperty("FileServer.FaultFile"));
        peers::Converter converter(store);

        Ice::ObjectAdapterPtr adapter = communicator->createObjectAdapter("FileServer");
        peers::SessionsPtr sessions = new peers::Sessions(adapter, timeoutMs);
        IceUtil::TimerPtr timer = new IceUtil::Timer();
        timer->scheduleRepeated(sessions, IceUtil::Time::milliSeconds(std::max(50, timeoutMs / 4)));
        const int pullWindow = std::max(1, props->getPropertyAsIntWithDefault("FileServer.PullWindow", 48));
        adapter->add(new peers::FSWorkerI(store, converter, sessions, key, timeoutMs, faults, pullWindow),
                     Ice::stringToIdentity("FSWorker"));
        adapter->activate();
        std::cout << "file server ready" << std::endl;
        communicator->waitForShutdown();
        timer->destroy();
    } catch (const std::exception& ex) {
        std::cerr << "file server: " << ex.what() << std::endl;
        return 1;
    }
    return 0;
}
