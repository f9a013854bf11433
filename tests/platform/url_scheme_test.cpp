#include "platform/UrlScheme.h"

#include "support/XdgHome.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

TEST(UrlScheme, ExecQuotesOnlyWhatTheFormatReserves)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/zentor/zentor", "/opt/zentor/zentor %u"},
        {"/opt/my dir/zentor", "\"/opt/my dir/zentor\" %u"},
        {"/opt/a$b/zentor", "\"/opt/a\\\\$b/zentor\" %u"},
        {"/opt/100%/zentor", "/opt/100%%/zentor %u"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::desktopExecForProgram(c.path).toStdString(), c.exec) << c.path;
}

class UrlSchemeRegistration : public XdgHomeTest {};

TEST_F(UrlSchemeRegistration, RegisterQueryUnregister)
{
    EXPECT_TRUE(platform::registeredZtmtExec().isEmpty());
    const QString standIn = makeStandIn("my programs/launcher");
    ASSERT_EQ(platform::registerZtmtHandler(standIn), 0);
    // A path with a blank is named through a link without one.
    const QString link = programDir.file("data/zentor/ztmt-launcher");
    EXPECT_EQ(platform::registeredZtmtExec(), link + " %u");
    EXPECT_EQ(QFile::symLinkTarget(link), standIn);
    EXPECT_TRUE(platform::isZtmtHandler(standIn));
    EXPECT_FALSE(platform::isZtmtHandler(makeStandIn("other/launcher")));

    const QString entry = programDir.file("data/applications/") + platform::ztmtDesktopFileName();
    ASSERT_TRUE(QFile::exists(entry));
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.start("desktop-file-validate", {entry});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
    }

    EXPECT_EQ(platform::unregisterZtmtHandler(), 0);
    EXPECT_TRUE(platform::registeredZtmtExec().isEmpty());
    EXPECT_FALSE(platform::isZtmtHandler(standIn));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(platform::unregisterZtmtHandler(), 0);
}

TEST_F(UrlSchemeRegistration, RefusesAMissingProgram)
{
    EXPECT_EQ(platform::registerZtmtHandler(programDir.file("nothing-here")), ENOENT);
    EXPECT_EQ(platform::registerZtmtHandler("relative/launcher"), ENOENT);
    EXPECT_TRUE(platform::registeredZtmtExec().isEmpty());
}

TEST_F(UrlSchemeRegistration, DesktopOpensALinkWithTheRegisteredLauncher)
{
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        GTEST_SKIP() << "xdg-open is not installed";
    // Without a display xdg-open only tries text-mode browsers.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: xdg-open asks no handler without one";
    // An installation folder with a blank opens links like any other.
    int starts = 0;
    for (const char* name : {"launcher", "my programs/launcher"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(platform::registerZtmtHandler(makeStandIn(name)), 0);
        QProcess open;
        open.start("xdg-open", {"ztmt:QUJDRA=="});
        ASSERT_TRUE(open.waitForFinished(30000));
        EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
        ASSERT_TRUE(waitForStarts(++starts));
        EXPECT_TRUE(readRecord().endsWith("1 [ztmt:QUJDRA==]\n")) << readRecord().toStdString();
    }
}

TEST_F(UrlSchemeRegistration, TheDefaultIsReadFromTheAssociationFiles)
{
    const QString standIn = makeStandIn();
    ASSERT_EQ(platform::registerZtmtHandler(standIn), 0);
    ASSERT_TRUE(platform::isZtmtHandler(standIn));
    // Another handler named first in a list read earlier wins, as it does for xdg-mime.
    QDir().mkpath(programDir.file("sysdata/applications"));
    QFile other(programDir.file("sysdata/applications/other-browser.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=other\nExec=/usr/bin/other %u\n");
    other.close();
    QFile list(programDir.file("config/mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Added Associations]\nx-scheme-handler/ztmt=" + platform::ztmtDesktopFileName().toUtf8() +
               ";\n[Default Applications]\nx-scheme-handler/ztmt=other-browser.desktop;\n");
    list.close();
    EXPECT_EQ(platform::registeredZtmtExec(), "/usr/bin/other %u");
    EXPECT_FALSE(platform::isZtmtHandler(standIn));
    // A default whose desktop file is gone does not count.
    ASSERT_TRUE(QFile::remove(programDir.file("sysdata/applications/other-browser.desktop")));
    EXPECT_TRUE(platform::registeredZtmtExec().isEmpty());
}
