// The web-server selection of the portal library as other features reach it: the login
// picks its tunnel server with it. The portal library registers the factory before the
// run creates its modules; features never include the portal's own headers.
#pragma once

#include <QObject>
#include <QString>

class CHttpLinkSelect : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Destroying the selector stops its pending requests.
    ~CHttpLinkSelect() override = default;

    // Starts choosing among the ";"-separated web servers; an earlier selection ends
    // without a signal.
    virtual void startSelect(const QString& servers) = 0;
    // Ends a running selection without a signal.
    virtual void abortSelect() = 0;

  signals:
    // Once per start: the first server that answered (its host and port as connected and
    // its address text), or ok false when none answered.
    void s_selectFinished(bool ok, QString host, quint16 port, QString serverAddr);
};

using HttpLinkSelectFactory = CHttpLinkSelect* (*)();
// Start-up only. Null removes the factory.
void setHttpLinkSelectFactory(HttpLinkSelectFactory factory);
// A new selector the caller owns; null when no library registered one.
CHttpLinkSelect* createHttpLinkSelect();
