// The update thread run in this process against the update-server stub, reporting to a
// recording handle, with the release most cases publish.
#pragma once

#include "LauncherTrace.h"
#include "UpdateRunFixture.h"
#include "launcher/update/UpdateThread.h"
#include "support/WaitUntil.h"

#include <map>
#include <memory>
#include <string>
#include <zlib.h>

namespace updatedriver_test {

class UpdateDriverTest : public UpdateRunFixture {
  protected:
    void SetUp() override
    {
        UpdateRunFixture::SetUp();
        ASSERT_TRUE(StartTrace(launcherTraceConfig(prog + "log")));
    }
    void TearDown() override { StopTrace(); }

    // The run on this thread with the link's parameters, reporting to the recording
    // handle or to another; its result.
    int runUpdate(const std::string& link, CUpdateThread* custom = nullptr, CUpdateHandle* reportTo = nullptr)
    {
        CCmdParamList::instance().load(link);
        std::unique_ptr<CUpdateThread> owned;
        CUpdateThread* thread = custom;
        if (!thread) {
            owned = std::make_unique<CUpdateThread>(prog);
            thread = owned.get();
        }
        thread->setHandle(reportTo ? reportTo : &handle);
        thread->setTrustedServers(CTrustedServers::forProgram(prog));
        return thread->RunUpdate();
    }

    std::string log()
    {
        StopTrace();
        const std::string text = readFileText(prog + "log/ZTMeeting.log");
        StartTrace(launcherTraceConfig(prog + "log"));
        return text;
    }

    // The start command's record, once it is there (the updater does not wait for it).
    std::string started(const std::string& expected = "started \n") const
    {
        waitUntil([&] { return readFileText(prog + "started.txt") == expected; }, 10000);
        return readFileText(prog + "started.txt");
    }

    // Publishes version 2.0.0.0 over an installed 1.0.0.0 with the description's job for
    // app.dat changed: a file job ("=dlfl;...") replaces the job's first fields and keeps
    // its check fields, any other job the whole line.
    void publishWithAppDatJob(const std::string& job);

    RecordingHandle handle;
};

// The release most cases use: version 2.0.0.0 with a packed and a plain file, one in a
// new sub-folder, the start command, and a file it retires.
inline const std::map<std::string, std::string>& newFiles()
{
    static const std::map<std::string, std::string> files = {
        {"libParley.so", std::string(300000, 'P') + "meeting library 2"},
        {"app.dat", "application data 2\n"},
        {"res/fresh/readme.txt", "new folder\n"},
        {"bin/startmeet", UpdateRunFixture::kStartScript},
    };
    return files;
}

// The error report as the log server receives it.
inline std::string inflate(const std::string& packed)
{
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace updatedriver_test
