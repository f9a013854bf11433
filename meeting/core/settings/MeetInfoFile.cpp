#include "meeting/core/settings/MeetInfoFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool readAll(int fd, QByteArray& content)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.append(buffer, static_cast<int>(got));
    }
}

} // namespace

bool readMeetInfoFile(const QString& folder, MeetParamList& list, QByteArray& prefix)
{
    const QByteArray path = (folder + QLatin1String(kMeetInfoFileName)).toUtf8();
    platform::FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        zlog::Main.error("open meeting info fialed! err:%d", errno);
        return false;
    }
    QByteArray content;
    if (!readAll(file.get(), content)) {
        zlog::Main.error("open meeting info fialed! err:%d", errno);
        return false;
    }
    file.close();
    if (content.isEmpty()) {
        zlog::Main.error("meeting info size<=0");
        return false;
    }

    QByteArray text;
    if (!decodeMeetParamText(content, prefix, text)) {
        zlog::Main.error("decode cmdline err!");
        return false;
    }
    if (!list.fromText(text)) {
        zlog::Main.error("meeting info fromat err!");
        return false;
    }
    return true;
}

bool writeMeetInfoFile(const QString& folder, const MeetParamList& list, const QByteArray& prefix)
{
    const QByteArray blob =
        encodeMeetParamText(prefix.isEmpty() ? QByteArray(kDefaultMeetParamPrefix) : prefix,
                            list.toText(MeetParamClassRun | MeetParamClassLauncher));
    const QByteArray path = (folder + QLatin1String(kMeetInfoFileName)).toUtf8();
    const QByteArray tempPath = path + ".tmp";

    // Written beside the target and renamed over it, so a reader never sees half a blob.
    ::unlink(tempPath.constData());
    platform::FileDescriptor file(::open(
        tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!file.valid()) {
        zlog::Main.error("write meeting info failed! err:%d", errno);
        return false;
    }
    const bool written = ::fchmod(file.get(), S_IRUSR | S_IWUSR) == 0 &&
                         platform::writeAll(file.get(), blob.constData(), static_cast<size_t>(blob.size()));
    const int writeErr = errno;
    if (!file.close() || !written) {
        zlog::Main.error("write meeting info failed! err:%d", written ? errno : writeErr);
        ::unlink(tempPath.constData());
        return false;
    }
    if (::rename(tempPath.constData(), path.constData()) != 0) {
        zlog::Main.error("write meeting info failed! err:%d", errno);
        ::unlink(tempPath.constData());
        return false;
    }
    return true;
}
