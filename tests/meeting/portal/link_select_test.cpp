// Web-server selection against the local portal stub.
#include "PortalTestSupport.h"

#include "meeting/portal/HttpLinkSelect.h"
#include "meeting/portal/TunnelLinkSelect.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LinkSelectTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.isRunning());
        QObject::connect(&selector, &httpLinkSelect::s_selectFinished, [this](httpLink* link) {
            ++finished;
            winner.reset(link);
        });
    }

    bool waitFinished()
    {
        return waitUntil([this] { return finished > 0; });
    }

    TestPortalEnvironment env;
    PortalStub stub;
    PortalStub other;
    httpLinkSelect selector;
    int finished = 0;
    std::unique_ptr<httpLink> winner;
};

TEST_F(LinkSelectTest, TheFirstServerToAnswer200Wins)
{
    ASSERT_TRUE(other.isRunning());
    PortalStub::Reply slow;
    slow.delayMs = 1500;
    stub.script("/servlet/httpping", slow);
    selector.startSelect(stub.url() + ";;" + other.url() + ";");
    ASSERT_TRUE(waitFinished());
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->serverAddr(), other.url());
    EXPECT_FALSE(selector.isSelecting());

    // The ping: POST of {"RequestId": id} to the ping path.
    const QJsonArray pings = other.requests();
    ASSERT_EQ(pings.size(), 1);
    EXPECT_EQ(pings[0].toObject()["path"].toString(), "/servlet/httpping");
    EXPECT_EQ(pings[0].toObject()["method"].toString(), "POST");
    const QJsonObject body =
        QJsonDocument::fromJson(pings[0].toObject()["body"].toString().toUtf8()).object();
    EXPECT_EQ(body.keys(), QStringList{"RequestId"});
    EXPECT_TRUE(body["RequestId"].isString());

    // The loser's late answer reaches nobody; the winner still works for its new owner.
    QList<DWORD> statuses;
    QObject::connect(winner.get(), &httpLink::s_httpRsp,
                     [&](QString, DWORD status, QByteArray) { statuses.append(status); });
    winner->postRequest("after", "/servlet/ClientLogin", "{}");
    ASSERT_TRUE(waitUntil([&] { return !statuses.isEmpty(); }));
    EXPECT_EQ(statuses, QList<DWORD>{200});
    EXPECT_EQ(finished, 1);
}

TEST_F(LinkSelectTest, AHostNameIsPingedByNameAndByAddress)
{
    env.dns.addresses.insert("portal.localhost", loopbackAddress());
    // The answers wait, so that the losing link's ping is out before the winner is chosen
    // and its link deleted, also on a loaded machine.
    PortalStub::Reply slow;
    slow.delayMs = 1000;
    stub.script("/servlet/httpping", slow);
    selector.startSelect(stub.url("portal.localhost"));
    ASSERT_TRUE(waitFinished());
    ASSERT_TRUE(winner);
    ASSERT_TRUE(waitUntil([this] { return stub.requests().size() == 2; }));
    QStringList hosts;
    for (const QJsonValue& request : stub.requests())
        hosts.append(request.toObject()["headers"].toObject()["host"].toString().section(':', 0, 0));
    hosts.sort();
    EXPECT_EQ(hosts, QStringList({"127.0.0.1", "portal.localhost"}));
}

TEST_F(LinkSelectTest, UnavailableServersGiveNull)
{
    const struct {
        const char* name;
        int status;
        const char* mode;
    } cases[] = {
        {"notFound", 404, "normal"},
        {"serverError", 500, "normal"},
        {"noAnswer", 200, "close"},
    };
    for (const auto& c : cases) {
        stub.reset();
        finished = 0;
        PortalStub::Reply reply;
        reply.status = c.status;
        reply.mode = c.mode;
        stub.script("/servlet/httpping", reply);
        selector.startSelect(stub.url());
        ASSERT_TRUE(waitFinished()) << c.name;
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_FALSE(winner) << c.name;
    }
    // A host name whose look-up fails without a stored address is dropped twice over.
    finished = 0;
    selector.startSelect(stub.url("nowhere.localhost"));
    ASSERT_TRUE(waitFinished());
    EXPECT_FALSE(winner);
}

TEST_F(LinkSelectTest, AnEmptyListGivesNullAtOnce)
{
    for (const char* list : {"", ";", ";;;"}) {
        finished = 0;
        selector.startSelect(list);
        EXPECT_EQ(finished, 1) << list;
        EXPECT_FALSE(winner);
        EXPECT_FALSE(selector.isSelecting());
    }
}

TEST_F(LinkSelectTest, AbortEndsASelectionSilently)
{
    PortalStub::Reply slow;
    slow.delayMs = 1000;
    stub.script("/servlet/httpping", slow);
    selector.startSelect(stub.url());
    EXPECT_TRUE(selector.isSelecting());
    selector.abortSelect();
    EXPECT_FALSE(selector.isSelecting());
    selector.abortSelect();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
}

// The selection as other features create it: the registered factory yields the portal's
// selector, which reports the answering server's host, port and address, once per start.
TEST_F(LinkSelectTest, TheFeaturesSelectionReportsTheWinningServer)
{
    registerPortalServices();
    std::unique_ptr<CHttpLinkSelect> tunnel(createHttpLinkSelect());
    setHttpLinkSelectFactory(nullptr);
    ASSERT_TRUE(tunnel);
    struct Result {
        bool ok;
        QString host;
        quint16 port;
        QString addr;
    };
    QList<Result> results;
    QObject::connect(tunnel.get(), &CHttpLinkSelect::s_selectFinished,
                     [&](bool ok, QString host, quint16 port, QString addr) {
                         results.append({ok, host, port, addr});
                     });
    PortalStub::Reply refused;
    refused.status = 404;
    other.script("/servlet/httpping", refused);
    tunnel->startSelect(other.url() + ";" + stub.url());
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].host, "127.0.0.1");
    EXPECT_EQ(results[0].port, stub.port());
    EXPECT_EQ(results[0].addr, stub.url());

    tunnel->startSelect(other.url());
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_FALSE(results[1].ok) << "the only server refused";
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 2);
}

} // namespace
