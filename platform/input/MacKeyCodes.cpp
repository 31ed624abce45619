/*
 * Turns a Mac virtual key code into an X keysym and an evdev code with one array access. The pairs
 * are written as a sparse list, which MakeTable spreads at compile time over an array indexed by
 * the Mac code, and Find reads that array. A code without a row comes back as a zeroed SMacKey,
 * which callers must test for before posting. Nothing here changes at run time, so Find needs no
 * lock.
 */
#include "MacKeyCodes.h"

#include <X11/keysym.h>
#include <linux/input-event-codes.h>

#include <array>

namespace {

struct SEntry {
    // Used as the index into the table, so it must be below 128; a larger one fails the
    // compile-time evaluation.
    UInt8 mac;
    unsigned long keysym;
    UInt16 evdev;
};

// Mac codes follow key positions, not the alphabet or the digits: 22 is the 6 key and 23 the 5
// key. Gaps such as 10 and 52 are codes without a key here. The rows may stand in any order, but
// of two rows with the same code the later one wins without a warning.
constexpr SEntry kKeys[] = {
    {0, XK_a, KEY_A},
    {1, XK_s, KEY_S},
    {2, XK_d, KEY_D},
    {3, XK_f, KEY_F},
    {4, XK_h, KEY_H},
    {5, XK_g, KEY_G},
    {6, XK_z, KEY_Z},
    {7, XK_x, KEY_X},
    {8, XK_c, KEY_C},
    {9, XK_v, KEY_V},
    {11, XK_b, KEY_B},
    {12, XK_q, KEY_Q},
    {13, XK_w, KEY_W},
    {14, XK_e, KEY_E},
    {15, XK_r, KEY_R},
    {16, XK_y, KEY_Y},
    {17, XK_t, KEY_T},
    {18, XK_1, KEY_1},
    {19, XK_2, KEY_2},
    {20, XK_3, KEY_3},
    {21, XK_4, KEY_4},
    {22, XK_6, KEY_6},
    {23, XK_5, KEY_5},
    {24, XK_equal, KEY_EQUAL},
    {25, XK_9, KEY_9},
    {26, XK_7, KEY_7},
    {27, XK_minus, KEY_MINUS},
    {28, XK_8, KEY_8},
    {29, XK_0, KEY_0},
    {30, XK_bracketright, KEY_RIGHTBRACE},
    {31, XK_o, KEY_O},
    {32, XK_u, KEY_U},
    {33, XK_bracketleft, KEY_LEFTBRACE},
    {34, XK_i, KEY_I},
    {35, XK_p, KEY_P},
    {36, XK_Return, KEY_ENTER},
    {37, XK_l, KEY_L},
    {38, XK_j, KEY_J},
    {39, XK_apostrophe, KEY_APOSTROPHE},
    {40, XK_k, KEY_K},
    {41, XK_semicolon, KEY_SEMICOLON},
    {42, XK_backslash, KEY_BACKSLASH},
    {43, XK_comma, KEY_COMMA},
    {44, XK_slash, KEY_SLASH},
    {45, XK_n, KEY_N},
    {46, XK_m, KEY_M},
    {47, XK_period, KEY_DOT},
    {48, XK_Tab, KEY_TAB},
    {49, XK_space, KEY_SPACE},
    {50, XK_grave, KEY_GRAVE},
    {51, XK_BackSpace, KEY_BACKSPACE},
    {53, XK_Escape, KEY_ESC},
    {55, XK_Control_L, KEY_LEFTCTRL},
    {56, XK_Shift_L, KEY_LEFTSHIFT},
    {57, XK_Caps_Lock, KEY_CAPSLOCK},
    {58, XK_Alt_L, KEY_LEFTALT},
    {59, XK_Super_L, KEY_LEFTMETA},
    {65, XK_KP_Decimal, KEY_KPDOT},
    {67, XK_KP_Multiply, KEY_KPASTERISK},
    {69, XK_KP_Add, KEY_KPPLUS},
    {71, XK_Num_Lock, KEY_NUMLOCK},
    {75, XK_KP_Divide, KEY_KPSLASH},
    {76, XK_KP_Enter, KEY_KPENTER},
    {78, XK_KP_Subtract, KEY_KPMINUS},
    {81, XK_KP_Equal, KEY_KPEQUAL},
    {82, XK_KP_0, KEY_KP0},
    {83, XK_KP_1, KEY_KP1},
    {84, XK_KP_2, KEY_KP2},
    {85, XK_KP_3, KEY_KP3},
    {86, XK_KP_4, KEY_KP4},
    {87, XK_KP_5, KEY_KP5},
    {88, XK_KP_6, KEY_KP6},
    {89, XK_KP_7, KEY_KP7},
    {91, XK_KP_8, KEY_KP8},
    {92, XK_KP_9, KEY_KP9},
    {96, XK_F5, KEY_F5},
    {97, XK_F6, KEY_F6},
    {98, XK_F7, KEY_F7},
    {99, XK_F3, KEY_F3},
    {100, XK_F8, KEY_F8},
    {101, XK_F9, KEY_F9},
    {103, XK_F11, KEY_F11},
    {105, XK_F13, KEY_F13},
    {107, XK_F14, KEY_F14},
    {109, XK_F10, KEY_F10},
    {111, XK_F12, KEY_F12},
    {113, XK_F15, KEY_F15},
    {114, XK_Insert, KEY_INSERT},  // Help sits where PC keyboards have Insert
    {115, XK_Home, KEY_HOME},
    {116, XK_Prior, KEY_PAGEUP},
    {117, XK_Delete, KEY_DELETE},
    {118, XK_F4, KEY_F4},
    {119, XK_End, KEY_END},
    {120, XK_F2, KEY_F2},
    {121, XK_Next, KEY_PAGEDOWN},
    {122, XK_F1, KEY_F1},
    {123, XK_Left, KEY_LEFT},
    {124, XK_Right, KEY_RIGHT},
    {125, XK_Down, KEY_DOWN},
    {126, XK_Up, KEY_UP},
};

// Slots start zeroed and only listed codes are overwritten: slot 36 gets XK_Return and KEY_ENTER,
// slot 10 stays {0, 0}.
constexpr std::array<SMacKey, 128> MakeTable() {
    std::array<SMacKey, 128> table{};
    for (const SEntry& entry : kKeys) table[entry.mac] = SMacKey{entry.keysym, entry.evdev};
    return table;
}

constexpr std::array<SMacKey, 128> kTable = MakeTable();

}  // namespace

// A UInt8 reaches 255 but the table ends at 127, hence the check: 126 gives the Up key, 200 an
// empty SMacKey. Code 0 is the A key, so "no key" shows in the result, not in the code.
SMacKey MacKeyCodes::Find(UInt8 macKeyCode) { return macKeyCode < kTable.size() ? kTable[macKeyCode] : SMacKey{}; }
