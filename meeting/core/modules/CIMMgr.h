// The chat module's interface (module 17 "IM"): sends the user's messages, catches up on
// the meeting's messages after every login, passes live messages on and keeps the set of
// members forbidden to chat. GUI thread only: requests return at once and report through
// the signals below.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/IM.h>

#include <QMetaType>
#include <QSet>
#include <QString>

class CIMMgr : public CModelBase {
    Q_OBJECT
  public:
    // targetTermID of a message to everybody.
    static constexpr short kEverybody = 32767;

    // Asks for the messages after index; live messages are dropped until the answer.
    virtual void getLastMsg(int index) = 0;
    virtual void sendIMMsg(const Conference::InIMMsgInfo& msg) = 0;
    virtual QSet<short> forbidList() = 0;
    virtual bool isIMForbidden(short termID) = 0;
    // The set changes only when the server's notification comes back.
    virtual void setIMForbidStatus(short termID, bool bForbid) = 0;
    // Shows str as a system line on the chat page. str is HTML: the caller escapes the
    // names and other texts it puts in (escapeRichText).
    virtual void addSysMsg2IM(const QString& str) = 0;

  signals:
    // The catch-up of a re-login in a meeting already joined, oldest first (may be empty).
    void s_receiveLastMsg(Conference::outMsgList lastMsgs);
    void s_receiveMsg(Conference::OutIMMsgInfo receiverMsgInfo);
    void s_sendMsgFail(short termID, Conference::InIMMsgInfo msgInfo);
    void s_AddSysMsg2IM(QString str);
    void s_ForbidListInit();
    void s_notifyIMForbidStatus(short operID, short dstId, bool bForbid);
    // An empty reason means success.
    void s_setIMForbidRslt(short dstId, bool bForbid, QString reason);
};

Q_DECLARE_METATYPE(Conference::OutIMMsgInfo)
Q_DECLARE_METATYPE(Conference::InIMMsgInfo)
Q_DECLARE_METATYPE(Conference::outMsgList)
