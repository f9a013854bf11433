#include "meeting/core/app/DesktopHelpers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

TEST(Taskbar, StripLeftOutOfTheWorkAreaGivesEdgeAndSize)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* what;
        QRect workArea;
        int edge;
        QRect rect;
    };
    const Case cases[] = {
        {"bottom panel", QRect(0, 0, 1920, 1040), kTaskbarBottom, QRect(0, 1040, 1920, 40)},
        {"top panel", QRect(0, 28, 1920, 1052), kTaskbarTop, QRect(0, 0, 1920, 28)},
        {"left dock", QRect(64, 0, 1856, 1080), kTaskbarLeft, QRect(0, 0, 64, 1080)},
        {"right dock", QRect(0, 0, 1870, 1080), kTaskbarRight, QRect(1870, 0, 50, 1080)},
        // Top bar and a larger bottom panel: the larger strip is the taskbar.
        {"two panels", QRect(0, 24, 1920, 1000), kTaskbarBottom, QRect(0, 1024, 1920, 56)},
        {"no panel", screen, kTaskbarBottom, QRect(0, 1080, 1920, 0)},
        {"work area off the screen", QRect(3000, 0, 100, 100), kTaskbarBottom, QRect(0, 1080, 1920, 0)},
    };
    for (const Case& c : cases) {
        const TaskbarInfo info = taskbarFromWorkArea(screen, c.workArea);
        EXPECT_EQ(info.edge, c.edge) << c.what;
        EXPECT_EQ(info.rect, c.rect) << c.what;
        EXPECT_FALSE(info.autoHide) << c.what;
    }

    // A second screen to the right of the first keeps its own coordinates.
    const TaskbarInfo right = taskbarFromWorkArea(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 994));
    EXPECT_EQ(right.edge, kTaskbarBottom);
    EXPECT_EQ(right.rect, QRect(1920, 994, 1280, 30));
}

TEST(Taskbar, PrimaryScreenWithoutPanelReportsAnEmptyBottomStrip)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    TaskbarInfo info;
    info.edge = kTaskbarLeft;
    info.autoHide = true;
    getTaskbarInfo(info);
    const QRect g = screen->geometry();
    if (screen->availableGeometry() != g)
        GTEST_SKIP() << "the screen has a panel; run offscreen or on a bare X server";
    EXPECT_EQ(info.rect, QRect(g.left(), g.bottom() + 1, g.width(), 0));
    EXPECT_EQ(info.edge, kTaskbarBottom);
    EXPECT_FALSE(info.autoHide);
}

TEST(MakeColorTransparentAt, ClearsThePaletteEntryOfThePixel)
{
    QImage image(4, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 255), qRgb(10, 20, 30), qRgb(255, 0, 255)});
    image.fill(1);
    image.setPixel(0, 0, 0);
    image.setPixel(3, 1, 0);
    image.setPixel(2, 0, 2); // same colour as entry 0, but its own entry

    EXPECT_TRUE(makeColorTransparentAt(image, QPoint(0, 0)));
    EXPECT_EQ(image.color(0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(image.color(1), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(image.pixel(3, 1)), 0); // every pixel of the entry
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
    EXPECT_TRUE(image.hasAlphaChannel());

    // The pixel's colour is found at its first equal entry, which is now taken.
    EXPECT_TRUE(makeColorTransparentAt(image, QPoint(2, 0)));
    EXPECT_EQ(image.color(2), qRgba(0, 0, 0, 0));
}

TEST(MakeColorTransparentAt, RefusesPositionsOutsideAndPicturesWithoutPalette)
{
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3)});
    indexed.fill(0);
    for (const QPoint& outside : {QPoint(-1, 0), QPoint(0, -1), QPoint(2, 0), QPoint(0, 2)})
        EXPECT_FALSE(makeColorTransparentAt(indexed, outside)) << outside.x() << "," << outside.y();
    EXPECT_EQ(indexed.color(0), qRgb(1, 2, 3));

    QImage argb(3, 3, QImage::Format_ARGB32);
    argb.fill(qRgb(200, 100, 50));
    const QImage before = argb.copy();
    EXPECT_FALSE(makeColorTransparentAt(argb, QPoint(1, 1)));
    EXPECT_EQ(argb, before);

    QImage empty;
    EXPECT_FALSE(makeColorTransparentAt(empty, QPoint(0, 0)));
}
