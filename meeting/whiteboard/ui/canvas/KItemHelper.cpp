#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsItem>
#include <QObject>

KItemHelper::~KItemHelper()
{
    if (indexedIn)
        indexedIn->forgetElement(this);
}

int KItemHelper::currentMode() const
{
    return toolBar ? toolBar->currentMode() : MODE_SELECT;
}

void KItemHelper::setToolCursor(QGraphicsItem* item, bool overElement) const
{
    if (!toolBar)
        return;
    const int mode = toolBar->currentMode();
    item->setCursor(toolBar->toolCursor(mode, overElement && mode == MODE_ERASER ? 1 : 0));
}

void connectHoverLeave(QObject* sender, QObject* receiver)
{
    if (receiver && receiver->metaObject()->indexOfSlot("itemHoverLeave()") >= 0)
        QObject::connect(sender, SIGNAL(itemHoverLeave()), receiver, SLOT(itemHoverLeave()),
                         Qt::QueuedConnection);
}
