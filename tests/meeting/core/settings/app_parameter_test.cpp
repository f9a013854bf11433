#include "meeting/core/settings/AppParameter.h"
#include "meeting/core/settings/MeetParamList.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

CAppParameterI parse(std::initializer_list<std::pair<const char*, QByteArray>> values)
{
    MeetParamList list;
    for (const auto& [key, value] : values)
        list.setValue(key, value);
    return CAppParameterI(list);
}

} // namespace

TEST(AppParameterTest, EmptyListGivesDefaults)
{
    CAppParameterI p = parse({});
    EXPECT_EQ(p.getClientType(), 0);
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
}

TEST(AppParameterTest, MeetingAndDomain)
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
        CAppParameterI p = parse({{"-MEET", c.meet}, {"-DOMAIN", c.domain}});
        EXPECT_EQ(p.getMeetID(), c.meetId);
        EXPECT_EQ(p.getMeetKey(), QString::fromUtf8(c.key));
        EXPECT_EQ(p.getOEMKey(), QString::fromUtf8(c.oem));
        EXPECT_EQ(p.getDomain(), c.domainValue);
    }
}

TEST(AppParameterTest, AccountAndHexNickname)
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
        CAppParameterI p = parse({{"-ACNT", c.account}});
        EXPECT_EQ(p.getLoginID(), c.loginId);
        EXPECT_EQ(p.getLoginType(), c.loginType);
        EXPECT_EQ(p.getAccount(), QString::fromUtf8(c.accountName));
        EXPECT_EQ(p.getNickName(), c.nickName);
    }
}

TEST(AppParameterTest, AccessServers)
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
        CAppParameterI p = parse({{"-ACSSVR", c.value}});
        std::vector<Entry> got;
        for (const AccessServerEntry& e : p.getAccessSvrList())
            got.emplace_back(e.id, e.host, e.firstNumber, e.secondNumber);
        EXPECT_EQ(got, c.entries);
    }
}

TEST(AppParameterTest, LogConfigAndPhoneBook)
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
        CAppParameterI p = parse({{"-LOGCFG", c.value}, {"-PHONBK", "a;b:c"}});
        bool enabled = !c.enabled;
        EXPECT_EQ(p.getLogCfg(enabled), c.settings);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(p.getPhoneBook(), "a;b:c");
    }
}

TEST(AppParameterTest, LoginModuleReplacesAccount)
{
    CAppParameterI p = parse({{"-ACNT", "5;2;alice;616c696365"}});
    p.setLogin(9, 0x1FF, "bob");
    EXPECT_EQ(p.getLoginID(), 9);
    EXPECT_EQ(p.getLoginType(), 0xFF);
    EXPECT_EQ(p.getAccount(), "bob");
    p.setLogin(10, 256 + 3, "carol");
    EXPECT_EQ(p.getLoginType(), 3);
    p.setNickName(QString::fromUtf8("\xe5\xb0\x8f\xe6\x98\x8e"));
    EXPECT_EQ(p.getNickName(), QString::fromUtf8("\xe5\xb0\x8f\xe6\x98\x8e"));
}

// The only test here that touches the process-wide instance: it is built on first use.
TEST(AppParameterTest, ProcessWideInstanceReadsProcessWideList)
{
    MeetParamList::instance().setValue("-MEET", "321;k;OEMX");
    MeetParamList::instance().setValue("-DOMAIN", "4");
    CAppParameter* p = getAppParameter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, getAppParameter());
    EXPECT_EQ(p->getMeetID(), 321);
    EXPECT_EQ(p->getOEMKey(), "OEMX");
    EXPECT_EQ(p->getDomain(), 4);

    setAppLanguage("zh_CN");
    EXPECT_EQ(p->getLanguage(), "zh_CN");
    setAppLanguage("en");
    EXPECT_EQ(p->getLanguage(), "en");
    MeetParamList::instance().clear();
}
