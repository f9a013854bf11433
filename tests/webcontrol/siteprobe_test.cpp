#include "webcontrol/SiteprobeCtrl.h"

#include "platform/UrlScheme.h"
#include "support/XdgHome.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const char kBlob[] = "ztmt:bWVldElEPTQzMjE7a2V5PXg=";

} // namespace

TEST(SiteprobeCtrl, LauncherFromRegisteredCommand)
{
    const struct {
        const char* command;
        const char* path;
    } cases[] = {
        {"\"/opt/z/zentor\" %u", "/opt/z/zentor"},
        {"/opt/z/zentor %1", "/opt/z/zentor"},
        {"/opt/my dir/zentor %u", "/opt/my dir/zentor"},
        {"\"/opt/my dir/zentor\" %u  ", "/opt/my dir/zentor"},
        {"/opt/z/zentor", "/opt/z/zentor"},
        {"/opt/z/zentor   ", "/opt/z/zentor"},
        // A quoted placeholder is not cut: it stays part of the path.
        {"\"/opt/z/zentor\" \"%u\"", "/opt/z/zentor %u"},
        // A command that begins with " %" is not cut either.
        {" %u", " %u"},
        {"", ""},
        {"\"\"", ""},
        {"\"\"  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSiteprobeCtrl::launcherFromCommand(c.command), c.path) << '"' << c.command << '"';
}

TEST(SiteprobeCtrl, VersionAndCommandText)
{
    CSiteprobeCtrl ctrl;
    EXPECT_EQ(ctrl.GetVer(), "1.2.0.0");
    EXPECT_EQ(ctrl.SetCmdInfo(""), 87);
    EXPECT_EQ(ctrl.SetCmdInfo(kBlob), 0);
    EXPECT_EQ(ctrl.SetCmdInfo("anything at all"), 0);
}

class SiteprobeStart : public XdgHomeTest {};

TEST_F(SiteprobeStart, NothingRegisteredGivesThree)
{
    CSiteprobeCtrl ctrl;
    ctrl.SetCmdInfo(kBlob);
    EXPECT_EQ(ctrl.StartMeeting(), 3);
}

TEST_F(SiteprobeStart, OnlyAnEmptyTextOrAMeetingBlobStartsTheLauncher)
{
    ASSERT_EQ(platform::registerZtmtHandler(makeStandIn()), 0);
    CSiteprobeCtrl ctrl;
    for (const char* hostile : {"ztmt:QUJD -stop", "-stop", "ztmt:x;y", "ztmt:$(touch pwned)",
                                "ztmt:\"QUJD\"", "ztmt -ldtype=/tmp/evil.so -start -x:QUJD", "a b"}) {
        ctrl.SetCmdInfo(hostile);
        EXPECT_EQ(ctrl.StartMeeting(), 87) << hostile;
    }
    EXPECT_EQ(ctrl.SetCmdInfo(""), 87);
    EXPECT_EQ(ctrl.StartMeeting(), 0);
    ctrl.SetCmdInfo(kBlob);
    EXPECT_EQ(ctrl.StartMeeting(), 0);
    ASSERT_TRUE(waitForStarts(2));
    // Starts run on their own, so their lines may come in either order.
    QStringList lines = readRecord().split('\n', Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"0", QString("1 [%1]").arg(kBlob)}));
    EXPECT_FALSE(QFileInfo::exists(programDir.file("pwned")));
}

TEST_F(SiteprobeStart, MissingLauncherGivesTheErrorOfTheStart)
{
    const QString standIn = makeStandIn();
    ASSERT_EQ(platform::registerZtmtHandler(standIn), 0);
    QFile::remove(standIn);
    CSiteprobeCtrl ctrl;
    ctrl.SetCmdInfo(kBlob);
    EXPECT_EQ(ctrl.StartMeeting(), 2);
}

TEST_F(SiteprobeStart, CommandLineToolDrivesTheLibrary)
{
    const QString standIn = makeStandIn("my programs/launcher");
    auto run = [](const QStringList& args, QString* out = nullptr) {
        QProcess process;
        process.start(ZT_SITEPROBE_EXE, args);
        process.waitForFinished(60000);
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    QString out;
    EXPECT_EQ(run({"--version"}, &out), 0);
    EXPECT_EQ(out, "1.2.0.0\n");
    EXPECT_EQ(run({"--start", kBlob}), 3);
    EXPECT_EQ(run({"--register", standIn}), 0);
    EXPECT_EQ(run({"--start", "ztmt:x;y"}), 87);
    EXPECT_EQ(run({"--start", kBlob}), 0);
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(readRecord(), QString("1 [%1]\n").arg(kBlob));
    EXPECT_EQ(run({"--unregister"}), 0);
    EXPECT_EQ(run({"--start", kBlob}), 3);
    EXPECT_EQ(run({"--bogus"}), 87);
}
