#include "platform/UrlScheme.h"

#include "support/XdgHome.h"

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
    EXPECT_EQ(platform::registeredZtmtExec(), "\"" + standIn + "\" %u");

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
    EXPECT_FALSE(QFile::exists(entry));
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
    ASSERT_EQ(platform::registerZtmtHandler(makeStandIn()), 0);
    QProcess open;
    open.start("xdg-open", {"ztmt:QUJDRA=="});
    ASSERT_TRUE(open.waitForFinished(30000));
    ASSERT_TRUE(waitForStarts(1));
    EXPECT_EQ(readRecord(), "1 [ztmt:QUJDRA==]\n");
}
