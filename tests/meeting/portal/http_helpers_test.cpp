// Tables of the portal's HTTP helpers: address parsing, the proxy information and the
// JSON helpers.
#include "PortalTestSupport.h"

#include "meeting/core/http/HttpLink.h"
#include "support/LogCapture.h"

#include <QTemporaryDir>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Feeds literal inputs to the address parser, the proxy builder and the JSON helpers and compares
// the results, with no server involved. The first two tests walk tables and name the failing row
// in most messages. The JSON tests go from writing and parsing to redaction, and the last one
// joins them: it makes a parse fail and reads the log to see that the body's password stayed out.
TEST(ParseServerAddr, Cases)
{
    // An explicit port wins; without one, https gives 443 and everything else 80. Port text that
    // is no number, or is above 65535 like 70000, gives 0, not the default. The path keeps its
    // slash, so "portal.example/" gives "/" but "portal.example" gives "". In "://host" the colon
    // at index 0 ends an empty host and an empty port gives 0.
    const struct {
        const char* text;
        const char* host;
        int port;
        const char* path;
        bool secure;
    } cases[] = {
        {"http://portal.example:8080/zt/api", "portal.example", 8080, "/zt/api", false},
        {"portal.example", "portal.example", 80, "", false},
        {"portal.example/", "portal.example", 80, "/", false},
        {"10.1.2.3:81", "10.1.2.3", 81, "", false},
        {"HTTP://10.1.2.3", "10.1.2.3", 80, "", false},
        {"https://portal.example/zt", "portal.example", 443, "/zt", true},
        {"HTTPS://portal.example:8443", "portal.example", 8443, "", true},
        {"ftp://portal.example", "portal.example", 80, "", false},
        {"portal.example:abc/x", "portal.example", 0, "/x", false},
        {"portal.example:70000", "portal.example", 0, "", false},
        // A "://" at the very start is no scheme; "/" from index 1 on starts the path.
        {"://host", "", 0, "//host", false},
        {"/x", "/x", 80, "", false},
        {"", "", 80, "", false},
    };
    for (const auto& c : cases) {
        const HttpServerAddr addr = parseServerAddr(QString::fromUtf8(c.text));
        // The input text is kept unchanged, scheme included, beside the parsed fields.
        EXPECT_EQ(addr.addr, QString::fromUtf8(c.text));
        EXPECT_EQ(addr.host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(addr.port, c.port) << c.text;
        EXPECT_EQ(addr.path, QString::fromUtf8(c.path)) << c.text;
        EXPECT_EQ(addr.secure, c.secure) << c.text;
    }
}

TEST(MakeProxyInfo, Table)
{
    // Just types 1 and 2 name a proxy, and type 1 with empty host and port falls back to none.
    // Under type 0 a filled-in host is ignored, and unknown types such as 3 and -1 also mean no
    // proxy. The "http=" prefix limits the proxy to plain HTTP.
    const struct {
        int type;
        const char* host;
        const char* port;
        DWORD access;
        const char* proxy;
    } cases[] = {
        {0, "", "", WINHTTP_ACCESS_TYPE_NO_PROXY, ""},
        {0, "10.0.0.1", "3128", WINHTTP_ACCESS_TYPE_NO_PROXY, ""},
        {1, "", "", WINHTTP_ACCESS_TYPE_NO_PROXY, ""},
        {1, "10.0.0.1", "3128", WINHTTP_ACCESS_TYPE_NAMED_PROXY, "http=10.0.0.1:3128"},
        {2, "proxy.lan", "8080", WINHTTP_ACCESS_TYPE_NAMED_PROXY, "http=proxy.lan:8080"},
        {3, "proxy.lan", "8080", WINHTTP_ACCESS_TYPE_NO_PROXY, ""},
        {-1, "proxy.lan", "8080", WINHTTP_ACCESS_TYPE_NO_PROXY, ""},
    };
    for (const auto& c : cases) {
        HttpProxyConfig config;
        config.type = c.type;
        config.host = c.host;
        config.port = c.port;
        const WinHttpProxyInfo info = httpLink_imp::makeProxyInfo(config);
        EXPECT_EQ(info.accessType, c.access) << c.type << " " << c.host;
        EXPECT_EQ(info.proxy, QString::fromUtf8(c.proxy)) << c.type << " " << c.host;
        EXPECT_TRUE(info.proxyBypass.isEmpty());
    }
}

TEST(JsonHelpers, MapKeysComeOutInCodeUnitOrderWithTheirTypes)
{
    // QVariantMap sorts by UTF-16 code unit, so 'U' (0x55) puts "UserPswd" before "userName"
    // (0x75). The number 42 stays bare while the string "42" keeps its quotes.
    QVariantMap map;
    map.insert(QStringLiteral("userName"), QStringLiteral("u"));
    map.insert(QStringLiteral("UserPswd"), QStringLiteral("d"));
    map.insert(QStringLiteral("MeetID"), 42);
    map.insert(QStringLiteral("ClientVer"), QStringLiteral("42"));
    map.insert(QStringLiteral("List"), QVariantList{QVariantMap{{"b", 1}, {"a", "x"}}});
    EXPECT_EQ(
        CoverJsonToString(map),
        QByteArray(
            R"({"ClientVer":"42","List":[{"a":"x","b":1}],"MeetID":42,"UserPswd":"d","userName":"u"})"));
}

TEST(JsonHelpers, NullGivesEmptyTextAndBadTextAnInvalidVariant)
{
    EXPECT_TRUE(CoverJsonToString(QVariant()).isEmpty());
    // Callers tell a failed parse by isValid(); an empty body counts as failed too.
    EXPECT_FALSE(CoverStringToJson("{\"a\":").isValid());
    EXPECT_FALSE(CoverStringToJson("").isValid());
    EXPECT_FALSE(CoverStringToJson("<html>").isValid());
    const QVariant array = CoverStringToJson("[1,2]");
    EXPECT_EQ(array.toList().size(), 2);
    EXPECT_EQ(CoverStringToJson("{\"RspCode\":3}").toMap().value("RspCode").toInt(), 3);
}

TEST(JsonHelpers, SecretValuesAreRedactedForLogs)
{
    const QByteArray longValue(30000, 'x'); // a pattern match gave up on bodies this long
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"plain",
         R"({"UserName":"alice","UserPswd":"0123456789abcdef0123456789abcdef",)"
         R"("MeetList":[{"ID":7,"Pswd":"pw\"quoted"}],"ZTMTStr":"ztmt:BLOBBLOB","MeetKey":"cut-off"})",
         {"\"UserName\":\"alice\"", "\"UserPswd\"", "\"Pswd\"", "\"ZTMTStr\"", "\"ID\":7"}},
        {"long body", R"({"Subject":")" + longValue + R"(","MeetPswd":"quoted"})", {"\"MeetPswd\""}},
        {"escaped key names", R"({"Meet\u004bey":"BLOBBLOB","\u0050swd":"cut-off","a":1})", {"\"a\":1"}},
        {"other cases and nesting", R"([{"accesskey":"BLOBBLOB"},{"x":{"PASSWORD":["quoted"]}}])", {"\"x\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray redacted = redactPortalSecrets(c.body);
        for (const char* secret : {"0123456789abcdef0123456789abcdef", "quoted", "BLOBBLOB", "cut-off"})
            EXPECT_FALSE(redacted.contains(secret)) << secret << " in " << redacted.left(200).constData();
        for (const char* kept : c.kept)
            EXPECT_TRUE(redacted.contains(kept)) << kept << " missing in " << redacted.left(200).constData();
    }
}

TEST(JsonHelpers, BodyThatIsNotJsonShowsOnlyItsSizeAndStart)
{
    // The text breaks off inside a string, so there are no parsed keys to redact by. Of its 38
    // bytes the first 16 are shown, ending at "ali".
    const QByteArray cut = R"({"UserName":"alice","MeetKey":"cut-off)";
    EXPECT_EQ(redactPortalSecrets(cut),
              "<" + QByteArray::number(cut.size()) + R"( bytes, not JSON: {"UserName":"ali>)");
    // Six characters of tag plus two control bytes make 8; each control byte is shown as a dot.
    EXPECT_EQ(redactPortalSecrets("<html>\n\x01"), "<8 bytes, not JSON: <html>..>");
}

TEST(JsonHelpers, AFailedParseLogsNoSecret)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());
    // Lines already logged are left out of the count below.
    const int before = log.lines().size();
    CoverStringToJson(R"({"RspCode":0,"MeetPswd":"topsecret")");
    const QStringList lines = log.lines().mid(before);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("CoverStringToJson failed! data:"));
    EXPECT_TRUE(lines.first().contains("httpLink"));
    EXPECT_FALSE(lines.first().contains("topsecret"));
}

} // namespace
