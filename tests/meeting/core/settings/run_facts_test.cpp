#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/RunFacts.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

namespace {

MeetParamList listOf(std::initializer_list<std::pair<const char*, QByteArray>> values)
{
    MeetParamList list;
    for (const auto& [key, value] : values)
        list.setValue(key, value);
    return list;
}

RunFacts parse(std::initializer_list<std::pair<const char*, QByteArray>> values)
{
    return RunFacts::fromStartParameters(listOf(values), QStringLiteral("en_US"));
}

} // namespace

TEST(RunFactsTest, EmptyListGivesDefaults)
{
    RunFacts p = parse({});
    EXPECT_EQ(p.getDomain(), 0);
    EXPECT_EQ(p.getMeetID(), 0);
    EXPECT_EQ(p.getMeetKey(), "");
    EXPECT_EQ(p.getOEMKey(), "ZENTOR");
    EXPECT_EQ(p.getLoginID(), 0);
    EXPECT_EQ(p.getLoginType(), 0);
    EXPECT_EQ(p.getAccount(), "");
    EXPECT_EQ(p.getNickName(), "");
    EXPECT_EQ(p.getPhoneBook(), "");
    bool enabled = true;
    EXPECT_TRUE(p.getLogCfg(enabled).isEmpty());
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(p.getAccessSvrList().isEmpty());
    EXPECT_FALSE(p.isTunnel());
    EXPECT_EQ(p.getLanguage(), "en_US");
    EXPECT_EQ(RunFacts().getOEMKey(), "ZENTOR");
}

TEST(RunFactsTest, MeetingAndDomain)
{
    struct Case {
        QByteArray meet;
        QByteArray domain;
        int meetId;
        const char* key;
        const char* oem;
        int domainValue;
    };
    const Case cases[] = {
        {"1001;k3y;ACME", "12", 1001, "k3y", "ACME", 12},
        {"1001;k3y", "12", 1001, "k3y", "ZENTOR", 12},
        {"1001;k3y;", "", 1001, "k3y", "ZENTOR", 0},
        {"1001", "x", 1001, "", "ZENTOR", 0},
        {"abc;k3y;O;extra", "-3", 0, "k3y", "O", -3},
        {";;", "3a", 0, "", "ZENTOR", 0},
        {"7;\xe5\xaf\x86\xe9\x92\xa5", "1", 7, "\xe5\xaf\x86\xe9\x92\xa5", "ZENTOR", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meet.toStdString());
        RunFacts p = parse({{"-MEET", c.meet}, {"-DOMAIN", c.domain}});
        EXPECT_EQ(p.getMeetID(), c.meetId);
        EXPECT_EQ(p.getMeetKey(), QString::fromUtf8(c.key));
        EXPECT_EQ(p.getOEMKey(), QString::fromUtf8(c.oem));
        EXPECT_EQ(p.getDomain(), c.domainValue);
    }
}

TEST(RunFactsTest, AccountAndHexNickname)
{
    const QString name = QString::fromUtf8(
        "Zhang \xe5\xbc\xa0\xe4\xb8\x89 \xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1 \xf0\x9f\x98\x80");
    const QByteArray hex = name.toUtf8().toHex();
    struct Case {
        QByteArray account;
        int loginId;
        int loginType;
        const char* accountName;
        QString nickName;
    };
    const Case cases[] = {
        {"5;2;alice;" + hex, 5, 2, "alice", name}, {"5;2;alice;" + hex.toUpper(), 5, 2, "alice", name},
        {"5;2;alice", 5, 2, "alice", ""},          {"77", 77, 0, "", ""},
        {"x;300;bob;626f62", 0, 44, "bob", "bob"}, // an 8-bit type keeps the low bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        RunFacts p = parse({{"-ACNT", c.account}});
        EXPECT_EQ(p.getLoginID(), c.loginId);
        EXPECT_EQ(p.getLoginType(), c.loginType);
        EXPECT_EQ(p.getAccount(), QString::fromUtf8(c.accountName));
        EXPECT_EQ(p.getNickName(), c.nickName);
    }
}

TEST(RunFactsTest, AccessServers)
{
    using Entry = std::tuple<int, std::string, int, int>;
    struct Case {
        QByteArray value;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"1:10.0.0.1:7000;2:host2;3", {{1, "10.0.0.1", 7000, 4063}, {2, "host2", 0, 4063}}},
        {"4:h4:80:90;;5:h5::", {{4, "h4", 80, 90}, {5, "h5", 0, 0}}},
        {"x:h:y:65536", {{0, "h", 0, 0}}},
        {"", {}},
        {"9:", {{9, "", 0, 4063}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        RunFacts p = parse({{"-ACSSVR", c.value}});
        std::vector<Entry> got;
        for (const AccessServerEntry& e : p.getAccessSvrList())
            got.emplace_back(e.id, e.host, e.firstNumber, e.secondNumber);
        EXPECT_EQ(got, c.entries);
    }
}

TEST(RunFactsTest, LogConfigAndPhoneBook)
{
    struct Case {
        QByteArray value;
        bool enabled;
        QStringList settings;
    };
    const Case cases[] = {
        {"1;127.0.0.1:9000", true, {"127.0.0.1:9000"}},
        {"2;127.0.0.1:9000;;x", true, {"127.0.0.1:9000", "", "x"}},
        {"0", false, {}},
        {"0;", false, {""}},
        {"on;127.0.0.1:9000", false, {"127.0.0.1:9000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        RunFacts p = parse({{"-LOGCFG", c.value}, {"-PHONBK", "a;b:c"}});
        bool enabled = !c.enabled;
        EXPECT_EQ(p.getLogCfg(enabled), c.settings);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(p.getPhoneBook(), "a;b:c");
    }
}

TEST(RunFactsTest, LoginModuleReplacesAccount)
{
    RunFacts p = parse({{"-ACNT", "5;2;alice;616c696365"}});
    p.setLogin(9, 0x1FF, "bob");
    EXPECT_EQ(p.getLoginID(), 9);
    EXPECT_EQ(p.getLoginType(), 0xFF);
    EXPECT_EQ(p.getAccount(), "bob");
    p.setLogin(10, 256 + 3, "carol");
    EXPECT_EQ(p.getLoginType(), 3);
    p.setNickName(QString::fromUtf8("\xe5\xb0\x8f\xe6\x98\x8e"));
    EXPECT_EQ(p.getNickName(), QString::fromUtf8("\xe5\xb0\x8f\xe6\x98\x8e"));
}

TEST(RunFactsTest, TunnelServersAndTheirText)
{
    RunFacts p =
        parse({{"-TUNNEL", "1"}, {"-WEBSVR", "a.example:80;b.example:80"}, {"-ACSSVR", "1:h:2:3;x"}});
    EXPECT_TRUE(p.isTunnel());
    EXPECT_EQ(p.getWebServers(), "a.example:80;b.example:80");
    EXPECT_EQ(p.getAccessSvrText(), "1:h:2:3;x");
    for (const char* off : {"0", "-1", "on", ""})
        EXPECT_FALSE(parse({{"-TUNNEL", off}, {"-WEBSVR", "a.example:80"}}).isTunnel()) << off;
}

// The value holds what the builder was given when it was built: nothing read later from
// the process-wide parameter list or the settings changes it, and the same start gives
// the same value whenever it is built.
TEST(RunFactsTest, BuiltFromItsArgumentsOnly)
{
    MeetParamList::instance().setValue("-MEET", "999;other");
    const MeetParamList start = listOf({{"-MEET", "321;k;OEMX"}, {"-DOMAIN", "4"}});
    const RunFacts facts = RunFacts::fromStartParameters(start, QStringLiteral("zh_CN"));
    MeetParamList::instance().setValue("-MEET", "1000;later");
    EXPECT_EQ(facts.getMeetID(), 321);
    EXPECT_EQ(facts.getOEMKey(), "OEMX");
    EXPECT_EQ(facts.getDomain(), 4);
    EXPECT_EQ(facts.getLanguage(), "zh_CN");
    EXPECT_EQ(RunFacts::fromStartParameters(start, QStringLiteral("zh_CN")), facts);
    EXPECT_NE(RunFacts::fromStartParameters(start, QStringLiteral("en_US")), facts);
    MeetParamList::instance().clear();
}

TEST(RunFactsTest, LogTextNeverHoldsTheKeyOrTheAccount)
{
    const RunFacts facts = parse({{"-MEET", "4321;s3cretKey;ACME"}, {"-ACNT", "5;2;acc3ssKey;626f62"}});
    const QByteArray log = facts.toLogText();
    EXPECT_TRUE(log.startsWith("meeting:4321, key:<redacted 9 bytes>, ")) << log.constData();
    EXPECT_FALSE(log.contains("s3cretKey"));
    EXPECT_FALSE(log.contains("acc3ssKey"));
}

// The login's changes reach every holder of the shared value, from any thread.
TEST(RunFactsTest, SharedValueSeesTheLoginsChanges)
{
    auto shared =
        std::make_shared<SharedRunFacts>(parse({{"-MEET", "7;k"}, {"-ACNT", "5;2;alice;616c696365"}}));
    std::thread login([shared] {
        for (int i = 0; i < 2000; ++i)
            shared->setLogin(i, 1, QStringLiteral("bob"));
        shared->setNickName(QStringLiteral("Bob"));
    });
    for (int i = 0; i < 2000; ++i) {
        const RunFacts seen = shared->get();
        EXPECT_EQ(seen.getMeetID(), 7);
        EXPECT_TRUE(seen.getAccount() == "alice" || seen.getAccount() == "bob");
    }
    login.join();
    EXPECT_EQ(shared->get().getLoginID(), 1999);
    EXPECT_EQ(shared->get().getNickName(), "Bob");
}
