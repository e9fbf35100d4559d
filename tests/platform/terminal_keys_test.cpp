/*
 * Checks how terminal input becomes PC input: keys, characters and Alt combinations turn into PC
 * key codes, escape sequences into a key with its modifier, and mouse reports into pixel
 * positions. A decoded sequence yields the same key and modifier types that pcKeyFor takes, so the
 * two steps can be chained. Input without a meaning gives an empty optional. Most tests are a
 * table and a loop that prints the failing row's input; one compares the sequence table with
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/terminal_keys.h"

namespace rux {
namespace {

// An extended key: character 0 marks it, and the second byte says which key it is.
PcKey ext(uint8_t scan) { return {0, scan}; }
// A plain character leaves the scan code 0, so a mapping that filled in a real scan code would
// fail the comparison.
PcKey chr(uint8_t c) { return {c, 0}; }

// F11 and the keypad centre have no PC key and must give nothing, not a key of zeros.
TEST(TerminalKeys, NamedKeys) {
  struct Case {
    TerminalKey key;
    std::optional<PcKey> pc;
  } cases[] = {
      {TerminalKey::F1, ext(0x3B)},
      {TerminalKey::F10, ext(0x44)},
      {TerminalKey::F11, std::nullopt},
      {TerminalKey::F12, ext(0x72)},
      {TerminalKey::UP, ext(0x48)},
      {TerminalKey::DOWN, ext(0x50)},
      {TerminalKey::LEFT, ext(0x4B)},
      {TerminalKey::RIGHT, ext(0x4D)},
      {TerminalKey::HOME, ext(0x47)},
      {TerminalKey::END, ext(0x4F)},
      {TerminalKey::PAGE_UP, ext(0x49)},
      {TerminalKey::PAGE_DOWN, ext(0x51)},
      {TerminalKey::INSERT, ext(0x52)},
      {TerminalKey::DELETE, ext(0x53)},
      {TerminalKey::BACKSPACE, chr(8)},
      {TerminalKey::ENTER, chr(13)},
      {TerminalKey::KEYPAD_CENTRE, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyFor(c.key), c.pc) << int(c.key);
  // The substitute for Ctrl+PrtSc gives the same code as F12 in the table.
  EXPECT_EQ(pcKeyFor(CTRL_PRTSC_SUBSTITUTE), ext(0x72));
}

// Shift with the cursor keys gets RUX's own codes, Ctrl the PC's; every other key with a
// modifier is the key alone.
TEST(TerminalKeys, ModifiedCursorKeys) {
  using enum TerminalKey;
  using enum KeyModifier;
  // The Shift codes 0xB0 to 0xB7 follow the keypad from top left to bottom right, skipping the
  // centre: Home, Up, Page Up, Left, Right, End, Down, Page Down. The Ctrl codes follow no such
  // order, so they cannot be computed from the position.
  struct Case {
    TerminalKey key;
    KeyModifier modifier;
    PcKey pc;
  } cases[] = {
      {HOME, SHIFT, ext(0xB0)},  {UP, SHIFT, ext(0xB1)},  {PAGE_UP, SHIFT, ext(0xB2)}, {LEFT, SHIFT, ext(0xB3)},
      {RIGHT, SHIFT, ext(0xB4)}, {END, SHIFT, ext(0xB5)}, {DOWN, SHIFT, ext(0xB6)},    {PAGE_DOWN, SHIFT, ext(0xB7)},
      {HOME, CTRL, ext(0x77)},   {UP, CTRL, ext(0x8D)},   {PAGE_UP, CTRL, ext(0x84)},  {LEFT, CTRL, ext(0x73)},
      {RIGHT, CTRL, ext(0x74)},  {END, CTRL, ext(0x75)},  {DOWN, CTRL, ext(0x91)},     {PAGE_DOWN, CTRL, ext(0x76)},
      {F5, SHIFT, ext(0x3F)},    {F1, CTRL, ext(0x3B)},   {INSERT, SHIFT, ext(0x52)},  {DELETE, CTRL, ext(0x53)},
      {ENTER, SHIFT, chr(13)},
  };
  // The expected key is not optional here: a combination that gave no key at all would fail its
  // row.
  for (const Case& c : cases) EXPECT_EQ(pcKeyFor(c.key, c.modifier), c.pc) << int(c.key) << " " << int(c.modifier);
}

// 0x7F and 0x08 trade places, since many terminals send 0x7F for Backspace, which the PC knows as
// 8. Line feed and carriage return are both Enter. Letters beyond ASCII become their code page 437
// bytes, such as ä to 0x84; the euro sign is not in that page, and ☺ gives no key although the
// page has a glyph for it.
TEST(TerminalKeys, Characters) {
  struct Case {
    char32_t c;
    std::optional<PcKey> pc;
  } cases[] = {
      {U'a', chr('a')},  {U'~', chr('~')},  {0x7F, chr(8)},       {0x08, chr(127)},     {U'\r', chr(13)},
      {U'\n', chr(13)},  {U'\t', chr(9)},   {0x18, chr(24)},      {0x03, chr(3)},       {U'ä', chr(0x84)},
      {U'ß', chr(0xE1)}, {U'░', chr(0xB0)}, {U'☺', std::nullopt}, {U'€', std::nullopt}, {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyForCharacter(c.c), c.pc) << uint32_t(c.c);
}

// Alt keys are told by their place on the keyboard, so x and X give the same code, as do / and ?.
// The digit row counts up from 0x78 for 1: 4 is 0x78 + 3 = 0x7B, 9 is 0x80, and 0 comes after 9 as
// 0x81.
TEST(TerminalKeys, AltKeys) {
  struct Case {
    char32_t c;
    std::optional<PcKey> pc;
  } cases[] = {
      {U'x', ext(0x2D)}, {U'X', ext(0x2D)},    {U'p', ext(0x19)},    {U's', ext(0x1F)}, {U'a', ext(0x1E)},
      {U'z', ext(0x2C)}, {U'q', ext(0x10)},    {U'm', ext(0x32)},    {U'1', ext(0x78)}, {U'4', ext(0x7B)},
      {U'0', ext(0x81)}, {U'[', std::nullopt}, {U' ', std::nullopt}, {U'9', ext(0x80)}, {U'-', ext(0x82)},
      {U'=', ext(0x83)}, {U',', ext(0x33)},    {U'.', ext(0x34)},    {U'/', ext(0x35)}, {U'?', ext(0x35)},
  };
  for (const Case& c : cases) EXPECT_EQ(pcKeyForAlt(c.c), c.pc) << char(c.c);
}

// The forms terminals send, whatever TERM says: xterm's CSI and SS3 letters, the VT220 numbers
// (tmux and screen send Home and End as ESC [1~ and ESC [4~), rxvt's 7 and 8 and its modified
// numbers and arrows, the Linux console's F1..F5, each with and without modifiers.
TEST(TerminalKeys, EscapeSequences) {
  using enum TerminalKey;
  using enum KeyModifier;
  // The modifier number is 1 plus Shift 1, Alt 2 and Ctrl 4. Alt is dropped and Shift wins over
  // Ctrl: 3 is Alt alone and gives NONE, 7 is Alt and Ctrl and gives CTRL, 6 and 8 hold Shift and
  // Ctrl and give SHIFT. A 9 lies past the range and is refused. In rxvt's endings ^ is Ctrl, $ is
  // Shift and @ is both, so SHIFT again. The whole string must match: a trailing x or a missing
  // ESC gives nothing.
  struct Case {
    const char* bytes;
    std::optional<TerminalKeyPress> key;
  } cases[] = {
      {"\033[H", TerminalKeyPress{HOME}},
      {"\033[F", TerminalKeyPress{END}},
      {"\033OH", TerminalKeyPress{HOME}},
      {"\033OF", TerminalKeyPress{END}},
      {"\033[1~", TerminalKeyPress{HOME}},
      {"\033[4~", TerminalKeyPress{END}},
      {"\033[7~", TerminalKeyPress{HOME}},
      {"\033[8~", TerminalKeyPress{END}},
      {"\033[1;5H", TerminalKeyPress{HOME, CTRL}},
      {"\033[1;2F", TerminalKeyPress{END, SHIFT}},
      {"\033[7^", TerminalKeyPress{HOME, CTRL}},
      {"\033[8$", TerminalKeyPress{END, SHIFT}},
      {"\033[2~", TerminalKeyPress{INSERT}},
      {"\033[3~", TerminalKeyPress{DELETE}},
      {"\033[5~", TerminalKeyPress{PAGE_UP}},
      {"\033[6~", TerminalKeyPress{PAGE_DOWN}},
      {"\033[2;5~", TerminalKeyPress{INSERT, CTRL}},
      {"\033[3;2~", TerminalKeyPress{DELETE, SHIFT}},
      {"\033[5;3~", TerminalKeyPress{PAGE_UP, NONE}},
      {"\033[6;8~", TerminalKeyPress{PAGE_DOWN, SHIFT}},
      {"\033[2^", TerminalKeyPress{INSERT, CTRL}},
      {"\033[3@", TerminalKeyPress{DELETE, SHIFT}},
      {"\033[5$", TerminalKeyPress{PAGE_UP, SHIFT}},
      {"\033[6^", TerminalKeyPress{PAGE_DOWN, CTRL}},
      {"\033OP", TerminalKeyPress{F1}},
      {"\033OQ", TerminalKeyPress{F2}},
      {"\033OR", TerminalKeyPress{F3}},
      {"\033OS", TerminalKeyPress{F4}},
      {"\033[11~", TerminalKeyPress{F1}},
      {"\033[12~", TerminalKeyPress{F2}},
      {"\033[13~", TerminalKeyPress{F3}},
      {"\033[14~", TerminalKeyPress{F4}},
      {"\033[15~", TerminalKeyPress{F5}},
      {"\033[17~", TerminalKeyPress{F6}},
      {"\033[18~", TerminalKeyPress{F7}},
      {"\033[19~", TerminalKeyPress{F8}},
      {"\033[20~", TerminalKeyPress{F9}},
      {"\033[21~", TerminalKeyPress{F10}},
      {"\033[23~", TerminalKeyPress{F11}},
      {"\033[24~", TerminalKeyPress{F12}},
      {"\033[1;2P", TerminalKeyPress{F1, SHIFT}},
      {"\033O5Q", TerminalKeyPress{F2, CTRL}},
      {"\033[15;5~", TerminalKeyPress{F5, CTRL}},
      {"\033[21;2~", TerminalKeyPress{F10, SHIFT}},
      {"\033[24;7~", TerminalKeyPress{F12, CTRL}},
      {"\033[17^", TerminalKeyPress{F6, CTRL}},
      {"\033[[A", TerminalKeyPress{F1}},
      {"\033[[E", TerminalKeyPress{F5}},
      {"\033[A", TerminalKeyPress{UP}},
      {"\033[1;2A", TerminalKeyPress{UP, SHIFT}},
      {"\033[1;6B", TerminalKeyPress{DOWN, SHIFT}},
      {"\033O2D", TerminalKeyPress{LEFT, SHIFT}},
      {"\033[1;3B", TerminalKeyPress{DOWN, NONE}},
      {"\033[5;2~", TerminalKeyPress{PAGE_UP, SHIFT}},
      {"\033[6;5~", TerminalKeyPress{PAGE_DOWN, CTRL}},
      {"\033[1;2H", TerminalKeyPress{HOME, SHIFT}},
      {"\033[4;2~", TerminalKeyPress{END, SHIFT}},
      {"\033[c", TerminalKeyPress{RIGHT, SHIFT}},
      {"\033OB", TerminalKeyPress{DOWN}},
      {"\033[1;5C", TerminalKeyPress{RIGHT, CTRL}},
      {"\033[d", TerminalKeyPress{LEFT, SHIFT}},
      {"\033Oa", TerminalKeyPress{UP, CTRL}},
      {"\033[1;9H", std::nullopt},
      {"\033[16~", std::nullopt},
      {"\033[9~", std::nullopt},
      {"\033[Z", std::nullopt},
      {"\033[1~x", std::nullopt},
      {"\033O", std::nullopt},
      {"[1~", std::nullopt},
  };
  // The + 1 leaves out the ESC, which would otherwise start a control sequence in the terminal
  // showing the failure.
  for (const Case& c : cases) EXPECT_EQ(terminalKeyForSequence(c.bytes), c.key) << c.bytes + 1;
}

// No sequence stands for two keys, and none is the start of another (the terminal library
// could not tell them apart).
TEST(TerminalKeys, SequencesAreDistinct) {
  const auto& table = editingKeySequences();
  // Both orders of a pair are visited, because being the start of another sequence holds in one
  // direction only.
  for (const KeySequence& a : table)
    for (const KeySequence& b : table)
      if (&a != &b) {
        // Searching back from position 0 can match only there, so the result is 0 exactly when b
        // begins with a. That covers equal sequences too: ESC [1 beside ESC [1~ would fail, and so
        // would ESC [1~ listed twice.
        EXPECT_NE(b.bytes.rfind(a.bytes, 0), 0u) << a.bytes.substr(1) << " / " << b.bytes.substr(1);
      }
}

// Cells count from 1 and are 8 pixels each way, so column 42 is (42 - 1) * 8 = 328 and row 23 is
// 22 * 8 = 176. In the first number 16 is Ctrl and is ignored, 32 is motion and 64 the wheel: 80 =
// 64 + 16 still turns it up, while 96 = 64 + 32 is refused. A final M is a press, m a release.
TEST(TerminalKeys, SgrMouseReports) {
  struct Case {
    const char* sequence;
    std::optional<MousePress> press;
  } cases[] = {
      {"\033[<0;1;1M", MousePress{0, 0}},                                    // left button, top left cell
      {"\033[<0;42;23M", MousePress{328, 176}},                              // column 41, row 22
      {"\033[<2;80;50M", MousePress{632, 392}},                              // right button, last cell
      {"\033[<16;5;5M", MousePress{32, 32}},                                 // with Ctrl
      {"\033[<0;42;23m", MousePress{.x = 328, .y = 176, .released = true}},  // the release
      {"\033[<32;42;23M", std::nullopt},                                     // motion with the button held
      {"\033[<35;42;23M", std::nullopt},                                     // motion, no button
      {"\033[<64;42;23M", MousePress{328, 176, -1}},                         // the wheel turned up
      {"\033[<64;42;23m", std::nullopt},                                     // ... and the wheel let go
      {"\033[<65;42;23M", MousePress{328, 176, +1}},                         // and down
      {"\033[<80;42;23M", MousePress{328, 176, -1}},                         // up with Ctrl
      {"\033[<66;42;23M", std::nullopt},                                     // sideways
      {"\033[<96;42;23M", std::nullopt},                                     // the wheel's motion form
      {"\033[<3;42;23M", std::nullopt},                                      // no button
      {"\033[<0;0;23M", std::nullopt},                                       // cells count from 1
      {"\033[<0;42M", std::nullopt},                                         // a number missing
      {"\033[<0;42;23;1M", std::nullopt},                                    // one too many
      {"\033[<0;4x;23M", std::nullopt},
      {"\033[<0;999999;23M", std::nullopt},
      {"\033[1;5A", std::nullopt},  // a key, not the mouse
  };
  for (const Case& c : cases) {
    auto press = sgrMousePress(c.sequence);
    // Must be an ASSERT: the lines below read both optionals, which is only allowed when both hold
    // a value. A mismatch ends the test, so later rows go unchecked.
    ASSERT_EQ(press.has_value(), c.press.has_value()) << c.sequence + 1;
    if (press) {
      EXPECT_EQ(press->x, c.press->x) << c.sequence + 1;
      EXPECT_EQ(press->y, c.press->y) << c.sequence + 1;
      EXPECT_EQ(press->wheel, c.press->wheel) << c.sequence + 1;
      EXPECT_EQ(press->released, c.press->released) << c.sequence + 1;
    }
  }
}

// The X10 form's three bytes: the same buttons and wheel, each number 32 more.
TEST(TerminalKeys, X10MouseReports) {
  // With the offset of 32, J (74) is cell 42 and gives 328, and the backquote (96) is 64, the
  // wheel up. Button 3, sent as #, is the release here, whereas the SGR form refuses it and marks
  // a release by its last letter.
  struct Case {
    // A string with its own length, not a char pointer, because one report contains a zero byte
    // that would cut it short.
    std::string report;
    std::optional<MousePress> press;
  } cases[] = {
      {" !!", MousePress{0, 0}},                                  // left button, top left cell
      {"\"J7", MousePress{328, 176}},                             // right button, column 41, row 22
      {"`J7", MousePress{328, 176, -1}},                          // the wheel up
      {"aJ7", MousePress{328, 176, +1}},                          // and down
      {"#J8", MousePress{.x = 328, .y = 184, .released = true}},  // the release
      {"@J8", std::nullopt},                                      // motion
      {std::string("`\0008", 3), std::nullopt},                   // a cell the form cannot name
      {"`J", std::nullopt},
  };
  for (const Case& c : cases) {
    // Only the three bytes after the lead-in are passed; a report of two is refused.
    auto press = x10MousePress(c.report);
    ASSERT_EQ(press.has_value(), c.press.has_value()) << c.report;
    if (press) {
      EXPECT_EQ(press->x, c.press->x) << c.report;
      EXPECT_EQ(press->y, c.press->y) << c.report;
      EXPECT_EQ(press->wheel, c.press->wheel) << c.report;
      EXPECT_EQ(press->released, c.press->released) << c.report;
    }
  }
}

}  // namespace
}  // namespace rux
