#include "meeting/mainwindow/ui/StatusBar/bgMusicPage.h"
#include "tests/meeting/mainwindow/ui/settings/SettingsFakes.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(BgMusicPage, IconFollowsTheAudioModuleAndStartsAreReported)
{
    FakeAudio audio;
    QStringList messages;
    bgMusicPage::Sources s;
    s.audio = &audio;
    s.nickname = [](short termId) { return termId == 7 ? QString("Alice") : QString(); };
    s.showSysMsg = [&](const QString& text) { messages << text; };
    bgMusicPage page(nullptr, {}, s);
    EXPECT_EQ(page.button()->objectName(), "bkMusicBtn");
    EXPECT_FALSE(page.isAnimating());

    emit audio.s_playBackgroundMusic(7, true);
    emit audio.s_startPlayMusic();
    EXPECT_TRUE(page.isAnimating());
    emit audio.s_playBackgroundMusic(9, false); // unknown operator: the name stays empty
    emit audio.s_stopPlayMusic();
    EXPECT_FALSE(page.isAnimating());
    EXPECT_EQ(messages,
              QStringList({"Alice set to play the background music.", " set to stop the background music."}));

    struct Case {
        std::string playing;
        bool animates;
    } answers[] = {{"Song.mp3", true}, {"", false}};
    for (const Case& c : answers) {
        emit audio.s_getPlayMusicFinish(c.playing);
        EXPECT_EQ(page.isAnimating(), c.animates) << c.playing;
    }
}

TEST(BgMusicPage, CaptionGoesBesideTheIconWhereTheBarIsTooLowForItUnder)
{
    bgMusicPage page(nullptr, {}, bgMusicPage::Sources());
    struct Case {
        int height;
        Qt::ToolButtonStyle style;
    } cases[] = {{30, Qt::ToolButtonTextBesideIcon},
                 {70, Qt::ToolButtonTextUnderIcon},
                 {30, Qt::ToolButtonTextBesideIcon}};
    for (const Case& c : cases) {
        page.setFixedSize(300, c.height);
        page.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(page.button()->toolButtonStyle(), c.style) << c.height;
        EXPECT_LE(page.button()->sizeHint().height(), c.height) << "the caption is not cut";
    }
}

} // namespace
