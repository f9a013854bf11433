/*
 * Copies each new frame of the movie to the button's icon; a null pixmap is skipped, so the icon
 * already shown stays.
 */
#include "meeting/widgets/cMoveToolBtn.h"

cMoveToolBtn::cMoveToolBtn(QWidget* parent) : QToolButton(parent)
{
    connect(&movie, &QMovie::frameChanged, this, &cMoveToolBtn::slot_frameChanged);
}

void cMoveToolBtn::setFileName(const QString& path)
{
    movie.setFileName(path);
}

void cMoveToolBtn::start()
{
    movie.start();
}

void cMoveToolBtn::stop()
{
    movie.stop();
}

void cMoveToolBtn::slot_frameChanged(int)
{
    const QPixmap frame = movie.currentPixmap();
    if (!frame.isNull())
        setIcon(QIcon(frame));
}
