// The questions module (module 18 "NRTCOMM"): the only caller of the AnsQuesCtrl interface
// and host of the AnsQueCallback servant. It fetches the types and questions after every
// login and keeps its copy in step with the server's notifications; a request changes the
// copy only through the notification that follows it. A list's answer can come after
// notifications the server sent later (they travel apart): the changes told since the list
// was asked for are made again on the list that replaces the copy.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"
#include "meeting/core/modules/ChangesSinceAsked.h"
#include "meeting/qa/AnsQueResp.h"
#include "meeting/qa/QuestionTable.h"

#include <Ice/Proxy.h>

#include <functional>

// What the module takes from other modules; the registry's unless a test hands its own.
struct QaPeers {
    // The login's "AnsQuesCtrl" proxy (session type 14); null without a login.
    std::function<Ice::ObjectPrx()> questionProxy;
    std::function<short()> myTermID;
    // The login module's estimate of the server's clock, seconds since 1970.
    std::function<int()> serverTime;
};

class AnswerQuestionLib : public CNRCMgr {
    Q_OBJECT
  public:
    // The factory of module id 18: the process-wide module.
    static CModelBase* instance();
    explicit AnswerQuestionLib(const QaPeers& peers);
    ~AnswerQuestionLib() override;

    int getModuleId() override { return 18; }
    // Asks for the type list, then the question list; never fails the login.
    bool reInit(const Conference::LoginResponse& response) override;
    // The copy stays until the next login's lists replace it.
    void lineOff(int) override {}
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return Ice::ObjectPtr(&servant); }

    void modifyType(const Conference::QuesTypeList& types) override;
    void askQues(const Conference::QuesAsk& ask) override;
    void lockQues(int id, bool bLock) override;
    void replyQues(int id, const Conference::QuesDeal& deal) override;
    void modifyQues(int id, const Conference::QuesDeal& deal) override;
    void publicQues(int id, bool bPublic) override;
    void delQues(int id) override;
    void delAllQues() override;
    void quesTypeChange(int id, const std::string& typeID) override;

    const QuesTable& getQuesTable() override { return questions.table(); }
    const Conference::QuesTypeList& getQuesTypes() override { return questions.types(); }
    const Conference::QuesInf* getQuesInf(int id) override;
    QuesRefs getQuesOfTerm(short termId) override { return questions.ofAsker(termId); }
    QuesRefs getQuesByState(int selector) override { return questions.byState(selector); }
    QString getQuesStateText(const Conference::QuesState& state) override;
    QString getQuesTimeText(int seconds) override { return QuestionTable::timeText(seconds); }
    QString getQuesTypeName(const QString& typeID) override;

  protected slots:
    void slot_askQuesRsp(int id);
    void slot_getQuesListFinished(Conference::QuesList QuesList);
    void slot_getQuesListEx();
    void slot_getQuesTypeFinished(Conference::QuesTypeList typeList);
    void slot_getQuesTypeEx();
    void slot_askQuesNotify(int id, Conference::QuesAsk asQue);
    void slot_lockQuesNotify(int id, Conference::QuesDeal queDeal);
    void slot_replyQuesNotify(int id, Conference::QuesDeal queDeal);
    void slot_modifyQuesNotify(int id, Conference::QuesDeal queModify);
    void slot_delQuesNotify(int id, short termId);
    void slot_delAllQuesNotify(short termId);
    void slot_publicQuesNotify(int id, bool bPublic, short termId);
    void slot_quesTypeChangeNotify(int id, std::string typeID);
    void slot_modifyQuesTypeNotify(short termId, Conference::QuesTypeList quesType);

  private:
    enum class Request;
    // Writes the request's log line and returns the proxy; without one writes the no-proxy
    // line, reports the failure the request has and returns null.
    Conference::AnsQuesCtrlPrx prepare(Request request, const Conference::QuesInf& ques,
                                       const char* word = "");
    AnsQueCookiePtr cookie(Request request, const Conference::QuesInf& ques) const;
    int serverTime() const { return peers.serverTime ? peers.serverTime() : 0; }
    // Makes a notification's change on the table; while a list is on its way the change is
    // kept, to be made again on that list. The result is the change's own.
    using Change = std::function<bool(QuestionTable&)>;
    bool change(Change change);
    // A received record whose texts were cut (QuestionTable::kMaxTextBytes).
    static void logCut(const char* what, int id);

    QaPeers peers;
    AnsQueRespPtr response;
    AnsQueCallbackI servant;
    QuestionTable questions;
    // The changes told since the question list (or the type list) was asked for.
    ChangesSinceAsked<QuestionTable> sinceListAsked;
    ChangesSinceAsked<QuestionTable> sinceTypesAsked;
};
