// Stand-ins for the application core's logging and text helpers, for test builds
// made before those services are linked in. Every definition is weak: once the
// core's own definitions are part of the link, they take over.
#include "PortalTestSupport.h"

#include "meeting/core/ModuleLog.h"
#include "meeting/core/TextHelpers.h"

#include <QMutex>
#include <QUuid>
#include <atomic>
#include <cstdio>

namespace {
QMutex g_captureMutex;
QStringList g_captured;
}  // namespace

__attribute__((weak)) void ModuleLog::writeV(int level, const char* format, va_list args) const
{
    char line[4096];
    std::vsnprintf(line, sizeof(line), format, args);
    QMutexLocker locker(&g_captureMutex);
    g_captured.append(QStringLiteral("[%1][%2] %3").arg(QLatin1String(m_tag)).arg(level).arg(QString::fromUtf8(line)));
}

__attribute__((weak)) void ModuleLog::write(int level, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    writeV(level, format, args);
    va_end(args);
}

__attribute__((weak)) QString makeRequestId()
{
    static const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2").arg(uuid).arg(++counter);
}

__attribute__((weak)) QByteArray redactSecret(const QByteArray& value)
{
    return "<secret:" + QByteArray::number(value.size()) + " bytes>";
}

QStringList capturedLogLines()
{
    QMutexLocker locker(&g_captureMutex);
    return g_captured;
}

void clearCapturedLogLines()
{
    QMutexLocker locker(&g_captureMutex);
    g_captured.clear();
}

bool logCaptureActive()
{
    clearCapturedLogLines();
    zlog::Main.write(LogDetail, "capture probe");
    const bool active = !capturedLogLines().isEmpty();
    clearCapturedLogLines();
    return active;
}
