// The portal command client against the local portal stub: request bodies, reply
// records, reply codes and failure texts.
#include "PortalTestSupport.h"

#include "meeting/portal/HttpCmdMgr.h"
#include "support/AuthProxy.h"
#include "support/DebianProxy.h"
#include "support/LogCapture.h"
#include "support/PortLine.h"
#include "support/TestCa.h"
#include "support/Tinyproxy.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One emitted signal of the client: its name, its text or record in short, its cookie.
struct Event {
    // The signal's name as given to connect without its "s_" prefix, so s_loginRsp is recorded as
    // "loginRsp".
    QString signal;
    // What goes in here depends on the signal: the error text of a failure, the ZTMTStr or
    // password of a reply, the number of meetings in a list, "true" or "false" for a handshake, or
    // an empty string where the signal carries only a cookie.
    QString value;
    // The value the test passed to the command, handed back by the client. Tests use it to tell
    // which command an event answers.
    QVariant cookie;
};

// Puts the client's signals into one list in the order they arrive, so a test can check order,
// count and content together. It is the context object of its connections, so Qt drops them when
// it is destroyed and no lambda runs with a dead pointer.
class Recorder : public QObject {
  public:
    explicit Recorder(httpCmdMgr* mgr)
    {
        // The three helpers each build a slot for a given signal name. The slot keeps only the
        // pointer to the name, which stays valid because the callers pass string literals.
        auto text = [this](const char* name) {
            return [this, name](QString errDesc, QVariant cookie) { events.append({name, errDesc, cookie}); };
        };
        // Login and history replies share the LoginResp record and so share this slot. Either one
        // overwrites lastLogin, so a test that needs both must copy the first before it sends the
        // second command.
        auto login = [this](const char* name) {
            return [this, name](httpCmdMgr::LoginResp r, QVariant cookie) {
                lastLogin = r;
                events.append({name, QString::number(r.MeetList.size()), cookie});
            };
        };
        // The generic parameter lets one slot serve different reply records, as long as the record
        // has a ZTMTStr.
        auto blob = [this](const char* name) {
            return [this, name](auto r, QVariant cookie) { events.append({name, r.ZTMTStr, cookie}); };
        };
        connect(mgr, &httpCmdMgr::s_loginRsp, this, login("loginRsp"));
        connect(mgr, &httpCmdMgr::s_historyRsp, this, login("historyRsp"));
        connect(mgr, &httpCmdMgr::s_linkJoinRsp, this, blob("linkJoinRsp"));
        connect(mgr, &httpCmdMgr::s_startRsp, this, blob("startRsp"));
        connect(mgr, &httpCmdMgr::s_cNetMeetRsp, this, blob("cNetMeetRsp"));
        connect(mgr, &httpCmdMgr::s_cPstnMeetRsp, this, blob("cPstnMeetRsp"));
        connect(mgr, &httpCmdMgr::s_getPswdRsp, this, [this](httpCmdMgr::meetPswdRsp r, QVariant cookie) {
            events.append({"getPswdRsp", r.MeetPswd, cookie});
        });
        connect(mgr, &httpCmdMgr::s_getBridgeInviteRsp, this,
                [this](QList<httpCmdMgr::MeetInfo> meets, QVariant cookie) {
                    // The event holds only the number of meetings. The list itself is kept here
                    // for tests that look at its fields.
                    lastMeets = meets;
                    events.append({"getBridgeInviteRsp", QString::number(meets.size()), cookie});
                });
        // A handshake has one signal for both outcomes and no text. A command that never reached a
        // server is therefore also recorded as "false".
        connect(mgr, &httpCmdMgr::s_bridgeHandShakeRslt, this, [this](bool ok, QVariant cookie) {
            events.append({"bridgeHandShakeRslt", ok ? "true" : "false", cookie});
        });
        connect(mgr, &httpCmdMgr::s_linkJoinNeedPSWD, this, [this](QVariant cookie) {
            events.append({"linkJoinNeedPSWD", QString(), cookie});
        });
        connect(mgr, &httpCmdMgr::s_startNeedPSWD, this, [this](QVariant cookie) {
            events.append({"startNeedPSWD", QString(), cookie});
        });
        connect(mgr, &httpCmdMgr::s_loginFailed, this, text("loginFailed"));
        connect(mgr, &httpCmdMgr::s_historyFailed, this, text("historyFailed"));
        connect(mgr, &httpCmdMgr::s_linkJoinFailed, this, text("linkJoinFailed"));
        connect(mgr, &httpCmdMgr::s_startFailed, this, text("startFailed"));
        connect(mgr, &httpCmdMgr::s_cNetMeetFailed, this, text("cNetMeetFailed"));
        connect(mgr, &httpCmdMgr::s_cPstnMeetFailed, this, text("cPstnMeetFailed"));
        connect(mgr, &httpCmdMgr::s_getPswdFailed, this, text("getPswdFailed"));
        connect(mgr, &httpCmdMgr::s_getBridgeInviteFailed, this, text("getBridgeInviteFailed"));
    }
    // Waits for at least this many events since the recorder was made, not for this many new ones.
    // Extra events do not make it fail, so a test that forbids them must check the size of the
    // list itself.
    bool waitFor(int count)
    {
        return waitUntil([&] { return events.size() >= count; });
    }

    QList<Event> events;
    // The record of the latest login or history reply, or a default one while neither has come.
    httpCmdMgr::LoginResp lastLogin;
    QList<httpCmdMgr::MeetInfo> lastMeets;
};

using Command = std::function<QString(httpCmdMgr&, const QVariant& cookie)>;

// One portal command with fixed arguments and the exact request they must produce. The tests share
// these rows, so changing an argument here means changing the expected body in the same row.
struct CommandCase {
    // The key commandCase() looks up. The first test also sends it as the cookie.
    const char* name;
    const char* path;
    // Calls the client with the row's arguments and returns the request id, which the test then
    // puts in place of "@ID@" in the body.
    Command send;
    // The whole body with "@ID@" for the request id.
    const char* body;
};

// Hands out a reference to one list built on first use, so references to its rows stay valid for
// the whole run. The order of the rows is the order in which the first test sends the commands and
// expects them at the stub.
const QList<CommandCase>& commandCases()
{
    static const QList<CommandCase> cases = {
        {"history", "/servlet/HistoryMeeting",
         [](httpCmdMgr& m, const QVariant& c) {
             // Each pair becomes an object in HistoryMeetingList: {7, "k7"} is sent as
             // {"MeetID":7,"MeetKey":"k7"}, with the id as a number.
             return m.getHistoryMeetings("1.2.3", "en_US", {{7, "k7"}, {8, "k8"}}, "ZENTOR", c);
         },
         R"({"ClientVer":"1.2.3","HistoryMeetingList":[{"MeetID":7,"MeetKey":"k7"},{"MeetID":8,"MeetKey":"k8"}],)"
         R"("Language":"en_US","OEMKey":"ZENTOR","RequestId":"@ID@"})"},
        {"joinByLink", "/servlet/joinconference",
         [](httpCmdMgr& m, const QVariant& c) {
             // The name comes before the password in the call, but after it in the body, because
             // the keys are sorted.
             return m.joinByLink("http://p/j/1", "Ann", "md5", "ZENTOR", c);
         },
         R"({"ConfUrl":"http://p/j/1","MeetPswd":"md5","Name":"Ann","OEMKey":"ZENTOR","RequestId":"@ID@"})"},
        {"login", "/servlet/ClientLogin",
         [](httpCmdMgr& m, const QVariant& c) {
             return m.login("1.2.3", "zh_CN", "ann", "d1g", "ZENTOR", c);
         },
         R"({"ClientVer":"1.2.3","Language":"zh_CN","OEMKey":"ZENTOR","RequestId":"@ID@","UserName":"ann",)"
         R"("UserPswd":"d1g"})"},
        {"startMeet", "/servlet/ClientStartMeet",
         [](httpCmdMgr& m, const QVariant& c) {
             // Two passwords travel in this request: "d1g" belongs to the account and goes to
             // UserPswd, "mp" belongs to the meeting and goes to MeetPswd.
             return m.startMeet("1.2.3", "ann", "d1g", 4711, "mp", "ZENTOR", c);
         },
         R"({"ClientVer":"1.2.3","MeetID":4711,"MeetPswd":"mp","OEMKey":"ZENTOR","RequestId":"@ID@",)"
         R"("UserName":"ann","UserPswd":"d1g"})"},
        {"startMeet2", "/servlet/ClientStartMeet2",
         [](httpCmdMgr& m, const QVariant& c) {
             // The member type comes before the member id here: 2 is sent as MemberType and 33 as
             // MemberID. The values differ so that a swap would change the body.
             return m.startMeet2("1.2.3", 4711, "key", "mp", 2, 33, "Ann", "ZENTOR", c);
         },
         R"({"ClientVer":"1.2.3","MeetID":4711,"MeetKey":"key","MeetPswd":"mp","MemberID":33,"MemberType":2,)"
         R"("NickName":"Ann","OEMKey":"ZENTOR","RequestId":"@ID@"})"},
        {"createNetMeet", "/servlet/ClientCreateNetMeet",
         [](httpCmdMgr& m, const QVariant& c) {
             return m.createNetMeet({"1.2.3", "ann", "d1g", "Weekly", 1, "mp", "ZENTOR"}, c);
         },
         R"({"ClientVer":"1.2.3","IsRegular":1,"MeetPswd":"mp","MeetSubject":"Weekly","OEMKey":"ZENTOR",)"
         R"("RequestId":"@ID@","UserName":"ann","UserPswd":"d1g"})"},
        {"createPstnMeet", "/servlet/ClientCreatePstnMeet",
         [](httpCmdMgr& m, const QVariant& c) {
             // The telephone number is text, so its leading zero survives. Of the numbers 1, 0, 1
             // the middle one is sent as SendMsgCallFailure.
             return m.createPstnMeet({"1.2.3", "ann", "d1g", "Call", "075512345678", 1, 0, 1, "ZENTOR"}, c);
         },
         R"({"AutoAcceptVoice":1,"AutoAllowSpeak":1,"ClientVer":"1.2.3","HostTelephone":"075512345678",)"
         R"("MeetSubject":"Call","OEMKey":"ZENTOR","RequestId":"@ID@","SendMsgCallFailure":0,"UserName":"ann",)"
         R"("UserPswd":"d1g"})"},
        {"getMeetPswd", "/servlet/ClientGetMeetKey",
         [](httpCmdMgr& m, const QVariant& c) {
             return m.getMeetPswd({"1.2.3", "ann", "d1g", "ZENTOR"}, c);
         },
         R"({"ClientVer":"1.2.3","OEMKey":"ZENTOR","RequestId":"@ID@","UserName":"ann","UserPswd":"d1g"})"},
        {"getBridgeInvite", "/servlet/GetInvitedMeets",
         [](httpCmdMgr& m, const QVariant& c) {
             return m.getBridgeInvite("1.2.3", "ann", "d1g", "ZENTOR", c);
         },
         R"({"ClientVer":"1.2.3","OEMKey":"ZENTOR","RequestId":"@ID@","UserName":"ann","UserPswd":"d1g"})"},
        {"bridgeHandShake", "/servlet/HandShake",
         [](httpCmdMgr& m, const QVariant& c) {
             // The status 3 comes before the meeting id 4711 in the call, while the sorted body
             // has MeetID first.
             return m.bridgeHandShake("1.2.3", "ann", "d1g", "ZENTOR", 3, 4711, c);
         },
         R"({"ClientVer":"1.2.3","MeetID":4711,"OEMKey":"ZENTOR","RequestId":"@ID@","Status":3,"UserName":"ann",)"
         R"("UserPswd":"d1g"})"},
    };
    return cases;
}

// Finds a row by name and returns a reference into the static list. An unknown name throws, so a
// misspelt command ends the test with that name instead of sending something else.
const CommandCase& commandCase(const char* name)
{
    for (const CommandCase& c : commandCases()) {
        if (qstrcmp(c.name, name) == 0)
            return c;
    }
    throw std::logic_error(name);
}

// Gives each test its own settings and its own stub, but no client: a test first adjusts the
// settings or scripts replies and then calls startClient(). Members are destroyed in reverse
// order, so the recorder goes first, then the client, and the stub it talks to after that.
class HttpCmdMgrTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test's body, so no test runs against
        // a stub that did not start.
        ASSERT_TRUE(stub.isRunning());
        // The default server for the tests. Those that need another one overwrite it before the
        // client selects a server.
        env.servers = stub.url();
    }

    // May be called again within a test. The old client is then replaced by a new one with no
    // link, and the new recorder starts with an empty list, which is why the loops below can look
    // at events[0] in each round.
    void startClient()
    {
        mgr = std::make_unique<httpCmdMgr>();
        recorder = std::make_unique<Recorder>(mgr.get());
    }

    TestPortalEnvironment env;
    PortalStub stub;
    std::unique_ptr<httpCmdMgr> mgr;
    std::unique_ptr<Recorder> recorder;
};

TEST_F(HttpCmdMgrTest, EveryCommandSendsItsKeysSortedWithTheirTypes)
{
    // The commands are sent at once, without waiting for a link. They have to be held until a
    // server is selected and then go out in the order they were given.
    startClient();
    QStringList ids;
    for (const CommandCase& c : commandCases())
        ids.append(c.send(*mgr, QString::fromLatin1(c.name)));
    ASSERT_TRUE(recorder->waitFor(commandCases().size()));

    // A request id is a lower-case UUID without braces, a hyphen and a decimal counter. The only
    // capture group is the counter.
    const QRegularExpression idForm(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}-(\\d+)$"));
    // Starting from 0 requires the first counter to be at least 1. After that it must grow from
    // command to command, though not necessarily by one.
    int lastCounter = 0;
    const QJsonArray requests = stub.requests();
    for (int i = 0; i < commandCases().size(); ++i) {
        const CommandCase& c = commandCases()[i];
        const QRegularExpressionMatch match = idForm.match(ids[i]);
        ASSERT_TRUE(match.hasMatch()) << ids[i].toStdString();
        EXPECT_GT(match.captured(1).toInt(), lastCounter);
        lastCounter = match.captured(1).toInt();

        // Exactly one request per path also shows that no command was sent twice.
        const QJsonArray sent = stub.requests(c.path);
        ASSERT_EQ(sent.size(), 1) << c.name;
        EXPECT_EQ(sent[0].toObject()["method"].toString(), "POST");
        // Compares the body as text and not as parsed JSON, so key order, spacing and types all
        // count: "MeetID":4711 passes, "MeetID":"4711" would not.
        EXPECT_EQ(sent[0].toObject()["body"].toString(), QString::fromUtf8(c.body).replace("@ID@", ids[i]))
            << c.name;
        // The cookie at position i belongs to command i, so the answers were also reported in the
        // order of sending.
        EXPECT_EQ(recorder->events[i].cookie.toString(), c.name);
    }
    // The selection's ping came first; the commands went out in submission order.
    ASSERT_EQ(requests.size(), commandCases().size() + 1);
    EXPECT_EQ(requests[0].toObject()["path"].toString(), "/servlet/httpping");
    // The ping takes index 0, which shifts the commands by one: the history request, row 0, is
    // expected at requests[1].
    for (int i = 0; i < commandCases().size(); ++i)
        EXPECT_EQ(requests[i + 1].toObject()["path"].toString(), commandCases()[i].path);
    EXPECT_EQ(mgr->pendingCount(), 0);
}

TEST_F(HttpCmdMgrTest, RepliesGiveTheirSignalAndText)
{
    // Each row scripts one reply and names the single event it must cause. A failure text is made
    // of the command's own opening and a reason in brackets: "Login failed!" and the text for code
    // 3 give "Login failed! (The user password is incorrect)".
    const struct {
        const char* command;
        // The HTTP status is judged before the body: with 500 the command fails although the body
        // says RspCode 0. A 500 names the server, while a 404 gives only "err code:404".
        int status;
        // A reply code decides the text even when the body brings an RspDesc of its own. An object
        // without RspCode can still count as success, as the createPstnMeet row with only a
        // ZTMTStr shows, while JSON that breaks off is invalid data.
        const char* body;
        const char* mode;
        // Code 4 is not a failure for joinByLink, startMeet and startMeet2: it raises a signal of
        // its own that asks for the meeting password and has no text.
        const char* signal;
        const char* value;
    } cases[] = {
        {"login", 200, R"({"RspCode":3,"RspDesc":"bad"})", "normal", "loginFailed",
         "Login failed! (The user password is incorrect)"},
        {"login", 200, R"({"RspCode":2})", "normal", "loginFailed",
         "Login failed! (The account does not exist)"},
        {"startMeet", 200, R"({"RspCode":18})", "normal", "startFailed",
         "Enter Meeting failed! (The Meeting has ended.)"},
        {"startMeet2", 200, R"({"RspCode":4})", "normal", "startNeedPSWD", ""},
        {"startMeet", 200, R"({"RspCode":4})", "normal", "startNeedPSWD", ""},
        {"joinByLink", 200, R"({"RspCode":4})", "normal", "linkJoinNeedPSWD", ""},
        {"joinByLink", 200, R"({"RspCode":9})", "normal", "linkJoinFailed",
         "Join the Meeting failed! (Unknow error:9)"},
        {"history", 200, R"({"RspCode":99})", "normal", "historyFailed",
         "Get history Meeting failed! (Unknow error:99)"},
        {"createNetMeet", 500, R"({"RspCode":0,"ZTMTStr":"x"})", "normal", "cNetMeetFailed",
         "Create net Meeting failed! (The server @SERVER@ failed to answer (HTTP 500). Try again later, or "
         "tell the server's operator.)"},
        {"createPstnMeet", 200, R"({"RspCode":0,)", "normal", "cPstnMeetFailed",
         "Create pstn Meeting failed! (Invalid response data)"},
        {"getMeetPswd", 200, R"({"RspCode":0,"MeetPswd":"123456"})", "normal", "getPswdRsp", "123456"},
        // libcurl sends a request again once when a reused connection closes unanswered;
        // the stub closes both attempts.
        {"getMeetPswd", 200, "{}", "close", "getPswdFailed",
         "Get Meeting Pswd failed! (Network is unavailable:INVALID_SERVER_RESPONSE)"},
        {"getBridgeInvite", 200, R"({"RspCode":0})", "short", "getBridgeInviteFailed",
         "Get Meeting invitation information failed! (Network is unavailable:CONNECTION_ERROR)"},
        {"getBridgeInvite", 404, "", "chunked", "getBridgeInviteFailed",
         "Get Meeting invitation information failed! (err code:404)"},
        {"bridgeHandShake", 200, R"({"RspCode":1})", "normal", "bridgeHandShakeRslt", "false"},
        {"bridgeHandShake", 200, R"({"RspCode":0})", "chunked", "bridgeHandShakeRslt", "true"},
        {"createNetMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:abc"})", "normal", "cNetMeetRsp", "ztmt:abc"},
        {"createPstnMeet", 200, R"({"ZTMTStr":"ztmt:def"})", "normal", "cPstnMeetRsp", "ztmt:def"},
        {"joinByLink", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:j"})", "normal", "linkJoinRsp", "ztmt:j"},
        {"startMeet2", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:s"})", "normal", "startRsp", "ztmt:s"},
        // Who logged in is part of a login: a reply without it is refused.
        {"login", 200, R"([1,2])", "normal", "loginFailed", "Login failed! (Invalid response data)"},
        {"login", 200, R"({"RspCode":0,"MeetList":[]})", "normal", "loginFailed",
         "Login failed! (Invalid response data)"},
        {"login", 200, R"({"RspCode":0,"AccountInfo":{"NickName":"Ann"}})", "normal", "loginRsp", "0"},
        {"history", 200, R"({"RspCode":0,"MeetList":[{"ID":1},{"ID":2}]})", "normal", "historyRsp", "2"},
    };
    startClient();
    // With the link in place before the first row, server selection is finished and each command
    // goes straight to the server already found.
    ASSERT_TRUE(waitUntil([this] { return mgr->hasLink(); }));
    int index = 0;
    for (const auto& c : cases) {
        const CommandCase& command = commandCase(c.command);
        PortalStub::Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        reply.mode = c.mode;
        // The reply that closes the connection must be there for the repeated request too. If it
        // were scripted once, the second attempt would find some other answer and the command
        // would not fail as expected.
        reply.times = QByteArray(c.mode) == "close" ? 2 : 1;
        stub.script(command.path, reply);
        command.send(*mgr, index);
        // The recorder is not cleared between rows, so row 0 waits for one event, row 1 for two,
        // and so on. This only works while each row causes exactly one event.
        ASSERT_TRUE(recorder->waitFor(index + 1)) << c.command << " " << c.body;
        const Event& event = recorder->events[index];
        EXPECT_EQ(event.signal, c.signal) << c.command << " " << c.body;
        // The table cannot know the stub's address in advance, so "@SERVER@" is replaced by the
        // part of its URL after "://".
        EXPECT_EQ(event.value, QString(c.value).replace("@SERVER@", stub.url().section("://", 1)))
            << c.command << " " << c.body;
        EXPECT_EQ(event.cookie.toInt(), index);
        ++index;
    }
    EXPECT_EQ(mgr->pendingCount(), 0);
    // Catches a row that raised a second signal after its expected one, which waitFor() alone
    // would let pass.
    EXPECT_EQ(recorder->events.size(), index);
}

TEST_F(HttpCmdMgrTest, ReplyRecordsAreRead)
{
    startClient();
    // The first meeting has its fields filled with differing values, so that a mix-up would show.
    // The second has only an ID, to show what missing keys become.
    stub.script("/servlet/ClientLogin", 200,
                R"({"RspCode":0,"AccountInfo":{"MemberID":12,"MemberType":1,"NickName":"Ann","Role":2,)"
                R"("PhoneNumber":"0755"},"MeetList":[{"ID":5,"StartTime":1700000000,"NeedPswd":1,"Pswd":"p",)"
                R"("MeetStatus":2,"Subject":"S","HostName":"H","Size":10,"MemberCount":3},{"ID":6}]})",
                1);
    // History accepts a null AccountInfo, unlike login, which refuses a reply that lacks the
    // account.
    stub.script("/servlet/HistoryMeeting", 200, R"({"RspCode":0,"AccountInfo":null,"MeetList":[{"ID":9}]})",
                1);
    stub.script("/servlet/GetInvitedMeets", 200, R"({"RspCode":0,"MeetList":[{"ID":7,"Subject":"B"}]})", 1);
    commandCase("login").send(*mgr, 0);
    ASSERT_TRUE(recorder->waitFor(1));
    // Copied now because the history reply overwrites lastLogin.
    httpCmdMgr::LoginResp full = recorder->lastLogin;
    commandCase("history").send(*mgr, 1);
    ASSERT_TRUE(recorder->waitFor(2));
    httpCmdMgr::LoginResp noAccount = recorder->lastLogin;
    commandCase("getBridgeInvite").send(*mgr, 2);
    ASSERT_TRUE(recorder->waitFor(3));

    EXPECT_EQ(full.MemberID, 12);
    EXPECT_EQ(full.MemberType, 1);
    EXPECT_EQ(full.NickName, "Ann");
    EXPECT_EQ(full.Role, 2);
    EXPECT_EQ(full.PhoneNumber, "0755");
    ASSERT_EQ(full.MeetList.size(), 2);
    const httpCmdMgr::MeetInfo& meet = full.MeetList[0];
    EXPECT_EQ(meet.ID, 5);
    EXPECT_EQ(meet.StartTime, 1700000000);
    EXPECT_EQ(meet.NeedPswd, 1);
    EXPECT_EQ(meet.Pswd, "p");
    EXPECT_EQ(meet.MeetStatus, 2);
    EXPECT_EQ(meet.Subject, "S");
    EXPECT_EQ(meet.HostName, "H");
    EXPECT_EQ(meet.Size, 10);
    EXPECT_EQ(meet.MemberCount, 3);
    EXPECT_EQ(full.MeetList[1].ID, 6);
    // A missing text key reads as empty. QString compares a null string equal to "", so this does
    // not tell the two apart.
    EXPECT_EQ(full.MeetList[1].Subject, "");

    // With no account in the reply, the number stays 0 and the name empty, while the meeting list
    // is still read.
    EXPECT_EQ(noAccount.MemberID, 0);
    EXPECT_TRUE(noAccount.NickName.isEmpty());
    ASSERT_EQ(noAccount.MeetList.size(), 1);
    EXPECT_EQ(noAccount.MeetList[0].ID, 9);

    ASSERT_EQ(recorder->lastMeets.size(), 1);
    EXPECT_EQ(recorder->lastMeets[0].Subject, "B");
}

// Needs no stub and no client, because the text comes from a static function. Only the settings
// matter, as they supply the word for a meeting.
TEST(HttpCmdMgrTexts, ReplyCodeTable)
{
    TestPortalEnvironment env;
    // This word replaces "Meeting" in the texts: code 18, "The Meeting has ended." in the table
    // above, must here read "The Classroom has ended."
    env.meeting = "Classroom";
    // The texts are compared letter by letter. Codes without a text of their own, such as 8, 20 or
    // -1, fall back to "Unknow error:" and the number, whereas 5 has a fixed text without a
    // number.
    const QMap<int, QString> expected = {
        {0, "Successful response"},
        {1, "The client version is no longer supported"},
        {2, "The account does not exist"},
        {3, "The user password is incorrect"},
        {4, "Classroom password is incorrect"},
        {5, "Unknow err"},
        {6, "Classroom does not exist"},
        {7, "Failed start Classroom service"},
        {8, "Unknow error:8"},
        {9, "Unknow error:9"},
        {10, "Unknow error:10"},
        {11, "Do not have permission to create Classroom!"},
        {12, "Haven't top-up enterprise can not create fixed the Classroom!"},
        {13, "Exceed the amount of enterprise fixed Classroom, not allow to create again!"},
        {14, "Classroom link error!"},
        {15, "Nickname cannot be empty!"},
        {16, "The failed attempt to join Classroom!"},
        {17, "The Classroom did not start."},
        {18, "The Classroom has ended."},
        {19, "Invalid Classroom number."},
        {20, "Unknow error:20"},
        {21, "This account can not be used in this product."},
        {22, "Only registered users can enter this Classroom, please log in first."},
        {23, "You did not have permission!"},
        {24, "Unknow error:24"},
        {-1, "Unknow error:-1"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(httpCmdMgr::replyCodeText(it.key()), it.value()) << it.key();

    // The codes listed here are the ones that are not serious. The loop runs from -2 to 29 and so
    // also covers codes outside the table: 9 has no text of its own but is a warning, while 20 and
    // -1 count as serious.
    const QList<int> warnings = {2, 3, 9, 11, 12, 14, 15, 21, 22};
    for (int code = -2; code < 30; ++code)
        EXPECT_EQ(isSeriousReplyCode(code), !warnings.contains(code)) << code;
}

TEST_F(HttpCmdMgrTest, NoServerFailsEveryPendingCommandWithItsCause)
{
    const int closed = closedLoopbackPort();
    // The list is separated by semicolons. Its empty entries must be passed over, and the address
    // without a scheme must still be tried and named in the text.
    env.servers = QStringLiteral("127.0.0.1:%1;;").arg(closed);
    startClient();
    // All three commands are given while no server is known, so the one failed selection has to
    // answer each of them, in order and with the same cause.
    commandCase("login").send(*mgr, 1);
    commandCase("startMeet").send(*mgr, 2);
    commandCase("bridgeHandShake").send(*mgr, 3);
    ASSERT_TRUE(recorder->waitFor(3));
    const QString cause =
        QStringLiteral("The server 127.0.0.1:%1 does not accept connections. Check the server "
                       "in Advanced Settings.")
            .arg(closed);
    EXPECT_EQ(recorder->events[0].value, "Login failed! (" + cause + ")");
    EXPECT_EQ(recorder->events[1].value, "Enter Meeting failed! (" + cause + ")");
    EXPECT_EQ(recorder->events[2].signal, "bridgeHandShakeRslt");
    EXPECT_EQ(recorder->events[2].value, "false");
    EXPECT_EQ(mgr->pendingCount(), 0);

    // The next command selects again; now a server answers.
    env.servers = stub.url();
    // The same client is used on purpose: it has to read the changed server setting by itself,
    // without a call to reselectServer(). The recorder still holds the three failures, so the new
    // event is at index 3.
    commandCase("getMeetPswd").send(*mgr, 4);
    ASSERT_TRUE(recorder->waitFor(4));
    EXPECT_EQ(recorder->events[3].signal, "getPswdRsp");
}

// What a newcomer meets when the network is not as the settings say: each cause has a
// text of its own that names the server or the proxy and where to mend it.
TEST_F(HttpCmdMgrTest, FailuresNameTheirCause)
{
    // This proxy demands a login. It serves the rows with no login, a wrong one and the right one,
    // and counts the requests whose login it accepts.
    AuthProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning());
    // One port on which nothing listens plays both the stopped portal and the dead proxy, so the
    // text must tell from the settings which of the two refused.
    const int closed = closedLoopbackPort();
    const QString closedProxy = QStringLiteral("127.0.0.1:%1").arg(closed);
    const QString authProxyPort = QString::number(proxy.port());
    struct Case {
        const char* what;
        QString servers;
        HttpProxyConfig proxy;
        QString cause;
    };
    // Builds the settings for a proxy with type 2, the value the other proxy tests here use as
    // well. Rows that go directly use a default HttpProxyConfig instead.
    auto viaProxy = [](const std::string& host, const QString& port, const char* user, const char* password) {
        HttpProxyConfig config;
        config.type = 2;
        config.host = host;
        config.port = port.toStdString();
        config.user = user;
        config.password = password;
        return config;
    };
    // The names end in .invalid, a top-level domain reserved so that it never resolves. A missing
    // and a wrong login must give the same text. In the last row the proxy accepts the login but
    // finds no server, so the text names both and points to the server setting.
    const Case cases[] = {
        {"a name that does not resolve", "http://portal.invalid:8080", HttpProxyConfig(),
         "The name of the server portal.invalid:8080 cannot be resolved. Check the server in Advanced "
         "Settings."},
        {"a stopped portal", QStringLiteral("http://127.0.0.1:%1").arg(closed), HttpProxyConfig(),
         QStringLiteral("The server 127.0.0.1:%1 does not accept connections. Check the server in Advanced "
                        "Settings.")
             .arg(closed)},
        {"a dead proxy", stub.url(), viaProxy("127.0.0.1", QString::number(closed), "", ""),
         "The proxy " + closedProxy + " does not accept connections. Check the proxy in Advanced Settings."},
        {"a proxy whose name does not resolve", stub.url(), viaProxy("proxy.invalid", "3128", "", ""),
         "The name of the proxy proxy.invalid:3128 cannot be resolved. Check the proxy in Advanced "
         "Settings."},
        {"a proxy that wants a login", stub.url(), viaProxy("127.0.0.1", authProxyPort, "", ""),
         "The proxy " + proxy.address() +
             " requires authentication. Enter its user name and password in Advanced Settings."},
        {"a proxy that refuses the login", stub.url(), viaProxy("127.0.0.1", authProxyPort, "alice", "wrong"),
         "The proxy " + proxy.address() +
             " requires authentication. Enter its user name and password in Advanced Settings."},
        {"a proxy that cannot reach the server", QStringLiteral("http://127.0.0.1:%1").arg(closed),
         viaProxy("127.0.0.1", authProxyPort, "alice", "s3cret"),
         "The proxy " + proxy.address() + " cannot reach the server 127.0.0.1:" + QString::number(closed) +
             ". Check the server in Advanced Settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Servers and proxy are both set anew for each row, before the new client exists, so
        // nothing from the row before can affect its selection.
        env.servers = c.servers;
        env.proxy = c.proxy;
        startClient();
        commandCase("login").send(*mgr, 1);
        ASSERT_TRUE(recorder->waitFor(1));
        EXPECT_EQ(recorder->events[0].signal, "loginFailed");
        EXPECT_EQ(recorder->events[0].value, "Login failed! (" + c.cause + ")");
    }
    EXPECT_EQ(proxy.authorised(), 1) << "only the right login passes, and reaches the closed server";
}

// A portal with a certificate of its own making, and https asked of a plain http port:
// each names the server and what is wrong with it.
TEST_F(HttpCmdMgrTest, TlsFailuresNameTheServer)
{
    QTemporaryDir dir;
    const QString key = dir.filePath("key.pem");
    const QString cert = dir.filePath("cert.pem");
    QProcess openssl;
    // openssl writes its errors to stderr. Merging the channels brings them into the message of
    // the exit code check.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // Makes a key and a certificate signed by that same key, which no trust store contains. With
    // -nodes the key has no passphrase, so the Python server can load it without asking.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
                              "-days", "2", "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().constData();
    // A server that only shakes hands.
    QProcess tls;
    // The script binds port 0, lets the system choose a free port and prints it. The flush matters
    // because output to a pipe is buffered and the test would wait for the line in vain. A client
    // that rejects the certificate breaks off the handshake, which raises an error in the server;
    // catching it keeps the server running for further attempts.
    tls.start(PORTAL_STUB_PYTHON, {"-c", R"(import socket, ssl, sys
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[1], sys.argv[2])
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
print("PORT %d" % s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept()
    try:
        ctx.wrap_socket(c, server_side=True).close()
    except (ssl.SSLError, OSError):
        c.close()
)",
                                   cert, key});
    const int tlsPort = readPortLine(tls);
    ASSERT_NE(tlsPort, 0);
    const QString plain = stub.url().section("://", 1).section('/', 0, 0);
    const struct {
        const char* what;
        QString servers;
        QString cause;
    } cases[] = {
        {"a self-signed portal", QStringLiteral("https://127.0.0.1:%1").arg(tlsPort),
         QStringLiteral(
             "The certificate of 127.0.0.1:%1 is not trusted. Check the server in Advanced Settings.")
             .arg(tlsPort)},
        {"https to a plain port", "https://" + plain,
         plain + " does not answer https. Check the server in Advanced Settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.servers = c.servers;
        startClient();
        commandCase("login").send(*mgr, 1);
        ASSERT_TRUE(recorder->waitFor(1));
        EXPECT_EQ(recorder->events[0].signal, "loginFailed");
        EXPECT_EQ(recorder->events[0].value, "Login failed! (" + c.cause + ")");
    }
    // The script loops for ever and has to be killed. Waiting afterwards lets the process end
    // before its QProcess object is destroyed.
    tls.kill();
    tls.waitForFinished(5000);
}

// Debian's tinyproxy answers a missing login with "HTTP/1.0 407" and no length, closing
// before it reads the request's body, and a wrong one with 401: both name the proxy, and
// the right login passes.
TEST_F(HttpCmdMgrTest, TinyproxyLoginFailuresNameTheProxy)
{
    Tinyproxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning()) << "tinyproxy did not start";
    // The three refused logins share this text, so the user is not told whether the name or the
    // password was wrong.
    const QString named = "The proxy " + proxy.address() +
                          " requires authentication. Enter its user name and password in Advanced Settings.";
    const struct {
        const char* what;
        const char* user;
        const char* password;
        const char* signal;
        QString text;
    } cases[] = {
        {"no login", "", "", "loginFailed", "Login failed! (" + named + ")"},
        {"a wrong password", "alice", "wrong", "loginFailed", "Login failed! (" + named + ")"},
        {"a wrong user", "bob", "s3cret", "loginFailed", "Login failed! (" + named + ")"},
        {"the right login", "alice", "s3cret", "loginRsp", "0"},
    };
    // Only the proxy settings change from row to row. The server remains the stub set in SetUp, so
    // a refusal can come only from the proxy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.proxy.type = 2;
        env.proxy.host = "127.0.0.1";
        env.proxy.port = std::to_string(proxy.port());
        env.proxy.user = c.user;
        env.proxy.password = c.password;
        startClient();
        commandCase("login").send(*mgr, 1);
        ASSERT_TRUE(recorder->waitFor(1));
        EXPECT_EQ(recorder->events[0].signal, c.signal);
        EXPECT_EQ(recorder->events[0].value, c.text);
    }
    EXPECT_GE(proxy.forwarded(), 2) << "the right login's ping and login went through";
}

// A portal whose certificate a company's own CA signed: trusted once the CA is in the
// bundle SSL_CERT_FILE names (or in the folder SSL_CERT_DIR names), refused and named
// without it; and through a proxy whose CONNECT rules refuse the portal's port, the
// proxy's refusal of the tunnel is named, not taken for the portal's answer.
TEST_F(HttpCmdMgrTest, PrivateCaAndRefusedTunnelsAreNamed)
{
    TestCa ca;
    ASSERT_TRUE(ca.isValid()) << ca.error().toStdString();
    // A second stub that speaks https with the certificate signed by the test CA. The fixture's
    // own stub plays no part here.
    PortalStub tls({"--tls-cert", ca.certFile(), "--tls-key", ca.keyFile()});
    ASSERT_TRUE(tls.isRunning());
    const QString portal = QStringLiteral("127.0.0.1:%1").arg(tls.port());
    const QString certDir = ca.caFolder();
    ASSERT_FALSE(certDir.isEmpty()) << ca.error().toStdString();
    DebianProxy squid(DebianProxy::Squid);
    ASSERT_TRUE(squid.isRunning()) << squid.output().toStdString();
    DebianProxy tinyproxy(DebianProxy::Tinyproxy);
    ASSERT_TRUE(tinyproxy.isRunning()) << tinyproxy.output().toStdString();
    // The two extra lines limit CONNECT to ports 443 and 563, so a tunnel to the stub's port is
    // refused.
    DebianProxy tinyproxyTls(DebianProxy::Tinyproxy, {"ConnectPort 443", "ConnectPort 563"});
    ASSERT_TRUE(tinyproxyTls.isRunning()) << tinyproxyTls.output().toStdString();
    const QString untrusted = "Login failed! (The certificate of " + portal +
                              " is not trusted. Check the server in Advanced Settings.)";
    // The login's reply arrived (the recorder's value of a loginRsp).
    const QString trusted = "0";
    // Builds the expected text for a given proxy, since each has its own address. The status 403
    // is the proxy's answer to CONNECT and must not appear as an answer of the portal.
    const auto tunnelRefused = [&portal](const DebianProxy& proxy) {
        return "Login failed! (The proxy " + proxy.address() + " refused the tunnel to " + portal +
               " (status 403). The proxy's CONNECT rules must allow that port; check the proxy in Advanced "
               "Settings.)";
    };
    const struct {
        const char* what;
        QString certFile;
        // In the row that uses the folder, SSL_CERT_FILE names the wrong CA, so the trust can come
        // only from the folder.
        QString certDir;
        // Null means a direct connection.
        const DebianProxy* proxy;
        QString text;
    } cases[] = {
        {"the CA in SSL_CERT_FILE", ca.caFile(), "", nullptr, trusted},
        {"another CA in SSL_CERT_FILE", ca.otherCaFile(), "", nullptr, untrusted},
        {"the CA in SSL_CERT_DIR", ca.otherCaFile(), certDir, nullptr, trusted},
        {"tinyproxy as shipped: every CONNECT port", ca.caFile(), "", &tinyproxy, trusted},
        {"tinyproxy with ConnectPort 443 and 563", ca.caFile(), "", &tinyproxyTls,
         tunnelRefused(tinyproxyTls)},
        {"squid as shipped: CONNECT to SSL_ports only", ca.caFile(), "", &squid, tunnelRefused(squid)},
    };
    TrustOverrides trust;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trust settings must be in place before the client is made, because its first ping
        // already checks the certificate.
        trust.set(c.certFile, c.certDir);
        env.servers = "https://" + portal;
        // Resets the proxy, so that a direct row does not inherit the one from the row before.
        env.proxy = HttpProxyConfig();
        if (c.proxy) {
            env.proxy.type = 2;
            env.proxy.host = "127.0.0.1";
            env.proxy.port = std::to_string(c.proxy->port());
        }
        startClient();
        commandCase("login").send(*mgr, 1);
        ASSERT_TRUE(recorder->waitFor(1));
        EXPECT_EQ(recorder->events[0].value, c.text);
    }
}

TEST_F(HttpCmdMgrTest, ProxyLoginSucceedsWithTheConfiguredCredentials)
{
    // The password holds a colon and a letter outside ASCII. In Basic credentials the first colon
    // ends the user name, so later ones belong to the password, and the letter must arrive as the
    // same UTF-8 bytes on both sides.
    AuthProxy proxy("alice", QString::fromUtf8("s3cret:ä"));
    ASSERT_TRUE(proxy.isRunning());
    env.proxy.type = 2;
    env.proxy.host = "127.0.0.1";
    env.proxy.port = std::to_string(proxy.port());
    env.proxy.user = "alice";
    env.proxy.password = "s3cret:ä";
    startClient();
    stub.script("/servlet/ClientLogin", 200, R"({"RspCode":0,"AccountInfo":{"NickName":"Ann"}})", 1);
    commandCase("login").send(*mgr, 1);
    ASSERT_TRUE(recorder->waitFor(1));
    EXPECT_EQ(recorder->events[0].signal, "loginRsp") << recorder->events[0].value.toStdString();
    // The portal sees the login once, even if the proxy asked for its credentials first.
    EXPECT_EQ(stub.requests("/servlet/ClientLogin").size(), 1);
    // The ping and the login went through the proxy with the login it asked for.
    EXPECT_GE(proxy.authorised(), 2);
    // Looks at the ping as well as the login: the proxy's credentials must not be passed on in
    // either.
    for (const QJsonValue& request : stub.requests())
        EXPECT_FALSE(request.toObject().value("headers").toObject().contains("proxy-authorization"))
            << "the proxy's login stays with the proxy";
}

TEST_F(HttpCmdMgrTest, CancelledCommandsStaySilent)
{
    startClient();
    // With a link in place the two commands are really sent. Without it they could be cancelled
    // while still waiting for a server, and no late answer would be tested.
    ASSERT_TRUE(waitUntil([this] { return mgr->hasLink(); }));
    PortalStub::Reply slow;
    slow.delayMs = 500;
    slow.body = R"({"RspCode":0,"ZTMTStr":"late"})";
    stub.script("/servlet/ClientStartMeet", slow);
    commandCase("startMeet").send(*mgr, 1);
    commandCase("startMeet").send(*mgr, 2);
    // Nothing is pending any more as soon as the call returns, but the requests are not taken
    // back: the stub still receives both. Only their answers are dropped.
    mgr->cancelAllCmds();
    EXPECT_EQ(mgr->pendingCount(), 0);
    ASSERT_TRUE(waitUntil([this] { return stub.requests("/servlet/ClientStartMeet").size() == 2; }));
    // A later command's answer arrives after the cancelled ones' answers (one worker).
    commandCase("getMeetPswd").send(*mgr, 3);
    ASSERT_TRUE(recorder->waitFor(1));
    // The answers to commands 1 and 2 would already be in the list if they had been reported, so
    // one event with cookie 3 proves them silent.
    ASSERT_EQ(recorder->events.size(), 1);
    EXPECT_EQ(recorder->events[0].cookie.toInt(), 3);
}

TEST_F(HttpCmdMgrTest, ReselectFailsCommandsSentOverTheDroppedLink)
{
    startClient();
    ASSERT_TRUE(waitUntil([this] { return mgr->hasLink(); }));
    PortalStub::Reply slow;
    // Two seconds is long enough for reselectServer() to run before the reply can arrive.
    slow.delayMs = 2000;
    stub.script("/servlet/ClientLogin", slow);
    commandCase("login").send(*mgr, 1);
    // Unlike cancelAllCmds(), this reports the commands it drops. The failure is raised before the
    // call returns, which is why the next check does not wait.
    mgr->reselectServer();
    ASSERT_EQ(recorder->events.size(), 1);
    EXPECT_EQ(recorder->events[0].value, "Login failed! (Network is unavailable:OPERATION_CANCELLED)");
    // The client looks for a server again by itself, with no new command to start it.
    ASSERT_TRUE(waitUntil([this] { return mgr->hasLink(); }));
}

TEST_F(HttpCmdMgrTest, SecretsNeverReachTheLog)
{
    QTemporaryDir dir;
    LogCapture capture(dir.path() + "/");
    ASSERT_TRUE(capture.isOpen());
    // The log may already have lines when the client starts. Only those added after this point are
    // searched.
    const int before = capture.lines().size();
    startClient();
    // Each password, digest and blob, whether sent or received, contains the word SECRET, so a
    // single search at the end covers them all.
    stub.script("/servlet/ClientCreateNetMeet", 200, R"({"RspCode":0,"ZTMTStr":"ztmt:SECRETBLOB"})", 1);
    stub.script("/servlet/ClientGetMeetKey", 200, R"({"RspCode":0,"MeetPswd":"SECRETPSWD"})", 1);
    // This reply breaks off in the middle on purpose: the client reports invalid data, a place
    // where the raw body with its password could easily end up in the log.
    stub.script("/servlet/ClientLogin", 200, R"({"RspCode":0,"MeetList":[{"Pswd":"SECRETMEET")", 1);
    mgr->createNetMeet({"1", "ann", "SECRETDIGEST", "S", 0, "SECRETMP", "Z"}, 1);
    mgr->getMeetPswd({"1", "ann", "SECRETDIGEST", "Z"}, 2);
    mgr->login("1", "en_US", "ann", "SECRETDIGEST", "Z", 3);
    ASSERT_TRUE(recorder->waitFor(3));
    const QString log = capture.lines().mid(before).join('\n');
    // These two checks show that the log did capture a success and an invalid reply. Without them
    // an empty log would pass the search for SECRET as well.
    EXPECT_TRUE(log.contains("create duzAzuderi success"));
    EXPECT_TRUE(log.contains("http invalid response data"));
    EXPECT_FALSE(log.contains("SECRET")) << log.toStdString();
}

} // namespace
