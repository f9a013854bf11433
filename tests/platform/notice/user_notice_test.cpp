#include "platform/notice/UserNotice.h"

#include <gtest/gtest.h>

TEST(UserNotice, MessageBoxOnlyWhereSomebodySeesIt)
{
    const struct {
        const char* display;
        const char* qpa;
        bool terminal;
        bool box;
    } cases[] = {
        {":0", nullptr, false, true},      // started from a desktop menu
        {":0", "xcb", false, true},        //
        {":0", nullptr, true, false},      // a terminal shows the stderr line
        {nullptr, nullptr, false, false},  // no display at all
        {"", nullptr, false, false},       //
        {":0", "offscreen", false, false}, // drawn for nobody
        {":0", "minimal", false, false},   //
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::messageBoxWanted(c.display, c.qpa, c.terminal), c.box)
            << (c.display ? c.display : "(none)") << " " << (c.qpa ? c.qpa : "(none)") << " " << c.terminal;
}
