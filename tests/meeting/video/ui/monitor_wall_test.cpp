// The private monitor wall: tile sizes, which videos fill the tiles (own cameras last,
// shown videos kept over a layout change), camera changes, the local polling rotation and
// its dialog, the switch menu and drops.
#include "VideoUiTestSupport.h"
#include "meeting/video/ui/KVideoMonitorWall.h"
#include "meeting/video/ui/KVideoTabWidget.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/MonitorPollingSetDlg.h"

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

// This client (terminal 1) and A to D (terminals 11 to 14), every camera open.
class MonitorWall : public ::testing::Test {
  protected:
    void SetUp() override
    {
        rig.reset();
        rig.members->myActor = Conference::HOST_AT;
        rig.members->add(1, "Me");
        for (short t = 11; t <= 14; ++t)
            rig.members->add(t, std::string(1, char('A' + t - 11)));
    }
    KVideoMonitorWall* wall() { return scope.controller.tabWidget()->monitorWall(); }
    KVideoMonitorWall* loggedIn()
    {
        KVideoMonitorWall* w = wall();
        w->ss_loginSuccess();
        return w;
    }
    Rig& rig = Rig::get();
    ControllerScope scope;
};

TEST_F(MonitorWall, FourVideosOfAThousandByFiveHundredPage)
{
    KVideoMonitorWall own(nullptr);
    KVideoMonitorWall* w = &own;
    w->ss_loginSuccess();
    EXPECT_EQ(w->layoutMode(), int(Conference::VLO_4));
    w->resize(1000, 500 + 27);
    w->show();
    ASSERT_TRUE(waitUntil([&] { return w->videosPage()->size() == QSize(1000, 500); }));
    ASSERT_EQ(w->tiles().size(), 4);
    for (KVideoUI* t : w->tiles())
        EXPECT_EQ(t->size(), QSize(420, 236));
    EXPECT_EQ(w->tiles().first()->kind(), KVideoUiControl::MonitorTile);
}

TEST_F(MonitorWall, LuboStartsWithOneVideo)
{
    rig.members->properties[Conference::CONFINFO_VIDEO_LUBO] = "1";
    KVideoMonitorWall* w = loggedIn();
    EXPECT_EQ(w->layoutMode(), int(Conference::VLO_1));
    EXPECT_EQ(tileIds(w), QStringList({"11.1"}));
}

TEST_F(MonitorWall, OwnCamerasLastAndShownVideosKeptOverLayouts)
{
    rig.members->add(15, "E", Conference::VS_OPENED, 2);
    rig.members->multi[15] = true;
    rig.members->add(16, "F", Conference::VS_OPENED, 2); // two cameras, no multi-camera flag
    KVideoMonitorWall* w = loggedIn();
    EXPECT_EQ(w->candidates(), QStringList({"11.1", "12.1", "13.1", "14.1", "15.1", "15.2", "16.1", "1.1"}));
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "12.1", "13.1", "14.1"}));
    w->ss_clickedLayout(Conference::VLO_16);
    EXPECT_EQ(tileIds(w).mid(0, 9),
              QStringList({"11.1", "12.1", "13.1", "14.1", "15.1", "15.2", "16.1", "1.1", "0.1"}));
    // A switched-in order survives the change to 4 and back to 16.
    KVideoUI::exchange(w->tiles()[0], w->tiles()[6]);
    w->ss_clickedLayout(Conference::VLO_4);
    EXPECT_EQ(tileIds(w), QStringList({"16.1", "12.1", "13.1", "14.1"}));
    w->ss_clickedLayout(Conference::VLO_16);
    EXPECT_EQ(tileIds(w).mid(0, 9),
              QStringList({"16.1", "12.1", "13.1", "14.1", "11.1", "15.1", "15.2", "1.1", "0.1"}));
    EXPECT_EQ(w->tiles().size(), 16);
}

TEST_F(MonitorWall, CameraChangesRebindOnlyExistingTiles)
{
    rig.members->reset();
    rig.members->add(1, "Me", Conference::VS_CLOSED);
    rig.members->add(11, "A", Conference::VS_OPENED, 3);
    rig.members->multi[11] = true;
    KVideoMonitorWall* w = loggedIn();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "11.2", "11.3", "0.1"}));
    rig.members->cameras[11] = 1;
    emit rig.video->s_cammeraNumberChanged(1, 11);
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "0.1", "0.1", "0.1"}));
    rig.members->add(12, "B", Conference::VS_CLOSED);
    rig.members->changeStatus(12, Conference::VS_OPENED);
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "12.1", "0.1", "0.1"}));
    rig.members->changeStatus(11, Conference::VS_CLOSED);
    EXPECT_EQ(tileIds(w), QStringList({"0.1", "12.1", "0.1", "0.1"}));
    // Three candidates in four tiles: polling has nothing to rotate.
    rig.members->changeStatus(11, Conference::VS_OPENED);
    rig.members->status[1] = Conference::VS_OPENED;
    w->ss_StartPolling();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "12.1", "1.1", "0.1"}));
    w->ss_Timeout2Polling();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "12.1", "1.1", "0.1"}));
}

TEST_F(MonitorWall, PollingMovesAWindowOfFourThroughTheCandidates)
{
    KVideoMonitorWall* w = loggedIn();
    w->ss_settingPolling();
    MonitorPollingSetDlg* dlg = w->pollingDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    // Below thirty seconds the dialog refuses and stays.
    dlg->spinBox()->setValue(29);
    QString box;
    answerNextBox(ZTMsgBox::Ok, &box);
    dlg->pollingButton()->click();
    EXPECT_EQ(box, "Incorrect value!");
    EXPECT_FALSE(dlg->pollingTimer().isActive());
    EXPECT_TRUE(dlg->isVisible());

    w->ss_clickedLayout(Conference::VLO_4);
    KVideoUI::exchange(w->tiles()[0], w->tiles()[3]);
    dlg->spinBox()->setValue(30);
    dlg->pollingButton()->click();
    EXPECT_TRUE(dlg->pollingTimer().isActive());
    EXPECT_EQ(dlg->pollingTimer().interval(), 30000);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->spinBox()->isEnabled());
    // Candidates A B C D and the own camera last.
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "12.1", "13.1", "14.1"})) << "a first step at once";
    emit dlg->s_Timeout2Polling();
    EXPECT_EQ(tileIds(w), QStringList({"1.1", "11.1", "12.1", "13.1"}));
    emit dlg->s_Timeout2Polling();
    EXPECT_EQ(tileIds(w), QStringList({"14.1", "1.1", "11.1", "12.1"}));
    // The last shown video went: the window goes on after the last one still there.
    rig.members->status[12] = Conference::VS_CLOSED;
    emit dlg->s_Timeout2Polling();
    EXPECT_EQ(tileIds(w), QStringList({"13.1", "14.1", "1.1", "11.1"}));
    // Stopping leaves the tiles as they are.
    dlg->pollingButton()->click();
    EXPECT_FALSE(dlg->pollingTimer().isActive());
    EXPECT_EQ(dlg->pollingButton()->text(), "Start polling");
    EXPECT_EQ(tileIds(w), QStringList({"13.1", "14.1", "1.1", "11.1"}));
    EXPECT_TRUE(rig.video->requests.isEmpty()) << "the monitor wall tells the server nothing";
}

TEST_F(MonitorWall, SwitchMenuAndDropsSwapTiles)
{
    rig.members->add(15, "E");
    KVideoMonitorWall* w = loggedIn();
    KVideoUI* target = w->tiles()[1];
    QList<QAction*> actions = w->switchActions(target);
    // Shown videos first, marked; then the others; "Cancel" last.
    const QStringList t = actionTexts(actions);
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t.mid(0, 4), QStringList({"A(already subscribe)", "B(already subscribe)",
                                        "C(already subscribe)", "D(already subscribe)"}));
    EXPECT_EQ(t.mid(4), QStringList({"Me", "E", "Cancel"}));
    // A video another tile shows: the two swap.
    actions[3]->trigger();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "14.1", "13.1", "12.1"}));
    actions[5]->trigger();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "15.1", "13.1", "12.1"}));
    actions[6]->trigger();
    EXPECT_EQ(tileIds(w), QStringList({"11.1", "0.1", "13.1", "12.1"}));
    qDeleteAll(actions);
    const QList<QAction*> others = w->switchActions(w->tiles()[1]);
    EXPECT_FALSE(actionTexts(others).contains("Cancel")) << "nothing to cancel";
    qDeleteAll(others);

    w->ss_dropEvent(w->tiles()[0], w->tiles()[2]);
    EXPECT_EQ(tileIds(w), QStringList({"13.1", "0.1", "11.1", "12.1"}));
    KVideoUI stranger(KVideoUiControl::WallTile, nullptr);
    stranger.setTermCam(15, 1);
    w->ss_dropEvent(&stranger, w->tiles()[0]);
    EXPECT_EQ(tileIds(w), QStringList({"13.1", "0.1", "11.1", "12.1"})) << "other walls' tiles are ignored";

    // No open video at all: only the inert entry.
    rig.members->reset();
    MenuWid* menu = MenuWid::popUpFor(w->tiles()[1], w->switchActions(w->tiles()[1]), false);
    EXPECT_EQ(actionTexts(menu->actions()), QStringList({"No switchable video"}));
    delete menu;
}

} // namespace
