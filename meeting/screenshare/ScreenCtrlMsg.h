// The remote-control messages between the controlling member and the sharer: a 6-byte
// mouse message (kind 1, action and button, x, y little-endian) and a 4-byte key message
// (kind 0, up, Windows virtual key, extended flag), their log texts, and the one table
// between virtual keys and X keysyms that both ends use.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdint.h>

class ScreenCtrlMsg {
  public:
    enum Kind { KeyKind = 0, MouseKind = 1 };
    enum Action { Move = 0, Down = 1, Up = 2, DoubleClick = 3 };
    enum Button {
        NoButton = 0,
        LeftButton = 1,
        MiddleButton = 2,
        RightButton = 3,
        Wheel = 4,
        ExtraButton = 5
    };
    static constexpr int kMouseBytes = 6;
    static constexpr int kKeyBytes = 4;

    // What a received message holds.
    enum class Parsed { Empty, Mouse, Key, ShortMouse, ShortKey, OtherKind };
    struct Message {
        int action = 0;
        int button = 0;
        uint16_t x = 0;
        uint16_t y = 0;
        bool up = false;
        uint8_t virtualKey = 0;
        bool extended = false;
    };

    static QByteArray mouse(int action, int button, int x, int y);
    static QByteArray key(bool up, int virtualKey, bool extended);
    static Parsed parse(const QByteArray& bytes, Message& out);

    static QString mouseText(int action, int button);
    static const char* keyText(bool up) { return up ? "KEYT_UP" : "KEYT_DWON"; }

    // 0 for a key the table does not know.
    static unsigned long keysymOf(int virtualKey, bool extended);
    static bool virtualKeyOf(unsigned long keysym, int& virtualKey, bool& extended);
    // The virtual key of a key event on this side: keysym is what the layout and the held
    // modifiers make of the key, keycode the X keycode of the key itself (0 when unknown).
    // The digit row, Tab and the punctuation keys go by the key, as a virtual key does:
    // Shift changes their keysym ('1' becomes '!', Tab ISO_Left_Tab), and a key pressed
    // before Shift and released under it must release the key it pressed. Other keys go by
    // the keysym; a letter the table does not know (another script) by the key.
    static bool virtualKeyOfKey(unsigned long keysym, unsigned keycode, int& virtualKey, bool& extended);
};
