#pragma once
// The terminal's keys in the PC's key codes: a character, or character 0 with the scan code of
// an extended key. Terminals send Alt+key as Esc and the key; Backspace as DEL (0x7F) and
// Ctrl+Backspace as Ctrl+H (0x08), which RUX turns round into the PC's 8 and 127. Shift and
// Ctrl with the cursor keys (the arrows, Home, End, PgUp, PgDn) have codes of their own: the
// PC's for Ctrl, RUX's own for Shift (the PC's keyboard gives those the plain key's code).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace rux {

// The terminal's named keys, as the terminal library decodes them.
enum class TerminalKey : uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  UP,
  DOWN,
  LEFT,
  RIGHT,
  HOME,
  END,
  PAGE_UP,
  PAGE_DOWN,
  INSERT,
  DELETE,
  BACKSPACE,
  ENTER,
  KEYPAD_CENTRE,
};

// F12 stands for Ctrl+PrtSc, which no terminal can send.
inline constexpr TerminalKey CTRL_PRTSC_SUBSTITUTE = TerminalKey::F12;

// What a terminal says was held with a named key, as far as RUX tells it apart: Shift (with or
// without Ctrl or Alt), else Ctrl (with or without Alt); Alt alone counts as nothing.
enum class KeyModifier : uint8_t { NONE, SHIFT, CTRL };

// A named key and what was held with it.
struct TerminalKeyPress {
  TerminalKey key;
  KeyModifier modifier = KeyModifier::NONE;
  bool operator==(const TerminalKeyPress&) const = default;
};

// The PC's code of a named key. The modifier makes a difference for the cursor keys only;
// with any other key it counts as the key alone.
std::optional<PcKey> pcKeyFor(TerminalKey key, KeyModifier modifier = KeyModifier::NONE);
// A typed character (Unicode; control codes as they come). Characters code page 437 lacks
// give nothing.
std::optional<PcKey> pcKeyForCharacter(char32_t c);
// Esc followed by a character: Alt+letter, Alt+digit, Alt+/ (also Alt+?); nothing for the rest.
std::optional<PcKey> pcKeyForAlt(char32_t c);

// A mouse report in the SGR form (ESC [<b;x;yM, x and y counted from 1) as the press or the
// turn of the wheel it is, or the release (final m); nothing for motion, the sideways wheel, or
// any other sequence.
std::optional<MousePress> sgrMousePress(std::string_view sequence);
// The older form, where the terminal description names the other one: ESC [M and three bytes,
// the button number, x and y each 32 more (the cell counted from 1); this takes the three.
inline constexpr std::string_view X10_MOUSE_INTRODUCER = "\033[M";
std::optional<MousePress> x10MousePress(std::string_view report);

// An escape sequence a terminal sends for a named key, its leading Esc included.
struct KeySequence {
  std::string bytes;
  TerminalKey key;
  KeyModifier modifier = KeyModifier::NONE;
};

// Every common form of the arrows, the editing keys and F1..F12, whatever the terminal
// description says: CSI and SS3 with a letter (ESC [H, ESC OH, ESC [1;5H), the VT220 numbers
// (ESC [1~, ESC [7~, ESC [3;2~), rxvt's modified numbers (ESC [2^, ESC [5$, ESC [6@) and
// arrows (ESC [a, ESC Oa), and the Linux console's ESC [[A .. ESC [[E; each with the modifier
// it carries (xterm's parameter, rxvt's last character or letter case).
const std::vector<KeySequence>& editingKeySequences();
// The key one of those sequences stands for.
std::optional<TerminalKeyPress> terminalKeyForSequence(std::string_view bytes);

}  // namespace rux
