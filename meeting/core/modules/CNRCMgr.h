// The questions-and-answers module's interface (module 18 "NRTCOMM"): the member's
// requests on the meeting's questions, and the client's copy of the questions and question
// types, kept in step by the server's notifications. GUI thread only: requests return at
// once; a change shows up as a notification signal, a refusal as a failure signal.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/Question.h>

#include <QMetaType>
#include <QString>

#include <map>
#include <vector>

// Question id -> record, in ascending id; a deleted question stays with state 4.
typedef std::map<int, Conference::QuesInf> QuesTable;
// Records of the table in ascending id. Valid until the table is emptied or replaced
// (s_receiveQuesList(true), s_delAllQuesNotify).
typedef std::vector<const Conference::QuesInf*> QuesRefs;

class CNRCMgr : public CModelBase {
    Q_OBJECT
  public:
    ~CNRCMgr() override = default;

    // Requests; the server's notification to every member carries the effect.
    // The edited type list: the module also sends every stored type it lacks as deleted.
    virtual void modifyType(const Conference::QuesTypeList& types) = 0;
    virtual void askQues(const Conference::QuesAsk& ask) = 0;
    virtual void lockQues(int id, bool bLock) = 0;
    virtual void replyQues(int id, const Conference::QuesDeal& deal) = 0;
    virtual void modifyQues(int id, const Conference::QuesDeal& deal) = 0;
    virtual void publicQues(int id, bool bPublic) = 0;
    virtual void delQues(int id) = 0;
    virtual void delAllQues() = 0;
    virtual void quesTypeChange(int id, const std::string& typeID) = 0;

    // Queries of the copy.
    virtual const QuesTable& getQuesTable() = 0;
    // Removed types included (bDeleted), in the server's order.
    virtual const Conference::QuesTypeList& getQuesTypes() = 0;
    // Null, with an error line, for an id not in the table.
    virtual const Conference::QuesInf* getQuesInf(int id) = 0;
    virtual QuesRefs getQuesOfTerm(short termId) = 0;
    // 0: states 0 and 1 (unanswered); 2: states 2 and 3 (answered); else that state.
    virtual QuesRefs getQuesByState(int selector) = 0;
    virtual QString getQuesStateText(const Conference::QuesState& state) = 0;
    // "hh:mm:ss" of the local time of day.
    virtual QString getQuesTimeText(int seconds) = 0;
    // Empty for a key no type has.
    virtual QString getQuesTypeName(const QString& typeID) = 0;

  signals:
    void s_askQuesNotify(int id);
    void s_askQuesFail(Conference::QuesAsk askInfo);
    void s_lockQuesNotify(int id, Conference::QuesDeal queDeal);
    void s_lockQuesFail(int id, bool bLock, QString errStr);
    void s_replyQuesNotify(int id);
    void s_replyQuesFail(int id, QString errStr);
    void s_modifyQuesNotify(int id);
    void s_modifyQuesFail(int id, QString errStr);
    void s_delQuesNotify(int id);
    void s_delAllQuesNotify();
    void s_delQuesFail(int id, QString errStr);
    void s_publicQuesNotify(int id, bool bPublic);
    void s_publicQuesFail(int id, bool bPublic, QString errStr);
    // The id carries no meaning: the request concerns no question.
    void s_modifyQuesTypeFail(int id, QString errStr);
    void s_quesTypeChangeNotify(int id, std::string typeID);
    void s_quesTypesChanged(Conference::QuesTypeList addType, Conference::QuesTypeList delType,
                            Conference::QuesTypeList modType);
    void s_receiveQuesList(bool bSuccess);
    void s_receiveTypeList(bool bSuccess);
};

Q_DECLARE_METATYPE(Conference::QuesType)
Q_DECLARE_METATYPE(Conference::QuesAsk)
Q_DECLARE_METATYPE(Conference::QuesDeal)
Q_DECLARE_METATYPE(Conference::QuesInf)
Q_DECLARE_METATYPE(Conference::QuesList)
Q_DECLARE_METATYPE(Conference::QuesTypeList)
