#include "launcher/CmdParamList.h"
#include "platform/TextHelpers.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

std::string b64(const std::string& text)
{
    std::string out;
    encodeBase64(text, out);
    return out;
}

} // namespace

TEST(CmdString, DecodeTable)
{
    struct Case {
        std::string command;
        bool ok;
        std::string prefix;
        std::string text;
    } cases[] = {
        {"ztmt:" + b64("-MEET=1\n"), true, "ztmt:", "-MEET=1\n"},
        {"ZTMTabc:" + b64("-MEET=1"), true, "ZTMTabc:", "-MEET=1"}, // capitals kept
        {"ztmt" + b64("-MEET=1"), false, "", ""},                   // no colon
        {"zmt:" + b64("-MEET=1"), false, "", ""},                   // wrong prefix
        {"ztmt:" + b64("-MEET=1") + " ", false, "ztmt:", ""},       // blank after Base64
        {"ztmt:" + b64("-MEET=1") + "\n", false, "ztmt:", ""},      // line break after Base64
        {"ztmt:" + b64("MEET=1"), false, "ztmt:", ""},              // not a dash first
        {"ztmt:", false, "ztmt:", ""},                              // empty body
        {"ztmt:@@@@", false, "ztmt:", ""},                          // outside the alphabet
    };
    for (const Case& c : cases) {
        std::string prefix, text;
        EXPECT_EQ(decodeCmdString(c.command, prefix, text), c.ok) << c.command;
        EXPECT_EQ(prefix, c.prefix) << c.command;
        EXPECT_EQ(text, c.text) << c.command;
    }
}

TEST(CmdString, EncodeRoundTripAndEmptyText)
{
    std::string command;
    encodeCmdString(command, "ZTMT:", "-MEET=9\n-X=a;b\n");
    std::string prefix, text;
    ASSERT_TRUE(decodeCmdString(command, prefix, text));
    EXPECT_EQ(prefix, "ZTMT:");
    EXPECT_EQ(text, "-MEET=9\n-X=a;b\n");
    encodeCmdString(command, "ztmt:", "");
    EXPECT_EQ(command, "ztmt:");
}

TEST(CmdParamList, LineRules)
{
    struct Case {
        std::string text;
        bool ok;
        std::string key;
        std::string value; // expected value of key after the load
    } cases[] = {
        {"-A=1;2;3\n", true, "-A", "1;2;3"},
        {"-A=x=y\n", true, "-A", "x"},
        {"-A=1", true, "-A", "1"},
        {"-A=1\n", true, "-A", "1"},
        {"-A=1\n\n-B=2\n\n", true, "-B", "2"}, // empty lines are skipped, as the meeting run does
        {"-A=\n-B=2\n", true, "-B", "2"},      // an empty value is a value
        {"-A=1\n-B\n-C=3", false, "-C", ""},   // applied before the bad
                                               // line stays
        {"-A=1\n=2\n", true, "", "2"},
        {"-a=1\n-A=2\n", true, "-a", "1"}, // keys are case-sensitive
    };
    for (const Case& c : cases) {
        CCmdParamList list;
        EXPECT_EQ(list.load(c.text), c.ok) << c.text;
        std::string value;
        list.getValue(c.key, value);
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(CmdParamList, DefaultsOrderClassesAndMasks)
{
    CCmdParamList list;
    ASSERT_TRUE(list.load("-MEET=5\n-SPVER=3.2.0.0\n-UPTP=1\n"));
    ASSERT_TRUE(list.load("-MEET=6\n"));
    EXPECT_EQ(list.toText(-1),
              "-PRODUCT=win32_net\n-UPTP=0\n-SLIC=0\n-DIR=0\n-MTDMP=0\n-MEET=6\n-SPVER=3.2.0.0\n");
    EXPECT_EQ(list.toText(3), "-PRODUCT=win32_net\n-MEET=6\n-SPVER=3.2.0.0\n");
    EXPECT_EQ(list.toText(5), "-PRODUCT=win32_net\n-UPTP=0\n-SLIC=0\n-DIR=0\n-MTDMP=0\n-MEET=6\n");

    CCmdParamList fresh;
    ASSERT_TRUE(fresh.load("-MEET=1\n"));
    EXPECT_EQ(fresh.toText(4), "-UPTP=0\n-SLIC=0\n-DIR=0\n-MTDMP=0\n");
    EXPECT_EQ(CCmdParamList::keyClass("-TUNNEL"), 2);
    EXPECT_EQ(CCmdParamList::keyClass("-MTDMP"), 4);
    EXPECT_EQ(CCmdParamList::keyClass("-tunnel"), 1);
}

TEST(CmdParamList, IntegerValues)
{
    CCmdParamList list;
    list.load("-UPTP=2\n-DIR=1x\n-N=abc\n-M=-7\n");
    EXPECT_EQ(list.getUpdateType(), 2);
    EXPECT_EQ(list.getDirFlag(), 1);
    EXPECT_EQ(list.getIntValue("-N"), 0);
    EXPECT_EQ(list.getIntValue("-M"), -7);
    EXPECT_EQ(list.getIntValue("-ABSENT"), 0);
    list.setIntValue("-N", 42);
    EXPECT_EQ(list.getIntValue("-N"), 42);
}

TEST(CmdParamList, LogTextNeverHoldsValues)
{
    CCmdParamList list;
    list.load("-MEET=secret-meeting-key\n-WEBSVR=https://portal.example:8443\n");
    const std::string log = list.toLogText();
    EXPECT_EQ(log.find("secret-meeting-key"), std::string::npos);
    EXPECT_EQ(log.find("portal.example"), std::string::npos);
    EXPECT_NE(log.find("-MEET="), std::string::npos);
}

TEST(CmdParamList, ReadersAndWriterOnTwoThreadsKeepEntriesWhole)
{
    CCmdParamList list;
    list.load("-MEET=1\n");
    std::thread writer([&list] {
        for (int i = 0; i < 20000; ++i)
            list.setValue("-K" + std::to_string(i % 200), std::string(static_cast<size_t>(i % 50) + 1, 'v'));
    });
    for (int i = 0; i < 20000; ++i) {
        std::string value;
        list.getValue("-K7", value);
        if (!value.empty()) {
            EXPECT_EQ(value.find_first_not_of('v'), std::string::npos);
        }
        list.toText(-1);
    }
    writer.join();
    EXPECT_EQ(list.entries().size(), 206u);
}

TEST(Versions, ListedAndTop)
{
    struct Case {
        std::string version;
        std::string list;
        bool listed;
    } cases[] = {
        {"3.2.0.0", "3.2.0.0;3.0.0.0-3.1.9.9", true},
        {"3.1.0.0", "3.2.0.0;3.0.0.0-3.1.9.9", true},
        {"3.3.0.0", "3.2.0.0;3.0.0.0-3.1.9.9", false},
        {"2.9.0.0", "3.2.0.0;3.0.0.0-3.1.9.9", false},
        {"3.0.0.0", "3.2.0.0;3.0.0.0-3.1.9.9", true},
        {"3.1.9.9", "3.2.0.0;3.0.0.0-3.1.9.9", true},
        {"1.0", "1.0.0.0", true},
        {"1.0.0.0", "", false},
        {"1.0.0.0", "2.0.0.0;;1.0.0.0", false},
        {"1.0.256.0", "1.0.0.0", true}, // low 8 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVersionListed(c.version, c.list), c.listed) << c.version << " in " << c.list;

    CCmdParamList list;
    list.load("-SPVER=3.2.0.0;3.0.0.0-3.1.9.9\n");
    std::string top;
    list.getTopSpVer(top);
    EXPECT_EQ(top, "3.2.0.0");
    list.setValue("-SPVER", "3.0.0.0-3.1.9.9;2.0.0.0");
    list.getTopSpVer(top);
    EXPECT_EQ(top, "3.1.9.9");
    EXPECT_LT(CVersion("3.1.9.9").compare(CVersion("3.2")), 0);
}
