#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/WbPaintRecords.h"

KHotspotItem::KHotspotItem(QGraphicsItem* parent) : QGraphicsPixmapItem(parent)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setFlag(ItemSendsGeometryChanges, false);
    setFlag(ItemIgnoresTransformations, true);
    setData(WB_DATA_KIND, WB_EK_HOTSPOT);
    setData(WB_DATA_DRAWING, false);
    setZValue(10000001);
    setPixmap(QPixmap(":/Res/hotspot.png"));
    connect(&m_movie, &QMovie::frameChanged, this, &KHotspotItem::frameChanged);
}

KHotspotItem::~KHotspotItem()
{
    zlog::WhiteBoard.detail("del khotspotItem");
}

void KHotspotItem::setPicture(const QString& path)
{
    if (path.endsWith("gif", Qt::CaseInsensitive)) {
        if (m_movie.fileName() != path) {
            m_movie.stop();
            m_movie.setFileName(path);
            m_movie.start();
        }
        return;
    }
    m_movie.stop();
    m_movie.setFileName(QString());
    setPixmap(QPixmap(path));
}

QString KHotspotItem::directionPicture(int direction)
{
    static const char* const pictures[] = {
        ":/Res/hotspot.png",    ":/Res/hotspot_lt.gif", ":/Res/hotspot_l.gif",
        ":/Res/hotspot_lb.gif", ":/Res/hotspot_t.gif",  ":/Res/hotspot_rt.gif",
        ":/Res/hotspot_r.gif",  ":/Res/hotspot_rb.gif", ":/Res/hotspot_b.gif",
    };
    return QString(pictures[direction >= 0 && direction <= 8 ? direction : 0]);
}

void KHotspotItem::frameChanged(int)
{
    setPixmap(m_movie.currentPixmap());
}
