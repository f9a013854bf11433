// Which servers an update run may use: the edition's own hosts over https, loopback only
// where the settings add it, a port where one is given, and plain http to another
// computer only where the settings allow it.
#include "launcher/LauncherCommon.h"
#include "launcher/ui/LangText.h"
#include "launcher/update/TrustedServers.h"
#include "launcher/update/UpdateFailure.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The folder is static, so calls share one UserCfg.ini and each call overwrites the settings of
// the one before. The unnamed ofstream is destroyed at the end of its statement, which flushes and
// closes the file before forProgram is given the folder. Use the result of one call before relying
// on the file still holding its settings.
CTrustedServers trustFor(const std::string& userCfg)
{
    static QTemporaryDir dir;
    const std::string program = dir.path().toStdString() + "/";
    std::ofstream(program + "UserCfg.ini") << userCfg;
    return CTrustedServers::forProgram(program);
}

TEST(TrustedServers, ShippedListTrustsOnlyTheEditionsHosts)
{
    const CTrustedServers shipped = trustFor("");
    const struct {
        const char* endpoint;
        UpdateFailureKind expected;
    } cases[] = {
        {"https://update.zentor.example", UpdateFailureKind::None},
        {"https://UPDATE.zentor.example:8443/base", UpdateFailureKind::None},
        {"https://portal.zentor.example", UpdateFailureKind::None},
        // Another user's listener on this computer is no server of the edition.
        {"127.0.0.1:8080", UpdateFailureKind::UntrustedHost},
        {"https://127.0.0.1", UpdateFailureKind::UntrustedHost},
        {"localhost:80", UpdateFailureKind::UntrustedHost},
        {"update.zentor.example.evil.example", UpdateFailureKind::UntrustedHost},
        {"update.zentor.example", UpdateFailureKind::PlainHttp},
        {"http://portal.zentor.example/servlet", UpdateFailureKind::PlainHttp},
        {"", UpdateFailureKind::None},
    };
    for (const auto& c : cases) {
        std::string bad;
        EXPECT_EQ(shipped.check(c.endpoint, &bad), c.expected) << c.endpoint;
        // A refusal has to fill in the endpoint it refused, since the message shown to the user is
        // built around a subject.
        if (c.expected != UpdateFailureKind::None) {
            EXPECT_FALSE(bad.empty()) << c.endpoint;
        }
    }
}

TEST(TrustedServers, SettingsAddHostsPortsAndPlainHttp)
{
    // The spaces around mirror.example and the semicolon after it must not become part of a host
    // or an entry of their own. An entry with a port admits that port alone, so 4000 passes and
    // 4001 does not; an entry without one admits any port, as mirror.example:444 shows.
    const CTrustedServers trusted = trustFor("[CFG]\nTrustedServers=127.0.0.1:4000; mirror.example ;\n");
    const struct {
        const char* endpoint;
        UpdateFailureKind expected;
        const char* bad;
    } cases[] = {
        {"127.0.0.1:4000/base", UpdateFailureKind::None, ""},
        {"127.0.0.1:4001", UpdateFailureKind::UntrustedHost, "127.0.0.1:4001"},
        {"127.0.0.1", UpdateFailureKind::UntrustedHost, "127.0.0.1:80"},
        {"https://mirror.example:444", UpdateFailureKind::None, ""},
        {"mirror.example:8080", UpdateFailureKind::PlainHttp, "mirror.example:8080"},
        // The first refused endpoint of a list is named.
        {"127.0.0.1:4000;evil.example;mirror.example", UpdateFailureKind::UntrustedHost, "evil.example:80"},
    };
    for (const auto& c : cases) {
        std::string bad;
        EXPECT_EQ(trusted.check(c.endpoint, &bad), c.expected) << c.endpoint;
        EXPECT_EQ(bad, c.bad) << c.endpoint;
    }
    const CTrustedServers allowed = trustFor("[CFG]\nTrustedServers=mirror.example\nAllowPlainHttp=1\n");
    EXPECT_EQ(allowed.check("mirror.example:8080", nullptr), UpdateFailureKind::None);
    EXPECT_EQ(allowed.check("127.0.0.1:8080", nullptr), UpdateFailureKind::UntrustedHost);
}

// The server a user chose in the login window's settings joins the list; written with
// "http://" it may also be reached over plain http.
TEST(TrustedServers, AddedServersAreTrustedWithTheirScheme)
{
    const CTrustedServers before = trustFor("[CFG]\nTrustedServers=mirror.example\n");
    // A folder apart from the one trustFor rewrites, because addTrustedServer edits the file in
    // place and the test reads its result back.
    static QTemporaryDir dir;
    const std::string program = dir.path().toStdString() + "/";
    const std::string userCfg = program + "UserCfg.ini";
    std::ofstream(userCfg) << "[CFG]\nTrustedServers=mirror.example\n";
    EXPECT_EQ(before.check("portal.lan", nullptr), UpdateFailureKind::UntrustedHost);
    EXPECT_TRUE(addTrustedServer(userCfg, "http://portal.lan"));
    // The entry differs from the stored one only in case, so the call succeeds but adds nothing,
    // as the list read back below confirms.
    EXPECT_TRUE(addTrustedServer(userCfg, "HTTP://Portal.lan")) << "already there";
    EXPECT_TRUE(addTrustedServer(userCfg, "secure.example"));
    // A semicolon separates entries in the stored list, so a name containing one would be read
    // back as two servers.
    EXPECT_FALSE(addTrustedServer(userCfg, "a;b"));
    EXPECT_EQ(GetIniString("CFG", "TrustedServers", "", 4096, userCfg),
              "mirror.example;http://portal.lan;secure.example");
    const CTrustedServers trusted = CTrustedServers::forProgram(program);
    const struct {
        const char* endpoint;
        UpdateFailureKind expected;
    } cases[] = {
        {"portal.lan:41299", UpdateFailureKind::None},
        {"https://portal.lan", UpdateFailureKind::None},
        {"secure.example:8080", UpdateFailureKind::PlainHttp},
        {"https://secure.example:8443", UpdateFailureKind::None},
        {"mirror.example", UpdateFailureKind::PlainHttp},
        {"other.lan", UpdateFailureKind::UntrustedHost},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trusted.check(c.endpoint, nullptr), c.expected) << c.endpoint;
}

TEST(TrustedServers, LoopbackHosts)
{
    // The whole 127.x.x.x range counts, as does the IPv6 loopback with or without its brackets.
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    // Names that merely begin like a loopback host must fail, and so must an empty one.
    for (const char* host :
         {"", "128.0.0.1", "10.0.0.1", "localhost.evil.example", "::2", "127.0.0.1.example"})
        EXPECT_FALSE(isLoopbackHost(host)) << host;
}

TEST(UpdateFailureText, EveryKindNamesItsSubjectInBothLanguages)
{
    for (const char* language : {"zh_CN", "en_US"}) {
        CLangText::instance().SetLanguage(language);
        // Walks the enum by number, so the kinds between the two ends are covered without being
        // listed. A kind added after ProxyUnreachable is not tested until the upper end moves.
        for (int kind = static_cast<int>(UpdateFailureKind::Network);
             kind <= static_cast<int>(UpdateFailureKind::ProxyUnreachable); ++kind) {
            // The fourth member, the cause, is left out here; the table below covers it.
            const UpdateFailure failure{static_cast<UpdateFailureKind>(kind), "subject-x", "detail-y"};
            EXPECT_NE(failure.userText().find("subject-x"), std::string::npos) << language << " " << kind;
            EXPECT_NE(failure.logText().find("subject-x; detail-y"), std::string::npos) << kind;
            EXPECT_STRNE(updateFailureName(failure.kind), "no failure") << kind;
        }
    }
    // A cause is shown in its brackets, and nothing of them is left without one.
    const struct {
        const char* language;
        UpdateFailure failure;
        std::string shown;
    } causes[] = {
        {"en_US",
         {UpdateFailureKind::BadAnswer, "app.dat", "d", "status 200 to a range request"},
         "The update server answered the request for app.dat with data that does not fit it (status 200 to a "
         "range request). Please tell the server's operator."},
        {"en_US",
         {UpdateFailureKind::BadAnswer, "app.dat", "d"},
         "The update server answered the request for app.dat with data that does not fit it. Please tell the "
         "server's operator."},
        {"zh_CN",
         {UpdateFailureKind::ProxyUnreachable, "10.1.2.3:3128", "d", "connection refused"},
         "无法连接代理服务器 10.1.2.3:3128（connection "
         "refused），未通过它下载任何内容。请在登录窗口的高级设置中检查代理"
         "服务器的地址和端口，或联系您的网络管理员。"},
        {"zh_CN",
         {UpdateFailureKind::BadAnswer, "app.dat", "d"},
         "更新服务器对 app.dat 的应答数据不正确。请联系服务器管理员。"},
    };
    // Whole texts are compared, so a change of wording in either language has to be made here too.
    for (const auto& c : causes) {
        CLangText::instance().SetLanguage(c.language);
        EXPECT_EQ(c.failure.userText(), c.shown);
    }
    // The language lives in one shared instance and the last row left it at zh_CN.
    CLangText::instance().SetLanguage("en_US");
    EXPECT_EQ(writeFailureKind(ENOSPC), UpdateFailureKind::DiskFull);
    EXPECT_EQ(writeFailureKind(EACCES), UpdateFailureKind::WriteFailed);
}

// The update run's proxy box names the proxy the settings give.
TEST(UpdateFailureText, ProxyLoginNamesTheStoredProxy)
{
    // Not static, so the folder starts without a UserCfg.ini and the first check meets missing
    // settings.
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    EXPECT_EQ(storedProxyAddress(folder), "") << "no settings, no proxy";
    QFile cfg(dir.filePath("UserCfg.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[CFG]\ncfgProxy=2;10.1.2.3;3128;YWxpY2U=;d3Jvbmc=;\n");
    // QFile buffers its writes; closing puts the line on disk before storedProxyAddress reads it.
    cfg.close();
    EXPECT_EQ(storedProxyAddress(folder), "10.1.2.3:3128");
    CLangText::instance().SetLanguage("en_US");
    const UpdateFailure failure{UpdateFailureKind::ProxyLogin, storedProxyAddress(folder), ""};
    EXPECT_EQ(failure.userText(),
              "The proxy 10.1.2.3:3128 requires authentication. Start the program again to "
              "open the login window, enter the proxy's user name and password in its "
              "Advanced Settings, then enter the meeting again.");
}

} // namespace
