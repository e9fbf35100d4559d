#include "platform/terminal_keys.h"

#include <algorithm>

#include "model/cp437.h"

namespace rux {

namespace {

// Scan codes of Alt+A .. Alt+Z.
constexpr uint8_t ALT_LETTER_SCANS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                          0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Character 0 marks an extended key, so the scan code alone tells which one it is.
PcKey extended(uint8_t scan) { return {0, scan}; }

using enum TerminalKey;

// The final letters of CSI and SS3 keys: ESC [A, ESC OA, ESC [1;2A.
struct LetterKey {
  char letter;
  TerminalKey key;
};
constexpr LetterKey LETTER_KEYS[] = {
    {'A', UP},  {'B', DOWN}, {'C', RIGHT}, {'D', LEFT}, {'H', HOME},
    {'F', END}, {'P', F1},   {'Q', F2},    {'R', F3},   {'S', F4},
};

// The VT220 numbers: ESC [n~, ESC [n;m~. 1 and 4 are Find and Select where Home and End sit;
// 7 and 8 are rxvt's Home and End.
struct NumberKey {
  int number;
  TerminalKey key;
};
constexpr NumberKey NUMBER_KEYS[] = {
    {1, HOME}, {2, INSERT}, {3, DELETE}, {4, END},  {5, PAGE_UP}, {6, PAGE_DOWN}, {7, HOME},
    {8, END},  {11, F1},    {12, F2},    {13, F3},  {14, F4},     {15, F5},       {17, F6},
    {18, F7},  {19, F8},    {20, F9},    {21, F10}, {23, F11},    {24, F12},
};

// xterm's modifier parameter: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Shift+Ctrl, 7 Alt+Ctrl,
// 8 all three; less one, its bits are Shift, Alt and Ctrl.
constexpr int FIRST_MODIFIER = 2;
constexpr int LAST_MODIFIER = 8;
constexpr int SHIFT_BIT = 1, CTRL_BIT = 4;

KeyModifier xtermModifier(int parameter) {
  const int bits = parameter - 1;
  if (bits & SHIFT_BIT) return KeyModifier::SHIFT;
  return bits & CTRL_BIT ? KeyModifier::CTRL : KeyModifier::NONE;
}

// rxvt marks a modified number key by its last character instead: Shift, Ctrl, Shift+Ctrl.
struct RxvtEnd {
  char end;
  KeyModifier modifier;
};
constexpr RxvtEnd RXVT_MODIFIED_ENDS[] = {
    {'$', KeyModifier::SHIFT}, {'^', KeyModifier::CTRL}, {'@', KeyModifier::SHIFT}};
// rxvt's Shift+arrows (ESC [a) and Ctrl+arrows (ESC Oa).
constexpr std::string_view RXVT_ARROWS = "abcd";
// Parallel to RXVT_ARROWS: entry i is the key for letter i, so both must keep the same order.
constexpr TerminalKey RXVT_ARROW_KEYS[] = {UP, DOWN, RIGHT, LEFT};
// The Linux console's F1..F5: ESC [[A .. ESC [[E.
constexpr std::string_view CONSOLE_F_KEYS = "ABCDE";

std::vector<KeySequence> allEditingKeySequences() {
  const std::string csi = "\033[";
  const std::string ss3 = "\033O";
  std::vector<KeySequence> table;
  auto add = [&table](std::string bytes, TerminalKey key, KeyModifier modifier = KeyModifier::NONE) {
    table.push_back({std::move(bytes), key, modifier});
  };
  for (const LetterKey& k : LETTER_KEYS) {
    add(csi + k.letter, k.key);
    add(ss3 + k.letter, k.key);
    for (int m = FIRST_MODIFIER; m <= LAST_MODIFIER; ++m) {
      add(csi + "1;" + std::to_string(m) + k.letter, k.key, xtermModifier(m));
      add(ss3 + std::to_string(m) + k.letter, k.key, xtermModifier(m));
    }
  }
  for (const NumberKey& k : NUMBER_KEYS) {
    const std::string number = std::to_string(k.number);
    add(csi + number + '~', k.key);
    for (int m = FIRST_MODIFIER; m <= LAST_MODIFIER; ++m)
      add(csi + number + ';' + std::to_string(m) + '~', k.key, xtermModifier(m));
    for (const RxvtEnd& e : RXVT_MODIFIED_ENDS) add(csi + number + e.end, k.key, e.modifier);
  }
  for (std::size_t i = 0; i < RXVT_ARROWS.size(); ++i) {
    add(csi + RXVT_ARROWS[i], RXVT_ARROW_KEYS[i], KeyModifier::SHIFT);
    add(ss3 + RXVT_ARROWS[i], RXVT_ARROW_KEYS[i], KeyModifier::CTRL);
  }
  for (std::size_t i = 0; i < CONSOLE_F_KEYS.size(); ++i)
    add(csi + '[' + CONSOLE_F_KEYS[i], TerminalKey(int(F1) + int(i)));
  return table;
}

}  // namespace

// The table is built on the first call, and the reference stays valid until the program exits.
const std::vector<KeySequence>& editingKeySequences() {
  static const std::vector<KeySequence> table = allEditingKeySequences();
  return table;
}

std::optional<TerminalKeyPress> terminalKeyForSequence(std::string_view bytes) {
  const auto& table = editingKeySequences();
  auto it = std::find_if(table.begin(), table.end(), [bytes](const KeySequence& s) { return s.bytes == bytes; });
  if (it == table.end()) return std::nullopt;
  return TerminalKeyPress{it->key, it->modifier};
}

namespace {

// A mouse report's button number (0..2 a button, 3 none; 32 motion; 64 the wheel, 0 up and 1
// down) at a cell counted from 1, as the press, the release or the turn of the wheel it is.
std::optional<MousePress> reportedPress(int button, int x, int y, bool released) {
  constexpr int BUTTON_BITS = 3, MOTION = 32, WHEEL = 64;
  if (x < 1 || y < 1 || (button & MOTION)) return std::nullopt;
  if (button & WHEEL) {
    // Buttons 4 and 5 are the wheel turned up and down; 6 and 7 (sideways) mean nothing here,
    // nor does a release of the wheel.
    const int wheelButton = button & BUTTON_BITS;
    if (wheelButton > 1 || released) return std::nullopt;
    return MousePress{.x = (x - 1) * 8, .y = (y - 1) * 8, .wheel = wheelButton == 0 ? -1 : +1};
  }
  if ((button & BUTTON_BITS) == BUTTON_BITS) return std::nullopt;
  return MousePress{.x = (x - 1) * 8, .y = (y - 1) * 8, .released = released};
}

}  // namespace

std::optional<MousePress> sgrMousePress(std::string_view sequence) {
  constexpr std::string_view INTRODUCER = "\033[<";
  if (!sequence.starts_with(INTRODUCER) || !(sequence.ends_with('M') || sequence.ends_with('m'))) return std::nullopt;
  std::string_view rest = sequence.substr(INTRODUCER.size(), sequence.size() - INTRODUCER.size() - 1);
  int numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 5 && rest[digits] >= '0' && rest[digits] <= '9')
      numbers[i] = numbers[i] * 10 + (rest[digits++] - '0');
    if (digits == 0) return std::nullopt;
    rest.remove_prefix(digits);
    if (i < 2) {
      if (!rest.starts_with(';')) return std::nullopt;
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty()) return std::nullopt;
  return reportedPress(numbers[0], numbers[1], numbers[2], sequence.ends_with('m'));
}

std::optional<MousePress> x10MousePress(std::string_view report) {
  // Each of the three bytes is 32 more than its number; the cell counts from 1 (33). Button 3
  // lets go of the button held.
  constexpr int OFFSET = 32, RELEASE = 3;
  if (report.size() != 3) return std::nullopt;
  const int button = uint8_t(report[0]) - OFFSET;
  const bool released = button == RELEASE;
  return reportedPress(released ? 0 : button, uint8_t(report[1]) - OFFSET, uint8_t(report[2]) - OFFSET, released);
}

namespace {

// The cursor keys with Shift and with Ctrl: RUX's own codes for Shift (0xB0 on, in the order
// of the plain keys' codes), the PC's for Ctrl.
struct ModifiedCursorKey {
  TerminalKey key;
  uint8_t shifted;
  uint8_t withCtrl;
};
constexpr ModifiedCursorKey MODIFIED_CURSOR_KEYS[] = {
    {HOME, 0xB0, 0x77},  {UP, 0xB1, 0x8D},  {PAGE_UP, 0xB2, 0x84}, {LEFT, 0xB3, 0x73},
    {RIGHT, 0xB4, 0x74}, {END, 0xB5, 0x75}, {DOWN, 0xB6, 0x91},    {PAGE_DOWN, 0xB7, 0x76},
};

}  // namespace

std::optional<PcKey> pcKeyFor(TerminalKey key, KeyModifier modifier) {
  if (modifier != KeyModifier::NONE)
    for (const ModifiedCursorKey& k : MODIFIED_CURSOR_KEYS)
      if (k.key == key) return extended(modifier == KeyModifier::SHIFT ? k.shifted : k.withCtrl);
  switch (key) {
    case TerminalKey::F1: return extended(0x3B);
    case TerminalKey::F2: return extended(0x3C);
    case TerminalKey::F3: return extended(0x3D);
    case TerminalKey::F4: return extended(0x3E);
    case TerminalKey::F5: return extended(0x3F);
    case TerminalKey::F6: return extended(0x40);
    case TerminalKey::F7: return extended(0x41);
    case TerminalKey::F8: return extended(0x42);
    case TerminalKey::F9: return extended(0x43);
    case TerminalKey::F10: return extended(0x44);
    case TerminalKey::F11: return std::nullopt;
    case TerminalKey::F12: return extended(0x72);  // Ctrl+PrtSc
    case TerminalKey::UP: return extended(0x48);
    case TerminalKey::DOWN: return extended(0x50);
    case TerminalKey::LEFT: return extended(0x4B);
    case TerminalKey::RIGHT: return extended(0x4D);
    case TerminalKey::HOME: return extended(0x47);
    case TerminalKey::END: return extended(0x4F);
    case TerminalKey::PAGE_UP: return extended(0x49);
    case TerminalKey::PAGE_DOWN: return extended(0x51);
    case TerminalKey::INSERT: return extended(0x52);
    case TerminalKey::DELETE: return extended(0x53);
    case TerminalKey::BACKSPACE: return PcKey{8, 0};
    case TerminalKey::ENTER: return PcKey{13, 0};
    case TerminalKey::KEYPAD_CENTRE: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<PcKey> pcKeyForCharacter(char32_t c) {
  if (c == 0x7F) return PcKey{8, 0};    // Backspace
  // Must come before the control code range below, which would pass 8 on unchanged as the PC's
  // Backspace.
  if (c == 0x08) return PcKey{127, 0};  // Ctrl+Backspace
  if (c == '\n' || c == '\r') return PcKey{13, 0};
  // A PcKey with character 0 would read as an extended key.
  if (c == 0) return std::nullopt;  // Ctrl+Space
  if (c < 0x20) return PcKey{uint8_t(c), 0};
  if (c < 0x7F) return PcKey{uint8_t(c), 0};
  uint8_t byte = unicodeToCp437(c, 0);
  // Bytes below 0x80 stand for the PC's graphic forms of control codes, not keys.
  if (byte < 0x80) return std::nullopt;
  return PcKey{byte, 0};
}

std::optional<PcKey> pcKeyForAlt(char32_t c) {
  if (c >= 'a' && c <= 'z') return extended(ALT_LETTER_SCANS[c - 'a']);
  if (c >= 'A' && c <= 'Z') return extended(ALT_LETTER_SCANS[c - 'A']);
  // The scan codes follow the PC's digit row, where 0 comes after 9: '1' gives 0x78, '9' gives
  // 0x80, and '0' needs its own line for 0x81.
  if (c >= '1' && c <= '9') return extended(uint8_t(0x78 + (c - '1')));
  if (c == '0') return extended(0x81);
  if (c == '-') return extended(0x82);
  if (c == '=') return extended(0x83);
  // The PC's '/' key, with and without Shift ('?'): one scan code.
  if (c == '/' || c == '?') return extended(0x35);
  if (c == ',') return extended(0x33);
  if (c == '.') return extended(0x34);
  return std::nullopt;
}

}  // namespace rux
