/*
 * Packs mouse and key events into short byte messages, reads them back, and translates between X
 * keys and the virtual key codes the messages carry. For a key, the sending side goes from keysym
 * and keycode to a virtual key and its extended flag; the receiving side goes from these back to a
 * keysym. Both directions share one table, while letters, digits, keypad digits and function keys
 * are computed as ranges.
 */
#include "meeting/screenshare/ScreenCtrlMsg.h"

#include <X11/keysym.h>

#include <iterator>

namespace {

// One pairing of a virtual key and its extended flag with a keysym. Row order matters: a search by
// keysym takes the first match, so a row placed earlier decides which code is sent.
struct KeyRow {
    uint8_t virtualKey;
    bool extended;
    unsigned long keysym;
};

// Keys whose meaning depends on the extended flag come twice: the grey navigation keys,
// the right-hand modifiers and the keypad's Enter and slash carry it, their keypad or
// left-hand twins do not. Letters and digits are added in code.
const KeyRow kKeys[] = {
    {0x08, false, XK_BackSpace},   {0x09, false, XK_Tab},          {0x0C, false, XK_Clear},
    {0x0D, false, XK_Return},      {0x0D, true, XK_KP_Enter},      {0x10, false, XK_Shift_L},
    {0x11, false, XK_Control_L},   {0x11, true, XK_Control_R},     {0x12, false, XK_Alt_L},
    {0x12, true, XK_Alt_R},        {0x13, false, XK_Pause},        {0x14, false, XK_Caps_Lock},
    {0x1B, false, XK_Escape},      {0x20, false, XK_space},        {0x21, true, XK_Prior},
    {0x21, false, XK_KP_Prior},    {0x22, true, XK_Next},          {0x22, false, XK_KP_Next},
    {0x23, true, XK_End},          {0x23, false, XK_KP_End},       {0x24, true, XK_Home},
    {0x24, false, XK_KP_Home},     {0x25, true, XK_Left},          {0x25, false, XK_KP_Left},
    {0x26, true, XK_Up},           {0x26, false, XK_KP_Up},        {0x27, true, XK_Right},
    {0x27, false, XK_KP_Right},    {0x28, true, XK_Down},          {0x28, false, XK_KP_Down},
    {0x2C, true, XK_Print},        {0x2D, true, XK_Insert},        {0x2D, false, XK_KP_Insert},
    {0x2E, true, XK_Delete},       {0x2E, false, XK_KP_Delete},    {0x5B, true, XK_Super_L},
    {0x5C, true, XK_Super_R},      {0x5D, true, XK_Menu},          {0x6A, false, XK_KP_Multiply},
    {0x6B, false, XK_KP_Add},      {0x6C, false, XK_KP_Separator}, {0x6D, false, XK_KP_Subtract},
    {0x6E, false, XK_KP_Decimal},  {0x6F, true, XK_KP_Divide},     {0x90, true, XK_Num_Lock},
    {0x91, false, XK_Scroll_Lock}, {0xA0, false, XK_Shift_L},      {0xA1, false, XK_Shift_R},
    {0xA2, false, XK_Control_L},   {0xA3, true, XK_Control_R},     {0xA4, false, XK_Alt_L},
    {0xA5, true, XK_Alt_R},        {0xBA, false, XK_semicolon},    {0xBB, false, XK_equal},
    {0xBC, false, XK_comma},       {0xBD, false, XK_minus},        {0xBE, false, XK_period},
    {0xBF, false, XK_slash},       {0xC0, false, XK_grave},        {0xDB, false, XK_bracketleft},
    {0xDC, false, XK_backslash},   {0xDD, false, XK_bracketright}, {0xDE, false, XK_apostrophe},
};

// The main block's X keycodes (the same in the evdev and the older keyboard-driver sets)
// and the virtual keys at those places on the US keyboard.
struct KeycodeRow {
    unsigned keycode;
    uint8_t virtualKey;
};

// Looked up before the keysym, so these keys go by their place: on a French layout keycode 10
// still gives '1', although its unshifted keysym is an ampersand.
const KeycodeRow kPlacedKeys[] = {
    {10, '1'},  {11, '2'},  {12, '3'},  {13, '4'},  {14, '5'},  {15, '6'},  {16, '7'},  {17, '8'},
    {18, '9'},  {19, '0'},  {20, 0xBD}, {21, 0xBB}, {23, 0x09}, {34, 0xDB}, {35, 0xDD}, {47, 0xBA},
    {48, 0xDE}, {49, 0xC0}, {51, 0xDC}, {59, 0xBC}, {60, 0xBE}, {61, 0xBF},
};

// Looked up only when the keysym is unknown. A French layout's keycode 24 yields keysym a and so
// 'A', while on a Cyrillic layout the same key finds no keysym match and falls back to 'Q'.
const KeycodeRow kLetterKeys[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
    {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

// Leaves virtualKey untouched when the keycode is not in the rows, so a caller can go on to
// another lookup.
template <size_t N> bool keyAt(const KeycodeRow (&rows)[N], unsigned keycode, int& virtualKey)
{
    for (const KeycodeRow& row : rows) {
        if (row.keycode == keycode) {
            virtualKey = row.virtualKey;
            return true;
        }
    }
    return false;
}

// Writes the low 16 bits, low byte first: 1920 (0x0780) becomes 0x80, 0x07. The array must already
// reach at + 1.
void putLe16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

} // namespace

QByteArray ScreenCtrlMsg::mouse(int action, int button, int x, int y)
{
    QByteArray bytes(kMouseBytes, '\0');
    bytes[0] = char(MouseKind);
    // Action in the low four bits, button in the high four: action 1 with button 3 gives 0x31.
    bytes[1] = char((action & 15) | ((button & 15) << 4));
    putLe16(bytes, 2, x);
    putLe16(bytes, 4, y);
    return bytes;
}

QByteArray ScreenCtrlMsg::key(bool up, int virtualKey, bool extended)
{
    QByteArray bytes(kKeyBytes, '\0');
    bytes[0] = char(KeyKind);
    bytes[1] = char(up ? 1 : 0);
    bytes[2] = char(virtualKey & 0xFF);
    bytes[3] = char(extended ? 1 : 0);
    return bytes;
}

// The first byte selects the kind, and the length is checked before any further byte is read.
// Bytes beyond the kind's length are ignored. Only the fields of the recognised kind are written,
// and none when the result is not Key or Mouse.
ScreenCtrlMsg::Parsed ScreenCtrlMsg::parse(const QByteArray& bytes, Message& out)
{
    if (bytes.isEmpty())
        return Parsed::Empty;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int n = int(bytes.size());
    if (p[0] == KeyKind) {
        if (n < kKeyBytes)
            return Parsed::ShortKey;
        out.up = p[1] != 0;
        out.virtualKey = p[2];
        out.extended = p[3] != 0;
        return Parsed::Key;
    }
    if (p[0] == MouseKind) {
        if (n < kMouseBytes)
            return Parsed::ShortMouse;
        out.action = p[1] & 15;
        out.button = p[1] >> 4;
        // The bytes are joined as an unsigned value, so 0x80, 0x07 gives 1920 again and a
        // coordinate sent as -1 arrives as 65535.
        out.x = uint16_t(p[2] | p[3] << 8);
        out.y = uint16_t(p[4] | p[5] << 8);
        return Parsed::Mouse;
    }
    return Parsed::OtherKind;
}

// A move is named without its button. Action 2 with button 1 gives "MOUSE_UP(L)", action 7 gives
// "MOUSE_7" whatever the button, and the range checks keep both array indexes in bounds.
QString ScreenCtrlMsg::mouseText(int action, int button)
{
    static const char* const actions[] = {"MOUSE_MOVE", "MOUSE_DOWN", "MOUSE_UP", "MOUSE_DBCLICK"};
    static const char* const buttons[] = {"(NULL)", "(L)", "(M)", "(R)", "(WHEEL)", "(X)"};
    if (action == 0)
        return QString::fromLatin1(actions[0]);
    if (action < 0 || action > 3)
        return QString("MOUSE_%1").arg(action);
    QString text = QString::fromLatin1(actions[action]);
    if (button >= 0 && button <= 5)
        return text + QString::fromLatin1(buttons[button]);
    return text + QString("(unknow:%1)").arg(button);
}

// The ranges ignore the extended flag. Letters give the lower-case keysym, as Shift is a key event
// of its own. The result is 0 for a virtual key that is not known.
unsigned long ScreenCtrlMsg::keysymOf(int virtualKey, bool extended)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return XK_KP_0 + (virtualKey - 0x60);
    // 24 function keys: 0x70 is F1 and 0x87, 23 further on, is F24.
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return XK_F1 + (virtualKey - 0x70);
    // Remembers the first row with this key but the other flag, while the search goes on for an
    // exact one. 0x0D extended passes over Return and finds KP_Enter; 0x13 extended has no row of
    // its own and still gives Pause.
    unsigned long any = 0;
    for (const KeyRow& row : kKeys) {
        if (row.virtualKey != virtualKey)
            continue;
        if (row.extended == extended)
            return row.keysym;
        if (!any)
            any = row.keysym;
    }
    // A flag the table does not distinguish for this key changes nothing.
    return any;
}

// The reverse of keysymOf. Both letter cases lead to one virtual key, so q and Q both give 'Q'. On
// failure extended is false and virtualKey unchanged.
bool ScreenCtrlMsg::virtualKeyOf(unsigned long keysym, int& virtualKey, bool& extended)
{
    extended = false;
    if (keysym >= XK_a && keysym <= XK_z) {
        virtualKey = 'A' + int(keysym - XK_a);
        return true;
    }
    if (keysym >= XK_A && keysym <= XK_Z) {
        virtualKey = 'A' + int(keysym - XK_A);
        return true;
    }
    if (keysym >= XK_0 && keysym <= XK_9) {
        virtualKey = '0' + int(keysym - XK_0);
        return true;
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        virtualKey = 0x60 + int(keysym - XK_KP_0);
        return true;
    }
    if (keysym >= XK_F1 && keysym <= XK_F24) {
        virtualKey = 0x70 + int(keysym - XK_F1);
        return true;
    }
    for (const KeyRow& row : kKeys) {
        // The generic modifier rows (0x10-0x12) stand first for the left-hand keys.
        if (row.keysym == keysym) {
            // XK_Shift_L is therefore reported as 0x10, not 0xA0, and XK_Control_R as 0x11 with
            // the extended flag.
            virtualKey = row.virtualKey;
            extended = row.extended;
            return true;
        }
    }
    return false;
}

// Tries place, then keysym, then letter place; the order is what lets letters follow a Latin
// layout while punctuation and digits follow the US positions. Going by place also keeps Shift+Tab
// as 0x09, though X reports a different keysym for it.
bool ScreenCtrlMsg::virtualKeyOfKey(unsigned long keysym, unsigned keycode, int& virtualKey, bool& extended)
{
    extended = false;
    if (keyAt(kPlacedKeys, keycode, virtualKey))
        return true;
    if (virtualKeyOf(keysym, virtualKey, extended))
        return true;
    extended = false;
    return keyAt(kLetterKeys, keycode, virtualKey);
}
