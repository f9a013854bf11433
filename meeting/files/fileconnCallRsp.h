// Receives the completions of the connection manager's challenge, login and refresh
// calls on Ice threads and hands them on as signals. Every failure, a refusal
// included, is a connection error. A member of its owner: pending calls never delete it.
#pragma once

#include "meeting/files/FileCallResponse.h"
#include "meeting/files/FileCookies.h"

#include <ice/FileServer/FSWorker.h>

#include <IceUtil/Shared.h>
#include <QObject>

#include <string>

class fileconnCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    fileconnCallRsp();

    void getChallengeStr(const std::string& chaStr, const FSConnCookiePtr& c);
    void login4Client(const FileServer::FSClientPrx& cpx, const FSConnCookiePtr& c);
    void refresh(const FSConnCookiePtr& c);
    void connExcb(const Ice::Exception& ex, const FSConnCookiePtr& c);

  signals:
    void s_GetChaStr(std::string chaStr, FSConnCookiePtr c);
    void s_Logined(FileServer::FSClientPrx cpx, FSConnCookiePtr c);
    void s_connErr(FSConnCookiePtr c);
    void s_refreshRsp(FSConnCookiePtr c, int recvTime);
};
