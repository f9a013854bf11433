#include "platform/NetIdentity.h"
#include "platform/NetworkIdentity.h"

#include <gtest/gtest.h>

#include <regex>

TEST(NetworkIdentity, MacTextFormat)
{
    EXPECT_EQ(platform::macText({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(platform::macText({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}), "AA-BB-CC-DD-EE-FF");
}

TEST(NetworkIdentity, AdaptersLeaveLoopbackOutAndAnswerForTheirAddresses)
{
    const std::regex macPattern("[0-9A-F]{2}(-[0-9A-F]{2}){5}");
    for (const platform::NetAdapter& adapter : platform::listNetAdapters()) {
        EXPECT_NE(adapter.name, "lo");
        for (const platform::AdapterAddress& address : adapter.addresses) {
            EXPECT_NE(address.ip.rfind("127.", 0), 0u) << address.ip;
            char mac[18] = "x";
            ASSERT_TRUE(getMacAddr(address.ip.c_str(), mac));
            EXPECT_TRUE(std::regex_match(mac, macPattern)) << mac;
            char mask[16] = "x";
            ASSERT_TRUE(getNetMaskOfIp(address.ip.c_str(), mask));
            EXPECT_EQ(mask, address.mask);
        }
    }
    char buf[18] = "junk";
    EXPECT_FALSE(getMacAddr("127.0.0.1", buf));
    EXPECT_STREQ(buf, "");
    char mask[16] = "junk";
    EXPECT_FALSE(getNetMaskOfIp("203.0.113.250", mask));
    EXPECT_STREQ(mask, "");
}

TEST(NetworkIdentity, StoredLocalAddressWins)
{
    char buf[16];
    setLocalIPAddr("10.1.2.3");
    ASSERT_TRUE(getLocalIPAddr(buf));
    EXPECT_STREQ(buf, "10.1.2.3");
    setLocalIPAddr("");
    const bool found = getLocalIPAddr(buf);
    EXPECT_EQ(found, !platform::firstLocalIPv4().empty());
    if (found) {
        EXPECT_NE(std::string(buf).rfind("127.", 0), 0u);
    }
}
