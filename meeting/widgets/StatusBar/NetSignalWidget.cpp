#include "meeting/widgets/StatusBar/NetSignalWidget.h"

#include "meeting/core/base/ModuleLog.h"

#include <QPaintEvent>
#include <QPainter>

NetSignalWidget::NetSignalWidget(QWidget* parent)
    : QWidget(parent), m_min(":/Res/net_min.png"), m_max(":/Res/net_max.png"), m_dis(":/Res/net_dis.png")
{
    resize(24, 16);
}

int NetSignalWidget::levelOfScore(int netScore)
{
    if (netScore < 0)
        return 0;
    if (netScore < 9)
        return netScore / 2;
    return 5;
}

void NetSignalWidget::setNetState(int netScore)
{
    const int level = levelOfScore(netScore);
    // Each change of the bars is one log line: what the user saw of the network, later.
    if (level != m_level)
        zlog::Main.info("signal bars: %d of 5 (net state %d)", level, netScore);
    m_level = level;
    update();
}

void NetSignalWidget::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    const QPoint o = r.topLeft();
    if (m_level <= 0) {
        p.drawPixmap(o, m_dis);
        return;
    }
    p.drawPixmap(o, m_min);
    // Five pixels per bar: level 5 uncovers the whole 25-pixel picture.
    const QRect source(o, QSize(m_level * 5, r.height()));
    p.drawPixmap(o, m_max, source);
}
