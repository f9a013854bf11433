// The address book's client of its web server: builds the three requests, sends them
// over one HTTP link made on first use, decodes the replies and emits the results.
// GUI thread only; the book's replies, which may hold a company's whole book, are
// decoded on a thread of its own, one after another, and their results emitted on the
// GUI thread in the order the replies came.
#pragma once

#include "meeting/core/modules/VAddressBook.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>

#include "platform/winhttp/WinHttpErrors.h"

class httpLink;

class contactMgr : public QObject {
    Q_OBJECT
  public:
    // What every request's query names.
    struct Query {
        // The server's address without a trailing "/"; empty: no requests go out.
        QString server;
        int meetId = 0;
        int loginId = 0;
        // Sent as "accessKey"; a secret, never logged.
        QString account;
    };

    explicit contactMgr(QObject* parent = nullptr);
    ~contactMgr() override;

    void setQuery(const Query& query) { m_query = query; }
    const Query& query() const { return m_query; }

    void getAddress();
    void getHistory();
    void addMem(const VAddressBook::CONTACT_INFO& info);

    // The request path with its query, as sent (kind 1 "/groups", 2 "/his", 3 "/add").
    QString requestUrl(int kind) const;
    static QString errCodeText(int errCode);
    // "-PHONBK" as the link takes it: one trailing "/" removed.
    static QString serverFromParameter(const QString& parameter);

  signals:
    void s_getAddress(QVector<VAddressBook::ContactMap>& contactMaps, QVector<VAddressBook::GrpMap>& grpMaps);
    void s_getHistory(QList<VAddressBook::MEET_HISTORY>& mhList);
    // Just before s_getAddress, and alone for a book reply not read (see VAddressBook).
    void s_addressCut(VAddressBook::BookCut cut);
    void s_addMemSuc(VAddressBook::CONTACT_INFO inf);
    void s_addMemExc(VAddressBook::CONTACT_INFO inf);

  public slots:
    void slot_httpRsp(QString reqID, DWORD rspCode, QByteArray content);
    void slot_httpEx(QString reqID, DWORD hRsult);

  private:
    bool ensureLink();
    void send(int kind, const QByteArray& body);
    // The book's reply decoded off the GUI thread; the result is emitted on it.
    void decodeBook(const QByteArray& content);

    Query m_query;
    std::unique_ptr<httpLink> m_link;
    // One thread: the replies are decoded in the order they came. Waited for when the
    // manager goes.
    QThreadPool m_decoder;
};
