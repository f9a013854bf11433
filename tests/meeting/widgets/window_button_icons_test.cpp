// The title bars' window buttons carry pictures that read on the blue title picture.
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/WindowButtonIcons.h"

#include <QAbstractButton>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pixels of the picture that are nearly opaque and light: what the eye finds on blue.
int strongLightPixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.alpha() > 200 && c.lightness() > 200 ? 1 : 0;
        }
    return n;
}

TEST(WindowButtonIcons, EveryButtonHasAStrongLightPicture)
{
    for (WindowButton b :
         {WindowButton::Minimise, WindowButton::Restore, WindowButton::Maximise, WindowButton::Close})
        EXPECT_GE(strongLightPixels(windowButtonIcon(b)), 8) << int(b);
}

TEST(WindowButtonIcons, TheDialogsTitleBarUsesThem)
{
    QNoNCDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    auto* bar = new StandardTitleBar(&dialog, 7);
    dialog.setTitleBar(bar, true);
    for (int kind : {1, 2, 4}) {
        QAbstractButton* button = bar->getButton(kind);
        ASSERT_NE(button, nullptr) << kind;
        EXPECT_GE(strongLightPixels(button->icon()), 8) << kind;
    }
}

} // namespace
