#include "meeting/portal/TunnelLinkSelect.h"

TunnelLinkSelect::TunnelLinkSelect()
{
    connect(&m_select, &httpLinkSelect::s_selectFinished, this, &TunnelLinkSelect::onSelectFinished);
}

void TunnelLinkSelect::startSelect(const QString& servers)
{
    m_select.startSelect(servers);
}

void TunnelLinkSelect::abortSelect()
{
    m_select.abortSelect();
}

void TunnelLinkSelect::onSelectFinished(httpLink* link)
{
    if (!link) {
        emit s_selectFinished(false, QString(), 0, QString());
        return;
    }
    QString host;
    WORD port = 0;
    const bool bound = link->getHostPort(host, port);
    const QString addr = link->serverAddr();
    // Owned from here on; this runs inside the link's own answer.
    link->deleteLater();
    emit s_selectFinished(bound, host, port, addr);
}

namespace {
CHttpLinkSelect* makeTunnelLinkSelect()
{
    return new TunnelLinkSelect();
}
} // namespace

void registerPortalServices()
{
    setHttpLinkSelectFactory(&makeTunnelLinkSelect);
}
