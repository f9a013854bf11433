// The portal's web-server selection behind the features' interface: the winning link
// is read for its host, port and address and then released, since the login only binds
// the media transport to that server.
#pragma once

#include "meeting/core/modules/CHttpLinkSelect.h"
#include "meeting/portal/HttpLinkSelect.h"

class TunnelLinkSelect : public CHttpLinkSelect {
    Q_OBJECT
  public:
    TunnelLinkSelect();

    void startSelect(const QString& servers) override;
    void abortSelect() override;

  private slots:
    void onSelectFinished(httpLink* link);

  private:
    httpLinkSelect m_select;
};

// Makes the portal's selection the one other features create (start-up only).
void registerPortalServices();
