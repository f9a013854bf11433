// An HTTP link: the client's connection object to one web server. Requests are
// carried out one at a time by the link's worker thread; every answer and failure
// comes back on the GUI thread with the caller's request id.
#pragma once

#include "meeting/core/http/PortalEnvironment.h"
#include "meeting/core/http/ZT_WinHttp_Link.h"

#include <QObject>
#include <QVariant>
#include <memory>

class httpLink : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~httpLink() override = default;

    virtual bool useResolvedAddress() const = 0;
    virtual int linkIndex() const = 0;
    // False while the link has no worker; otherwise the address connected to (the
    // resolved one when there is one) and the server port.
    virtual bool getHostPort(QString& host, WORD& port) = 0;
    virtual QString serverAddr() const = 0;
    // "host:port" of the proxy the link goes through; empty when it connects directly.
    virtual QString proxyAddress() const { return QString(); }
    // While s_httpRsp is delivered: its status is the proxy's refusal of the tunnel to
    // the server (https through a proxy), not the server's answer.
    virtual bool answerIsTunnelRefusal() const { return false; }
    // Queues the request and returns at once; the answer comes as s_httpRsp or s_httpEx.
    virtual bool postRequest(const QString& reqID, const QString& path, const QByteArray& body) = 0;

  signals:
    // Any HTTP status; judging it is the caller's business.
    void s_httpRsp(QString reqID, DWORD httpCode, QByteArray content);
    // A transport failure with its WinHTTP error number.
    void s_httpEx(QString reqID, DWORD hRsult);
};

Q_DECLARE_METATYPE(httpLink*)

class httpLink_imp : public httpLink {
    Q_OBJECT
  public:
    explicit httpLink_imp(int linkIndex);
    ~httpLink_imp() override;

    bool useResolvedAddress() const override { return m_useResolvedAddress; }
    int linkIndex() const override { return m_linkIndex; }
    bool getHostPort(QString& host, WORD& port) override;
    QString serverAddr() const override { return m_serverAddr.addr; }
    QString proxyAddress() const override;
    bool answerIsTunnelRefusal() const override { return m_tunnelRefusal; }
    bool postRequest(const QString& reqID, const QString& path, const QByteArray& body) override;
    virtual bool init(const QString& serverAddr, const HttpProxyConfig& proxy, bool useResolvedAddress);

    static WinHttpProxyInfo makeProxyInfo(const HttpProxyConfig& proxy);

  public slots:
    void slot_OnDomainExplained(quintptr requester, QString domain, int ip, int errcode);
    void slot_OnHttpSuccess(httpTaskMgr::httpCmd cmd, DWORD rspCode, QByteArray content);
    void slot_OnHttpFailed(httpTaskMgr::httpCmd cmd, DWORD hRsult);

  private:
    void releaseWorker(DWORD code);
    void startWorker(const HttpServerAddr& addr);

    std::unique_ptr<ZT_WinHttpSession> m_session;
    std::unique_ptr<ZT_WinHttp_Link> m_worker;
    WinHttpProxyInfo m_proxyInfo;
    int m_linkIndex;
    bool m_useResolvedAddress = false;
    QString m_resolvedAddress;
    HttpServerAddr m_serverAddr;
    // Why the worker was released; what later requests fail with.
    DWORD m_releaseCode = ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
    bool m_tunnelRefusal = false;
};

// A link to serverAddr with the next link index; null when it cannot be set up.
// The caller owns the link.
httpLink* createHttpLink(const QString& serverAddr, const HttpProxyConfig& proxy, bool useResolvedAddress);

// Scheme, host, port (80, or 443 for https, when the text names none) and path.
HttpServerAddr parseServerAddr(const QString& text);

// JSON text of a variant (a map's keys in ascending order); empty for a null variant.
QByteArray CoverJsonToString(const QVariant& value);
// The variant of a JSON text; an invalid variant (and a log line) when it is no JSON.
QVariant CoverStringToJson(const QByteArray& text);

// The text with the values of the portal's secret keys (passwords, digests, meeting
// keys, the parameter blob) replaced by their redacted form, for log lines.
// A JSON body keeps its structure; any other body shows only its size and first bytes.
QByteArray redactPortalSecrets(const QByteArray& text);
// Whether a JSON key of a portal body names a secret (compared without case).
bool isPortalSecretKey(const QString& key);
