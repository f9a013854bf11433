// Web-server selection: a link to every candidate at once, a ping over each, and
// the first link answering with status 200 goes to the user; the rest are dropped.
#pragma once

#include "meeting/core/http/HttpLink.h"

#include <QList>
#include <QObject>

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

  signals:
    // The receiver owns pLink; null when no server answered.
    void s_selectFinished(httpLink* pLink);

  public slots:
    void slot_httpRsp(QString reqID, DWORD httpCode, QByteArray content);
    void slot_httpEx(QString reqID, DWORD hRsult);

  private:
    void addLink(httpLink* link);
    void ping(httpLink* link);
    void dropLink(httpLink* link);

    QList<httpLink*> m_links;
};
