// The status report the control server asks for and the remote commands, answered through
// the responder the main window owns, with injected machine and network figures.
#include "meeting/mainwindow/StatusReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

template <class Base> class CountingReply : public Base {
  public:
    int answers = 0;
    int failures = 0;
    void ice_exception(const std::exception&) override { ++failures; }
    void ice_exception() override { ++failures; }
};

class StatusReply : public CountingReply<Conference::AMD_ConferenceCallback_notifyReportStatus> {
  public:
    Conference::StringStringMap result;
    void ice_response(const Conference::StringStringMap& r) override
    {
        ++answers;
        result = r;
    }
};

class CmdReply : public CountingReply<Conference::AMD_ConferenceCallback_exeCmd> {
  public:
    std::string result;
    void ice_response(const std::string& r) override
    {
        ++answers;
        result = r;
    }
};

struct Machine {
    QList<FlkInc::DelayInfo> kept = {{90, 40}, {100, 12}, {101, -1}, {102, 30}};
    QList<CpuInfo> cpus = {{0, "cpu0", 2400}, {1, "cpu1", 2400}};
    MemInfo memory{};
    bool wifi = false;

    StatusReportSources sources()
    {
        memory.physTotal = 8000;
        memory.physAvail = 2000;
        StatusReportSources s;
        s.osName = [] { return QStringLiteral("Debian GNU/Linux 12, x86_64"); };
        s.connectionType = [] { return 2; };
        s.accessId = [] { return 17; };
        s.wifi = [this] { return wifi; };
        s.delaysSince = [this](uint32_t time) {
            QList<FlkInc::DelayInfo> out;
            for (const auto& d : kept)
                if (d.time > time)
                    out.append(d);
            return out;
        };
        s.netState = [] { return 8; };
        s.cpus = [this] { return cpus; };
        s.sysCpuUsage = [] { return 35; };
        s.appCpuUsage = [] { return 4; };
        s.memory = [this] { return memory; };
        return s;
    }
};

QString value(const StatusReportEntries& entries, const char* key)
{
    for (const auto& e : entries)
        if (e.first == key)
            return QString::fromStdString(e.second);
    return "<absent>";
}

TEST(StatusReport, FourteenKeysInTheServersOrderWithTheFiguresOfTheMachine)
{
    Machine machine;
    const StatusReportEntries entries = buildStatusReport(machine.sources(), 99);
    QStringList keys;
    for (const auto& e : entries)
        keys << QString::fromStdString(e.first);
    EXPECT_EQ(keys, QStringList({"sysInfo", "connectionType", "networkType", "valueTime", "delayInfo",
                                 "networkScore", "accessid", "cpuMHzSpeed", "cpuNuclear", "sysCpuUsage",
                                 "appCpuUsage", "usagePhys", "totalMemory", "availMemory"}));
    EXPECT_EQ(value(entries, "sysInfo"), "Debian GNU/Linux 12, x86_64");
    EXPECT_EQ(value(entries, "connectionType"), "2");
    EXPECT_EQ(value(entries, "networkType"), "Wired");
    EXPECT_EQ(value(entries, "networkScore"), "8");
    EXPECT_EQ(value(entries, "accessid"), "17");
    EXPECT_EQ(value(entries, "cpuMHzSpeed"), "2400");
    EXPECT_EQ(value(entries, "cpuNuclear"), "2");
    EXPECT_EQ(value(entries, "sysCpuUsage"), "35");
    EXPECT_EQ(value(entries, "appCpuUsage"), "4");
    EXPECT_EQ(value(entries, "usagePhys"), "75");
    EXPECT_EQ(value(entries, "totalMemory"), "8000");
    EXPECT_EQ(value(entries, "availMemory"), "2000");
}

TEST(StatusReport, DelayRecordsNewerThanTheRequestSetTheValueTime)
{
    struct Case {
        int lastTime;
        QString valueTime;
        QList<QPair<int, int>> records;
    };
    const QList<Case> cases = {
        {99, "102", {{100, 12}, {101, -1}, {102, 30}}},
        {101, "102", {{102, 30}}},
        // Nothing newer: the caller's own time comes back with an empty list.
        {500, "500", {}},
    };
    Machine machine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastTime);
        const StatusReportEntries entries = buildStatusReport(machine.sources(), c.lastTime);
        EXPECT_EQ(value(entries, "valueTime"), c.valueTime);
        const QJsonDocument json = QJsonDocument::fromJson(value(entries, "delayInfo").toUtf8());
        ASSERT_TRUE(json.isArray());
        QList<QPair<int, int>> got;
        for (const QJsonValue& v : json.array())
            got.append({v.toObject().value("time").toInt(), v.toObject().value("delay").toInt()});
        EXPECT_EQ(got, c.records);
    }
}

TEST(StatusReport, OddMachinesStillGiveNumbers)
{
    Machine machine;
    machine.cpus.clear();
    machine.wifi = true;
    StatusReportSources s = machine.sources();
    s.memory = [] { return MemInfo{}; };
    const StatusReportEntries entries = buildStatusReport(s, 0);
    EXPECT_EQ(value(entries, "cpuMHzSpeed"), "0");
    EXPECT_EQ(value(entries, "cpuNuclear"), "0");
    EXPECT_EQ(value(entries, "usagePhys"), "100");
    EXPECT_EQ(value(entries, "networkType"), "wifi");
}

TEST(StatusReportResponder, AnswersEachRequestExactlyOnce)
{
    Machine machine;
    StatusReportResponder responder(machine.sources());
    IceUtil::Handle<StatusReply> status = new StatusReply;
    responder.slot_notifyReportStatus(status, 3, 99);
    EXPECT_EQ(status->answers, 1);
    EXPECT_EQ(status->failures, 0);
    EXPECT_EQ(status->result.size(), 14u);
    EXPECT_EQ(status->result["valueTime"], "102");

    // The program's interpreter answers; blanks stand for "show".
    struct Case {
        std::string cmd;
        std::string expected;
    };
    IceUtil::Handle<CmdReply> show = new CmdReply;
    responder.slot_exeCmd(show, "show");
    ASSERT_EQ(show->answers, 1);
    const QList<Case> cases = {{"", show->result}, {"   ", show->result}, {"nosuchcmd", "unknow cmd!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        IceUtil::Handle<CmdReply> reply = new CmdReply;
        responder.slot_exeCmd(reply, c.cmd);
        EXPECT_EQ(reply->answers, 1);
        EXPECT_EQ(reply->failures, 0);
        EXPECT_EQ(reply->result, c.expected);
    }
    IceUtil::Handle<CmdReply> sys = new CmdReply;
    responder.slot_exeCmd(sys, "sysstatus");
    EXPECT_EQ(sys->answers, 1);
    EXPECT_NE(sys->result, "unknow cmd!");
}

} // namespace
