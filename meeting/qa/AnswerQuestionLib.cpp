/*
 * Turns calls of the user interface into asynchronous Ice requests and the server's messages into
 * changes of one QuestionTable. A request goes through prepare(), which logs it and finds the
 * proxy, and then out with a cookie that comes back to the response object with the answer.
 * Answers and notifications reach the slots as signals; a slot changes the table first and emits
 * the module's own signal after, so listeners read the new state. Changes told while a list is
 * awaited are stored as functions and run again on that list. Nothing here takes a lock, so
 * requests, getters and slots belong on the GUI thread.
 */
#include "meeting/qa/AnswerQuestionLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "platform/TextCut.h"

#include <QCoreApplication>

namespace C = Conference;

namespace {

constexpr int kQuestionSessionType = 14;

// The modules are looked up at each call and not once here, so it does not matter whether they
// exist when the peers are built. A missing member or login module gives 0.
QaPeers registryQaPeers()
{
    QaPeers peers;
    peers.questionProxy = sessionProxyLookup(kQuestionSessionType);
    peers.myTermID = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMyTermID() : short(0);
    };
    peers.serverTime = [] {
        auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        return login ? login->getSvrTime() : 0;
    };
    return peers;
}

// "%s" takes the request's word, "%d" the question id; null: no line.
struct RequestLines {
    const char* tag;
    const char* request;
    const char* noProxy;
};

} // namespace

// The values index kRequests, so a new request needs its row at the same place there: lockQues is
// 2 and takes the third row.
enum class AnswerQuestionLib::Request {
    modifyType,
    askQues,
    lockQues,
    replyQues,
    modifyQues,
    publicQues,
    delQues,
    delAllQues,
    quesTypeChange,
    getQuesType,
    getQuesList
};

namespace {

// Rows stand in the order of Request. The tag goes into the cookie, the two lines are filled by
// fillLine().
const RequestLines kRequests[] = {
    {"modifyType", "modify Ques Type!", "modify Ques Type failed, no proxy!"},
    {"askQues", "Req: askQues.", "askQues failed, no proxy!"},
    {"lockQues", "Req: %s %d.", "%s failed, no proxy!"},
    {"replyQues", "Req: reply question(%d).", "reply question failed, no proxy!"},
    {"modifyQues", "Req: modifyQues %d.", "modifyQues failed, no proxy!"},
    {"publicQues", "Req: %s %d.", "%s failed, no proxy!"},
    {"delQues", "Req: delQues %d.", "delQues failed, no proxy!"},
    {"delAllQues", nullptr, "delAllQues failed, no proxy!"},
    {"quesTypeChange", "Req: quesTypeChange %d.", "quesTypeChange failed, no proxy!"},
    {"getQuesType", "Req: getQuesType.", "getQuesType failed, no proxy!"},
    {"getQuesList", "Req: getQuesList.", "getQuesList failed, no proxy!"},
};

// Fills the word first, then the number: "Req: %s %d." with "unLockQues" and 7 gives "Req:
// unLockQues 7.". A line without placeholders comes back unchanged. Callers log the result as the
// argument of "%s", so it is not itself read as a format.
std::string fillLine(const char* line, const char* word, int id)
{
    QString text = QString::fromLatin1(line);
    text.replace(QLatin1String("%s"), QString::fromUtf8(word))
        .replace(QLatin1String("%d"), QString::number(id));
    return text.toStdString();
}

// Makes the record that a request's cookie and failure report work from. Requests about no single
// question use id 0; callers add the ask or the deal where the report or the cookie needs it.
C::QuesInf questionOf(int id, C::QuesState state = C::QS_NOT_REPLIED)
{
    C::QuesInf q;
    q.id = id;
    q.deal.state = state;
    return q;
}

} // namespace

CModelBase* AnswerQuestionLib::instance()
{
    // Built once, at the first call. That call must come on the GUI thread, since the module's
    // slots run on the thread it was created on.
    static AnswerQuestionLib module(registryQaPeers());
    return &module;
}

AnswerQuestionLib::AnswerQuestionLib(const QaPeers& peers) : peers(peers), response(new AnsQueResp)
{
    // A queued signal copies its arguments by their registered type names. Without these lines Qt
    // could not queue the signals that carry such types and would drop the calls. The names must
    // match the spelling in the signal declarations, namespace included.
    qRegisterMetaType<C::QuesType>("Conference::QuesType");
    qRegisterMetaType<C::QuesAsk>("Conference::QuesAsk");
    qRegisterMetaType<C::QuesDeal>("Conference::QuesDeal");
    qRegisterMetaType<C::QuesInf>("Conference::QuesInf");
    qRegisterMetaType<C::QuesList>("Conference::QuesList");
    qRegisterMetaType<C::QuesTypeList>("Conference::QuesTypeList");
    qRegisterMetaType<std::string>("std::string");

    // These use the default connection type: a signal emitted on an Ice thread is queued, because
    // the receiver lives on another thread. The slots therefore change the table without a lock.
    const AnsQueCallbackI* s = &servant;
    connect(s, &AnsQueCallbackI::s_askQuesNotify, this, &AnswerQuestionLib::slot_askQuesNotify);
    connect(s, &AnsQueCallbackI::s_lockQuesNotify, this, &AnswerQuestionLib::slot_lockQuesNotify);
    connect(s, &AnsQueCallbackI::s_replyQuesNotify, this, &AnswerQuestionLib::slot_replyQuesNotify);
    connect(s, &AnsQueCallbackI::s_modifyQuesNotify, this, &AnswerQuestionLib::slot_modifyQuesNotify);
    connect(s, &AnsQueCallbackI::s_delQuesNotify, this, &AnswerQuestionLib::slot_delQuesNotify);
    connect(s, &AnsQueCallbackI::s_delAllQuesNotify, this, &AnswerQuestionLib::slot_delAllQuesNotify);
    connect(s, &AnsQueCallbackI::s_publicQuesNotify, this, &AnswerQuestionLib::slot_publicQuesNotify);
    connect(s, &AnsQueCallbackI::s_quesTypeChangeNotify, this, &AnswerQuestionLib::slot_quesTypeChangeNotify);
    connect(s, &AnsQueCallbackI::s_modifyQuesTypeNotify, this, &AnswerQuestionLib::slot_modifyQuesTypeNotify);

    // Queued also for the reports made on the GUI thread (no proxy): a caller hears of a
    // failure after its request returned.
    const AnsQueResp* r = response.get();
    const auto q = Qt::QueuedConnection;
    connect(r, &AnsQueResp::s_askQuesRsp, this, &AnswerQuestionLib::slot_askQuesRsp, q);
    connect(r, &AnsQueResp::s_getQuesListFinished, this, &AnswerQuestionLib::slot_getQuesListFinished, q);
    connect(r, &AnsQueResp::s_getQuesListEx, this, &AnswerQuestionLib::slot_getQuesListEx, q);
    connect(r, &AnsQueResp::s_getQuesTypeFinished, this, &AnswerQuestionLib::slot_getQuesTypeFinished, q);
    connect(r, &AnsQueResp::s_getQuesTypeEx, this, &AnswerQuestionLib::slot_getQuesTypeEx, q);
    // The failures go straight on to CNRCMgr with no slot between, so a failed request leaves the
    // table as it was.
    connect(r, &AnsQueResp::s_askQuesFail, this, &CNRCMgr::s_askQuesFail, q);
    connect(r, &AnsQueResp::s_replyQuesFail, this, &CNRCMgr::s_replyQuesFail, q);
    connect(r, &AnsQueResp::s_modifyQuesFail, this, &CNRCMgr::s_modifyQuesFail, q);
    connect(r, &AnsQueResp::s_lockQuesFail, this, &CNRCMgr::s_lockQuesFail, q);
    connect(r, &AnsQueResp::s_publicQuesFail, this, &CNRCMgr::s_publicQuesFail, q);
    connect(r, &AnsQueResp::s_delQuesFail, this, &CNRCMgr::s_delQuesFail, q);
    connect(r, &AnsQueResp::s_modifyQuesTypeFail, this, &CNRCMgr::s_modifyQuesTypeFail, q);
}

AnswerQuestionLib::~AnswerQuestionLib()
{
    releaseKeptIceObjects(this, response);
    // Cuts the notifications off while the table and the kept changes still exist; the QObject
    // base would disconnect only after the members are destroyed.
    QObject::disconnect(&servant, nullptr, this, nullptr);
}

// Made anew for each call, with the user's own terminal id at that moment, or 0 if no lookup was
// given. Ice hands it back with the answer, which is how a failure report knows its question.
AnsQueCookiePtr AnswerQuestionLib::cookie(Request request, const C::QuesInf& ques) const
{
    const short me = peers.myTermID ? peers.myTermID() : short(0);
    return new AnsQueCookie(me, kRequests[static_cast<int>(request)].tag, ques);
}

// Callers must stop on a null result and report nothing themselves, as the failure has been
// emitted here. The same ques goes into the cookie, so a failure before sending and one after it
// have the same data to report from.
C::AnsQuesCtrlPrx AnswerQuestionLib::prepare(Request request, const C::QuesInf& ques, const char* word)
{
    const RequestLines& lines = kRequests[static_cast<int>(request)];
    if (lines.request)
        zlog::AnsQues.detail("%s", fillLine(lines.request, word, ques.id).c_str());
    // The unchecked cast does not ask the server for the type, so it cannot block the GUI thread.
    // A null proxy stays null through it.
    C::AnsQuesCtrlPrx prx =
        C::AnsQuesCtrlPrx::uncheckedCast(peers.questionProxy ? peers.questionProxy() : Ice::ObjectPrx());
    if (prx)
        return prx;
    zlog::AnsQues.detail("%s", fillLine(lines.noProxy, word, ques.id).c_str());
    // A dialog waiting for the result must hear that nothing was sent.
    const QString text = QCoreApplication::translate("IceExceptionDeal", "Network exception");
    // Emitted on the response object and not on the module, so that these reports take the same
    // queued connections as those from Ice threads.
    AnsQueResp* r = response.get();
    switch (request) {
    case Request::askQues:
        emit r->s_askQuesFail(ques.ask);
        break;
    case Request::lockQues:
        // The wanted direction is read back from the state: lockQues(7, true) stored QS_REPLYING
        // and reports (7, true), while lockQues(7, false) stored QS_NOT_REPLIED and reports (7,
        // false). publicQues does the same with QS_PUBLISHED.
        emit r->s_lockQuesFail(ques.id, ques.deal.state == C::QS_REPLYING, text);
        break;
    case Request::replyQues:
        emit r->s_replyQuesFail(ques.id, text);
        break;
    case Request::modifyQues:
        emit r->s_modifyQuesFail(ques.id, text);
        break;
    case Request::publicQues:
        emit r->s_publicQuesFail(ques.id, ques.deal.state == C::QS_PUBLISHED, text);
        break;
    case Request::delQues:
        emit r->s_delQuesFail(ques.id, text);
        break;
    case Request::modifyType:
        // A type list belongs to no question, so the id is 0.
        emit r->s_modifyQuesTypeFail(0, text);
        break;
    // delAllQues, quesTypeChange and the two list requests have no failure signal here; the log
    // line is their only trace.
    default:
        break;
    }
    return nullptr;
}

// Keeps the change before trying it and whatever the result: a change for question 7 can fail on
// the old copy, which lacks 7, and still succeed on the list under way. The function may run a
// second time much later, so it must hold its data by value. Inside, the name means the parameter,
// not this method.
bool AnswerQuestionLib::change(Change change)
{
    sinceListAsked.keep(change);
    return change(questions);
}

// Starts both requests and returns without waiting; the old copy stays readable until the answers
// arrive. Each list is asked for and tracked on its own, so one may fail while the other succeeds.
bool AnswerQuestionLib::reInit(const C::LoginResponse&)
{
    const C::QuesInf none = questionOf(0);
    // What a login before was told is in the lists this one asks for.
    sinceTypesAsked.forget();
    sinceListAsked.forget();
    if (C::AnsQuesCtrlPrx prx = prepare(Request::getQuesType, none)) {
        // Marked only when there is a proxy, since without a request no answer would come to use
        // up the kept changes. It stands before the call, so keeping is already on when the
        // request goes out.
        sinceTypesAsked.asked();
        prx->begin_getQuesType(C::newCallback_AnsQuesCtrl_getQuesType(response, &AnsQueResp::getQuesTypeResp,
                                                                      &AnsQueResp::getQuesTypeExcb),
                               cookie(Request::getQuesType, none));
    }
    if (C::AnsQuesCtrlPrx prx = prepare(Request::getQuesList, none)) {
        sinceListAsked.asked();
        prx->begin_getQuesList(C::newCallback_AnsQuesCtrl_getQuesList(response, &AnsQueResp::getQuesListResp,
                                                                      &AnsQueResp::getQuesListExcb),
                               cookie(Request::getQuesList, none));
    }
    return true;
}

// Sends more than the caller's list: typesToSend() adds the stored types missing from it, marked
// as deleted. The stored list itself changes only when slot_modifyQuesTypeNotify() runs.
void AnswerQuestionLib::modifyType(const C::QuesTypeList& types)
{
    const C::QuesInf none = questionOf(0);
    C::AnsQuesCtrlPrx prx = prepare(Request::modifyType, none);
    if (!prx)
        return;
    prx->begin_modifyQuesType(QuestionTable::typesToSend(types, questions.types()),
                              C::newCallback_AnsQuesCtrl_modifyQuesType(response, &AnsQueResp::onSuccess,
                                                                        &AnsQueResp::modifyQuesTypeExcb,
                                                                        &AnsQueResp::onSent),
                              cookie(Request::modifyType, none));
}

// The id is 0 because the question gets its number from the server. The whole ask goes along in
// the record, so that a failure report can give the unsent question back to its writer.
void AnswerQuestionLib::askQues(const C::QuesAsk& ask)
{
    C::QuesInf ques = questionOf(0);
    ques.ask = ask;
    C::AnsQuesCtrlPrx prx = prepare(Request::askQues, ques);
    if (!prx)
        return;
    prx->begin_askQues(
        ask, C::newCallback_AnsQuesCtrl_askQues(response, &AnsQueResp::askQuesResp, &AnsQueResp::askQuesExcb),
        cookie(Request::askQues, ques));
}

// The state in the record is what the request aims at, not what the table holds; it carries bLock
// to the failure report. The word only tells the two directions apart in the log.
void AnswerQuestionLib::lockQues(int id, bool bLock)
{
    const C::QuesInf ques = questionOf(id, bLock ? C::QS_REPLYING : C::QS_NOT_REPLIED);
    C::AnsQuesCtrlPrx prx = prepare(Request::lockQues, ques, bLock ? "lockQues" : "unLockQues");
    if (!prx)
        return;
    prx->begin_lockQues(id, bLock,
                        C::newCallback_AnsQuesCtrl_lockQues(response, &AnsQueResp::onSuccess,
                                                            &AnsQueResp::lockQuesExcb, &AnsQueResp::onSent),
                        cookie(Request::lockQues, ques));
}

// The id is not looked up in the table: a question unknown here is still sent, and the server
// decides.
void AnswerQuestionLib::replyQues(int id, const C::QuesDeal& deal)
{
    C::QuesInf ques = questionOf(id);
    ques.deal = deal;
    C::AnsQuesCtrlPrx prx = prepare(Request::replyQues, ques);
    if (!prx)
        return;
    prx->begin_replyQues(id, deal,
                         C::newCallback_AnsQuesCtrl_replyQues(response, &AnsQueResp::onSuccess,
                                                              &AnsQueResp::replyQuesExcb,
                                                              &AnsQueResp::onSent),
                         cookie(Request::replyQues, ques));
}

// Goes the way of replyQues() but through its own call and failure signal, so a dialog can tell a
// failed edit from a failed first reply.
void AnswerQuestionLib::modifyQues(int id, const C::QuesDeal& deal)
{
    C::QuesInf ques = questionOf(id);
    ques.deal = deal;
    C::AnsQuesCtrlPrx prx = prepare(Request::modifyQues, ques);
    if (!prx)
        return;
    prx->begin_modifyQues(id, deal,
                          C::newCallback_AnsQuesCtrl_modifyQues(response, &AnsQueResp::onSuccess,
                                                                &AnsQueResp::modifyQuesExcb,
                                                                &AnsQueResp::onSent),
                          cookie(Request::modifyQues, ques));
}

// Publishing aims at QS_PUBLISHED and withdrawing at QS_NOT_PUBLIC; prepare() compares with the
// first to give bPublic back on failure.
void AnswerQuestionLib::publicQues(int id, bool bPublic)
{
    const C::QuesInf ques = questionOf(id, bPublic ? C::QS_PUBLISHED : C::QS_NOT_PUBLIC);
    C::AnsQuesCtrlPrx prx =
        prepare(Request::publicQues, ques, bPublic ? "publish question" : "unPublish question");
    if (!prx)
        return;
    prx->begin_publicQues(id, bPublic,
                          C::newCallback_AnsQuesCtrl_publicQues(response, &AnsQueResp::onSuccess,
                                                                &AnsQueResp::publicQuesExcb,
                                                                &AnsQueResp::onSent),
                          cookie(Request::publicQues, ques));
}

// The question stays in the table unchanged until slot_delQuesNotify() marks it.
void AnswerQuestionLib::delQues(int id)
{
    const C::QuesInf ques = questionOf(id, C::QS_DELETED);
    C::AnsQuesCtrlPrx prx = prepare(Request::delQues, ques);
    if (!prx)
        return;
    prx->begin_delQues(id,
                       C::newCallback_AnsQuesCtrl_delQues(response, &AnsQueResp::onSuccess,
                                                          &AnsQueResp::delQuesExcb, &AnsQueResp::onSent),
                       cookie(Request::delQues, ques));
}

// Its row has no request line, so only a missing proxy or the answer leaves a trace in the log.
// Failures go to onException() and reach no dialog.
void AnswerQuestionLib::delAllQues()
{
    const C::QuesInf none = questionOf(0);
    C::AnsQuesCtrlPrx prx = prepare(Request::delAllQues, none);
    if (!prx)
        return;
    prx->begin_delAllQues(C::newCallback_AnsQuesCtrl_delAllQues(response, &AnsQueResp::onSuccess,
                                                                &AnsQueResp::onException,
                                                                &AnsQueResp::onSent),
                          cookie(Request::delAllQues, none));
}

// The new type key is put in the ask, where the table also keeps it. A failure is logged and not
// signalled.
void AnswerQuestionLib::quesTypeChange(int id, const std::string& typeID)
{
    C::QuesInf ques = questionOf(id);
    ques.ask.typeID = typeID;
    C::AnsQuesCtrlPrx prx = prepare(Request::quesTypeChange, ques);
    if (!prx)
        return;
    prx->begin_quesTypeChange(id, typeID,
                              C::newCallback_AnsQuesCtrl_quesTypeChange(response, &AnsQueResp::onSuccess,
                                                                        &AnsQueResp::onException,
                                                                        &AnsQueResp::onSent),
                              cookie(Request::quesTypeChange, ques));
}

// Null for an unknown id. The pointer leads into the table, so it must not be kept past a return
// to the event loop: a new list clears the table.
const C::QuesInf* AnswerQuestionLib::getQuesInf(int id)
{
    const C::QuesInf* q = questions.find(id);
    if (!q)
        zlog::AnsQues.error("getQuesInf id %d not find.", id);
    return q;
}

QString AnswerQuestionLib::getQuesStateText(const C::QuesState& state)
{
    return QuestionTable::stateText(static_cast<int>(state));
}

// Gives a null string for a key that no stored type has.
QString AnswerQuestionLib::getQuesTypeName(const QString& typeID)
{
    const C::QuesType* type = questions.typeOf(typeID.toStdString());
    return type ? QString::fromStdString(type->typeName) : QString();
}

void AnswerQuestionLib::logCut(const char* what, int id)
{
    zlog::AnsQues.warning("%s %d: texts cut to %zu bytes", what, id, QuestionTable::kMaxTextBytes);
}

void AnswerQuestionLib::slot_askQuesRsp(int)
{
    // The question enters the table with the server's notification.
}

// The order matters: setQuestions() throws the old copy away, the replay then brings the new one
// up to date, and listeners hear last. If question 7 was deleted while the list was under way and
// the list still shows it open, the replay marks it deleted again. Replayed changes emit no
// signals of their own, so a listener must read the whole table again on s_receiveQuesList(true).
void AnswerQuestionLib::slot_getQuesListFinished(C::QuesList QuesList)
{
    if (const size_t left = questions.setQuestions(QuesList))
        zlog::AnsQues.warning("question list: %zu records left out, %zu questions held", left,
                              questions.table().size());
    sinceListAsked.replayOn(questions);
    emit s_receiveQuesList(true);
}

void AnswerQuestionLib::slot_getQuesListEx()
{
    // No list will come to replay on. The old copy already has the changes that applied to it, so
    // it stays in use.
    sinceListAsked.forget();
    emit s_receiveQuesList(false);
}

// A refused list counts as a failed one: the types held before stay, and the kept changes are
// dropped because they have been made on those already.
void AnswerQuestionLib::slot_getQuesTypeFinished(C::QuesTypeList typeList)
{
    if (!questions.setTypes(typeList)) {
        zlog::AnsQues.warning("type list of %zu types refused: more than %zu", typeList.size(),
                              QuestionTable::kMaxTypes);
        sinceTypesAsked.forget();
        emit s_receiveTypeList(false);
        return;
    }
    sinceTypesAsked.replayOn(questions);
    emit s_receiveTypeList(true);
}

void AnswerQuestionLib::slot_getQuesTypeEx()
{
    sinceTypesAsked.forget();
    emit s_receiveTypeList(false);
}

// The texts are cut before the function captures them, so that a kept change holds no more than
// the table would.
void AnswerQuestionLib::slot_askQuesNotify(int id, C::QuesAsk asQue)
{
    if (QuestionTable::bound(asQue))
        logCut("askQuesNotify", id);
    if (!change([id, asQue](QuestionTable& t) { return t.addAsked(id, asQue); })) {
        // addAsked() gives false both for a known id and for a full table; looking the id up tells
        // the two apart for the log.
        if (questions.find(id))
            zlog::AnsQues.error("askQuesNotify id %d already exists.", id);
        else
            zlog::AnsQues.warning("askQuesNotify id %d not taken: %zu questions held", id,
                                  questions.table().size());
        return;
    }
    emit s_askQuesNotify(id);
}

// Unlike the other deal notifications, this one passes the deal on, in the same cut form as it is
// stored.
void AnswerQuestionLib::slot_lockQuesNotify(int id, C::QuesDeal queDeal)
{
    if (QuestionTable::bound(queDeal))
        logCut("lockQuesNotify", id);
    if (!change([id, queDeal](QuestionTable& t) { return t.setDeal(id, queDeal); })) {
        zlog::AnsQues.error("lockQuesNotify id %d not find.", id);
        return;
    }
    emit s_lockQuesNotify(id, queDeal);
}

void AnswerQuestionLib::slot_replyQuesNotify(int id, C::QuesDeal queDeal)
{
    if (QuestionTable::bound(queDeal))
        logCut("replyQuesNotify", id);
    if (!change([id, queDeal](QuestionTable& t) { return t.setDeal(id, queDeal); })) {
        zlog::AnsQues.error("replyQuesNotify id %d not find.", id);
        return;
    }
    emit s_replyQuesNotify(id);
}

void AnswerQuestionLib::slot_modifyQuesNotify(int id, C::QuesDeal queModify)
{
    if (QuestionTable::bound(queModify))
        logCut("modifyQuesNotify", id);
    if (!change([id, queModify](QuestionTable& t) { return t.setDeal(id, queModify); })) {
        zlog::AnsQues.error("modifyQuesNotify id %d not find.", id);
        return;
    }
    emit s_modifyQuesNotify(id);
}

void AnswerQuestionLib::slot_delQuesNotify(int id, short termId)
{
    // The notification brings no time, so the clock is read here and captured. A replay then
    // writes the same time and not the later one at which the list came in.
    const int at = serverTime();
    if (!change([id, termId, at](QuestionTable& t) { return t.markDeleted(id, termId, at); })) {
        zlog::AnsQues.error("delQuesNotify id %d not find.", id);
        return;
    }
    emit s_delQuesNotify(id);
}

// The clearing is kept like any other change, so a list that still holds the old questions is
// emptied too when it arrives. The function returns true because clearing cannot miss.
void AnswerQuestionLib::slot_delAllQuesNotify(short)
{
    change([](QuestionTable& t) {
        t.clear();
        return true;
    });
    emit s_delAllQuesNotify();
}

void AnswerQuestionLib::slot_publicQuesNotify(int id, bool bPublic, short termId)
{
    // Read once for the same reason as in slot_delQuesNotify(): the first run and a replay must
    // store one time.
    const int at = serverTime();
    if (!change([id, bPublic, termId, at](QuestionTable& t) {
            return t.setPublished(id, bPublic, termId, at);
        })) {
        zlog::AnsQues.error("publicQuesNotify id %d not find.", id);
        return;
    }
    emit s_publicQuesNotify(id, bPublic);
}

void AnswerQuestionLib::slot_quesTypeChangeNotify(int id, std::string typeID)
{
    // Cut before use, so that the key in the signal equals the key in the table.
    if (platform::cutUtf8(typeID, QuestionTable::kMaxTextBytes))
        logCut("quesTypeChangeNotify", id);
    if (!change([id, typeID](QuestionTable& t) { return t.setType(id, typeID); })) {
        zlog::AnsQues.error("quesTypeChangeNotify id %d not find.", id);
        return;
    }
    emit s_quesTypeChangeNotify(id, typeID);
}

// Does not go through change(), which keeps changes for the question list: types are replayed on
// the type list alone, and the signal needs the differences, not just a bool.
void AnswerQuestionLib::slot_modifyQuesTypeNotify(short, C::QuesTypeList quesType)
{
    // The size is tested first, so the texts of a list that will be refused are not walked
    // through.
    if (quesType.size() <= QuestionTable::kMaxTypes && QuestionTable::bound(quesType))
        logCut("modifyQuesTypeNotify", 0);
    sinceTypesAsked.keep([quesType](QuestionTable& t) {
        t.replaceTypes(quesType);
        return true;
    });
    const QuestionTable::TypeDiff diff = questions.replaceTypes(quesType);
    if (diff.refused)
        zlog::AnsQues.warning("type list of %zu types refused: more than %zu", quesType.size(),
                              QuestionTable::kMaxTypes);
    // A list that changes nothing listeners are told of emits no signal.
    if (!diff.empty())
        emit s_quesTypesChanged(diff.added, diff.deleted, diff.renamed);
}
