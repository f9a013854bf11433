#include "platform/MeetingBlob.h"

#include <gtest/gtest.h>
#include <string>

TEST(MeetingBlob, AcceptsOnlyPrefixColonBase64)
{
    const std::string longest = "ztmt" + std::string(28, 'a') + ":QUJD";
    const std::string tooLong = "ztmt" + std::string(29, 'a') + ":QUJD";
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {"ztmt:QUJDRA==", true},
        {"ZTMT:QUJD", true},
        {"ztmt_v2.1-x:ab+/=", true},
        {longest, true},
        {tooLong, false},
        {"", false},
        {"ztm:QUJD", false},
        {"ztmt:", false},
        {"ztmtQUJD", false},
        {" ztmt:QUJD", false},
        {"ztmt:QUJD ", false},
        {"ztmt -ldtype=/tmp/x.so -start -x:QUJD", false},
        {"ztmt:x;y", false},
        {"ztmt:$(id)", false},
        {"ztmt:\"QUJD\"", false},
        {"ztmt:QU JD", false},
        {"ztmt:QUJD:QUJD", false},
        {"xztmt:QUJD", false},
        {std::string("ztmt:QU\0JD", 10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isMeetingBlob(c.text), c.ok) << '"' << c.text << '"';
}
