/*
 * Lays a badge over its anchor as a child widget, and lays it out again when the anchor resizes or
 * the count crosses 10. The place comes from the virtual anchorRect(), so the tab variant shares
 * all layout and painting and only supplies another rectangle.
 */
#include "meeting/widgets/RemindItemInfo.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/WidgetResources.h"

#include <QEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

RemindItemInfo::RemindItemInfo(int badgeId, QWidget* anchor)
    : QWidget(anchor), m_badgeId(badgeId), m_anchor(anchor)
{
    ensureWidgetResources();
    if (anchor)
        anchor->installEventFilter(this);
    hide();
    relayout();
}

RemindItemInfo::~RemindItemInfo()
{
    RemindItemMgr::instance().forgetItem(this);
}

QRect RemindItemInfo::anchorRect() const
{
    return m_anchor ? m_anchor->rect() : QRect();
}

QRect RemindItemInfo::badgeRect() const
{
    QRect r = anchorRect();
    const int w = m_count < 10 ? 15 : 19;
    // QRect's right and bottom edges are inclusive, so the badge is 16 by 16, or 20 by 16 from 10
    // on: an anchor 100 wide has right() 99, which puts the left edge at 84 or 80.
    r.setLeft(r.right() - w);
    r.setBottom(r.top() + 15);
    return r;
}

void RemindItemInfo::relayout()
{
    const QRect r = badgeRect();
    move(r.topLeft());
    setFixedSize(r.size());
}

void RemindItemInfo::setCount(int count)
{
    const int old = m_count;
    m_count = count;
    setVisible(count != 0);
    if ((old < 10) != (count < 10))
        relayout();
    repaint();
}

bool RemindItemInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_anchor && e->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, e);
}

void RemindItemInfo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap picture(m_count > 9 ? QStringLiteral(":/Res/countRemind2.png")
                                      : QStringLiteral(":/Res/countRemind1.png"));
    painter.drawPixmap(rect(), picture);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1").arg(m_count));
}

TabBarRemindItemInfo::TabBarRemindItemInfo(int badgeId, QTabWidget* tabs, int tabIndex)
    : RemindItemInfo(badgeId, tabs), m_tabIndex(tabIndex)
{
    // While the base constructor runs, its relayout() still gets the base anchorRect(), the whole
    // tab widget; the override takes effect only from here on.
    relayout();
}

QRect TabBarRemindItemInfo::anchorRect() const
{
    auto* tabs = qobject_cast<QTabWidget*>(anchor());
    if (!tabs) {
        zlog::Main.error("assert: tab badge %d is not on a tab widget", badgeId());
        return QRect(0, 0, 0, 0);
    }
    return tabs->tabBar()->tabRect(m_tabIndex);
}
