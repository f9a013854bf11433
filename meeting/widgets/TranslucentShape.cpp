/*
 * Asks the X server whether a compositing manager runs and, where none does, cuts a window's mask
 * from the alpha channel of its own rendered picture.
 */
#include "meeting/widgets/TranslucentShape.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <X11/Xlib.h>

bool translucencyAvailable()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // Without an X connection there is nothing to ask, so the answer falls back to true and no
    // window gets masked.
    if (!display)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    return XGetSelectionOwner(display, selection) != None;
}

void shapeToPainting(QWidget* window)
{
    if (!window)
        return;
    if (translucencyAvailable()) {
        if (!window->mask().isEmpty())
            window->clearMask();
        return;
    }
    if (window->size().isEmpty())
        return;
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The mask itself must not clip the picture it is taken from.
    window->clearMask();
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRegion shape(QBitmap::fromImage(image.createAlphaMask()));
    // A picture without one covered pixel leaves the window unmasked, as the old mask was cleared
    // above.
    if (!shape.isEmpty())
        window->setMask(shape);
}
