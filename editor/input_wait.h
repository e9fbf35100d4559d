#pragma once
// The editor's input wait: keys in the PC's form, mouse presses, and the play status kept
// current while the user thinks. Menus, file lists, windows and prompts all wait here, so the
// clock keeps running under every dialog.
#include <cstdint>

#include "editor/editor.h"

namespace rux {

inline constexpr uint8_t MOUSE_EVENT = 0xFE;  // a mouse button went down, or up after a drag (Editor::lastPress)
inline constexpr uint8_t TRACE_EVENT = 0xFF;  // Trace wants the pattern window moved
inline constexpr uint8_t KEY_ESC = 27;
inline constexpr uint8_t KEY_ENTER = 13;
inline constexpr uint8_t KEY_BACKSPACE = 8;
inline constexpr uint8_t KEY_TAB = 9;
// Ctrl with a letter: the letter's place in the alphabet. Ctrl+H, Ctrl+I and Ctrl+M are
// Backspace, Tab and Enter; Ctrl+C is also what Ctrl-Break gives.
inline constexpr uint8_t KEY_CTRL_C = 3;
inline constexpr uint8_t KEY_CTRL_D = 4;
inline constexpr uint8_t KEY_CTRL_F = 6;
inline constexpr uint8_t KEY_CTRL_K = 11;
inline constexpr uint8_t KEY_CTRL_L = 12;
inline constexpr uint8_t KEY_CTRL_P = 16;
inline constexpr uint8_t KEY_CTRL_R = 18;
inline constexpr uint8_t KEY_CTRL_T = 20;
inline constexpr uint8_t KEY_CTRL_U = 21;
inline constexpr uint8_t KEY_CTRL_V = 22;
inline constexpr uint8_t KEY_CTRL_X = 24;
inline constexpr uint8_t KEY_CTRL_Y = 25;
inline constexpr uint8_t KEY_CTRL_Z = 26;
inline constexpr uint8_t KEY_CTRL_BACKSPACE = 127;

// PC scan codes of the extended keys RUX knows.
enum Scan : uint8_t {
  SCAN_ALT_Q = 0x10,
  SCAN_ALT_W = 0x11,
  SCAN_ALT_E = 0x12,
  SCAN_ALT_R = 0x13,
  SCAN_ALT_T = 0x14,
  SCAN_ALT_Y = 0x15,
  SCAN_ALT_U = 0x16,
  SCAN_ALT_I = 0x17,
  SCAN_ALT_O = 0x18,
  SCAN_ALT_P = 0x19,
  SCAN_ALT_A = 0x1E,
  SCAN_ALT_S = 0x1F,
  SCAN_ALT_D = 0x20,
  SCAN_ALT_F = 0x21,
  SCAN_ALT_G = 0x22,
  SCAN_ALT_H = 0x23,
  SCAN_ALT_J = 0x24,
  SCAN_ALT_K = 0x25,
  SCAN_ALT_L = 0x26,
  SCAN_ALT_Z = 0x2C,
  SCAN_ALT_X = 0x2D,
  SCAN_ALT_C = 0x2E,
  SCAN_ALT_V = 0x2F,
  SCAN_ALT_B = 0x30,
  SCAN_ALT_N = 0x31,
  SCAN_ALT_M = 0x32,
  SCAN_ALT_COMMA = 0x33,
  SCAN_ALT_PERIOD = 0x34,
  SCAN_ALT_SLASH = 0x35,  // also Alt-?
  SCAN_F1 = 0x3B,
  SCAN_F2 = 0x3C,
  SCAN_F3 = 0x3D,
  SCAN_F4 = 0x3E,
  SCAN_F5 = 0x3F,
  SCAN_F6 = 0x40,
  SCAN_F7 = 0x41,
  SCAN_F8 = 0x42,
  SCAN_F9 = 0x43,
  SCAN_F10 = 0x44,
  SCAN_HOME = 0x47,
  SCAN_UP = 0x48,
  SCAN_PGUP = 0x49,
  SCAN_LEFT = 0x4B,
  SCAN_RIGHT = 0x4D,
  SCAN_END = 0x4F,
  SCAN_DOWN = 0x50,
  SCAN_PGDN = 0x51,
  SCAN_INSERT = 0x52,
  SCAN_DELETE = 0x53,
  SCAN_CTRL_PRTSC = 0x72,
  SCAN_CTRL_LEFT = 0x73,
  SCAN_CTRL_RIGHT = 0x74,
  SCAN_CTRL_END = 0x75,
  SCAN_CTRL_PGDN = 0x76,
  SCAN_CTRL_HOME = 0x77,
  SCAN_ALT_1 = 0x78,
  SCAN_ALT_2 = 0x79,
  SCAN_ALT_3 = 0x7A,
  SCAN_ALT_4 = 0x7B,
  SCAN_ALT_5 = 0x7C,
  SCAN_ALT_6 = 0x7D,
  SCAN_ALT_7 = 0x7E,
  SCAN_ALT_9 = 0x80,
  SCAN_ALT_0 = 0x81,
  SCAN_ALT_MINUS = 0x82,
  SCAN_ALT_EQUALS = 0x83,
  SCAN_CTRL_PGUP = 0x84,
  SCAN_CTRL_UP = 0x8D,
  SCAN_CTRL_DOWN = 0x91,
  // Shift with the cursor keys: RUX's own codes (the PC's keyboard gives them the plain codes
  // and tells Shift by its state), in the order of the plain keys.
  SCAN_SHIFT_HOME = 0xB0,
  SCAN_SHIFT_UP = 0xB1,
  SCAN_SHIFT_PGUP = 0xB2,
  SCAN_SHIFT_LEFT = 0xB3,
  SCAN_SHIFT_RIGHT = 0xB4,
  SCAN_SHIFT_END = 0xB5,
  SCAN_SHIFT_DOWN = 0xB6,
  SCAN_SHIFT_PGDN = 0xB7,
};

// The cursor key a Shift or Ctrl code stands for without its modifier; any other code as it is.
uint8_t plainScan(uint8_t scan);

// A key is waiting (a pending scan code, or a key at the display).
bool keyPressed(Editor& editor);
// The next key: its character, or 0 and then, at the next call, the scan code. Ctrl-Break
// (both codes 0) gives 3. Waits for a key when none is pending.
uint8_t readKey(Editor& editor);
// One key code: a character 1..253, 0 then the scan code, MOUSE_EVENT or TRACE_EVENT. After
// the input has ended it returns Esc and sets the quit request.
uint8_t waitInput(Editor& editor);
// waitInput with both halves of an extended key taken at once: {0, scan} for an extended
// key, {code, 0} for everything else. The windows, menus and lists that wait here take Shift
// and Ctrl with the cursor keys as the keys alone (plainScan).
PcKey waitKey(Editor& editor);

// Shows the screen as it is now (the display skips what did not change).
void presentScreen(Editor& editor);

}  // namespace rux
