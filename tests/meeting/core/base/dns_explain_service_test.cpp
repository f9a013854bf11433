#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/base/WinsockError.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Result {
    CDNSExplainService::ExplainDat request;
    int ip = 0;
    int error = 0;
};

class DnsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        connection = QObject::connect(&g_DNSExplainService, &CDNSExplainService::s_domainExplained,
                                      [this](CDNSExplainService::ExplainDat d, int ip, int err) {
                                          results.push_back({d, ip, err});
                                      });
    }
    void TearDown() override { QObject::disconnect(connection); }

    Result resolve(const QString& domain, uintptr_t requester = 1)
    {
        CDNSExplainService::ExplainDat request;
        request.requester = requester;
        request.domain = domain;
        request.userData = QStringLiteral("port 443");
        const size_t before = results.size();
        EXPECT_TRUE(g_DNSExplainService.explainDomain(request));
        EXPECT_TRUE(waitUntil([&] { return results.size() > before; }));
        return results.empty() ? Result{} : results.back();
    }

    QMetaObject::Connection connection;
    std::vector<Result> results;
};

} // namespace

TEST_F(DnsTest, LocalNamesAndNumericAddressesResolve)
{
    for (const char* host : {"localhost", "127.0.0.1"}) {
        const Result r = resolve(QString::fromLatin1(host));
        EXPECT_EQ(r.error, 0) << host;
        EXPECT_EQ(ipv4ToString(static_cast<uint>(r.ip)), QStringLiteral("127.0.0.1")) << host;
        EXPECT_EQ(r.request.domain, QString::fromLatin1(host));
        EXPECT_EQ(r.request.userData.toString(), QStringLiteral("port 443"));
    }
}

// Names the resolver rejects before asking any server.
TEST_F(DnsTest, UnresolvableNameGivesZeroAndHostNotFound)
{
    for (const char* host : {"bad..name", ""}) {
        const Result r = resolve(QString::fromLatin1(host), 7);
        EXPECT_EQ(r.ip, 0) << host;
        EXPECT_EQ(r.error, kWsaHostNotFound) << host;
        EXPECT_EQ(r.request.requester, 7u);
        EXPECT_EQ(r.request.userData.toString(), QStringLiteral("port 443"));
    }
}

TEST_F(DnsTest, TwoRequestersGetOneResultEach)
{
    CDNSExplainService::ExplainDat a;
    a.requester = 11;
    a.domain = QStringLiteral("localhost");
    CDNSExplainService::ExplainDat b = a;
    b.requester = 22;
    ASSERT_TRUE(g_DNSExplainService.explainDomain(a));
    ASSERT_TRUE(g_DNSExplainService.explainDomain(b));
    ASSERT_TRUE(waitUntil([&] { return results.size() >= 2; }));
    std::vector<uintptr_t> requesters;
    for (const Result& r : results)
        requesters.push_back(r.request.requester);
    std::sort(requesters.begin(), requesters.end());
    EXPECT_EQ(requesters, (std::vector<uintptr_t>{11, 22}));
}

TEST(DnsHelpers, DottedTextAndDomainTest)
{
    const unsigned char bytes[4] = {127, 0, 0, 1};
    uint ip = 0;
    std::memcpy(&ip, bytes, 4);
    EXPECT_EQ(ipv4ToString(ip), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ipv4ToString(0xFFFFFFFFu), QStringLiteral("255.255.255.255"));

    const struct {
        const char* host;
        bool domain;
    } cases[] = {{"10.0.0.1", false}, {"", false}, {"...", false}, {"server01", true}, {"10.0.0.1a", true}};
    for (const auto& c : cases)
        EXPECT_EQ(isDomainName(QString::fromLatin1(c.host)), c.domain) << c.host;
}
