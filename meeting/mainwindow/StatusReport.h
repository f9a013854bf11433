// The answers of the main window to the control server's diagnostics: the machine and
// network status report it asks for, and its remote commands. Both arrive from the member
// module as signals on the GUI thread and are answered exactly once, before the slot returns.
#pragma once

#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/mainwindow/ExeCmdHandler.h"

#include <ice/Control/Conference.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <string>

class CMemberMgr;

// Where the report reads its figures; the program's defaults come from the module table
// and the system helpers, tests give fakes.
struct StatusReportSources {
    std::function<QString()> osName;
    // Of the selected access server; 0 when no login module exists.
    std::function<int()> connectionType;
    std::function<int()> accessId;
    std::function<bool()> wifi;
    // The kept ping results newer than the given time, oldest first.
    std::function<QList<FlkInc::DelayInfo>(uint32_t)> delaysSince;
    std::function<int()> netState;
    std::function<QList<CpuInfo>()> cpus;
    std::function<int()> sysCpuUsage;
    std::function<int()> appCpuUsage;
    std::function<MemInfo()> memory;
    // What the server's remote commands run on: the program's interpreter unless set.
    ExeCmdServices commands = ExeCmdServices::program();

    // The program's sources; the machine figures are those of the remote commands.
    static StatusReportSources program(std::shared_ptr<SharedRunFacts> facts = nullptr);
};

using StatusReportEntries = QList<QPair<std::string, std::string>>;

// The 14 entries of one report, in the order the server documents them.
StatusReportEntries buildStatusReport(const StatusReportSources& sources, uint32_t lastTime);

class StatusReportResponder : public QObject {
    Q_OBJECT
  public:
    explicit StatusReportResponder(StatusReportSources sources = StatusReportSources::program(),
                                   QObject* parent = nullptr);

    // Answers the member module's status requests and remote commands from now on.
    void connectMembers(CMemberMgr* members);

  public slots:
    void slot_notifyReportStatus(Conference::AMD_ConferenceCallback_notifyReportStatusPtr reportStatusCB,
                                 short operatorId, int lastTime);
    void slot_exeCmd(Conference::AMD_ConferenceCallback_exeCmdPtr cmdCB, std::string cmd);

  private:
    StatusReportSources m_sources;
    ExeCmdHandler m_commands;
};
