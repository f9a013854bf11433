// The meeting login dialog over a scripted login module: countdown and retry, the
// failures that end the run, bridge terminals, silent re-login, the update restart and
// the main window shown once.
#include "PortalUiTestSupport.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "meeting/portal/ui/ui_LoginDlg.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ScriptedLogin : public CLoginMgr {
  public:
    int getModuleId() override { return 0; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void startLogin() override { ++starts; }
    void logout() override {}
    void endMeet() override {}
    void cancelAutoEnd() override {}
    int getLoginState() override { return 0; }
    Ice::ObjectPrx getModuleProxy(int) override { return nullptr; }
    int getMeetID() override { return 1; }
    int getMemberID() override { return 1; }
    int getSvrTime() override { return 0; }
    QString getMeetStopedOperName() override { return {}; }
    const std::string& getMeetStopedReason() override { return text; }
    const std::string& getAccessInfo() override { return text; }
    bool isWifi() override { return false; }
    bool isMemberTypeChanged() override { return false; }
    int getAccessId() override { return 0; }
    std::string getPdType() override { return bridge ? "2" : ""; }
    bool isPdType2() override { return bridge; }
    bool isPdType3() override { return false; }
    int getAccessExtraValue() override { return 0; }
    int getAccessDelayMs() override { return -1; }

    int starts = 0;
    bool bridge = false;
    std::string text;
};

class RecordingHost : public MeetingLoginHost {
  public:
    QWidget* mainDialog() override { return &main; }
    void showSysMsg(const QString& message) override { messages << message; }
    void showOnFirstLogin() override { ++shown; }
    void closeMainDialog() override { ++closed; }
    void showLoginFailedExit(const QString& message, bool saveDocs, int autoConfirmMs) override
    {
        exits << message;
        lastSaveDocs = saveDocs;
        lastAutoConfirmMs = autoConfirmMs;
    }

    QWidget main;
    QStringList messages;
    QStringList exits;
    int shown = 0;
    int closed = 0;
    bool lastSaveDocs = false;
    int lastAutoConfirmMs = -1;
};

class LoginDialog : public ::testing::Test {
  protected:
    void SetUp() override
    {
        sharedProgramDir();
        profile.retrySeconds = 2;
        profile.silenceMs = 1500;
        LoginDlg::setRestartHook([this] { ++restarts; });
    }
    LoginDlg* open()
    {
        dialog = new LoginDlg(&host.main, &host, profile, &login);
        return dialog;
    }
    bool closedDialog() const { return dialog.isNull(); }

    ScriptedLogin login;
    RecordingHost host;
    MeetingLoginProfile profile;
    QPointer<LoginDlg> dialog;
    int restarts = 0;
};

TEST_F(LoginDialog, RetryableFailureCountsDownAndTriesAgain)
{
    open()->startLogin(false);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(login.starts, 1);
    dialog->OnLoginFailed("network down", "Ice::ConnectionLostException");
    EXPECT_EQ(dialog->countdown(), 2u);
    EXPECT_FALSE(dialog->form()->progressBar->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->form()->reConnBtn->isVisibleTo(dialog));
    EXPECT_EQ(dialog->labelText(), "Logining failed(network down), 2 seconds later retry!");
    ASSERT_TRUE(waitUntil([&] { return login.starts == 2; }, 30000, 10));
    EXPECT_EQ(dialog->countdown(), 0u);
    EXPECT_TRUE(dialog->form()->progressBar->isVisibleTo(dialog));
    EXPECT_TRUE(host.exits.isEmpty());

    // Relogin during a countdown tries at once.
    dialog->OnLoginFailed("again", "Ice::TimeoutException");
    dialog->form()->reConnBtn->click();
    EXPECT_EQ(login.starts, 3);
    EXPECT_EQ(dialog->countdown(), 0u);
    // The system messages: one per failed attempt, without a number that the dialog's
    // countdown would contradict; a start is said when it is the user's (the first one,
    // Relogin), not for the attempts the countdown starts by itself.
    EXPECT_EQ(host.messages, (QStringList{"Login in the Meeting...", "Logining failed(network down)!",
                                          "Logining failed(again)!", "Login in the Meeting..."}));
}

TEST_F(LoginDialog, ALongFailureWrapsInsideTheDialog)
{
    open()->startLogin(false);
    const int buttonsBefore = dialog->form()->reConnBtn->y();
    dialog->OnLoginFailed(
        "Connection to the access server failed after every one of the candidates was tried",
        "Ice::ConnectionLostException");
    QLabel* label = dialog->form()->labInfo;
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line of the text shows";
    EXPECT_GT(dialog->form()->reConnBtn->y(), buttonsBefore) << "the buttons move below the text";
    EXPECT_LE(dialog->form()->reConnBtn->geometry().bottom(), dialog->contentWidget()->height());
}

TEST_F(LoginDialog, NoRetryNamesEndTheRun)
{
    const char* names[] = {"Conference::ConfIdError",
                           "Conference::AuthError",
                           "Conference::NicknameError",
                           "Conference::ConferenceEndError",
                           "Conference::PINError",
                           "Conference::InviteeNotFoundError",
                           "Conference::InvalidTermTypeError",
                           "Ice::ObjectNotExistException",
                           "Conference::RoomLockedError",
                           "NoAccess"};
    for (const char* name : names) {
        ASSERT_TRUE(LoginDlg::isNoRetryError(name));
        host.exits.clear();
        open()->startLogin(false);
        dialog->OnLoginFailed("refused", name);
        ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10)) << name;
        ASSERT_EQ(host.exits, QStringList{"Logining failed(refused)!"}) << name;
        EXPECT_EQ(host.lastAutoConfirmMs, 0);
    }
    EXPECT_FALSE(LoginDlg::isNoRetryError("Ice::ConnectionLostException"));
}

TEST_F(LoginDialog, BridgeNeverCountsDown)
{
    login.bridge = true;
    open()->startLogin(false);
    dialog->OnLoginFailed("network down", "Ice::ConnectionLostException");
    ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10));
    EXPECT_EQ(host.exits.size(), 1);
    EXPECT_EQ(host.lastAutoConfirmMs, 2000);

    // The console's profile has no bridge rule.
    profile.bridgeNoRetry = false;
    open()->startLogin(false);
    dialog->OnLoginFailed("network down", "Ice::ConnectionLostException");
    EXPECT_EQ(dialog->countdown(), 2u);
    delete dialog;
}

TEST_F(LoginDialog, SuccessShowsTheMainWindowOnceAndSilentModeShowsItself)
{
    const int before = meetingLoginSuccessCount();
    open()->startLogin(false);
    dialog->OnLoginSuccess();
    ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10));
    EXPECT_EQ(host.shown, before == 0 ? 1 : 0);
    EXPECT_TRUE(LoginDlg::hasLoggedIn());

    // A drop: the re-login stays hidden, keeps retrying and shows itself after the silence.
    open()->startLogin(true);
    EXPECT_FALSE(dialog->isVisible());
    dialog->OnLoginFailed("lost", "Ice::ConnectionLostException");
    EXPECT_TRUE(host.messages.filter("Logining failed").isEmpty()) << "hidden: no system messages";
    const int starts = login.starts;
    ASSERT_TRUE(waitUntil([&] { return login.starts > starts; }, 30000, 10))
        << "hidden, it still tries again";
    ASSERT_TRUE(waitUntil([&] { return dialog && dialog->isVisible(); }, 30000, 10));
    EXPECT_FALSE(host.messages.filter("disconnect for exception").isEmpty());
    dialog->OnLoginSuccess();
    ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10));
    EXPECT_EQ(host.shown, before == 0 ? 1 : 0) << "a second success leaves the main window alone";

    // A failure after the meeting was entered offers to save its documents.
    open()->startLogin(false);
    dialog->OnLoginFailed("kicked", "Conference::AuthError");
    ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10));
    EXPECT_TRUE(host.lastSaveDocs);
}

TEST_F(LoginDialog, VersionRefusalRestartsUnlessTheDeveloperSwitchIsSet)
{
    const QString cfg = sharedProgramDir() + "DevelopCfgs.ini";
    QFile::remove(cfg);
    open()->startLogin(false);
    dialog->slot_needUpdateClientVer("9.9.9");
    EXPECT_EQ(restarts, 1);
    QFile file(cfg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[CFG]\nUnupdateWhenLogin=1\n");
    file.close();
    dialog->slot_needUpdateClientVer("9.9.9");
    EXPECT_EQ(restarts, 1);
    QFile::remove(cfg);
    delete dialog;
}

TEST_F(LoginDialog, LeaveClosesTheMainDialog)
{
    open()->startLogin(false);
    dialog->OnLoginFailed("x", "Ice::TimeoutException");
    dialog->form()->exitMeetBtn->click();
    ASSERT_TRUE(waitUntil([&] { return closedDialog(); }, 30000, 10));
    EXPECT_EQ(host.closed, 1);
}

} // namespace
