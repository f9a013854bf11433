// Web-server selection: a link to every candidate at once, a ping over each, and
// the first link answering with status 200 goes to the user; the rest are dropped.
#pragma once

#include "meeting/core/http/HttpLink.h"

#include <QList>
#include <QObject>

// Why a server gave no usable answer, for the text the user reads: a transport error
// (a WinHTTP number, or the resolver's 11001-11004) or the HTTP status of an answer
// other than 200, with the server and the proxy the request went through.
struct HttpFailure {
    DWORD error = 0;
    DWORD status = 0;
    // "host" or "host:port" as the address text named it.
    QString server;
    // "host:port" of the proxy; empty when the link connects directly.
    QString proxy;
    // The status is the proxy's refusal of the tunnel to "host:port" (an https server
    // through the proxy); empty when the status, if any, is the server's.
    QString refusedTunnel;

    // The failure of a request over link (its server and proxy).
    static HttpFailure ofLink(const httpLink* link, DWORD error, DWORD status);
};

class httpLinkSelect : public QObject {
    Q_OBJECT
  public:
    explicit httpLinkSelect(QObject* parent = nullptr);
    ~httpLinkSelect() override;

    // serverList: ";"-separated server addresses.
    void startSelect(const QString& serverList);
    // Ends a running selection without a signal.
    void abortSelect();
    void stopSelect();
    bool isSelecting() const { return !m_links.isEmpty(); }
    // What the candidates of the last selection ran into, when it ended without a link:
    // the first candidate's failure, unless a later one got an answer from a server.
    const HttpFailure& lastFailure() const { return m_failure; }

  signals:
    // The receiver owns pLink; null when no server answered.
    void s_selectFinished(httpLink* pLink);

  public slots:
    void slot_httpRsp(QString reqID, DWORD httpCode, QByteArray content);
    void slot_httpEx(QString reqID, DWORD hRsult);

  private:
    void addLink(httpLink* link);
    void ping(httpLink* link);
    void dropLink(httpLink* link, const HttpFailure& failure);

    QList<httpLink*> m_links;
    HttpFailure m_failure;
    bool m_failureNoted = false;
};
