#include "meeting/video/ui/KVideoMonitorWall.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/VideoUiModules.h"
#include "meeting/video/ui/VideoUiWidgets.h"
#include "meeting/widgets/KFloatBar.h"

#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

using namespace videoui;

KVideoMonitorWall::KVideoMonitorWall(QWidget* parent) : QWidget(parent)
{
    setObjectName("VideoMonitorWall");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    m_bar = new KVideoMonitorBar(this);
    m_bar->setObjectName("monitorWallBar");
    m_bar->setFixedHeight(27);
    column->addWidget(m_bar);
    m_client = new QWidget(this);
    m_client->setObjectName("MonitorWallClient");
    m_client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* clientColumn = new QVBoxLayout(m_client);
    clientColumn->setContentsMargins(0, 0, 0, 0);
    m_videos = new QWidget(m_client);
    m_videos->setObjectName("MonitorWallVideosPage");
    clientColumn->addWidget(m_videos);
    column->addWidget(m_client);
    connect(m_bar, &KVideoMonitorBar::clickedVideoWall, this, &KVideoMonitorWall::s_change2VideoWall);
    connect(m_bar, &KVideoMonitorBar::stopVideoWall, this, &KVideoMonitorWall::s_stopVideoWall);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, m_bar, &KVideoMonitorBar::refreshForLogin);
    m_bar->setStopButtonVisible(isPrivileged());
}

void KVideoMonitorWall::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

void KVideoMonitorWall::setFullScreen(bool on)
{
    m_bar->setVisible(!on);
}

void KVideoMonitorWall::setDualDisplayHost(QWidget* host)
{
    if (host && host->layout()) {
        host->layout()->addWidget(m_videos);
    } else if (m_videos->parentWidget() != m_client) {
        m_client->layout()->addWidget(m_videos);
    }
}

void KVideoMonitorWall::onPageShown(bool shown)
{
    if (!shown)
        return;
    m_bar->setStopButtonVisible(isPrivileged());
    KFloatBar::instance()->replaceItem(kFloatBarWallItem, isPrivileged() ? m_bar->floatBarWidget() : nullptr,
                                       true);
}
