// Profile folders of office instances whose program ended without cleaning up: removed
// with the pipe sockets they name when an instance starts; folders of running programs
// and everything not ours stay.
#include "docconv/office/OfficeInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A socket file left at path, as an ended instance leaves its pipe.
bool leaveSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray local = QFile::encodeName(path);
    if (fd < 0 || size_t(local.size()) >= sizeof address.sun_path)
        return false;
    memcpy(address.sun_path, local.constData(), size_t(local.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(OfficeProfiles, OnlyProfilesOfEndedProgramsAreSwept)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The sweep looks in the temporary folder: a private one for this test.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    ASSERT_EQ(QDir::tempPath(), QDir(tmp.path()).canonicalPath());
    const QString prefix = tmp.filePath(OfficeInstance::kProfilePrefix);

    // Ended: its lock file is held by no one; its pipe socket goes with it.
    const QString ended = prefix + "ended1";
    const QString endedSocket = tmp.filePath("OSL_PIPE_0_pagemill_ended");
    ASSERT_TRUE(QDir().mkpath(ended + "/profile/user"));
    ASSERT_TRUE(writeText(ended + "/owner.lock", ""));
    ASSERT_TRUE(leaveSocket(endedSocket));
    // A socket named in the list that is not an office pipe stays.
    const QString foreignSocket = tmp.filePath("other.sock");
    ASSERT_TRUE(leaveSocket(foreignSocket));
    ASSERT_TRUE(writeText(ended + "/sockets", (endedSocket + "\n" + foreignSocket + "\n").toUtf8()));

    // Running: its host holds the lock.
    const QString running = prefix + "running";
    ASSERT_TRUE(QDir().mkpath(running));
    ASSERT_TRUE(writeText(running + "/owner.lock", ""));
    const int held = ::open(QFile::encodeName(running + "/owner.lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // Being made: no lock file yet, but just created.
    const QString fresh = prefix + "fresh1";
    ASSERT_TRUE(QDir().mkpath(fresh));
    // Made long ago and never locked.
    const QString stale = prefix + "stale1";
    ASSERT_TRUE(QDir().mkpath(stale));
    const utimbuf longAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    ASSERT_EQ(utime(QFile::encodeName(stale).constData(), &longAgo), 0);
    // Not a profile folder at all.
    const QString other = tmp.filePath("pagemill-other");
    ASSERT_TRUE(QDir().mkpath(other));

    EXPECT_EQ(OfficeInstance::sweepOrphanProfiles(), 2);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_FALSE(QFileInfo::exists(endedSocket));
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(foreignSocket));
    EXPECT_TRUE(QFileInfo::exists(running + "/owner.lock"));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(other));

    // Once its host has ended, the running one goes too.
    ::close(held);
    EXPECT_EQ(OfficeInstance::sweepOrphanProfiles(), 1);
    EXPECT_FALSE(QFileInfo::exists(running));
    qunsetenv("TMPDIR");
}

} // namespace
