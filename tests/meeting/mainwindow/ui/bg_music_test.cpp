// The background music dialog against an audio module that records the music requests.
#include "PageTestSupport.h"
#include "meeting/mainwindow/ui/bgMusicUi.h"
#include "settings/SettingsFakes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

class MusicAudio : public FakeAudio {
  public:
    Conference::MusicList pieces = {"Morning", "Rain \xE9\x9B\xA8", "Evening"};
    QList<QPair<QString, int>> started;
    QList<int> volumes;
    int stops = 0;
    Conference::MusicList getMusicList() override { return pieces; }
    void startPlayMusic(const QString& name, int volume) override { started.append({name, volume}); }
    void stopPlayMusic() override { ++stops; }
    void setPlayMusicVolumn(int volume) override { volumes << volume; }
};

class BgMusicTest : public ::testing::Test {
  protected:
    void open(Ice::Byte actor = Conference::HOST_AT)
    {
        ASSERT_TRUE(members.loginAs(actor));
        bgMusicUi::Services s;
        s.audio = [this] { return &audio; };
        s.members = [this] { return &members; };
        dialog = new bgMusicUi(nullptr, s);
        dialog->show();
    }
    void TearDown() override { delete dialog.data(); }

    QListWidget* list() { return dialog->findChild<QListWidget*>("listWidget"); }
    QSlider* slider() { return dialog->findChild<QSlider*>("slid_voice"); }
    QPushButton* start() { return dialog->findChild<QPushButton*>("btn_start"); }

    MusicAudio audio;
    TestMembers members;
    QPointer<bgMusicUi> dialog;
};

TEST_F(BgMusicTest, ThePlayingRowShowsItsTime)
{
    open();
    EXPECT_EQ(bgMusicUi::timeText(3725), "(01:02:05)");
    ASSERT_EQ(list()->count(), 3);
    EXPECT_EQ(list()->item(1)->text(), QString::fromUtf8("Rain \xE9\x9B\xA8"));
    dialog->slot_itemDoubleClicked(list()->item(1));
    EXPECT_EQ(audio.started.last().first, QString::fromUtf8("Rain \xE9\x9B\xA8"));
    for (int i = 0; i < 3725; ++i)
        dialog->updateTime();
    EXPECT_EQ(list()->item(1)->text(), QString::fromUtf8("Rain \xE9\x9B\xA8\t\t(01:02:05)"));
    EXPECT_EQ(start()->text(), "Stop");

    start()->click();
    EXPECT_EQ(audio.stops, 1);
    EXPECT_EQ(list()->item(1)->text(), QString::fromUtf8("Rain \xE9\x9B\xA8"));
    EXPECT_EQ(dialog->playingRow(), -1);
    EXPECT_EQ(start()->text(), "Start");
}

TEST_F(BgMusicTest, ThePieceAlreadyPlayingStartsAtZeroAndUnknownPiecesShowNothing)
{
    open();
    dialog->slot_getPlayMusic("Evening");
    EXPECT_TRUE(dialog->isPlaying());
    EXPECT_EQ(dialog->playingRow(), 2);
    EXPECT_EQ(list()->item(2)->text(), "Evening\t\t(00:00:00)");
    dialog->slot_getPlayMusic("Not on the list");
    EXPECT_FALSE(dialog->isPlaying());
    EXPECT_EQ(dialog->playingRow(), -1);
}

TEST_F(BgMusicTest, VolumeTravelsOnlyWhilePlaying)
{
    open();
    dialog->slot_getPlayMusicVolumn(70);
    EXPECT_EQ(slider()->value(), 50);
    slider()->setValue(20);
    EXPECT_TRUE(audio.volumes.isEmpty());

    dialog->slot_itemDoubleClicked(list()->item(0));
    dialog->slot_getPlayMusicVolumn(70);
    EXPECT_EQ(slider()->value(), 70);
    EXPECT_TRUE(audio.volumes.isEmpty()) << "the server's own value is not sent back";
    slider()->setValue(30);
    EXPECT_EQ(audio.volumes, QList<int>{30});
}

TEST_F(BgMusicTest, StartWithoutACurrentRowPlaysTheFirstPieceUntimed)
{
    open();
    ASSERT_EQ(list()->currentRow(), -1);
    start()->click();
    ASSERT_EQ(audio.started.size(), 1);
    EXPECT_EQ(audio.started.first().first, "Morning");
    EXPECT_EQ(dialog->playingRow(), -1);
    EXPECT_EQ(list()->item(0)->text(), "Morning");
    EXPECT_TRUE(dialog->isPlaying());
}

TEST_F(BgMusicTest, AnEmptyListDisablesStart)
{
    audio.pieces.clear();
    open();
    EXPECT_FALSE(start()->isEnabled());
}

TEST_F(BgMusicTest, ClosesWhenNeitherPresenterNorHost)
{
    open(Conference::HOST_AT | Conference::DEMO_AT);
    // The presenter role goes to terminal 2: still host, the dialog stays.
    members.actorChangedSyncSlot(2, 2, Conference::DEMO_AT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    members.actorChangedSyncSlot(2, 2, Conference::HOST_AT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
