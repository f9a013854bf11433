#include "meeting/core/settings/MeetInfoFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// False when the file cannot be read or holds more than maxBytes (content then stops
// just past the limit).
bool readAll(int fd, QByteArray& content, qint64 maxBytes)
{
    char buffer[4096];
    while (content.size() <= maxBytes) {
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
    return false;
}

} // namespace

bool readMeetInfoFile(const QString& folder, MeetParamList& list, QByteArray& prefix, QString* failure)
{
    const auto fail = [failure](const char* reason) {
        if (failure)
            *failure = QString::fromUtf8(reason);
        return false;
    };
    const QByteArray path = (folder + QLatin1String(kMeetInfoFileName)).toUtf8();
    platform::FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        zlog::Main.error("open meeting info fialed! err:%d", errno);
        return fail("the meeting information file \"meetinfo\" cannot be opened");
    }
    QByteArray content;
    if (!readAll(file.get(), content, kMaxMeetInfoBytes)) {
        if (content.size() > kMaxMeetInfoBytes) {
            zlog::Main.error("meeting info too large! (more than %d bytes)",
                             static_cast<int>(kMaxMeetInfoBytes));
            return fail("the meeting information file \"meetinfo\" is too large");
        }
        zlog::Main.error("open meeting info fialed! err:%d", errno);
        return fail("the meeting information file \"meetinfo\" cannot be read");
    }
    file.close();
    if (content.isEmpty()) {
        zlog::Main.error("meeting info size<=0");
        return fail("the meeting information file \"meetinfo\" is empty");
    }

    QByteArray text;
    if (!decodeMeetParamText(content, prefix, text)) {
        zlog::Main.error("decode cmdline err!");
        return fail("the meeting information file \"meetinfo\" is damaged");
    }
    if (!list.fromText(text)) {
        zlog::Main.error("meeting info fromat err!");
        return fail("the meeting information file \"meetinfo\" is damaged");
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
