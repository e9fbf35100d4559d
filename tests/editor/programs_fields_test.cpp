/*
 * Checks typing into a table of program numbers, which are stored from 0 but shown from 1 as three
 * digits. The tests call the cursor and key functions directly, with no screen or editor around
 * them. An accepted digit replaces the one under the cursor and moves it on; a digit that would
 * take the shown number outside 1 to 128 changes neither number nor cursor.
 */
#include "editor/programs_fields.h"

#include <gtest/gtest.h>

#include "engine/number_text.h"

namespace rux {
namespace {

TEST(ProgramsWindow, DigitsReplaceTheOneUnderTheCursor) {
  struct Case {
    int program;  // shown number
    int column;
    std::string keys;
    int want, wantColumn;
  } cases[] = {
      {1, 40, "1", 101, 41},   {1, 40, "2", 1, 40},    // 201 is refused
      {121, 42, "0", 120, 40}, {1, 40, "000", 1, 42},  // the third '0' would give 000
      {128, 41, "5", 128, 41}, {57, 41, "x", 57, 41}, {1, 40, "128", 128, 40},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, MIDI_CHANNELS> programs{};
    // Stored one below the shown number, at an index one below the cursor's line.
    programs[3] = uint8_t(c.program - 1);
    ProgramsCursor cursor;
    cursor.line = 4;
    cursor.column = c.column;
    for (char key : c.keys) programsType(programs, cursor, key);
    EXPECT_EQ(programs[3] + 1, c.want) << c.program << " " << c.keys;
    EXPECT_EQ(cursor.column, c.wantColumn) << c.program << " " << c.keys;
    EXPECT_EQ(programLine(programs, 4), "04: " + decimalText(uint16_t(c.want), 3));
  }
}

TEST(ProgramsWindow, NumbersAbove128AreRefused) {
  std::array<uint8_t, MIDI_CHANNELS> programs{};
  programs[0] = 56;  // 057
  ProgramsCursor cursor;
  cursor.column = 41;
  programsType(programs, cursor, '9');  // 097
  EXPECT_EQ(programs[0], 96);
  // The cursor already stands on the units, so 7 replaces 7 and wraps it to the hundreds.
  programsType(programs, cursor, '7');  // 097 → 097 units 7
  cursor.column = 40;
  programsType(programs, cursor, '2');  // 297
  EXPECT_EQ(programs[0], 96);
  programs[1] = 156;  // 157 from a file
  cursor = ProgramsCursor{2, 41};
  // The refusal leaves the cursor on the tens, which is why the next key can turn 157 into 127.
  programsType(programs, cursor, '5');  // 157 stays refused
  EXPECT_EQ(programs[1], 156);
  programsType(programs, cursor, '2');  // 127
  EXPECT_EQ(programs[1], 126);
}

TEST(ProgramsWindow, CursorWraps) {
  ProgramsCursor cursor;
  programsLeft(cursor);
  EXPECT_EQ(cursor.column, 42);
  programsRight(cursor);
  EXPECT_EQ(cursor.column, 40);
  programsUp(cursor);
  EXPECT_EQ(cursor.line, 16);
  programsDown(cursor);
  EXPECT_EQ(cursor.line, 1);
  cursor = ProgramsCursor{16, 42};
  programsEnter(cursor);
  EXPECT_EQ(cursor.line, 1);
  EXPECT_EQ(cursor.column, 40);
}

}  // namespace
}  // namespace rux
