#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/ProxySettings.h"
#include "platform/IniFile.h"
#include "platform/StringHelpers.h"
#include "support/TempProgramDir.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace {

// Sets proxy variables for one test and puts the old ones back.
class ProxyEnvironment {
  public:
    ProxyEnvironment()
    {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
            unsetenv(name);
        }
    }
    ~ProxyEnvironment()
    {
        for (const char* name : kNames) {
            unsetenv(name);
            if (auto it = m_saved.find(name); it != m_saved.end())
                setenv(name, it->second.c_str(), 1);
        }
    }
    void set(const char* name, const char* value) { setenv(name, value, 1); }

  private:
    static constexpr const char* kNames[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                             "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
    std::map<std::string, std::string> m_saved;
};

class ProxySettingsTest : public ProgramDirTest {
  protected:
    CAppDataSaveFileI store{programDir.path()};
    ProxyEnvironment env;

    std::optional<std::string> stored() const
    {
        return platform::IniFile(programDir.file("UserCfg.ini").toStdString()).value("CFG", "cfgProxy");
    }
};

TEST_F(ProxySettingsTest, UserProxyRoundTrip)
{
    const ProxyConfig cfg{3, "proxy.local", "8080", "user", "p@ss;word="};
    setProxyConfig(store, cfg);
    EXPECT_EQ(stored(), "3;proxy.local;8080;dXNlcg==;cEBzczt3b3JkPQ==;");

    ProxyConfig back;
    EXPECT_EQ(getProxyConfig(store, back), kProxyOk);
    EXPECT_EQ(back.type, 3);
    EXPECT_EQ(back.host, "proxy.local");
    EXPECT_EQ(back.port, "8080");
    EXPECT_EQ(back.user, "user");
    EXPECT_EQ(back.password, "p@ss;word=");

    setProxyConfig(store, ProxyConfig{2, "h", "1", "", ""});
    EXPECT_EQ(stored(), "2;h;1;;;");
    EXPECT_EQ(getProxyConfig(store, back), kProxyOk);
    EXPECT_EQ(back.user, "");
    EXPECT_EQ(back.password, "");
}

TEST_F(ProxySettingsTest, NoProxyAndSystemProxy)
{
    ProxyConfig out{7, "keep", "1", "u", "p"};
    EXPECT_EQ(getProxyConfig(store, out), kProxyOk); // nothing stored
    EXPECT_EQ(out.type, 0);

    setProxyConfig(store, ProxyConfig{0, "ignored", "1", "u", "p"});
    EXPECT_EQ(stored(), "0;");
    out = ProxyConfig{7, "keep", "1", "u", "p"};
    EXPECT_EQ(getProxyConfig(store, out), kProxyOk);
    EXPECT_EQ(out.type, 0);
    EXPECT_EQ(out.host, "keep");
    EXPECT_EQ(out.password, "p");

    setProxyConfig(store, ProxyConfig{1, "ignored", "1", "u", "p"});
    EXPECT_EQ(stored(), "1;");
    env.set("http_proxy", "http://alice:secret@127.0.0.1:3128/");
    EXPECT_EQ(getProxyConfig(store, out), kProxyOk);
    EXPECT_EQ(out.type, 1);
    EXPECT_EQ(out.host, "127.0.0.1");
    EXPECT_EQ(out.port, "3128");
    EXPECT_EQ(out.user, "");
    EXPECT_EQ(out.password, "");

    env.set("http_proxy", "noport");
    EXPECT_EQ(getProxyConfig(store, out), kProxySystemUnreadable);
}

TEST_F(ProxySettingsTest, MissingFieldsAreReported)
{
    struct Case {
        const char* value;
        int result;
        const char* host;
        const char* port;
        const char* user;
    };
    const Case cases[] = {
        {"2", kProxyHostMissing, "old", "old", "old"},
        {"2;h", kProxyPortMissing, "h", "old", "old"},
        {"2;h;80", kProxyUserMissing, "h", "80", "old"},
        {"3;h;80;dQ==", kProxyPasswordMissing, "h", "80", "u"},
        {"3;h;80;dQ==;", kProxyOk, "h", "80", "u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        store.setCString(AppData::cfgProxy, c.value);
        ProxyConfig out{0, "old", "old", "old", "old"};
        EXPECT_EQ(getProxyConfig(store, out), c.result);
        EXPECT_EQ(out.host, c.host);
        EXPECT_EQ(out.port, c.port);
        EXPECT_EQ(out.user, c.user);
    }
}

TEST(ProxyList, WalkAsTheSystemSettingsGiveIt)
{
    struct Case {
        const char* list;
        bool ok;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"ftp=a:1 http=h:80", true, "h", "80"},
        {"a:1 ftp=b:2", true, "a", "1"},
        {"a:1  b:2", true, "b", "2"},
        {"http=h:80 c:3", true, "h", "80"},
        {"[::1]:3128", true, "::1", "3128"},
        {"noport", false, "", ""},
        {":80", false, "", ""},
        {"ftp=a:1", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::string host;
        std::string port;
        EXPECT_EQ(proxyFromList(c.list, host, port), c.ok);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(BrowserProxy, ComesFromTheEnvironment)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> vars;
        bool result;
        bool found;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"none", {}, true, false, "", ""},
        {"http", {{"http_proxy", "http://u:p@proxy:3128/"}}, true, true, "proxy", "3128"},
        {"upper case", {{"HTTP_PROXY", "proxy2:8080"}}, true, true, "proxy2", "8080"},
        {"https only", {{"https_proxy", "https://secure:443"}}, true, true, "secure", "443"},
        {"http wins",
         {{"all_proxy", "all:1"}, {"https_proxy", "s:2"}, {"http_proxy", "h:3"}},
         true,
         true,
         "h",
         "3"},
        {"all", {{"all_proxy", "socks5://all:1080"}}, true, true, "all", "1080"},
        {"no port", {{"http_proxy", "http://proxy/"}}, false, true, "stale", "stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyEnvironment env;
        for (const auto& [name, value] : c.vars)
            env.set(name, value);
        bool found = !c.found;
        std::string host = "stale";
        std::string port = "stale";
        EXPECT_EQ(getBrowserProxy(&found, host, port), c.result);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

TEST(TextBetween, FindsAndCopies)
{
    const char* report = "\nMeetID:123\nUser:x\nMeetID:456\n";
    struct Case {
        const char* label;
        const char* end;
        int capacity;
        int result;
        int size;
        const char* text; // nullptr: out untouched
    };
    const Case cases[] = {
        {"\nMeetID:", "\n", 16, 1, 4, "123"}, // the first occurrence counts
        {"\nMeetID:", "\n", 4, 1, 4, "123"},   {"\nMeetID:", "\n", 3, 0, 4, nullptr},
        {"\nUser:", "\n", 16, 1, 2, "x"},      {"\nUser:", "x", 16, 1, 1, ""},
        {"\nNone:", "\n", 16, 0, 16, nullptr}, {"\nUser:", "#", 16, 0, 16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char out[16] = "untouched";
        int size = c.capacity;
        EXPECT_EQ(getTextBetween(report, c.label, c.end, out, &size), c.result);
        EXPECT_EQ(size, c.size);
        EXPECT_STREQ(out, c.text ? c.text : "untouched");
    }
    int size = 0;
    EXPECT_EQ(getTextBetween(report, "\nMeetID:", "\n", nullptr, &size), 1);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(getTextBetween(nullptr, "a", "b", nullptr, &size), 0);
}

TEST(SplitString, KeepsOrDropsEmptyPieces)
{
    struct Case {
        std::string text;
        char separator;
        bool keepEmpty;
        std::list<std::string> pieces;
    };
    const Case cases[] = {
        {"a;;b;", ';', true, {"a", "", "b", ""}},
        {"a;;b;", ';', false, {"a", "b"}},
        {"", ';', true, {""}},
        {"", ';', false, {}},
        {"one", ';', false, {"one"}},
        {" a  b ", ' ', false, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::list<std::string> out{"stale"};
        EXPECT_EQ(splitString(out, c.text, c.separator, c.keepEmpty), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces);
    }
}

} // namespace
