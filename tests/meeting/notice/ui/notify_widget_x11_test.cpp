// The notice banner on an X server without a compositor (a plain window manager): its
// see-through strip would show as a black band over the window below, so it is cut to
// its text and its "I know!" link, and the cut follows the scrolling text.
#include "NoticeUiFixture.h"

#include "meeting/notice/ui/NotifyWidget.h"
#include "meeting/widgets/TranslucentShape.h"
#include "support/WaitUntil.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class NotifyWidgetX11Test : public NoticeUiTest {
  protected:
    ~NotifyWidgetX11Test() override
    {
        if (NotifyWidget* banner = NotifyWidget::currentNotify())
            banner->closeNotify();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A closable notice at the slowest speed, shown and on the screen.
    static NotifyWidget* showBanner()
    {
        NotifyWidget* banner = NotifyWidget::createNotify(nullptr);
        banner->setNoticeInfo(
            Conference::NoticeInfo{7, Conference::FONT_NORMAL, true, 0, 0, "Fire drill at ten"});
        banner->show();
        EXPECT_TRUE(
            waitUntil([banner] { return banner->windowHandle() && banner->windowHandle()->isExposed(); }));
        return banner;
    }
};

TEST_F(NotifyWidgetX11Test, WithoutACompositorTheStripKeepsOnlyItsTextAndLink)
{
    ASSERT_FALSE(translucencyAvailable()) << "the test's X server runs no compositor";
    NotifyWidget* banner = showBanner();
    EXPECT_TRUE(banner->isShaped());
    const QRegion shape = banner->mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_TRUE(shape.contains(banner->linkRect().center())) << "\"I know!\" stays";
    EXPECT_FALSE(shape.contains(QPoint(banner->width() / 2, 2))) << "the strip above the text is cut away";
    EXPECT_FALSE(shape.contains(QPoint(banner->width() / 2, banner->height() - 1)));
    const QRect text = (shape - QRegion(banner->linkRect())).boundingRect();
    EXPECT_GE(text.top(), 15);
    // One step on: the text's shape has moved with the text.
    const int before = banner->offset();
    banner->slot_MovieTimeout();
    ASSERT_EQ(banner->offset(), before + 1);
    EXPECT_NE(banner->mask(), shape);
    EXPECT_EQ(banner->mask().boundingRect().height(), shape.boundingRect().height());
}

// What the screen shows: over a white window, the strip beside the text stays white and
// the link reads on its own light ground (a see-through strip showed black there).
TEST_F(NotifyWidgetX11Test, TheScreenShowsTheWindowBelowBesideTheText)
{
    QWidget below;
    below.setStyleSheet("background: white;");
    below.setGeometry(QGuiApplication::primaryScreen()->geometry());
    below.show();
    ASSERT_TRUE(waitUntil([&] { return below.windowHandle() && below.windowHandle()->isExposed(); }));
    NotifyWidget* banner = showBanner();
    const QPoint origin = banner->geometry().topLeft();
    const QPoint besideText = origin + QPoint(banner->width() / 2, 4);
    const QPoint link = origin + banner->linkRect().topLeft() + QPoint(1, 1);
    QColor strip;
    QColor linkGround;
    ASSERT_TRUE(waitUntil([&] {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        strip = screen.pixelColor(besideText);
        linkGround = screen.pixelColor(link);
        return strip == Qt::white && linkGround.lightness() > 200;
    })) << "beside the text "
        << strip.name().toStdString() << ", behind the link " << linkGround.name().toStdString();
}

} // namespace
