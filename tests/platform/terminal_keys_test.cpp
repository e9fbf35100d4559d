#include <gtest/gtest.h>

#include "platform/terminal_keys.h"

namespace rux {
namespace {

PcKey ext(uint8_t scan) { return {0, scan}; }
PcKey chr(uint8_t c) { return {c, 0}; }

TEST(TerminalKeys, NamedKeys) {
  struct Case {
    TerminalKey key;
    std::optional<PcKey> pc;
  } cases[] = {
      {TerminalKey::F1, ext(0x3B)},        {TerminalKey::F10, ext(0x44)},      {TerminalKey::F11, std::nullopt},
      {TerminalKey::F12, ext(0x72)},       {TerminalKey::UP, ext(0x48)},       {TerminalKey::DOWN, ext(0x50)},
      {TerminalKey::LEFT, ext(0x4B)},      {TerminalKey::RIGHT, ext(0x4D)},    {TerminalKey::HOME, ext(0x47)},
      {TerminalKey::END, ext(0x4F)},       {TerminalKey::PAGE_UP, ext(0x49)},  {TerminalKey::PAGE_DOWN, ext(0x51)},
      {TerminalKey::INSERT, ext(0x52)},    {TerminalKey::DELETE, ext(0x53)},   {TerminalKey::BACKSPACE, chr(8)},
      {TerminalKey::ENTER, chr(13)},       {TerminalKey::KEYPAD_CENTRE, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyFor(c.key), c.pc) << int(c.key);
  EXPECT_EQ(pcKeyFor(CTRL_PRTSC_SUBSTITUTE), ext(0x72));
}

TEST(TerminalKeys, Characters) {
  struct Case {
    char32_t c;
    std::optional<PcKey> pc;
  } cases[] = {
      {U'a', chr('a')},    {U'~', chr('~')},   {0x7F, chr(8)},      {0x08, chr(127)},  {U'\r', chr(13)},
      {U'\n', chr(13)},    {U'\t', chr(9)},    {0x18, chr(24)},     {0x03, chr(3)},    {U'ä', chr(0x84)},
      {U'ß', chr(0xE1)},   {U'░', chr(0xB0)},  {U'☺', std::nullopt}, {U'€', std::nullopt}, {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyForCharacter(c.c), c.pc) << uint32_t(c.c);
}

TEST(TerminalKeys, AltKeys) {
  struct Case {
    char32_t c;
    std::optional<PcKey> pc;
  } cases[] = {
      {U'x', ext(0x2D)}, {U'X', ext(0x2D)}, {U'p', ext(0x19)}, {U's', ext(0x1F)}, {U'a', ext(0x1E)},
      {U'z', ext(0x2C)}, {U'q', ext(0x10)}, {U'm', ext(0x32)}, {U'1', ext(0x78)}, {U'4', ext(0x7B)},
      {U'0', ext(0x81)}, {U'[', std::nullopt}, {U' ', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyForAlt(c.c), c.pc) << char(c.c);
}

}  // namespace
}  // namespace rux
