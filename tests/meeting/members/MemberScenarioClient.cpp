// zt_member_client: a meeting client without a window, with the login and member
// modules only, that follows a scenario file against the local test servers. Several of
// them run as separate processes in one meeting; they meet at marks (files in a shared
// folder). At a "print" step it prints its member table in the test server's format.
//
//   zt_member_client --router-port P --meet ID --member-id N --name NICK --home DIR
//                    --sync DIR --scenario FILE [--acssvr ACSSVR [--pictures DIR]]
//                    [--script SCRIPT_PROXY] [--phonebk ADDRESS_BOOK_URL]
//
// With --acssvr (the peers' "ACSSVR" value) the client also runs the media transport
// through the relay with the video, audio and media modules, and takes the video steps of
// VideoSteps.h and the microphone and media steps of MediaSteps.h; it also runs the
// screen-share module and takes the share steps of ShareSteps.h (sharing its own display).
// It always runs the chat module and takes the chat steps of ChatSteps.h, the whiteboard
// module with the board steps of BoardSteps.h, the questions module with the question
// steps of QuestionSteps.h, and the notice and roll-call modules with the steps of
// NoticeSteps.h.
// Its voice engine uses the sound server's default devices (PULSE_SERVER, PULSE_SINK,
// PULSE_SOURCE), or plays and records nothing when there is no sound server.
//
// Scenario lines (one step each, '#' starts a comment; waits take "timeout=<ms>",
// default 30000):
//   login | logout | print | mark <label>
//   drop                           the connection is lost (the modules hear line-off 0, as
//                                  at a network cut); a later login is a re-login
//   presenter <nick> | host <nick> <password> | assistant <nick> on|off
//   view <kind> [0|1]              the presenter's view moves to page kind (and full screen)
//   rename <nick> <new nick> | kick <nick> | lock on|off | option <bits>
//   rights <nick>|all <add codes>|- <removed codes>|- | status <nick> <valueTime>
//   wait members <nick,nick,...>   exactly these members in the table (the rest of the line;
//                                  "@file": the list in that file of the sync folder)
//   wait absent <nick> | wait nickname <nick> | wait actor <nick> <bits>
//   wait visible <nick> yes|no | wait locked yes|no | wait right <n> yes|no
//                                  (actor and visible follow the member they first find
//                                  by that nickname through a rename)
//   wait codes <c,c,...>           the own member's right codes
//   wait signal <name> [count]     a signal of the member or login module
//   wait status <nick> <valueTime> an answer of a status query about that member
//   wait mark <label>
//   wait log <n> <text>            at least n lines of the client's log contain the text
//   hold log <n> <text>            the same without taking events: what comes meanwhile
//                                  (call-backs) is taken in one batch by the next step
//   call <name> <phone> [self]     the server calls the number ("self": the own account)
//   hangup <phone>                 the server hangs up the call of that number (invited by
//                                  this client, or a telephone member in the meeting)
//   sms <name> <phone>             an SMS invitation
//   wait invite <phone> <state>    the number reached that call state
//   wait bound <nick>              a telephone member entered bound to the member
//   bridge out <nick> <type>       a host sets the bridge's output type
//   bridge hide <nick> on|off      a host hides or shows the bridge's floating main video
//   bridge invite <id>             a host invites an online bridge
//   wait bridge <nick> <type>      the bridge table shows that output type for the member
//   wait follows yes|no            whether this client may follow the presenter's view
// With --script (the peers' "SCRIPT_PROXY") the client also steers the test server:
//   script <key>=<value>           a setting of the server's script ("" value removes it)
//   dialin <phone> <code>|shown|- [refused]  a telephone calls the access number with
//                                  that binding code ("shown": the one the panel showed
//                                  last, "-": none); it must enter as a member, or with
//                                  "refused" bind to nobody
// Each call state that arrives is printed as "invite: <state text>", each bridge result
// as "bridge: ...". With --pdtype <2|3> the client logs in as a bridge terminal.
// The exit code is 0 when every step passed; a failed step prints "FAILED line N: ...".
#include "meeting/audio/AudioModule.h"
#include "meeting/chat/IMLib.h"
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/VoiceEngineInit.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/files/ShareFile.h"
#include "meeting/invite/InviteLib.h"
#include "meeting/invite/MeetingBridgeLib.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"
#include "meeting/login/LoginModule.h"
#include "meeting/media/MediaModule.h"
#include "meeting/members/MemberLib.h"
#include "meeting/members/MemberModule.h"
#include "meeting/notice/NoticeLib.h"
#include "meeting/notice/RollCallLib.h"
#include "meeting/qa/AnswerQuestionLib.h"
#include "meeting/screenshare/ScreenShareModule.h"
#include "meeting/video/VideoModule.h"
#include "meeting/whiteboard/KWhiteBoardCommunication.h"
#include "platform/FileHelpers.h"

#include "BoardSteps.h"
#include "ChatSteps.h"
#include "MediaSteps.h"
#include "MemberTable.h"
#include "NoticeSteps.h"
#include "QuestionSteps.h"
#include "ShareSteps.h"
#include "VideoSteps.h"
#ifdef ZT_MEMBER_PANEL
#include "PanelSteps.h"
#include <QApplication>
#endif

#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <ice/Control/Sync.h>
#include <tests/peers/slice/PeerScript.h>

#include <Ice/Ice.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QSignalSpy>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The conference session's index of the view synchronisation among the login's sessions.
constexpr int kSyncCtrlSession = 11;

// Path detection answers at once with the local router as a good path.
class InstantTransport : public loginenv::AccessTransport {
  public:
    bool pathDetect(const std::vector<MediaAccessAddress>& addresses, bool) override
    {
        AccessDetectRsltMap map;
        for (const MediaAccessAddress& a : addresses)
            map[a.host] = {1, 10, 1, "127.0.0.1"};
        QMetaObject::invokeMethod(
            this, [this, map] { emit s_DetectEnd(map, false, "127.0.0.1"); }, Qt::QueuedConnection);
        return true;
    }
    void initAccess(const MediaAccessAddress&, int, const std::string&) override {}
    void updateNickName(const std::string&) override {}
    void resetTcpToAccess(const MediaAccessAddress&) override {}
    void bindAllServerIPAddr(const std::string&) override {}
    void setTunnelParams(const std::string&) override {}
};

// The client's own log, in its home folder.
LogCapture* g_log = nullptr;

struct StatusAnswer {
    short termID;
    int valueTime;
    Conference::StringStringMap status;
};

class ScenarioClient : public QObject {
  public:
    ScenarioClient(QString syncDir, const QString& pictureDir, ZtPeers::ScriptPrx script)
        : m_syncDir(std::move(syncDir)), m_script(std::move(script)), m_video(pictureDir, nickIds(), waits()),
          m_media(pictureDir, nickIds(), waits()), m_share(pictureDir, waits()), m_chat(nickIds(), waits()),
          m_boards(nickIds(), waits()), m_questions(waits()), m_notices(nickIds(), waits())
    {
        m_chat.attach();
        m_boards.attach();
        m_questions.attach();
        m_notices.attach();
        spyOn(login());
        spyOn(members());
        spyOn(invite());
        spyOn(bridges());
        connect(bridges(), &VMeetingBridge::s_setBridgeOutTypeRslt, this,
                [](short termID, bool ok, QString errInfo) {
                    std::printf("bridge: output type of %d %s%s\n", termID,
                                ok ? "set" : "failed: ", qPrintable(errInfo));
                    std::fflush(stdout);
                });
        connect(bridges(), &VMeetingBridge::s_notifyBridgeOutType, this,
                [](short termID, int type, short op) {
                    std::printf("bridge: %d shows output type %d (by %d)\n", termID, type, op);
                    std::fflush(stdout);
                });
        connect(invite(), &CInvite::s_inviteStateChanged, this,
                [this](Conference::INVITE_TYPE, Conference::InvitedMember member) {
                    const QString phone = QString::fromStdString(member.contact.phone);
                    m_inviteStates[phone].append(member.state);
                    std::printf("invite: %s\n",
                                qPrintable(invite()->getInviteeStateText(
                                    QString::fromStdString(member.contact.name), member.state)));
                    std::fflush(stdout);
                });
        connect(members(), &CMemberMgr::s_getUserStatusRsp, this,
                [this](Conference::StringStringMap status, int valueTime, short termID) {
                    m_statusAnswers.push_back({termID, valueTime, status});
                });
        // Status requests are answered at once with who answers.
        connect(members(), &CMemberMgr::s_notifyReportStatus, this,
                [this](Conference::AMD_ConferenceCallback_notifyReportStatusPtr cb, short, int valueTime) {
                    const short own = members()->getMyTermID();
                    cb->ice_response({{"nickname", members()->getNickname(own).toStdString()},
                                      {"valueTime", std::to_string(valueTime)}});
                });
        connect(
            members(), &CMemberMgr::s_exeCmd, this,
            [](Conference::AMD_ConferenceCallback_exeCmdPtr cb, std::string cmd) { cb->ice_response(cmd); });
    }

    int run(const QString& path)
    {
        m_chat.setFileBase(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot read scenario %s\n", qPrintable(path));
            return 2;
        }
        int lineNo = 0;
        QTextStream in(&file);
        while (!in.atEnd()) {
            ++lineNo;
            QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            QStringList words = line.split(' ', Qt::SkipEmptyParts);
            int timeoutMs = 30000;
            if (words.last().startsWith("timeout=")) {
                timeoutMs = words.takeLast().mid(8).toInt();
            }
            QString why;
            if (!step(words, timeoutMs, why)) {
                std::printf("FAILED line %d: %s%s%s\n", lineNo, qPrintable(line), why.isEmpty() ? "" : " -- ",
                            qPrintable(why));
                std::fflush(stdout);
                return 1;
            }
        }
        return 0;
    }

  private:
    static LoginLib* login() { return static_cast<LoginLib*>(getModel(MODULE_LOGIN)); }
    static MemberLib* members() { return static_cast<MemberLib*>(getModel(MODULE_MEMBER)); }
    static CInvite* invite() { return static_cast<CInvite*>(getModel(MODULE_PSTNCTL)); }
    static VMeetingBridge* bridges() { return static_cast<VMeetingBridge*>(getModel(MODULE_BRIDGE)); }

    void spyOn(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.parameterCount() > 6)
                continue;
            const QByteArray signature = "2" + method.methodSignature();
            m_spies.emplace_back(method.name(), std::make_unique<QSignalSpy>(object, signature.constData()));
        }
    }
    int signalCount(const QByteArray& name) const
    {
        int n = 0;
        for (const auto& [spyName, spy] : m_spies)
            n += spyName == name ? static_cast<int>(spy->count()) : 0;
        return n;
    }

    MemberInfo* byName(const QString& nick) const { return scenario::byName(members(), nick); }
    short idOf(const QString& nick) const { return scenario::idOf(members(), nick); }
    QString markPath(const QString& label) const { return m_syncDir + "/" + label; }
    // The look-up and the wait that the step classes share.
    ChatSteps::IdOf nickIds()
    {
        return [this](const QString& nick) { return idOf(nick); };
    }
    ChatSteps::Wait waits()
    {
        return [this](const std::function<bool()>& c, int ms, QString& why, const QString& what) {
            return wait(c, ms, why, what);
        };
    }

    // Asked again after each batch of events this thread takes (call-backs and answers come
    // as events) and every 50 ms for what changes without one (another client's mark, a log
    // line): hundreds of clients asking every few milliseconds took the cores from the logins.
    bool wait(const std::function<bool()>& condition, int timeoutMs, QString& why, const QString& what)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QTimer recheck;
        recheck.start(50);
        while (!condition()) {
            if (deadline.hasExpired()) {
                why = "timed out waiting for " + what;
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    bool step(const QStringList& w, int timeoutMs, QString& why)
    {
        const QString verb = w.value(0);
        MemberLib* m = members();
        auto target = [&](int i) {
            const short id = idOf(w.value(i));
            if (id == 0)
                why = "no member " + w.value(i);
            return id;
        };
#ifdef ZT_MEMBER_PANEL
        bool panelOk = false;
        if (panelsteps::step(w, timeoutMs, why, waits(), panelOk))
            return panelOk;
#endif
        if (verb == "login") {
            // A login the module gives up (its own time-out, a refusal) ends the step at
            // once: the module has torn its session down, as the program does.
            const int failedBefore = signalCount("s_loginFailed");
            login()->startLogin();
            const bool in = wait(
                [&] {
                    return login()->getLoginState() == CLoginMgr::LoggedIn ||
                           signalCount("s_loginFailed") > failedBefore;
                },
                timeoutMs, why, "the login");
            if (in && login()->getLoginState() != CLoginMgr::LoggedIn) {
                why = "the login failed";
                return false;
            }
            return in;
        }
        if (verb == "logout") {
            login()->logout();
            return true;
        }
        if (verb == "drop") {
            login()->OnNeedRelogin();
            return true;
        }
        if (verb == "print") {
            scenario::printTable(members());
            return true;
        }
        if (verb == "hold" && w.value(1) == "log") {
            // As "wait log", but the events wait meanwhile: the call-backs that come are
            // taken in one batch by the next step.
            const QString line = w.mid(3).join(' ');
            const QDeadlineTimer deadline(timeoutMs);
            while (g_log->count(line) < w.value(2).toInt()) {
                if (deadline.hasExpired()) {
                    why = "timed out waiting for " + w.mid(1).join(' ');
                    return false;
                }
                QThread::msleep(50);
            }
            return true;
        }
        if (verb == "mark") {
            QFile mark(markPath(w.value(1)));
            return mark.open(QIODevice::WriteOnly);
        }
        if (verb == "view") {
            // The presenter's window moves the meeting to page KIND (and full screen).
            auto sync = Conference::SyncCtrlPrx::uncheckedCast(login()->getModuleProxy(kSyncCtrlSession));
            if (!sync)
                return false;
            sync->setCurrentTab(Conference::TabID{-1, static_cast<Ice::Short>(w.value(1).toInt())},
                                Conference::TabID{0, 0});
            if (!w.value(2).isEmpty())
                sync->setFullScreen(w.value(2) == "1");
            return true;
        }
        if (verb == "presenter" || verb == "kick" || verb == "host" || verb == "assistant" ||
            verb == "rename" || verb == "status") {
            const short id = target(1);
            if (id == 0)
                return false;
            if (verb == "presenter")
                m->setDemoActorSync(id);
            else if (verb == "kick")
                m->kickout(id);
            else if (verb == "host")
                m->setHostActorSync(id, w.value(2).toStdString());
            else if (verb == "assistant")
                m->setAssistantActor(id, w.value(2) == "on");
            else if (verb == "rename")
                m->setNickname(id, w.value(2).toStdString());
            else
                m->getUserStatus(id, w.value(2).toInt());
            return true;
        }
        if (verb == "call" || verb == "sms") {
            Conference::Contact contact{};
            contact.name = w.value(1).toStdString();
            contact.phone = w.value(2).toStdString();
            contact.type = Conference::CT_CLIENT;
            if (w.value(3) == "self") {
                contact.id = m->getMyContact().id;
                contact.type = m->getMyContact().type;
            }
            if (verb == "call")
                invite()->callInvite({contact}, false);
            else
                invite()->smsInvite({contact});
            return true;
        }
        if (verb == "bridge") {
            if (w.value(1) == "invite") {
                bridges()->InviteBridge(w.value(2).toInt());
                return true;
            }
            const short id = target(2);
            if (id == 0)
                return false;
            if (w.value(1) == "out")
                bridges()->setBridgeOutType(id, w.value(3).toInt());
            else
                bridges()->hideFloatMainVideo(id, w.value(3) == "on");
            return true;
        }
        if (verb == "hangup") {
            // A call placed by this client, or a telephone member of the meeting (another
            // client's invitation that was answered).
            Conference::ContactIdType id{};
            if (Conference::InvitedMember* invitee = invite()->findInvitee(w.value(1))) {
                id.id = invitee->contact.id;
                id.type = invitee->contact.type;
            } else if (MemberInfo* phone = m->findMemberByPhone(w.value(1))) {
                id = phone->member.contactId;
            } else {
                why = "no invitee or telephone member " + w.value(1);
                return false;
            }
            invite()->cancelCall(id);
            return true;
        }
        if (verb == "lock") {
            m->lockRoom(w.value(1) == "on");
            return true;
        }
        if (verb == "option") {
            m->setOptionSync(w.value(1).toInt(nullptr, 0));
            return true;
        }
        if (verb == "rights") {
            Conference::ChangedRights change{};
            change.termID = w.value(1) == "all" ? 0 : target(1);
            if (w.value(1) != "all" && change.termID == 0)
                return false;
            change.addRights = codes(w.value(2));
            change.delRights = codes(w.value(3));
            m->setMemberRightsSync({change});
            return true;
        }
        if (verb == "wait")
            return waitStep(w.mid(1), timeoutMs, why);
        if (verb == "script" || verb == "dialin")
            return serverStep(w, why);
        bool ok = false;
        if (m_video.step(w, timeoutMs, why, ok))
            return ok;
        if (m_media.step(w, timeoutMs, why, ok))
            return ok;
        if (m_share.step(w, timeoutMs, why, ok))
            return ok;
        if (m_chat.step(w, why, ok))
            return ok;
        if (m_notices.step(w, why, ok))
            return ok;
        if (m_boards.step(w, why, ok))
            return ok;
        if (m_questions.step(w, why, ok))
            return ok;
        why = "unknown step";
        return false;
    }

    bool waitStep(const QStringList& w, int timeoutMs, QString& why)
    {
        const QString what = w.value(0);
        const QString arg = w.value(1);
        MemberLib* m = members();
        const QString text = w.join(' ');
        if (what == "members") {
            // Nicknames may hold blanks: the list is the rest of the line, or the text of
            // a file in the sync folder named after "@".
            QString list = w.mid(1).join(' ');
            if (list.startsWith('@')) {
                QFile file(markPath(list.mid(1)));
                if (!file.open(QIODevice::ReadOnly)) {
                    why = "cannot read " + file.fileName();
                    return false;
                }
                list = QString::fromUtf8(file.readAll()).trimmed();
            }
            QStringList wanted = list.split(',', Qt::SkipEmptyParts);
            wanted.sort();
            auto tableNames = [m] {
                QStringList names;
                for (MemberInfo* info : m->getMembers(false))
                    names << QString::fromStdString(info->member.nickname);
                names.sort();
                return names;
            };
            // Asked after every entry and leaving: the names only once the count is right.
            const bool same =
                wait([&] { return m->getMembers(false).size() == wanted.size() && tableNames() == wanted; },
                     timeoutMs, why, text);
            if (!same) {
                const QStringList names = tableNames();
                why += " (the table holds " + QString::number(names.size()) + ": " + names.join(',') + ")";
            }
            return same;
        }
        if (what == "absent")
            return wait([&] { return !byName(arg); }, timeoutMs, why, text);
        if (what == "nickname")
            return wait([&] { return byName(arg) != nullptr; }, timeoutMs, why, text);
        if (what == "actor") {
            const auto named = scenario::follow(m, arg);
            const bool changed = wait(
                [&] {
                    MemberInfo* info = named();
                    return info && info->member.actor == w.value(2).toInt();
                },
                timeoutMs, why, text);
            if (!changed)
                why += " (the table holds " + scenario::actorsText(m) + ")";
            return changed;
        }
        if (what == "visible") {
            const auto named = scenario::follow(m, arg);
            return wait(
                [&] {
                    MemberInfo* info = named();
                    return info && m->isMemberVisible(info->member.termID, false) == (w.value(2) == "yes");
                },
                timeoutMs, why, text);
        }
        if (what == "locked")
            return wait([&] { return m->isRoomLocked() == (arg == "yes"); }, timeoutMs, why, text);
        if (what == "right")
            return wait([&] { return m->hasRight(arg.toInt()) == (w.value(2) == "yes"); }, timeoutMs, why,
                        text);
        if (what == "codes") {
            const std::vector<Ice::Byte> wanted = codes(arg);
            return wait(
                [&] {
                    std::vector<Ice::Byte> own;
                    m->getMyRightList(own);
                    return own == wanted;
                },
                timeoutMs, why, text);
        }
        if (what == "signal") {
            const int count = w.size() > 2 ? w.value(2).toInt() : 1;
            return wait([&] { return signalCount(arg.toUtf8()) >= count; }, timeoutMs, why, text);
        }
        if (what == "status")
            return wait(
                [&] {
                    for (const StatusAnswer& a : m_statusAnswers)
                        if (a.termID == idOf(arg) && a.valueTime == w.value(2).toInt() &&
                            a.status.count("nickname") && a.status.at("nickname") == arg.toStdString())
                            return true;
                    return false;
                },
                timeoutMs, why, text);
        if (what == "mark")
            return wait([&] { return QFile::exists(markPath(arg)); }, timeoutMs, why, text);
        if (what == "log") {
            // Reading the log is costly: asked at a slower pace.
            const QString line = w.mid(2).join(' ');
            if (waitUntil([&] { return g_log->count(line) >= arg.toInt(); }, timeoutMs, 50))
                return true;
            why = "timed out waiting for " + text;
            return false;
        }
        if (what == "bridge")
            return wait(
                [&] {
                    const Conference::BridgeInfo* info = bridges()->getBridgeInfo(idOf(arg));
                    return info && info->outType == w.value(2).toInt();
                },
                timeoutMs, why, text);
        if (what == "follows")
            return wait([&] { return bridges()->checkSelfBridgeState() == (arg == "yes"); }, timeoutMs, why,
                        text);
        if (what == "invite")
            return wait([&] { return m_inviteStates.value(arg).contains(w.value(2).toInt()); }, timeoutMs,
                        why, text);
        if (what == "bound")
            return wait(
                [&] {
                    const short pc = idOf(arg);
                    for (MemberInfo* phone : members()->getMembers(false))
                        if (pc && phone->member.termType == Conference::TERM_PHONE &&
                            phone->member.bindID == pc)
                            return true;
                    return false;
                },
                timeoutMs, why, text);
        bool ok = false;
        if (m_video.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_media.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_share.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_chat.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_notices.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_boards.waitStep(w, timeoutMs, why, ok))
            return ok;
        if (m_questions.waitStep(w, timeoutMs, why, ok))
            return ok;
        why = "unknown wait";
        return false;
    }

    bool serverStep(const QStringList& w, QString& why)
    {
        if (!m_script) {
            why = "no --script proxy";
            return false;
        }
        try {
            if (w.value(0) == "script") {
                const QString setting = w.value(1);
                m_script->configure(
                    {{setting.section('=', 0, 0).toStdString(), setting.section('=', 1).toStdString()}});
                return true;
            }
            QString code = w.value(2);
#ifdef ZT_MEMBER_PANEL
            if (code == "shown")
                code = panelsteps::bindingCode();
#endif
            if (code == "-")
                code.clear();
            const short phone = m_script->dialIn(w.value(1).toStdString(), code.toStdString());
            std::printf("dialin: %s with code \"%s\" %s\n", qPrintable(w.value(1)), qPrintable(code),
                        phone ? qPrintable("entered as " + QString::number(phone)) : "bound to nobody");
            std::fflush(stdout);
            if ((phone != 0) == (w.value(3) == "refused")) {
                why = phone ? "the call was not refused" : "the call was refused";
                return false;
            }
            return true;
        } catch (const Ice::Exception& e) {
            why = QString::fromUtf8(e.what());
            return false;
        }
    }

    static std::vector<Ice::Byte> codes(const QString& list)
    {
        std::vector<Ice::Byte> out;
        for (const QString& code : list.split(',', Qt::SkipEmptyParts))
            if (code != "-")
                out.push_back(static_cast<Ice::Byte>(code.toInt()));
        return out;
    }

    QString m_syncDir;
    ZtPeers::ScriptPrx m_script;
    VideoSteps m_video;
    MediaSteps m_media;
    ShareSteps m_share;
    ChatSteps m_chat;
    BoardSteps m_boards;
    QuestionSteps m_questions;
    NoticeSteps m_notices;
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
    std::vector<StatusAnswer> m_statusAnswers;
    QMap<QString, QList<int>> m_inviteStates;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    for (const char* option : {"router-port", "meet", "member-id", "name", "home", "sync", "scenario",
                               "pdtype", "acssvr", "pictures", "script", "phonebk"})
        parser.addOption(QCommandLineOption(option, option, "value"));
    parser.parse(raw);
    for (const char* option : {"router-port", "meet", "member-id", "name", "home", "sync", "scenario"}) {
        if (parser.value(option).isEmpty()) {
            std::fprintf(stderr, "zt_member_client: --%s missing\n", option);
            return 2;
        }
    }
    // A private program folder and home: each client keeps its own settings.
    const QByteArray home = QDir(parser.value("home")).absolutePath().toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(home) + "/data");
    setenv("ZENTOR_PROGRAM_DIR", home.constData(), 1);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/data").constData(), 1);

    LogCapture log(QString::fromLocal8Bit(home) + "/");
    g_log = &log;
#ifdef ZT_MEMBER_PANEL
    QApplication app(argc, argv);
#else
    // Board records hold fonts and pens, which need the GUI library; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#endif
    MeetParamList& params = MeetParamList::instance();
    const bool withMedia = !parser.value("acssvr").isEmpty();
    params.setValue("-ACSSVR", withMedia ? parser.value("acssvr").toUtf8()
                                         : "1:127.0.0.1:0:" + parser.value("router-port").toUtf8());
    params.setValue("-MEET", parser.value("meet").toUtf8() + ";key");
    params.setValue("-ACNT",
                    parser.value("member-id").toUtf8() + ";1;acc;" + parser.value("name").toUtf8().toHex());
    params.setValue("-DOMAIN", "5");
    if (!parser.value("phonebk").isEmpty())
        params.setValue("-PHONBK", parser.value("phonebk").toUtf8());
    writeIniString("CFG", "routerIdentity", "Access/router", getExeDir() + "TestCfg.ini");

    ModuleRegistry& registry = ModuleRegistry::instance();
    registry.setRunFacts(std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params, "en_US")));
    registry.addFactory(MODULE_PSTNCTL, &InviteLib::instance);
    registry.addFactory(MODULE_BRIDGE, &MeetingBridgeLib::instance);
    if (!parser.value("pdtype").isEmpty()) {
        getAppDataSaveFile()->setInt(AppData::isMeetingBridge, 1);
        getAppDataSaveFile()->setString(AppData::bridgeType, parser.value("pdtype"));
    }
    InstantTransport transport;
    if (withMedia) {
        // As the meeting run: path detection and the media link go to the relay, and the
        // server allocates this client's streams through the transport's servant.
        registerFerrylinkModule();
        registerLoginModule();
        registerMemberModule();
        registerVideoModule();
        registerAudioModule();
        registerMediaModule();
        registerScreenShareModule();
        registerModuleFactories(registry);
    } else {
        registry.addFactory(MODULE_LOGIN, &LoginLib::instance);
        registry.addFactory(MODULE_MEMBER, &MemberLib::instance);
    }
    registry.addFactory(MODULE_IM, &IMLib::instance);
    registry.addFactory(MODULE_NOTICE, &NoticeLib::instance);
    registry.addFactory(MODULE_ROLLCALL, &RollCallLib::instance);
    registry.addFactory(MODULE_WHITE_BOARD, &KWhiteBoardCommunication::instance);
    registry.addFactory(MODULE_NRTCOMM, &AnswerQuestionLib::instance);
    // Chat pictures travel through the file servers, reached directly through the run's
    // own communicator as in the meeting run.
    registry.addFactory(MODULE_FILE_TRANSFER, &ShareFile::instance);
    if (!communicatorMgr.isInited() && !communicatorMgr.init())
        std::fprintf(stderr, "no communicator for the file servers\n");
    if (withMedia)
        runVoiceEngineInit(0);
    registry.createAll();
#ifdef ZT_MEMBER_PANEL
    panelsteps::create();
#endif
    if (!withMedia)
        loginenv::setTransport(&transport);
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    loginenv::IceSeam::applyClientProperties(init.properties);
    loginenv::IceSeam::setCommunicator(Ice::initialize(init));

    int rc = 0;
    {
        const QString pictures =
            parser.value("pictures").isEmpty() ? parser.value("home") : parser.value("pictures");
        ZtPeers::ScriptPrx script;
        if (!parser.value("script").isEmpty())
            script = ZtPeers::ScriptPrx::uncheckedCast(
                loginenv::IceSeam::communicator()->stringToProxy(parser.value("script").toStdString()));
        ScenarioClient client(QDir(parser.value("sync")).absolutePath(), QDir(pictures).absolutePath(),
                              script);
        rc = client.run(parser.value("scenario"));
    }
    if (static_cast<LoginLib*>(getModel(MODULE_LOGIN))->getLoginState() != CLoginMgr::LoginIdle)
        static_cast<LoginLib*>(getModel(MODULE_LOGIN))->logout();
    if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
        loginenv::IceSeam::setCommunicator(nullptr);
        ic->destroy();
    }
    std::fflush(stdout);
    // The modules are process-wide statics tied to the communicator: leave without
    // running their destructors.
    std::_Exit(rc);
}
