// The link worker and the HTTP link against the local portal stub.
#include "PortalTestSupport.h"

#include "meeting/core/http/HttpLink.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs HTTP links, and once a bare link worker, against a stub server on the loopback address and
// checks what the stub received and what the caller got back. Answers listens to a link's two
// signals and stores both kinds in one list: code is the HTTP status of a response, or the error
// code when failed is set. A test first sets up the fixture's DNS, ini and proxy state, then
// creates the link, attaches Answers, posts, and waits before it reads the list.
struct Answer {
    QString reqID;
    bool failed = false;
    DWORD code = 0;
    QByteArray content;
};

// Collects a link's answers in arrival order.
class Answers : public QObject {
  public:
    // Attach this before the first post, since a signal sent earlier is not repeated. Passing this
    // as context makes the lambdas run in this object's thread, so list needs no lock, and drops
    // the connections when the object goes.
    explicit Answers(httpLink* link)
    {
        connect(link, &httpLink::s_httpRsp, this, [this](QString id, DWORD status, QByteArray content) {
            list.append({id, false, status, content});
        });
        connect(link, &httpLink::s_httpEx, this, [this](QString id, DWORD code) {
            list.append({id, true, code, {}});
        });
    }
    // The count is a minimum: more answers may still follow. Tests assert the result before they
    // index list.
    bool waitFor(int count)
    {
        return waitUntil([&] { return list.size() >= count; });
    }
    QList<Answer> list;
};

class HttpLinkTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(stub.isRunning()); }

    std::unique_ptr<httpLink> link(const QString& addr, bool useResolved = false)
    {
        // The proxy settings are read at this call, so a test must fill in proxy before it asks
        // for a link. The caller owns the result.
        return std::unique_ptr<httpLink>(createHttpLink(addr, proxy, useResolved));
    }

    // Members are built in this order and destroyed in reverse, so env is there before the stub
    // starts and outlasts it.
    TestPortalEnvironment env;
    PortalStub stub;
    HttpProxyConfig proxy;
};

TEST_F(HttpLinkTest, EmptyBodyIsGetAndABodyIsPostWithTheFixedHeaders)
{
    auto l = link(stub.url() + "/base");
    ASSERT_TRUE(l);
    Answers answers(l.get());
    l->postRequest("r1", "/servlet/a", QByteArray());
    l->postRequest("r2", "/servlet/b", R"({"k":"v"})");
    ASSERT_TRUE(answers.waitFor(2));

    const QJsonArray requests = stub.requests();
    ASSERT_EQ(requests.size(), 2);
    const QJsonObject get = requests[0].toObject();
    const QJsonObject post = requests[1].toObject();
    EXPECT_EQ(get["method"].toString(), "GET");
    EXPECT_EQ(get["path"].toString(), "/base/servlet/a");
    EXPECT_EQ(post["method"].toString(), "POST");
    EXPECT_EQ(post["path"].toString(), "/base/servlet/b");
    EXPECT_EQ(post["body"].toString(), R"({"k":"v"})");
    for (const QJsonObject& request : {get, post}) {
        // QJsonObject keys are case sensitive, and the stub's header names are looked up in lower
        // case.
        const QJsonObject headers = request["headers"].toObject();
        EXPECT_EQ(headers["user-agent"].toString(), "ZTMeetingClient");
        EXPECT_EQ(headers["accept"].toString(), "*/*");
        EXPECT_EQ(headers["connection"].toString(), "Keep-Alive");
        EXPECT_EQ(headers["content-type"].toString(), "application/json;charset=UTF-8");
        // With an Expect header the client could hold the body back until an interim answer came.
        EXPECT_FALSE(headers.contains("expect"));
    }
    // {"k":"v"} is 9 bytes long.
    EXPECT_EQ(post["headers"].toObject()["content-length"].toString(), "9");
    EXPECT_EQ(answers.list[0].reqID, "r1");
    EXPECT_EQ(answers.list[1].reqID, "r2");
    EXPECT_FALSE(answers.list[1].failed);
    EXPECT_EQ(answers.list[1].code, 200u);
}

TEST_F(HttpLinkTest, BodiesAndStatusesReachTheCaller)
{
    // An HTTP error status is still an answer: 404 and 500 arrive through s_httpRsp with their
    // bodies. Only a broken exchange counts as failed, and then code holds the WinHTTP error, not
    // the 200 the stub was told to send.
    const struct {
        const char* name;
        int status;
        const char* mode;
        bool failed;
        DWORD code;
    } cases[] = {
        {"normal", 200, "normal", false, 200},
        {"notFound", 404, "normal", false, 404},
        {"serverError", 500, "normal", false, 500},
        {"chunked", 200, "chunked", false, 200},
        {"chunked404", 404, "chunked", false, 404},
        {"short", 200, "short", true, ERROR_WINHTTP_CONNECTION_ERROR},
        {"chunkedCut", 200, "chunked-cut", true, ERROR_WINHTTP_CONNECTION_ERROR},
        {"noAnswer", 200, "close", true, ERROR_WINHTTP_INVALID_SERVER_RESPONSE},
    };
    const QByteArray body = R"({"RspCode":0,"RspDesc":"a body of some length, longer than one chunk"})";
    auto l = link(stub.url());
    ASSERT_TRUE(l);
    Answers answers(l.get());
    for (const auto& c : cases) {
        PortalStub::Reply reply;
        reply.status = c.status;
        reply.body = body;
        reply.mode = c.mode;
        // Each row has its own path, so the replies cannot be mixed up although all requests are
        // posted before the first wait.
        stub.script(QStringLiteral("/") + c.name, reply);
        l->postRequest(c.name, QStringLiteral("/") + c.name, QByteArray());
    }
    ASSERT_TRUE(answers.waitFor(int(std::size(cases))));
    // Answers are matched by position, so they must come in posting order, and a failed exchange
    // must not stop the ones queued behind it.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Answer& answer = answers.list[i];
        EXPECT_EQ(answer.reqID, cases[i].name);
        EXPECT_EQ(answer.failed, cases[i].failed) << cases[i].name;
        EXPECT_EQ(answer.code, cases[i].code) << cases[i].name;
        if (!cases[i].failed) {
            EXPECT_EQ(answer.content, body) << cases[i].name;
        }
    }
}

TEST_F(HttpLinkTest, RefusedConnectionFailsWithCannotConnect)
{
    auto l = link(QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort()));
    ASSERT_TRUE(l);
    Answers answers(l.get());
    l->postRequest("r", "/x", "{}");
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_TRUE(answers.list[0].failed);
    EXPECT_EQ(answers.list[0].code, ERROR_WINHTTP_CANNOT_CONNECT);
}

TEST_F(HttpLinkTest, HttpsStaysHttps)
{
    // The stub speaks plain HTTP only: an https address must fail in the TLS
    // hand-shake, never fall back to a plain request.
    auto l = link(QStringLiteral("https://127.0.0.1:%1").arg(stub.port()));
    ASSERT_TRUE(l);
    Answers answers(l.get());
    l->postRequest("r", "/servlet/ClientLogin", R"({"UserPswd":"digest"})");
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_TRUE(answers.list[0].failed);
    EXPECT_EQ(answers.list[0].code, ERROR_WINHTTP_SECURE_CHANNEL_ERROR)
        << winHttpErrorName(answers.list[0].code);
    // The posted body carries a password digest; no request may have been readable to the plain
    // HTTP stub.
    EXPECT_EQ(stub.requests().size(), 0);
}

TEST_F(HttpLinkTest, StopWithThreeQueuedAnswersEachInOrder)
{
    // The delay keeps the first request in flight while the stop runs.
    PortalStub::Reply slow;
    slow.delayMs = 3000;
    stub.script("/slow", slow);
    auto* worker = new ZT_WinHttp_Link(99);
    ZT_WinHttpSession session;
    ASSERT_EQ(session.open("ZTMeetingClient", false), 0u);
    QList<QPair<QString, DWORD>> failures;
    // Without a context object the lambda runs in the thread that emits. The list is therefore
    // read only after the worker has been stopped and deleted.
    QObject::connect(worker, &ZT_WinHttp_Link::s_httpEx, [&](httpTaskMgr::httpCmd cmd, DWORD code) {
        failures.append({cmd.reqID.toString(), code});
    });
    // All four are queued before the link starts, so their order is fixed.
    for (const char* id : {"inProgress", "q1", "q2", "q3"}) {
        httpTaskMgr::httpCmd cmd;
        cmd.path = QString("/slow");
        cmd.reqID = QString(id);
        worker->addCmd(cmd);
    }
    ASSERT_EQ(worker->startLink(&session, parseServerAddr(stub.url())), 0u);
    // Without this wait the stop could come while "inProgress" was still in the queue, and it
    // would not be a cancelled exchange.
    ASSERT_TRUE(waitUntil([&] { return stub.requests().size() == 1; }));
    // The argument becomes the error of the commands still queued; the one in flight reports its
    // cancellation instead.
    worker->stopLink(4242);
    delete worker;

    ASSERT_EQ(failures.size(), 4);
    EXPECT_EQ(failures[0], qMakePair(QString("inProgress"), DWORD(ERROR_WINHTTP_OPERATION_CANCELLED)));
    EXPECT_EQ(failures[1], qMakePair(QString("q1"), DWORD(4242)));
    EXPECT_EQ(failures[2], qMakePair(QString("q2"), DWORD(4242)));
    EXPECT_EQ(failures[3], qMakePair(QString("q3"), DWORD(4242)));
    // The three queued commands were answered without being sent.
    EXPECT_EQ(stub.requests().size(), 1);
}

TEST_F(HttpLinkTest, ADottedAddressStartsAtOnceWithoutResolution)
{
    auto l = link(stub.url());
    ASSERT_TRUE(l);
    QString host;
    WORD port = 0;
    // No wait comes before this call: a dotted address is known as soon as the link exists.
    EXPECT_TRUE(l->getHostPort(host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, stub.port());
    EXPECT_TRUE(env.dns.asked.isEmpty());
}

TEST_F(HttpLinkTest, ResolvedAddressIsStoredAndUsedWhenAsked)
{
    env.dns.addresses.insert("portal.localhost", loopbackAddress());
    // Holds the look-up results back until release(), so the posts below meet links that have no
    // address yet.
    env.dns.hold = true;
    auto byName = link(stub.url("portal.localhost"), false);
    auto byAddress = link(stub.url("portal.localhost"), true);
    ASSERT_TRUE(byName && byAddress);
    EXPECT_EQ(byAddress->linkIndex(), byName->linkIndex() + 1);
    Answers nameAnswers(byName.get());
    Answers addressAnswers(byAddress.get());
    // Posted while the look-up is outstanding: they wait and then go in order.
    byName->postRequest("n1", "/a", QByteArray());
    byName->postRequest("n2", "/b", QByteArray());
    byAddress->postRequest("a1", "/c", QByteArray());
    // Each link asks for itself, also the one that goes on using the name.
    EXPECT_EQ(env.dns.asked, QStringList({"portal.localhost", "portal.localhost"}));
    env.dns.release();
    ASSERT_TRUE(nameAnswers.waitFor(2));
    ASSERT_TRUE(addressAnswers.waitFor(1));

    EXPECT_EQ(nameAnswers.list[0].reqID, "n1");
    EXPECT_EQ(nameAnswers.list[1].reqID, "n2");
    const QString hostPort = QStringLiteral(":%1").arg(stub.port());
    // The Host header shows which form went into the request: the name for byName, the resolved
    // address for byAddress.
    EXPECT_EQ(stub.requests("/a")[0].toObject()["headers"].toObject()["host"].toString(),
              "portal.localhost" + hostPort);
    EXPECT_EQ(stub.requests("/c")[0].toObject()["headers"].toObject()["host"].toString(),
              "127.0.0.1" + hostPort);
    EXPECT_EQ(env.ini.value("/program/UserCfg.ini|lastdomain|portal.localhost"), "127.0.0.1");
}

TEST_F(HttpLinkTest, AFailedLookUpFallsBackToTheStoredAddress)
{
    // No DNS address is set up in this test, so the look-up fails and this entry is the only
    // source of one.
    env.writeIniString("LASTDOMAIN", "portal.localhost", "127.0.0.1", "/program/UserCfg.ini");
    for (bool useResolved : {true, false}) {
        // Clears the previous round, so that requests()[0] below belongs to this link.
        stub.reset();
        auto l = link(stub.url("portal.localhost"), useResolved);
        ASSERT_TRUE(l);
        Answers answers(l.get());
        l->postRequest("r", "/x", QByteArray());
        ASSERT_TRUE(answers.waitFor(1));
        EXPECT_FALSE(answers.list[0].failed);
        const QString host = stub.requests()[0].toObject()["headers"].toObject()["host"].toString();
        EXPECT_EQ(
            host,
            QStringLiteral("%1:%2").arg(useResolved ? "127.0.0.1" : "portal.localhost").arg(stub.port()));
        QString linkHost;
        WORD port = 0;
        ASSERT_TRUE(l->getHostPort(linkHost, port));
        // The flag changes only the host in the request; the link reports the stored address in
        // both rounds.
        EXPECT_EQ(linkHost, "127.0.0.1");
    }
}

TEST_F(HttpLinkTest, AFailedLookUpWithoutBackUpFailsQueuedAndLaterRequests)
{
    // A look-up can be refused outright or start and then fail. The two give different codes, and
    // each must reach the caller unchanged.
    for (bool refuse : {false, true}) {
        env.dns.refuse = refuse;
        auto l = link(stub.url("nowhere.localhost"), true);
        ASSERT_TRUE(l);
        Answers answers(l.get());
        l->postRequest("queued1", "/x", QByteArray());
        l->postRequest("queued2", "/x", QByteArray());
        ASSERT_TRUE(answers.waitFor(2));
        // Posted once the failure is known: it must be answered with the same code and not wait
        // for an address that will not come.
        l->postRequest("later", "/x", QByteArray());
        ASSERT_TRUE(answers.waitFor(3));
        const DWORD expected = refuse ? DWORD(ERROR_WINHTTP_NAME_NOT_RESOLVED) : DWORD(11001);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(answers.list[i].failed);
            EXPECT_EQ(answers.list[i].code, expected);
        }
        EXPECT_EQ(answers.list[0].reqID, "queued1");
        EXPECT_EQ(answers.list[2].reqID, "later");
        QString host;
        WORD port = 0;
        EXPECT_FALSE(l->getHostPort(host, port));
    }
    EXPECT_EQ(stub.requests().size(), 0);
}

TEST_F(HttpLinkTest, ANamedProxyGetsTheHostNameUnresolved)
{
    // Set before link(), which hands these settings over. The stub itself plays the proxy.
    proxy.type = 2;
    proxy.host = "127.0.0.1";
    proxy.port = std::to_string(stub.port());
    auto l = link("http://portal.localhost:1/base");
    ASSERT_TRUE(l);
    Answers answers(l.get());
    l->postRequest("r", "/servlet/httpping", "{}");
    ASSERT_TRUE(answers.waitFor(1));
    // Resolving the name is left to the proxy, so the link asks for nothing.
    EXPECT_TRUE(env.dns.asked.isEmpty());
    ASSERT_EQ(stub.requests().size(), 1);
    // A plain HTTP request to a proxy carries the full URL in its request line. The target's port
    // 1 appears there, while the connection went to the stub's port.
    EXPECT_EQ(stub.requests()[0].toObject()["path"].toString(),
              "http://portal.localhost:1/base/servlet/httpping");
}

} // namespace
