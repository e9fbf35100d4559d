#include "platform/terminal_keys.h"

#include "model/cp437.h"

namespace rux {

namespace {

// Scan codes of Alt+A .. Alt+Z.
constexpr uint8_t ALT_LETTER_SCANS[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                          0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

PcKey extended(uint8_t scan) { return {0, scan}; }

}  // namespace

std::optional<PcKey> pcKeyFor(TerminalKey key) {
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
  if (c == 0x08) return PcKey{127, 0};  // Ctrl+Backspace
  if (c == '\n' || c == '\r') return PcKey{13, 0};
  if (c == 0) return std::nullopt;      // Ctrl+Space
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
  if (c >= '1' && c <= '9') return extended(uint8_t(0x78 + (c - '1')));
  if (c == '0') return extended(0x81);
  if (c == '-') return extended(0x82);
  if (c == '=') return extended(0x83);
  return std::nullopt;
}

}  // namespace rux
