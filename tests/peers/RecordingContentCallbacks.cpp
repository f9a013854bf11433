// The recording member's servants of the file-notice, chat, question, notice, roll-call
// and bridge call-backs: each call becomes one log line ("IMCallback.receiveIMMsg ...").
#include "RecordingMember.h"

#include "CallbackText.h"

#include <ice/Control/FileTransferNotify.h>
#include <ice/Control/IM.h>
#include <ice/Control/MeetBridge.h>
#include <ice/Control/Notice.h>
#include <ice/Control/Question.h>
#include <ice/Control/rollcall.h>

namespace peers {

namespace {

using calllog::line;

// Writes to the log_ member of the class it is used in, so a new servant here needs a member of
// that name. The ## drops the comma when an operation has no arguments, as in noticeStoped. The
// operation text is typed by hand and not taken from the method, so the two must be changed
// together.
#define ZT_LOG(op, ...) log_->add(line(op, ##__VA_ARGS__))

// Arguments are logged in the order of the signature, with Ice::Current left out. An argument of a
// new type needs a text form that calllog::line accepts.
class FileTransferCallbackI : public Conference::FileTransferCallback {
  public:
    explicit FileTransferCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void OnFileTransferFinished(Ice::Int owner, const std::string& name, FileServer::FileType type,
                                const Ice::Current&) override
    {
        ZT_LOG("FileTransferCallback.OnFileTransferFinished", owner, name, type);
    }
    void OnDelFileNotify(Ice::Short op, Ice::Int owner, const std::string& name, FileServer::FileType type,
                         const Ice::Current&) override
    {
        ZT_LOG("FileTransferCallback.OnDelFileNotify", op, owner, name, type);
    }
    void onEndpointChanged(const Conference::FileServerSeq& servers, const Ice::Current&) override
    {
        ZT_LOG("FileTransferCallback.onEndpointChanged", servers);
    }

  private:
    // The same log is given to all the servants of a member, so its lines keep the order in which
    // calls of different kinds were recorded. It is used without a null check and must be set.
    CallbackLogPtr log_;
};

class IMCallbackI : public Conference::IMCallback {
  public:
    explicit IMCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void receiveIMMsg(const Conference::OutIMMsgInfo& msg, const Ice::Current&) override
    {
        ZT_LOG("IMCallback.receiveIMMsg", msg);
    }
    void notifyIMForbidStatus(Ice::Short op, Ice::Short dst, bool forbid, const Ice::Current&) override
    {
        ZT_LOG("IMCallback.notifyIMForbidStatus", op, dst, forbid);
    }

  private:
    CallbackLogPtr log_;
};

// Calls about a single question log its id as the first argument, which lets a test tell the lines
// of two questions apart.
class AnsQueCallbackI : public Conference::AnsQueCallback {
  public:
    explicit AnsQueCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void askQuesNotify(Ice::Int id, const Conference::QuesAsk& ask, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.askQuesNotify", id, ask);
    }
    void lockQuesNotify(Ice::Int id, const Conference::QuesDeal& deal, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.lockQuesNotify", id, deal);
    }
    void replyQuesNotify(Ice::Int id, const Conference::QuesDeal& deal, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.replyQuesNotify", id, deal);
    }
    void modifyQuesNotify(Ice::Int id, const Conference::QuesDeal& deal, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.modifyQuesNotify", id, deal);
    }
    void delQuesNotify(Ice::Int id, Ice::Short by, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.delQuesNotify", id, by);
    }
    // Covers all questions and so has no id to log. The prefix AnsQueCallback.delQuesNotify does
    // not match this line, while AnsQueCallback.del matches both kinds of deletion.
    void delAllQuesNotify(Ice::Short by, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.delAllQuesNotify", by);
    }
    void publicQuesNotify(Ice::Int id, bool pub, Ice::Short by, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.publicQuesNotify", id, pub, by);
    }
    void quesTypeChangeNotify(Ice::Int id, const std::string& typeID, const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.quesTypeChangeNotify", id, typeID);
    }
    void modifyQuesTypeNotify(Ice::Short by, const Conference::QuesTypeList& types,
                              const Ice::Current&) override
    {
        ZT_LOG("AnsQueCallback.modifyQuesTypeNotify", by, types);
    }

  private:
    CallbackLogPtr log_;
};

class NoticeCallbackI : public Conference::NoticeCallback {
  public:
    explicit NoticeCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void noticeReceived(const Conference::NoticeInfo& n, const Ice::Current&) override
    {
        ZT_LOG("NoticeCallback.noticeReceived", n);
    }
    // The spelling is that of the interface: with another one, override would not compile. A test
    // has to look for the same spelling in the log.
    void noticeStoped(const Ice::Current&) override { ZT_LOG("NoticeCallback.noticeStoped"); }

  private:
    CallbackLogPtr log_;
};

class RollCallCallbackI : public Conference::RollCallCallback {
  public:
    explicit RollCallCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void rollCallStarted(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("RollCallCallback.rollCallStarted", op);
    }
    void rollCallStoped(Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("RollCallCallback.rollCallStoped", op);
    }
    // Has its own operation name, so a wait for a confirmation is not met by the start or stop
    // line, which also carry a single number.
    void rollCallConfirmed(Ice::Short t, const Ice::Current&) override
    {
        ZT_LOG("RollCallCallback.rollCallConfirmed", t);
    }

  private:
    CallbackLogPtr log_;
};

// Both calls log the terminal first and op last, with the new setting between them.
class MeetBridgeCallbackI : public Conference::MeetBridgeCallback {
  public:
    explicit MeetBridgeCallbackI(const CallbackLogPtr& log) : log_(log) {}
    void notifySetOutPutType(Ice::Short termId, Ice::Int type, Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("MeetBridgeCallback.notifySetOutPutType", termId, type, op);
    }
    void notifyHideFloatMainVideo(Ice::Short termId, bool hide, Ice::Short op, const Ice::Current&) override
    {
        ZT_LOG("MeetBridgeCallback.notifyHideFloatMainVideo", termId, hide, op);
    }

  private:
    CallbackLogPtr log_;
};

#undef ZT_LOG

} // namespace

// RecordingMember::login() goes through this map and uses each key twice: as the identity name of
// the published servant and as its key in the login request. A changed key therefore changes what
// the conference server is told, and a servant not listed here is not published by login().
std::map<std::string, Ice::ObjectPtr> makeContentCallbacks(const CallbackLogPtr& log)
{
    // Each new servant goes straight into an Ice::ObjectPtr, which counts references, so nobody
    // deletes it by hand. The map and the object adapter can hold the same servant.
    return {
        {"FileTransferCallback", new FileTransferCallbackI(log)},
        {"IMCallback", new IMCallbackI(log)},
        {"AnsQueCallback", new AnsQueCallbackI(log)},
        {"NoticeCallback", new NoticeCallbackI(log)},
        {"RollCallCallback", new RollCallCallbackI(log)},
        {"MeetBridgeCallback", new MeetBridgeCallbackI(log)},
    };
}

} // namespace peers
