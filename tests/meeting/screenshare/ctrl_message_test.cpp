// The remote-control messages: bytes and log texts of what the controller sends, what
// the sharer accepts, and the key table both ends share.
#include "meeting/screenshare/ScreenCtrlMsg.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

TEST(CtrlMessage, MouseAndKeyBytesKeepTheLowBitsOfEveryField)
{
    struct Case {
        QByteArray built;
        QByteArray want;
    } cases[] = {
        {ScreenCtrlMsg::mouse(1, 3, 0x1234, 7), bytes({1, 0x31, 0x34, 0x12, 7, 0})},
        {ScreenCtrlMsg::mouse(0, 0, -1, 65536 + 5), bytes({1, 0x00, 0xFF, 0xFF, 5, 0})},
        {ScreenCtrlMsg::mouse(0x17, 0x29, 0, 0), bytes({1, 0x97, 0, 0, 0, 0})},
        {ScreenCtrlMsg::key(true, 0x25, true), bytes({0, 1, 0x25, 1})},
        {ScreenCtrlMsg::key(false, 0x141, false), bytes({0, 0, 0x41, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built.toHex(), c.want.toHex());
}

TEST(CtrlMessage, MouseTexts)
{
    struct Case {
        int action, button;
        const char* text;
    } cases[] = {
        {0, 3, "MOUSE_MOVE"},  {1, 3, "MOUSE_DOWN(R)"},      {1, 0, "MOUSE_DOWN(NULL)"},
        {2, 1, "MOUSE_UP(L)"}, {3, 2, "MOUSE_DBCLICK(M)"},   {1, 4, "MOUSE_DOWN(WHEEL)"},
        {2, 5, "MOUSE_UP(X)"}, {2, 9, "MOUSE_UP(unknow:9)"}, {7, 1, "MOUSE_7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenCtrlMsg::mouseText(c.action, c.button).toStdString(), c.text)
            << c.action << "/" << c.button;
    EXPECT_STREQ(ScreenCtrlMsg::keyText(true), "KEYT_UP");
    EXPECT_STREQ(ScreenCtrlMsg::keyText(false), "KEYT_DWON");
}

TEST(CtrlMessage, ParseAcceptsFullMessagesOfTheTwoKindsOnly)
{
    struct Case {
        QByteArray in;
        ScreenCtrlMsg::Parsed want;
    } cases[] = {
        {QByteArray(), ScreenCtrlMsg::Parsed::Empty},
        {bytes({1, 0x31, 1, 0, 2, 0}), ScreenCtrlMsg::Parsed::Mouse},
        {bytes({1, 0x31, 1, 0, 2, 0, 9}), ScreenCtrlMsg::Parsed::Mouse},
        {bytes({1, 0x31, 1, 0, 2}), ScreenCtrlMsg::Parsed::ShortMouse},
        {bytes({0, 1, 0x41, 0}), ScreenCtrlMsg::Parsed::Key},
        {bytes({0, 1, 0x41}), ScreenCtrlMsg::Parsed::ShortKey},
        {bytes({2, 0, 0, 0, 0, 0}), ScreenCtrlMsg::Parsed::OtherKind},
    };
    for (const Case& c : cases) {
        ScreenCtrlMsg::Message m;
        EXPECT_EQ(ScreenCtrlMsg::parse(c.in, m), c.want) << c.in.toHex().constData();
    }
    ScreenCtrlMsg::Message m;
    ASSERT_EQ(ScreenCtrlMsg::parse(ScreenCtrlMsg::mouse(3, 5, 640, 65535), m), ScreenCtrlMsg::Parsed::Mouse);
    EXPECT_EQ(m.action, 3);
    EXPECT_EQ(m.button, 5);
    EXPECT_EQ(m.x, 640);
    EXPECT_EQ(m.y, 65535);
}

TEST(CtrlMessage, KeyTableRoundTripsAndTheExtendedFlagPicksTheGreyKeys)
{
    struct Case {
        int vk;
        bool extended;
        unsigned long keysym;
    } cases[] = {
        {'A', false, XK_a},          {'7', false, XK_7},        {0x70, false, XK_F1},
        {0x25, true, XK_Left},       {0x25, false, XK_KP_Left}, {0x0D, false, XK_Return},
        {0x0D, true, XK_KP_Enter},   {0xA1, false, XK_Shift_R}, {0x11, true, XK_Control_R},
        {0xBA, false, XK_semicolon},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenCtrlMsg::keysymOf(c.vk, c.extended), c.keysym) << c.vk;
        int vk = 0;
        bool ext = false;
        ASSERT_TRUE(ScreenCtrlMsg::virtualKeyOf(c.keysym, vk, ext)) << c.vk;
        EXPECT_EQ(ScreenCtrlMsg::keysymOf(vk, ext), c.keysym) << c.vk;
    }
    // A flag the table does not tell apart still gives the key; an unknown key gives none.
    EXPECT_EQ(ScreenCtrlMsg::keysymOf(0x1B, true), static_cast<unsigned long>(XK_Escape));
    EXPECT_EQ(ScreenCtrlMsg::keysymOf(0xFF, false), 0ul);
}

TEST(CtrlMessage, AKeyEventGivesTheVirtualKeyOfTheKeyWhateverShiftMadeOfIt)
{
    struct Case {
        unsigned long keysym;
        unsigned keycode;
        int vk;
        bool extended;
    } cases[] = {
        // Shift on the digit row, Tab and punctuation: the key, not its symbol.
        {XK_1, 10, '1', false},
        {XK_exclam, 10, '1', false},
        {XK_parenright, 19, '0', false},
        {XK_ISO_Left_Tab, 23, 0x09, false},
        {XK_question, 61, 0xBF, false},
        {XK_braceleft, 34, 0xDB, false},
        {XK_quotedbl, 48, 0xDE, false},
        // Another layout's symbol on the digit row still names its key.
        {XK_ampersand, 10, '1', false},
        // Letters and the rest go by the keysym: a layout's letter keeps its meaning.
        {XK_z, 29, 'Z', false},
        {XK_Z, 29, 'Z', false},
        {XK_Right, 114, 0x27, true},
        {XK_KP_Right, 85, 0x27, false},
        // A letter of another script is the key at its place.
        {XK_Cyrillic_ef, 38, 'A', false},
        // Without a keycode only the keysym counts.
        {XK_semicolon, 0, 0xBA, false},
    };
    for (const Case& c : cases) {
        int vk = 0;
        bool ext = true;
        ASSERT_TRUE(ScreenCtrlMsg::virtualKeyOfKey(c.keysym, c.keycode, vk, ext)) << std::hex << c.keysym;
        EXPECT_EQ(vk, c.vk) << std::hex << c.keysym;
        EXPECT_EQ(ext, c.extended) << std::hex << c.keysym;
        EXPECT_NE(ScreenCtrlMsg::keysymOf(vk, ext), 0ul) << "the sharer knows the key";
    }
    int vk = 0;
    bool ext = false;
    EXPECT_FALSE(ScreenCtrlMsg::virtualKeyOfKey(XK_exclam, 0, vk, ext));
    EXPECT_FALSE(ScreenCtrlMsg::virtualKeyOfKey(XK_Cyrillic_ef, 200, vk, ext));
}
