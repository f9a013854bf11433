// What the sanitizers report in a process's output: a memory error of the address
// sanitizer, a leak, UBSan's "runtime error", or a leak check that could not run. The
// launched-run tests fail on any; tests/peers/meeting-run.sh's meeting_run_crashed looks
// for the same lines in the scenario scripts' runs.
#pragma once

#include <QByteArray>
#include <QList>

namespace testsupport {

inline bool isSanitizerReportLine(const QByteArray& line)
{
    return line.contains("ERROR: AddressSanitizer") || line.contains("ERROR: LeakSanitizer") ||
           line.contains("runtime error:") || line.contains("LeakSanitizer has encountered a fatal error");
}

// The first report, from its first line on and at most lines lines long; empty when the
// output holds none.
inline QByteArray firstSanitizerReport(const QByteArray& output, int lines = 30)
{
    const QList<QByteArray> all = output.split('\n');
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!isSanitizerReportLine(all[i]))
            continue;
        QByteArray report;
        for (qsizetype j = i; j < all.size() && j < i + lines; ++j)
            report += all[j] + '\n';
        return report;
    }
    return QByteArray();
}

} // namespace testsupport
