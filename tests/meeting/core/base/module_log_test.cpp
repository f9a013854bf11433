#include "external/logging/ztlog.h"
#include "meeting/core/base/ModuleLog.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ModuleLogTest : public ProgramDirTest {
  protected:
    LogCapture log{programDir.path()};

    // The part of each main-log line after the time and thread id: "<LVL> [<tag>] <text>".
    std::vector<std::string> lineBodies() const
    {
        std::vector<std::string> bodies;
        for (const QString& text : log.lines()) {
            const std::string line = text.toStdString();
            int consumed = 0;
            long tid = 0;
            char date[11] = {}, time[13] = {};
            EXPECT_EQ(std::sscanf(line.c_str(), "%10s %12s %ld %n", date, time, &tid, &consumed), 3) << line;
            bodies.push_back(line.substr(static_cast<std::size_t>(consumed)));
        }
        return bodies;
    }
};

TEST_F(ModuleLogTest, HelpersWriteTheirTagLevelAndPrefix)
{
    zlog::Login.req(LogInfo, "login %s %d", "room", 7);
    zlog::Login.rsp(LogWarning, "login=%d", 0);
    zlog::Member.callback(LogDetail, "memberJoin(%d)", 12);
    zlog::HttpLink.info("get %s", "page");
    zlog::Main.detail("d");
    zlog::Main.warning("w");
    zlog::Main.error("e%d", 1);
    zlog::Main.key("k");
    zlog::Pstn.write(LogError, "dial %s", "100");

    const std::vector<std::string> expected = {
        "INF [Login] Req: login room 7",
        "WRN [Login] Rsp: login=0",
        "DTL [Member] Callback: memberJoin(12)",
        "INF [httpLink] get page",
        "DTL [Main] d",
        "WRN [Main] w",
        "ERR [Main] e1",
        "KEY [Main] k",
        "ERR [Pstn] dial 100",
    };
    EXPECT_EQ(lineBodies(), expected);
}

TEST_F(ModuleLogTest, PrefixDoesNotDisturbFormatArguments)
{
    // A '%' in the arguments must stay text: the prefix joins the format only.
    zlog::Audio.req(LogInfo, "%s|%d|%s", "100%d", 5, "x");
    EXPECT_EQ(lineBodies(), std::vector<std::string>{"INF [Audio] Req: 100%d|5|x"});
}

TEST_F(ModuleLogTest, AssertLogNamesFileAndLineOnlyOnFailure)
{
    ZT_ASSERT_LOG(1 + 1 == 2);
    const int line = __LINE__ + 1;
    ZT_ASSERT_LOG(1 + 1 == 3);
    const std::vector<std::string> bodies = lineBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].rfind("ERR [Assert] ", 0), 0u) << bodies[0];
    EXPECT_NE(bodies[0].find(std::string(__FILE__) + "(" + std::to_string(line) + ")"), std::string::npos)
        << bodies[0];
}

TEST(ModuleLogTags, EveryModuleHasItsTag)
{
    const struct {
        const ModuleLog& log;
        const char* tag;
    } cases[] = {
        {zlog::Main, "Main"},
        {zlog::Login, "Login"},
        {zlog::MainLogin, "MainLogin"},
        {zlog::Member, "Member"},
        {zlog::Audio, "Audio"},
        {zlog::Video, "Video"},
        {zlog::WhiteBoard, "WhiteBoard"},
        {zlog::ScreenShr, "ScreenShr"},
        {zlog::Media, "Media"},
        {zlog::MRecord, "MRecord"},
        {zlog::IM, "IM"},
        {zlog::Invite, "Invite"},
        {zlog::AddrBK, "AddrBK"},
        {zlog::FileTran, "FileTran"},
        {zlog::FileCover, "FileCover"},
        {zlog::Notice, "Notice"},
        {zlog::RollCall, "RollCall"},
        {zlog::AnsQues, "AnsQues"},
        {zlog::Sync, "Sync"},
        {zlog::ICE, "ICE"},
        {zlog::HttpLink, "httpLink"},
        {zlog::LogReport, "LogReport"},
        {zlog::Ferrylink, "Ferrylink"},
        {zlog::Pstn, "Pstn"},
        {zlog::VPrnt, "VPrnt"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.log.tag(), c.tag);
}

} // namespace
