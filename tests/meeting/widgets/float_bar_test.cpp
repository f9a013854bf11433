#include "WidgetTestSupport.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/PlaceLogger.h"
#include "support/LogCapture.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class FloatBarTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        bar = KFloatBar::instance();
        bar->setBridgeMode(false);
        for (int id = -1; id <= 12; ++id)
            bar->removeItem(id);
        ASSERT_FALSE(bar->isVisible());
    }
    void TearDown() override
    {
        for (int id = -1; id <= 12; ++id)
            bar->removeItem(id);
        qDeleteAll(buttons);
    }
    QToolButton* button(const QString& text)
    {
        auto* b = new QToolButton;
        b->setText(text);
        buttons << b;
        return b;
    }
    KFloatBar* bar = nullptr;
    QList<QToolButton*> buttons;
};

} // namespace

TEST_F(FloatBarTest, SideBarItemsAloneNeverShowTheBar)
{
    QSignalSpy shown(bar, &KFloatBar::s_toShow);
    for (int id = 6; id <= 10; ++id) {
        bar->addItem(id, button(QString::number(id)), true);
        bar->setItemVisible(id, true);
    }
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(FloatBarTest, AContentItemShowsTheBarCentredAndItsExitFlagDecides)
{
    const struct {
        bool offersExit;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        QSignalSpy shown(bar, &KFloatBar::s_toShow);
        QSignalSpy hidden(bar, &KFloatBar::s_toHide);
        bar->addItem(7, button(QStringLiteral("Participants")), false);
        bar->setItemVisible(7, true);
        bar->addItem(2, nullptr, c.offersExit);
        bar->setItemVisible(2, true);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(bar->exitButton()->isVisible(), c.offersExit);
        const QRect area = bar->hostScreenRect();
        EXPECT_EQ(bar->x(), area.left() + (area.width() - bar->width()) / 2);

        bar->setItemVisible(2, false);
        EXPECT_FALSE(bar->isVisible()) << "the last visible content item hid";
        EXPECT_EQ(hidden.count(), 1);
        bar->removeItem(2);
        bar->removeItem(7);
    }
}

TEST_F(FloatBarTest, ItemsStandInIdOrderWithExitLast)
{
    QToolButton* mic = button(QStringLiteral("mic"));
    QToolButton* chat = button(QStringLiteral("chat"));
    QToolButton* video = button(QStringLiteral("video"));
    QToolButton* far = button(QStringLiteral("far"));
    bar->addItem(10, mic, false);
    bar->addItem(6, chat, false);
    bar->addItem(8, video, false);
    bar->addItem(11, far, true);
    auto* layout = qobject_cast<QHBoxLayout*>(bar->layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 4) << "id 11 is kept but not placed";
    EXPECT_EQ(layout->itemAt(0)->widget(), chat);
    EXPECT_EQ(layout->itemAt(1)->widget(), video);
    EXPECT_EQ(layout->itemAt(2)->widget(), mic);
    EXPECT_EQ(layout->itemAt(3)->widget(), bar->exitButton());
    bar->setItemVisible(11, true);
    EXPECT_TRUE(bar->hasExitItem()) << "an item above 10 still counts for the exit button";
    EXPECT_EQ(bar->itemGlobalRect(5), QRect(-1, -1, -1, -1));
    EXPECT_EQ(bar->itemWidget(8), video);

    QToolButton* other = button(QStringLiteral("other"));
    bar->setItemVisible(8, true);
    bar->replaceItem(8, other, false);
    EXPECT_EQ(bar->itemWidget(8), other);
    EXPECT_FALSE(video->isVisibleTo(bar));
    EXPECT_TRUE(other->isVisibleTo(bar)) << "the new widget takes the item's visibility";
    bar->replaceItem(9, video, false);
    EXPECT_EQ(bar->itemWidget(9), nullptr) << "replacing a missing id changes nothing";
}

TEST_F(FloatBarTest, BridgeModeFreezesTheBar)
{
    bar->setBridgeMode(true);
    bar->addItem(3, nullptr, true);
    bar->setItemVisible(3, true);
    EXPECT_FALSE(bar->isVisible());
    bar->setBridgeMode(false);
    bar->setItemVisible(3, true);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(FloatBarTest, PinOrNoAutoHideKeepsItDownAndDragsStayInside)
{
    QTemporaryDir logDir;
    LogCapture log(logDir.path() + "/");
    QToolButton* item = button("item");
    new PlaceLogger(item, "Test bar", [item] { return QList<QPair<QString, QWidget*>>{{"item", item}}; });
    bar->addItem(4, item, true);
    bar->setItemVisible(4, true);
    ASSERT_TRUE(waitUntil([&] { return !bar->isAnimating() && log.count("Float bar: shown") == 1; }));
    const QRect area = bar->hostScreenRect();
    EXPECT_EQ(bar->y(), area.top());
    // Scripts click the bar's buttons once it says where a slide ended: the places of its
    // last step come before that line.
    EXPECT_EQ(log.matching({"Float bar: shown", "Float bar: slid up"}), QStringList({"Float bar: shown"}));
    const QPoint centre = item->mapToGlobal(item->rect().center());
    const QString place = QString("Test bar: \"item\" at (%1, %2)").arg(centre.x()).arg(centre.y());
    EXPECT_EQ(log.matching({"Test bar: \"item\"", "Float bar: shown"}).last().toStdString(),
              "Float bar: shown");
    EXPECT_EQ(log.count(place), 1) << qPrintable(place);

    bar->pinButton()->setChecked(true);
    bar->showAnimationUp();
    EXPECT_FALSE(bar->isAnimating());
    bar->pinButton()->setChecked(false);
    bar->setAutoHide(false);
    bar->showAnimationUp();
    EXPECT_FALSE(bar->isAnimating());
    bar->setAutoHide(true);
    bar->showAnimationUp();
    EXPECT_TRUE(waitUntil([&] { return !bar->isAnimating() && bar->y() == area.top() - 44; }));
    EXPECT_TRUE(waitUntil([&] { return log.count("Float bar: slid up") == 1; }));
    bar->slideTo(true);
    EXPECT_EQ(bar->y(), area.top());

    bar->moveToX(area.right() + 500);
    EXPECT_EQ(bar->x() + bar->width(), area.right());
    bar->moveToX(area.left() - 500);
    EXPECT_EQ(bar->x(), area.left());
}

TEST_F(FloatBarTest, ItNeverSlidesAwayFromUnderThePointer)
{
    bar->addItem(4, button("item"), false);
    bar->setItemVisible(4, true);
    ASSERT_TRUE(showAndWait(bar));
    const QRect area = bar->hostScreenRect();
    ASSERT_TRUE(waitUntil([&] { return !bar->isAnimating() && bar->y() == area.top(); }));
    QCursor::setPos(bar->mapToGlobal(QPoint(bar->width() / 2, 20)));
    // Entering slides it down (where it already is).
    ASSERT_TRUE(waitUntil([&] { return bar->underMouse() && !bar->isAnimating(); }));
    // A closing menu turns hiding back on while the pointer still lies on the bar; then
    // the wait runs out.
    bar->setAutoHide(false);
    bar->setAutoHide(true);
    bar->showAnimationUp();
    EXPECT_FALSE(bar->isAnimating());
    EXPECT_EQ(bar->y(), area.top());
    // Leaving the bar starts the wait again.
    QCursor::setPos(area.center() + QPoint(0, area.height() / 4));
    EXPECT_TRUE(waitUntil([&] { return !bar->isAnimating() && bar->y() == area.top() - 44; }, 20000));
}

TEST(FloatBarLook, PicturesAndShape)
{
    const struct {
        int level;
        const char* picture;
    } levels[] = {{0, ""},
                  {2, ""},
                  {3, ":/Res/fVoice1.png"},
                  {4, ":/Res/fVoice1.png"},
                  {5, ":/Res/fVoice2.png"},
                  {7, ":/Res/fVoice2.png"},
                  {8, ":/Res/fVoice3.png"},
                  {10, ":/Res/fVoice3.png"}};
    for (const auto& l : levels)
        EXPECT_EQ(KFloatBar::micPicture(l.level), QString::fromLatin1(l.picture)) << l.level;
    EXPECT_EQ(KFloatBar::backgroundPicture(true, true), QStringLiteral(":/Res/floatBar_hi.png"));
    EXPECT_EQ(KFloatBar::backgroundPicture(false, true), QStringLiteral(":/Res/floatBar_sp.png"));
    EXPECT_EQ(KFloatBar::backgroundPicture(false, false), QStringLiteral(":/Res/floatBar.png"));

    const QRegion shape = KFloatBar::barRegion(QSize(300, 90));
    EXPECT_TRUE(shape.contains(QPoint(0, 46)));
    EXPECT_FALSE(shape.contains(QPoint(0, 47)));
    EXPECT_TRUE(shape.contains(QPoint(150, 89)));
    EXPECT_FALSE(shape.contains(QPoint(122, 60)));
    EXPECT_TRUE(shape.contains(QPoint(123, 60)));
    EXPECT_TRUE(shape.contains(QPoint(175, 60)));
    EXPECT_FALSE(shape.contains(QPoint(176, 60)));
}
