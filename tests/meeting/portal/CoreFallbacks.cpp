// Reading back what the portal client logs: the logging library writes into a
// main log in a temporary folder, opened on first use.
#include "PortalTestSupport.h"

#include "meeting/core/base/ModuleLog.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <ztlog.h>

namespace {
QTemporaryDir* g_logDir = nullptr;
// Byte position in the main log where the captured lines begin. Clearing moves it to the end of
// the file instead of emptying the file: with 120 bytes written, the next read starts at byte 120.
qint64 g_offset = 0;

QString mainLogPath()
{
    return g_logDir->path() + QStringLiteral("/main.log");
}

void ensureLogOpen()
{
    if (g_logDir)
        return;
    g_logDir = new QTemporaryDir;
    // The braces zero the record, so copying at most size - 1 bytes leaves a terminating zero even
    // after a path that was cut.
    ZtLogOpenRecord record{};
    std::strncpy(record.mainLogPath, mainLogPath().toUtf8().constData(), sizeof(record.mainLogPath) - 1);
    std::strncpy(record.errorLogPath, (g_logDir->path() + QStringLiteral("/error.log")).toUtf8().constData(),
                 sizeof(record.errorLogPath) - 1);
    ztLogOpen(&record);
}
} // namespace

QStringList capturedLogLines()
{
    ensureLogOpen();
    ztLogFlush();
    QFile file(mainLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(g_offset);
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void clearCapturedLogLines()
{
    ensureLogOpen();
    ztLogFlush();
    g_offset = QFileInfo(mainLogPath()).size();
}

bool logCaptureActive()
{
    clearCapturedLogLines();
    // The log is cleared before the probe, so only a fresh line can answer, and again after it, so
    // no test finds the probe among its own lines.
    zlog::Main.write(LogKey, "capture probe");
    const bool active = capturedLogLines().join(QString()).contains(QLatin1String("capture probe"));
    clearCapturedLogLines();
    return active;
}
