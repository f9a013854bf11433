// The port a local test server (the portal stub, the test proxy) chose: it prints
// "PORT <n>" as its first line of output.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>

// Waits up to timeoutMs for the started process's first line; 0 when it brought no port.
inline int readPortLine(QProcess& process, int timeoutMs = 10000)
{
    if (!process.waitForStarted(timeoutMs))
        return 0;
    QByteArray line;
    QDeadlineTimer deadline(timeoutMs);
    while (!line.contains('\n') && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        line += process.readAllStandardOutput();
    }
    return line.startsWith("PORT ") ? line.mid(5, line.indexOf('\n') - 5).trimmed().toInt() : 0;
}
