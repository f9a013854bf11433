// The application object's small helpers: the run type names and the copy of the
// run-time files next to the image plug-ins.
#include "meeting/core/app/MeetingApp.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Written out first, or closing the file would stamp it again.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RunTypeNames, KnownAndUnknown)
{
    EXPECT_STREQ(MeetingApp::instanceTypeName(0), "MeetApp");
    EXPECT_STREQ(MeetingApp::instanceTypeName(1), "MeetMgrApp");
    EXPECT_STREQ(MeetingApp::instanceTypeName(2), "Unknow");
}

TEST(CopyRuntimeToPlugins, CopiesMissingAndChangedFilesOnly)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("runtime.so");
    const QString dst = dir.filePath("plugins-runtime.so");
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1600000000);
    const QDateTime t2 = QDateTime::fromSecsSinceEpoch(1700000000);

    writeFile(src, "version one", t1);
    ASSERT_TRUE(copyRuntimeToPlugins(src, dst));
    EXPECT_EQ(readFile(dst), "version one");

    // Same size, other time: an old copy is replaced, not kept.
    writeFile(src, "version two", t2);
    ASSERT_TRUE(copyRuntimeToPlugins(src, dst));
    EXPECT_EQ(readFile(dst), "version two");

    // Other size.
    writeFile(src, "version three!", t2);
    ASSERT_TRUE(copyRuntimeToPlugins(src, dst));
    EXPECT_EQ(readFile(dst), "version three!");

    // Unchanged: nothing is written, so a local edit of the copy with the same size and
    // time stays.
    writeFile(dst, "locally edited", t2);
    ASSERT_TRUE(copyRuntimeToPlugins(src, dst));
    EXPECT_EQ(readFile(dst), "locally edited");

    EXPECT_FALSE(copyRuntimeToPlugins(dir.filePath("missing.so"), dir.filePath("nowhere/x.so")));
}

} // namespace
