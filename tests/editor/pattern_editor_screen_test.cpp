// The pattern, order and sample-name editors through the real main loop on the headless
// display: scripted keys, screen text compared.
#include <gtest/gtest.h>

#include "editor/input_wait.h"
#include "editor_harness.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

constexpr uint8_t KEY_ROW_DELETE = 127;

// Screen column of a note-cursor column k on track t, and the row of pattern line n.
int cursorColumn(int track, int k) { return 6 + k + 17 * track; }
int lineRow(int line) { return 21 + line; }

// Tests script their keys on the harness, call h.run() to have the main loop handle them, and then
// read the screen. Several runs in one test carry on from the same module and cursor.
struct EditorScreen : ::testing::Test {
  EditorHarness h;
  bool highlighted(int row, int column) const { return h.screen.attribute(row, column) == h.screen.colour(17); }
  // The text starts at cursor column 1, so column k is at index k - 1; the sample's digits,
  // columns 6 and 7, are substr(5, 2).
  std::string field(int line, int track) const { return h.text(lineRow(line), 7 + 17 * track, 14); }
  std::string note(int line, int track) const { return h.text(lineRow(line), 7 + 17 * track, 3); }
  std::string length() const { return h.text(7, 41, 3); }
  void rights(int n) {
    for (int i = 0; i < n; ++i) h.scan(SCAN_RIGHT);
  }
  void lefts(int n) {
    for (int i = 0; i < n; ++i) h.scan(SCAN_LEFT);
  }
};

TEST_F(EditorScreen, TypingCOnAFreshPatternWritesC4AndAppendsARow) {
  h.type("c");
  h.run();
  EXPECT_EQ(note(1, 0), "C 4");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 2)));
  EXPECT_FALSE(highlighted(lineRow(1), cursorColumn(0, 1)));
  EXPECT_EQ(length(), "001");
  for (int t = 0; t < 4; ++t) EXPECT_EQ(note(2, t), "***") << t;
  for (int t = 1; t < 4; ++t) EXPECT_EQ(note(1, t), "...") << t;
  // The new row took one paragraph of 16 bytes; the same field shows 999984 while the pattern is
  // empty.
  EXPECT_EQ(h.text(8, 12, 6), "999968");
  // The sharp turns C 4 into C#4 and moves to the octave cell, then 3 sets the octave and moves to
  // column 6. Neither key appends a row, since the event is no longer on the end row.
  h.type("#3");
  h.run();
  EXPECT_EQ(note(1, 0), "C#3");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 6)));
  EXPECT_EQ(length(), "001");
}

TEST_F(EditorScreen, EOverCSharpThenSpace) {
  h.type("c#3");
  h.key(KEY_ENTER);  // column 1, and down to the end row
  h.scan(SCAN_UP);
  // The letter replaces the note but takes its octave from the C#3 underneath, so the result is E
  // 3 and not E 4.
  h.type("e");
  h.run();
  EXPECT_EQ(note(1, 0), "E 3");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 2)));
  h.type(" ");
  h.run();
  EXPECT_EQ(note(1, 0), "E 3");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 3)));
  EXPECT_EQ(length(), "001");
}

// Volumes are hexadecimal and end at 40, and the whole value is checked after each digit. That is
// why 3F can't become 40 by its high digit alone: the low digit has to be made 0 first. Zero isn't
// kept as a volume, so 00 is stored as 01.
TEST_F(EditorScreen, VolumeDigitsAndTheirRefusals) {
  h.type("c");
  rights(7);     // column 2 → 13
  h.type("3f");  // 30, then 3F; the cursor goes round to the note
  lefts(2);
  h.type("4");  // 4F is refused: nothing changes, the cursor stays
  h.run();
  EXPECT_EQ(h.text(lineRow(1), 7 + 12, 2), "3F");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 13)));
  h.scan(SCAN_RIGHT);
  h.type("0");  // 30
  lefts(2);
  h.type("4");  // 40
  h.run();
  EXPECT_EQ(h.text(lineRow(1), 7 + 12, 2), "40");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 14)));
  h.scan(SCAN_LEFT);
  h.type("0");  // 00 becomes 01
  h.run();
  EXPECT_EQ(h.text(lineRow(1), 7 + 12, 2), "01");
  EXPECT_EQ(h.module.event(1, 0, 0).volume(), 1);
}

// Three keys reach column 6: c goes to 2, # to 3 and 3 to 6. The refused 2 leaves the cursor
// there, so the 1 that follows still falls on the high digit.
TEST_F(EditorScreen, SampleColumnSixTakesOnlyZeroAndOne) {
  h.type("c#3");  // on the sample's high digit
  h.type("2");
  h.run();
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 6)));
  h.type("1f");
  h.run();
  EXPECT_EQ(field(1, 0).substr(5, 2), "1F");
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(0, 9)));
}

TEST_F(EditorScreen, CursorRightWrapsWithinTheTrack) {
  h.key(KEY_TAB);  // track 2
  // The stops skip the blank cells between the fields and the second character of the octave;
  // after 14 the cursor returns to 1 on the same track.
  const int columns[] = {2, 3, 6, 7, 9, 10, 11, 13, 14, 1};
  for (int column : columns) {
    h.scan(SCAN_RIGHT);
    h.run();
    EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(1, column))) << column;
  }
  h.key(KEY_BACKSPACE);  // Backspace is Left: back to the volume's low digit
  h.run();
  EXPECT_TRUE(highlighted(lineRow(1), cursorColumn(1, 14)));
}

TEST_F(EditorScreen, RowDeleteKeyOnTheEndRowAndOnTheOnlyRow) {
  h.type("c");
  h.scan(SCAN_DOWN);
  h.key(KEY_ROW_DELETE);  // on the end row: nothing
  h.run();
  EXPECT_EQ(length(), "001");
  // This field is the cursor's row number counted from 1, so on the end row it is one more than
  // the length.
  EXPECT_EQ(h.text(5, 41, 3), "002");
  h.scan(SCAN_UP);
  h.key(KEY_ROW_DELETE);  // row 0 of a one-row pattern
  h.run();
  EXPECT_EQ(length(), "000");
  EXPECT_EQ(h.text(5, 41, 3), "001");
  EXPECT_EQ(note(1, 0), "***");
  EXPECT_EQ(h.state.cursorLine, 1);
  // The deleted row gives its 16 bytes back, against 999968 with one row.
  EXPECT_EQ(h.text(8, 12, 6), "999984");
}

TEST_F(EditorScreen, OutOfMemoryKeepsTheTypedNote) {
  // Leave one free paragraph: growth needs two.
  ASSERT_TRUE(insertRows(h.module, 200, 0, uint32_t(h.module.freeParagraphs() - 1)));
  // Each step gives one screen: the first is taken with the message up, the second after Esc has
  // closed it. The note is written before the growth is tried, so it stays on the end row while
  // the length remains 000.
  auto screens = h.runSteps({[&] { h.type("g"); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 32, 14), "Out of memory!");
  EXPECT_NE(screens[1].text(25, 32, 14), "Out of memory!");
  EXPECT_EQ(note(1, 0), "G 4");
  EXPECT_EQ(length(), "000");
  EXPECT_EQ(h.text(8, 12, 6), "000016");
}

// Order column k is at screen column 64 + k, so 66 is the second digit and 69 the first cell of
// the name. Each lefts(3) steps from the name over the gap, 5 to 3, 2 and 1. A refused digit
// leaves the cursor in place, so 55 can follow the refused 6 directly.
TEST_F(EditorScreen, OrderNumbersAndTheirRefusals) {
  h.scan(SCAN_F2);
  h.type("050");
  lefts(3);
  h.type("2");  // 250
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 250");
  EXPECT_TRUE(highlighted(2, 66));
  h.type("6");  // 260 is refused
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 250");
  EXPECT_TRUE(highlighted(2, 66));
  h.type("55");  // 255, then on to the name
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 255");
  EXPECT_TRUE(highlighted(2, 69));
  h.scan(SCAN_LEFT);
  h.type("6");  // 256 is refused
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 255");
  EXPECT_TRUE(highlighted(2, 67));
  h.type("4");
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 254");
  lefts(3);
  h.type("3");  // digits 3..9 do nothing in the hundreds
  h.run();
  EXPECT_EQ(h.text(2, 60, 8), "001: 254");
  EXPECT_TRUE(highlighted(2, 65));
}

TEST_F(EditorScreen, RenamingPatternZeroThroughAnEndPosition) {
  h.scan(SCAN_F2);
  h.scan(SCAN_DOWN);  // position 2 holds 000
  rights(3);
  h.type("Fine*");
  h.run();
  for (int line = 1; line < 17; ++line)
    EXPECT_EQ(h.text(2 + line, 60, 19), h.text(2 + line, 60, 4) + " 000 Fine*     ");
  EXPECT_EQ(h.module.patterns[0].name.str(), "Fine*     ");
  EXPECT_EQ(h.text(2, 60, 19), "001: 001           ");
}

TEST_F(EditorScreen, OrderCursorStopsAtPosition255) {
  h.scan(SCAN_F2);
  for (int i = 0; i < 17; ++i) h.scan(SCAN_PGDN);
  h.run();
  EXPECT_EQ(h.text(18, 60, 3), "255");
  EXPECT_EQ(h.text(2, 60, 3), "239");
  EXPECT_TRUE(highlighted(18, 65));
}

TEST_F(EditorScreen, SampleNameCharacterSet) {
  h.scan(SCAN_F3);
  h.key(KEY_TAB);
  h.scan(SCAN_DOWN);  // slot 9
  h.type("a*b?c:d.e+f,g;h=i<j>k");
  // The nine refused characters drop out without moving the cursor, and the twelve left fill the
  // name exactly. The cursor is then back on the first cell, which is why the quote replaces the
  // a.
  h.run();
  EXPECT_EQ(h.text(42, 26, 12), "abcd.efghijk");
  EXPECT_TRUE(highlighted(42, 5 + 20 + 1));
  h.type("\"");  // the double quote is accepted
  h.run();
  EXPECT_EQ(h.module.samples[9].name.str(), "\"bcd.efghijk");
}

// As F3 is refused, the x goes to the notes editor, which refuses it in turn, and the event keeps
// its end mark.
TEST_F(EditorScreen, SampleNamesModeIsRefusedInThe43LineLayout) {
  EditorHarness ega(true);
  ega.scan(SCAN_F3);
  ega.type("x");
  ega.run();
  EXPECT_EQ(ega.state.editMode, EDIT_NOTES);
  EXPECT_EQ(ega.module.event(1, 0, 0).note(), NOTE_END);  // 'x' is no note key
}

// Pattern numbers run from 1 to 255 here and wrap both ways, passing over 0. The c gives pattern 1
// a row, so the length 000 shown afterwards belongs to pattern 2.
TEST_F(EditorScreen, InsertOn255AndDeleteOn001) {
  h.scan(SCAN_DELETE);
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "255");
  h.scan(SCAN_INSERT);
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "001");
  h.type("c");
  h.scan(SCAN_INSERT);
  h.run();
  EXPECT_EQ(h.text(6, 41, 3), "002");
  EXPECT_EQ(length(), "000");
  EXPECT_EQ(h.text(5, 41, 3), "001");
}

}  // namespace
}  // namespace rux
