// Keyboard scan codes (the DirectInput numbering the game's key tests use).
#pragma once

// Code 0 is never a key: key_state and InputState reject it, and an EntryEvent with key 0 carries
// a typed character instead.
constexpr int DIK_ESCAPE = 1;
constexpr int DIK_1 = 2, DIK_2 = 3, DIK_3 = 4, DIK_4 = 5, DIK_5 = 6, DIK_6 = 7, DIK_7 = 8,
              DIK_8 = 9, DIK_9 = 10, DIK_0 = 11;
constexpr int DIK_MINUS = 12, DIK_EQUALS = 13, DIK_BACK = 14, DIK_TAB = 15;
constexpr int DIK_Q = 16, DIK_W = 17, DIK_E = 18, DIK_R = 19, DIK_T = 20, DIK_Y = 21, DIK_U = 22,
              DIK_I = 23, DIK_O = 24, DIK_P = 25;
constexpr int DIK_LBRACKET = 26, DIK_RBRACKET = 27, DIK_RETURN = 28, DIK_LCONTROL = 29;
constexpr int DIK_A = 30, DIK_S = 31, DIK_D = 32, DIK_F = 33, DIK_G = 34, DIK_H = 35, DIK_J = 36,
              DIK_K = 37, DIK_L = 38;
constexpr int DIK_SEMICOLON = 39, DIK_APOSTROPHE = 40, DIK_GRAVE = 41, DIK_LSHIFT = 42,
              DIK_BACKSLASH = 43;
constexpr int DIK_Z = 44, DIK_X = 45, DIK_C = 46, DIK_V = 47, DIK_B = 48, DIK_N = 49, DIK_M = 50;
constexpr int DIK_COMMA = 51, DIK_PERIOD = 52, DIK_SLASH = 53, DIK_RSHIFT = 54, DIK_MULTIPLY = 55,
              DIK_LMENU = 56, DIK_SPACE = 57, DIK_CAPITAL = 58;
constexpr int DIK_F1 = 59, DIK_F2 = 60, DIK_F3 = 61, DIK_F4 = 62, DIK_F5 = 63, DIK_F6 = 64,
              DIK_F7 = 65, DIK_F8 = 66, DIK_F9 = 67, DIK_F10 = 68;
constexpr int DIK_NUMLOCK = 69, DIK_SCROLL = 70;
constexpr int DIK_NUMPAD7 = 71, DIK_NUMPAD8 = 72, DIK_NUMPAD9 = 73, DIK_SUBTRACT = 74,
              DIK_NUMPAD4 = 75, DIK_NUMPAD5 = 76, DIK_NUMPAD6 = 77, DIK_ADD = 78,
              DIK_NUMPAD1 = 79, DIK_NUMPAD2 = 80, DIK_NUMPAD3 = 81, DIK_NUMPAD0 = 82,
              DIK_DECIMAL = 83;
constexpr int DIK_OEM_102 = 86, DIK_F11 = 87, DIK_F12 = 88;
// DIK_KANA, with DIK_CAPITAL and DIK_KANJI, is skipped by any_input_state and the per-pump press
// test, so holding it never counts as "any key".
constexpr int DIK_KANA = 112, DIK_ABNT_C1 = 115, DIK_CONVERT = 121, DIK_NOCONVERT = 123, DIK_YEN = 125;
constexpr int DIK_NUMPADEQUALS = 141, DIK_SYSRQ = 183, DIK_PAUSE = 197;
// Codes above 128 are a base key plus 128: 156 = 28 (Return) + 128, 157 = 29 (left Control) + 128,
// 184 = 56 (left Menu) + 128.
constexpr int DIK_NUMPADENTER = 156, DIK_RCONTROL = 157, DIK_KANJI = 148, DIK_DIVIDE = 181,
              DIK_RMENU = 184;
constexpr int DIK_HOME = 199, DIK_UP = 200, DIK_PRIOR = 201, DIK_LEFT = 203, DIK_RIGHT = 205,
              DIK_END = 207, DIK_DOWN = 208, DIK_NEXT = 209, DIK_INSERT = 210, DIK_DELETE = 211;
constexpr int DIK_LWIN = 219, DIK_RWIN = 220, DIK_APPS = 221;

// The size of InputState's key arrays; every code above is below it, the largest being 221, and
// codes at or beyond it are ignored.
constexpr int KIT_KEY_COUNT = 256;

// Mouse button bits.
constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4;
