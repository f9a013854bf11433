#include "meeting/mainwindow/StatusReport.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/mainwindow/ExeCmdHandler.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::string decimal(long long value)
{
    return std::to_string(value);
}

} // namespace

StatusReportSources StatusReportSources::program(std::shared_ptr<SharedRunFacts> facts)
{
    // The machine figures are the ones the remote commands read.
    const ExeCmdServices machine = ExeCmdServices::program(facts);
    StatusReportSources s;
    s.commands = machine;
    s.osName = machine.osName;
    s.connectionType = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getAccessExtraValue() : 0;
    };
    s.accessId = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getAccessId() : 0;
    };
    s.wifi = [] {
        CLoginMgr* login = loginModule();
        return login && login->isWifi();
    };
    s.delaysSince = [](uint32_t time) {
        QList<FlkInc::DelayInfo> out;
        if (FlkInc* flk = transportModule())
            flk->getDelayInfosSince(time, out);
        return out;
    };
    s.netState = [] {
        FlkInc* flk = transportModule();
        return flk ? flk->getNetState() : -1;
    };
    s.cpus = machine.cpus;
    s.sysCpuUsage = machine.sysCpuUsage;
    s.appCpuUsage = machine.appCpuUsage;
    s.memory = machine.memory;
    return s;
}

StatusReportEntries buildStatusReport(const StatusReportSources& s, uint32_t lastTime)
{
    uint32_t valueTime = lastTime;
    QJsonArray delays;
    for (const FlkInc::DelayInfo& record : s.delaysSince(lastTime)) {
        QJsonObject one;
        one.insert("time", static_cast<qint64>(record.time));
        one.insert("delay", record.delay);
        delays.append(one);
        valueTime = record.time;
    }
    const QList<CpuInfo> cpus = s.cpus();
    MemInfo memory = s.memory();
    // A machine that reports no memory total must not divide by zero.
    const uint32_t total = memory.physTotal ? memory.physTotal : 1;
    const long long usedPercent =
        (static_cast<long long>(total) - memory.physAvail) * 100 / static_cast<long long>(total);
    const QString network = s.wifi() ? QCoreApplication::translate("meetingMainDlg", "wifi")
                                     : QCoreApplication::translate("meetingMainDlg", "Wired");

    StatusReportEntries entries;
    entries.append({"sysInfo", s.osName().toStdString()});
    entries.append({"connectionType", decimal(s.connectionType())});
    entries.append({"networkType", network.toStdString()});
    entries.append({"valueTime", decimal(valueTime)});
    entries.append({"delayInfo", QJsonDocument(delays).toJson(QJsonDocument::Compact).toStdString()});
    entries.append({"networkScore", decimal(s.netState())});
    entries.append({"accessid", decimal(s.accessId())});
    // No processor entry: the speed is unknown, reported as 0.
    entries.append({"cpuMHzSpeed", decimal(cpus.isEmpty() ? 0 : cpus.first().speed)});
    entries.append({"cpuNuclear", decimal(cpus.size())});
    entries.append({"sysCpuUsage", decimal(s.sysCpuUsage())});
    entries.append({"appCpuUsage", decimal(s.appCpuUsage())});
    entries.append({"usagePhys", decimal(usedPercent)});
    entries.append({"totalMemory", decimal(memory.physTotal)});
    entries.append({"availMemory", decimal(memory.physAvail)});
    return entries;
}

StatusReportResponder::StatusReportResponder(StatusReportSources sources, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_commands(m_sources.commands)
{
}

void StatusReportResponder::connectMembers(CMemberMgr* members)
{
    if (!members)
        return;
    connect(members, &CMemberMgr::s_notifyReportStatus, this, &StatusReportResponder::slot_notifyReportStatus,
            Qt::UniqueConnection);
    connect(members, &CMemberMgr::s_exeCmd, this, &StatusReportResponder::slot_exeCmd, Qt::UniqueConnection);
}

void StatusReportResponder::slot_notifyReportStatus(
    Conference::AMD_ConferenceCallback_notifyReportStatusPtr reportStatusCB, short, int lastTime)
{
    Conference::StringStringMap report;
    for (const auto& entry : buildStatusReport(m_sources, static_cast<uint32_t>(lastTime)))
        report[entry.first] = entry.second;
    reportStatusCB->ice_response(report);
}

void StatusReportResponder::slot_exeCmd(Conference::AMD_ConferenceCallback_exeCmdPtr cmdCB, std::string cmd)
{
    m_commands.answerRemote(cmdCB, cmd);
}
