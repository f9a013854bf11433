// Programs that take the bandwidth a meeting needs (download tools, peer-to-peer video
// players, network television): found among the running processes when the meeting
// window starts, and offered to be ended (the main window's checkBandwidthPrograms).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct BandwidthProgram {
    QString fileName;
    QString description;
    uint32_t pid = 0;
    int kind = 0;
};

// One running process: its id and the names it runs under (the executable's base name,
// and for a Windows program under Wine the base name of its argv[0]).
struct RunningProcess {
    uint32_t pid = 0;
    QStringList names;
};

namespace bandwidth {

// The running processes, read from /proc.
QList<RunningProcess> runningProcesses();
// The names one process runs under now; empty when it is gone.
QStringList namesOfProcess(uint32_t pid);
// The found programs, sorted by kind.
QList<BandwidthProgram> findPrograms(const QList<RunningProcess>& processes);
QString descriptionOfKind(int kind);
// True when the name matches the table's file name the way the check compares them.
bool sameProgram(const QString& name, const QString& tableName);

// Ends a found program; false when it could not be ended or its id now names another
// program. namesOf gives the process's current names (the /proc reader by default).
bool endProgram(const BandwidthProgram& program,
                const std::function<QStringList(uint32_t)>& namesOf = &namesOfProcess);

} // namespace bandwidth
