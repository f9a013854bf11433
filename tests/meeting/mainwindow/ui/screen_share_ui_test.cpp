// The screen-sharing page: the presenter starts and stops the share through the
// screen-share module, the buttons follow the module's notices, not the clicks, and the
// module's start and stop failures become system messages.
#include "PageTestSupport.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/mainwindow/ui/ScreenShareUI.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The module as the page sees it: records the requests, keeps the share state it is told.
class FakeShare : public VScreenShare {
  public:
    QStringList calls;
    Conference::ScreenShareInfo info{"", "", true, 0, 0, 0, false};

    int getModuleId() override { return 14; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isSharing() override { return (info.state & Conference::SSST_SHARING) != 0; }
    bool getCtrlReqState() override { return info.ctrlReqState; }
    void setCtrlReqState(bool) override {}
    void startScreenShare() override { calls << "start"; }
    void stopScreenShare() override { calls << "stop"; }
    short getSharerID() override { return isSharing() ? info.sharer : 0; }
    void getSharerSrcPic() override {}
    void setShareCfg(const VScreenShare::SSCFG& cfg) override
    {
        calls << QString("cfg monitor=%1 areas=%2 programs=%3")
                     .arg(cfg.monitorIndex)
                     .arg(cfg.areaRects.size())
                     .arg(cfg.shareProcesses.size());
    }
    void requestCtrlRight() override {}
    void cancelCtrlReq() override {}
    void rejectCtrlReq(short, Ice::Byte) override {}
    void giveCtrlRight(short) override {}
    void releaseCtrlRight(short) override {}
    void ctrlMsg(const Ice::ByteSeq&) override {}
    short getCtrlerID() override { return info.controller; }
    bool isRemoteCtrlTmpStopped() override { return false; }
    void requestMarked() override {}
    void cancelMarkedReq() override {}
    void startMarked() override {}
    void stopMarked() override {}
    void enableOtherMark(bool) override {}
    bool isMarking() override { return false; }
    bool markState() override { return false; }
    void getAllMarkData() override {}
    void sendMarkData(const Conference::MarkData&) override {}
    void clearAllMarks() override {}
    void sendMouseMsg(int, int, const QPoint&) override {}
    QString mouseMsgText(int, int) override { return {}; }
    void sendKeyMsg(bool, int, bool) override {}
    bool wasSharingAtLineOff() override { return false; }
    void maxShareSize(int& w, int& h) override { w = 1920, h = 1440; }
    QImage getScreenImage() override { return {}; }

    // The server's notices as the module passes them on.
    void started(short sharer)
    {
        info.state = Conference::SSST_SHARING;
        info.sharer = sharer;
        emit s_notifyStartScreenShare(info);
    }
    void stopped(short op)
    {
        info.state = 0;
        info.sharer = 0;
        emit s_notifyStopScreenShare(op);
    }
};

class ScreenShareUITest : public ::testing::Test {
  protected:
    void open(Ice::Byte actor)
    {
        ASSERT_TRUE(members.loginAs(actor));
        ScreenShareUI::Services s;
        s.share = [this] { return &share; };
        s.members = [this] { return &members; };
        s.sync = [this] { return &sync; };
        s.showSysMsg = [this](const QString& text) { messages << text; };
        page = std::make_unique<ScreenShareUI>(nullptr, s);
        page->resize(800, 600);
        page->show();
    }
    bool shown(QToolButton* b) const { return b->isVisibleTo(page.get()); }

    TestMembers members;
    FakeShare share;
    FakeSync sync;
    QStringList messages;
    std::unique_ptr<ScreenShareUI> page;
};

TEST_F(ScreenShareUITest, PresenterStartsTheWholeScreenAndTheButtonsFollowTheNotices)
{
    open(Conference::DEMO_AT);
    EXPECT_EQ(page->getMainTabId().index, 6);
    ASSERT_TRUE(shown(page->startButton()));
    EXPECT_FALSE(shown(page->stopButton()));
    EXPECT_EQ(page->stateLabel()->text(), "There is no screen sharing currently!");

    page->startButton()->click();
    EXPECT_EQ(share.calls, QStringList({"cfg monitor=0 areas=0 programs=0", "start"}));
    EXPECT_TRUE(shown(page->startButton())) << "the click alone changes nothing";

    share.started(1);
    EXPECT_FALSE(shown(page->startButton()));
    EXPECT_TRUE(shown(page->stopButton()));
    EXPECT_EQ(page->stateLabel()->text(), "Your screen is being shared ...  Controller:me");
    EXPECT_EQ(messages, QStringList({"\"me\" started the screen sharing"}));

    page->stopButton()->click();
    EXPECT_EQ(share.calls.last(), "stop");
    share.stopped(1);
    EXPECT_TRUE(shown(page->startButton()));
    EXPECT_FALSE(shown(page->stopButton()));
    EXPECT_EQ(page->stateLabel()->text(), "There is no screen sharing currently!");
    EXPECT_EQ(messages.last(), "\"me\" ended the screen sharing");
}

TEST_F(ScreenShareUITest, OnlyThePresenterGetsTheButtons)
{
    open(Conference::NORMAL_AT);
    EXPECT_FALSE(shown(page->startButton()));
    EXPECT_FALSE(shown(page->stopButton()));
    share.started(2);
    EXPECT_FALSE(shown(page->stopButton())) << "another member's share";
    EXPECT_EQ(messages, QStringList({"\"other\" started the screen sharing"}));

    // The role arrives: the buttons follow once the queued notice is handled.
    members.actorChangedSyncSlot(2, 1, Conference::DEMO_AT);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown(page->stopButton()));
    share.stopped(2);
    EXPECT_TRUE(shown(page->startButton()));
}

TEST_F(ScreenShareUITest, StartAndStopFailuresBecomeSystemMessages)
{
    open(Conference::DEMO_AT);
    emit share.s_callFailed(VScreenShare::SC_START, "no share today");
    emit share.s_callFailed(VScreenShare::SC_STOP, "still no");
    emit share.s_callFailed(VScreenShare::SC_GIVECTRL, "ignored here");
    EXPECT_EQ(messages,
              QStringList({"Failed to start sharing, no share today", "Failed to end sharing, still no"}));
}

} // namespace
