// The typing rules of notes mode, one key on one event, and their effect on a pattern.
#include <gtest/gtest.h>

#include <memory>

#include "editor/edit_cursor.h"
#include "editor/pattern_editor.h"

namespace rux {
namespace {

// The four bytes in their stored order. The outer braces build the event, the inner ones its byte
// array.
NoteEvent ev(uint8_t note, uint8_t sample, uint8_t effect, uint8_t parameter) {
  return NoteEvent{{note, sample, effect, parameter}};
}
// Takes the event by value, so a shared constant such as NONE can be the starting point. The
// volume has no byte of its own among ev's arguments and is set through setVolume.
NoteEvent withVolume(NoteEvent e, uint8_t volume) {
  e.setVolume(volume);
  return e;
}

// One key on one event. For a refused key the fields after accepted are fillers that the test
// doesn't compare.
struct KeyCase {
  const char* what;
  NoteEvent before;
  int column;
  uint8_t key;
  bool accepted;
  NoteEvent after;
  int columnAfter;
  // What the caller still has to do: grow asks for a new row if the event was on the end row, down
  // for a step to the next row, right for a step to the next stop. With right set, columnAfter is
  // the column before that step: a sample digit in column 7 gives 7, and the cursor then goes to
  // 9.
  bool grow, down, right;
};

class NoteKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NoteKeys, ChangeTheEventAsRuxDoes) {
  const KeyCase& c = GetParam();
  NoteKeyEffect effect = noteKeyEffect(c.before, c.column, c.key);
  ASSERT_EQ(effect.accepted, c.accepted) << c.what;
  // A refused key promises no event or column, so there is nothing more to compare.
  if (!c.accepted) return;
  EXPECT_EQ(effect.event, c.after) << c.what;
  EXPECT_EQ(effect.column, c.columnAfter) << c.what;
  EXPECT_EQ(effect.grow, c.grow) << c.what;
  EXPECT_EQ(effect.down, c.down) << c.what;
  EXPECT_EQ(effect.right, c.right) << c.what;
}

const NoteEvent END = END_EVENT;
const NoteEvent NONE = EMPTY_EVENT;
// The note byte has the octave in its high digit and the semitone above C in its low digit: 0x31
// is C#3, 0x34 is E 3.
const NoteEvent CS3 = ev(0x31, 0x00, 0x80, 0x00);
const NoteEvent E3 = ev(0x34, 0x00, 0x80, 0x00);

// A letter changes the semitone and keeps the octave, so g over 0x92 gives 0x97; over an end mark
// or note off the octave is 4. A sharp adds one semitone and a space takes it away, 0x31 to 0x30,
// but E and B refuse the sharp. The sample number uses just the low five bits of its byte: 1 in
// the high digit turns 0xE3 into 0xF3, and the top three bits must survive. Effect letters count
// from A = 1 beside the kept 0x80, so c gives 0x83.
INSTANTIATE_TEST_SUITE_P(
    Table, NoteKeys,
    ::testing::Values(
        KeyCase{"c on the end mark is C 4", END, 1, 'c', true, ev(0x40, 0, 0x80, 0), 2, true, false, false},
        KeyCase{"B keeps the octave", CS3, 1, 'B', true, ev(0x3B, 0, 0x80, 0), 2, true, false, false},
        KeyCase{"e over C#3 is E 3", CS3, 1, 'e', true, E3, 2, true, false, false},
        KeyCase{"a note letter in the octave cell", ev(0x92, 5, 0x80, 0), 3, 'g', true, ev(0x97, 5, 0x80, 0), 2, true,
                false, false},
        KeyCase{"a letter over note off is octave 4", ev(NOTE_OFF, 0, 0x80, 0), 1, 'd', true, ev(0x42, 0, 0x80, 0), 2,
                true, false, false},
        KeyCase{"# on C 4", ev(0x40, 0, 0x80, 0), 2, '#', true, ev(0x41, 0, 0x80, 0), 3, false, false, false},
        KeyCase{"# on E is nothing", E3, 2, '#', false, E3, 0, false, false, false},
        KeyCase{"# on B is nothing", ev(0x3B, 0, 0x80, 0), 2, '#', false, E3, 0, false, false, false},
        KeyCase{"3 sets the octave", ev(0x41, 0, 0x80, 0), 3, '3', true, CS3, 6, false, false, false},
        KeyCase{"space on E stays E", E3, 2, ' ', true, E3, 3, false, false, false},
        KeyCase{"space removes the sharp of C#", CS3, 2, ' ', true, ev(0x30, 0, 0x80, 0), 3, false, false, false},
        KeyCase{"space removes the sharp of A#", ev(0x3A, 0, 0x80, 0), 2, ' ', true, ev(0x39, 0, 0x80, 0), 3, false,
                false, false},
        KeyCase{"5 on no note is nothing", NONE, 1, '5', false, NONE, 0, false, false, false},
        KeyCase{"# on the end mark is nothing", END, 1, '#', false, END, 0, false, false, false},
        KeyCase{"* clears all four bytes", ev(0x40, 0x25, 0x8C, 0x12), 1, '*', true, ev(0, 0, 0, 0), 1, false, false,
                false},
        KeyCase{". is no note, then down", ev(0x40, 0x03, 0x80, 0), 3, '.', true, ev(NOTE_NONE, 0x03, 0x80, 0), 1, true,
                true, false},
        KeyCase{"- is note off, then down", ev(0x40, 0x03, 0x80, 0), 1, '-', true, ev(NOTE_OFF, 0x03, 0x80, 0), 1, true,
                true, false},
        KeyCase{"x in the note cell is nothing", CS3, 1, 'x', false, CS3, 0, false, false, false},
        KeyCase{"sample low digit", ev(0x40, 0xE3, 0x80, 0), 7, 'a', true, ev(0x40, 0xEA, 0x80, 0), 7, false, false,
                true},
        KeyCase{"sample high digit 1", ev(0x40, 0xE3, 0x80, 0), 6, '1', true, ev(0x40, 0xF3, 0x80, 0), 6, false, false,
                true},
        KeyCase{"sample high digit 0", ev(0x40, 0xF3, 0x80, 0), 6, '0', true, ev(0x40, 0xE3, 0x80, 0), 6, false, false,
                true},
        KeyCase{"sample high digit 2 is refused", ev(0x40, 0x03, 0x80, 0), 6, '2', false, NONE, 0, false, false, false},
        KeyCase{"effect letter", ev(0x40, 0, 0x80, 0), 9, 'c', true, ev(0x40, 0, 0x83, 0), 9, false, false, true},
        KeyCase{"effect . is none", ev(0x40, 0, 0x83, 0), 9, '.', true, ev(0x40, 0, 0x80, 0), 9, false, false, true},
        KeyCase{"effect P is nothing", ev(0x40, 0, 0x83, 0), 9, 'p', false, NONE, 0, false, false, false},
        KeyCase{"parameter high digit", ev(0x40, 0, 0x80, 0x12), 10, 'f', true, ev(0x40, 0, 0x80, 0xF2), 10, false,
                false, true},
        KeyCase{"parameter low digit", ev(0x40, 0, 0x80, 0x12), 11, '9', true, ev(0x40, 0, 0x80, 0x19), 11, false,
                false, true},
        KeyCase{"parameter g is nothing", ev(0x40, 0, 0x80, 0x12), 11, 'g', false, NONE, 0, false, false, false},
        KeyCase{"volume 3F with 4 high is 4F, refused", withVolume(NONE, 0x3F), 13, '4', false, NONE, 0, false, false,
                false},
        KeyCase{"volume 30 with 4 high is 40", withVolume(NONE, 0x30), 13, '4', true, withVolume(NONE, 0x40), 13, false,
                false, true},
        KeyCase{"volume 00 with 0 low is 01", withVolume(NONE, 0x00), 14, '0', true, withVolume(NONE, 0x01), 14, false,
                false, true},
        KeyCase{"volume 40 with 1 low is 41, refused", withVolume(NONE, 0x40), 14, '1', false, NONE, 0, false, false,
                false},
        KeyCase{"volume 12 with a low is 1A", withVolume(NONE, 0x12), 14, 'a', true, withVolume(NONE, 0x1A), 14, false,
                false, true}));

// A pattern editor on a small arena: 289 paragraphs for the empty module and a few free.
struct PatternFixture : ::testing::Test {
  static constexpr Paragraph FIRST = 1;
  std::unique_ptr<Module> module = std::make_unique<Module>(FIRST, Paragraph(FIRST + 289 + 40));
  EditorState state;

  // An empty answer means that there is no message to show, so every key typed here must go
  // through without an error text.
  void type(std::string_view keys) {
    for (char k : keys) EXPECT_TRUE(typeCharacter(*module, state, uint8_t(k)).empty()) << k;
  }
  int rows() const { return module->patterns[state.currentPattern].rows; }
  // Rows count from 0, so at(rows(), t) is the end row.
  NoteEvent at(int row, int track) const { return module->event(state.currentPattern, uint32_t(row), track); }
};

TEST_F(PatternFixture, TypingOnTheEndRowAppendsARow) {
  type("c");
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(at(0, 0).note(), 0x40);
  EXPECT_EQ(state.noteColumn, 2);
  EXPECT_EQ(state.cursorLine, 1);
  for (int t = 1; t < 4; ++t) EXPECT_EQ(at(0, t).note(), NOTE_NONE);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(at(1, t).note(), NOTE_END);
  EXPECT_EQ(module->freeParagraphs(), 39);
  EXPECT_TRUE(state.refreshMask & REFRESH_LENGTH);
  EXPECT_TRUE(state.refreshMask & REFRESH_FREE_MEMORY);
  type("#3");
  EXPECT_EQ(at(0, 0).note(), 0x31);
  EXPECT_EQ(state.noteColumn, 6);
  EXPECT_EQ(rows(), 1);
}

TEST_F(PatternFixture, DotAndMinusWriteDownward) {
  type("c");
  // The letter left the cursor in column 2; the dots and the minus are meant for the note cell.
  state.noteColumn = 1;
  notesCursorDown(state, *module);
  // Each key writes on the end row, appends a row and steps down onto the new end row, so three
  // keys take the pattern from 1 row to 4.
  type(".-.");
  EXPECT_EQ(rows(), 4);
  EXPECT_EQ(at(1, 0).note(), NOTE_NONE);
  EXPECT_EQ(at(2, 0).note(), NOTE_OFF);
  EXPECT_EQ(at(3, 0).note(), NOTE_NONE);
  EXPECT_EQ(at(4, 0).note(), NOTE_END);
  EXPECT_EQ(cursorRow(state), 4);
}

TEST_F(PatternFixture, GrowthWithoutRoomKeepsTheNoteAndSaysOutOfMemory) {
  // Leave exactly one free paragraph: growth needs two.
  ASSERT_EQ(module->freeParagraphs(), 40);
  state.currentPattern = 7;
  // Each dot appends a row and takes one paragraph, so 39 of them leave 1 of the 40.
  for (int i = 0; i < 39; ++i) ASSERT_TRUE(typeCharacter(*module, state, '.').empty());
  EXPECT_EQ(module->freeParagraphs(), 1);
  EXPECT_EQ(typeCharacter(*module, state, 'f'), OUT_OF_MEMORY_TEXT);
  EXPECT_EQ(rows(), 39);
  // The f was written on the end row as F 4 before the growth failed. The column has moved on as
  // well, so the failure undoes nothing but leaves the length at 39.
  EXPECT_EQ(at(39, 0).note(), 0x45);
  EXPECT_EQ(state.noteColumn, 2);
}

TEST_F(PatternFixture, CursorRightWrapsWithinTheTrack) {
  const int expected[] = {2, 3, 6, 7, 9, 10, 11, 13, 14, 1};
  for (int column : expected) {
    notesCursorRight(state);
    EXPECT_EQ(state.noteColumn, column);
  }
  EXPECT_EQ(state.trackCursor, 0);
  // The walk back starts on column 1, the last entry, so it begins with 14 at index 8 and ends on
  // 2 at index 0.
  for (int i = 8; i >= 0; --i) {
    notesCursorLeft(state);
    EXPECT_EQ(state.noteColumn, i == 8 ? 14 : expected[i]);
  }
}

TEST_F(PatternFixture, CursorDownStopsAtTheEndRow) {
  // A dot returns to column 1 and steps down, so the keys can follow one another without any
  // cursor moves.
  type(".....");  // 5 rows, cursor on the end row
  EXPECT_EQ(state.cursorLine, 6);
  notesCursorDown(state, *module);
  EXPECT_EQ(state.cursorLine, 6);
  notesCursorUp(state);
  EXPECT_EQ(state.cursorLine, 5);
}

TEST_F(PatternFixture, ScrollingKeepsTheEndRowOnTheBottomLine) {
  ASSERT_EQ(module->freeParagraphs(), 40);
  for (int i = 0; i < 40 - 2; ++i) ASSERT_TRUE(typeCharacter(*module, state, '.').empty());
  EXPECT_EQ(rows(), 38);
  // The view has 16 lines, so the end row, row 38, is on the bottom line when the top row is 38 -
  // 15 = 23.
  EXPECT_EQ(state.topRow, 38 - 15);
  EXPECT_EQ(state.cursorLine, 16);
  notesCursorDown(state, *module);
  EXPECT_EQ(state.topRow, 23);
  EXPECT_EQ(state.cursorLine, 16);
  cursorPageUp(state, *module);
  EXPECT_EQ(state.cursorLine, 1);
  EXPECT_EQ(state.topRow, 22);
  cursorPageDown(state, *module);
  EXPECT_EQ(state.cursorLine, 16);
  EXPECT_EQ(state.topRow, 23);
}

TEST_F(PatternFixture, RowDeleteOnTheEndRowDoesNothing) {
  type("c");
  state.noteColumn = 1;
  notesCursorDown(state, *module);
  // The delete on the end row is ignored without a message; taking that row away would leave the
  // pattern without its end mark.
  EXPECT_TRUE(deleteRowAtCursor(*module, state, false).empty());
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(state.cursorLine, 2);
}

TEST_F(PatternFixture, RowDeleteOnRowZeroOfAOneRowPattern) {
  type("c");
  EXPECT_TRUE(deleteRowAtCursor(*module, state, false).empty());
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(state.cursorLine, 1);
  // What was the end row moves up to row 0, so all four tracks hold end marks again and the
  // paragraph is free.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(at(0, t), END_EVENT);
  EXPECT_EQ(module->freeParagraphs(), 40);
}

TEST_F(PatternFixture, RowDeleteWhilePlayingIsRefused) {
  type("c");
  // The last argument says that the song is playing. The refusal comes back as a text for the
  // caller to show, and the pattern stays as it was.
  EXPECT_EQ(deleteRowAtCursor(*module, state, true), DELETE_WHILE_PLAYING_TEXT);
  EXPECT_EQ(rows(), 1);
}

TEST_F(PatternFixture, RowDeleteNearTheEndPullsTheViewBack) {
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(typeCharacter(*module, state, '.').empty());
  // rows 30, view 15..30 with the end row on line 16; the cursor on row 20 (line 6).
  for (int i = 0; i < 10; ++i) notesCursorUp(state);
  ASSERT_EQ(state.topRow, 15);
  ASSERT_EQ(cursorRow(state), 20);
  EXPECT_TRUE(deleteRowAtCursor(*module, state, false).empty());
  EXPECT_EQ(rows(), 29);
  EXPECT_EQ(state.topRow, 14);
  EXPECT_EQ(cursorRow(state), 19);
}

TEST_F(PatternFixture, ACursorBeyondTheEndRowNeverWritesIntoTheNextPattern) {
  type("..");
  state.cursorLine = 9;  // beyond the end row on line 3
  NoteEvent next = module->event(2, 0, 0);
  EXPECT_TRUE(typeCharacter(*module, state, 'c').empty());
  EXPECT_EQ(module->event(2, 0, 0), next);
  EXPECT_EQ(state.cursorLine, 3);
  EXPECT_EQ(rows(), 2);
  state.cursorLine = 5;
  EXPECT_TRUE(deleteRowAtCursor(*module, state, false).empty());
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(state.cursorLine, 3);
}

TEST_F(PatternFixture, TabAndEnter) {
  state.noteColumn = 9;
  // Tab steps through the four tracks and wraps from 3 to 0; the column stays, so the cursor lands
  // on the same field of the next track.
  for (int t : {1, 2, 3, 0}) {
    nextField(state);
    EXPECT_EQ(state.trackCursor, t);
  }
  EXPECT_EQ(state.noteColumn, 9);
  state.noteColumn = 1;
  type("..");
  notesCursorUp(state);
  notesCursorUp(state);
  state.noteColumn = 9;
  // Enter returns to the note column and goes one line down, on the same track.
  carriageReturn(state, *module);
  EXPECT_EQ(state.noteColumn, 1);
  EXPECT_EQ(state.cursorLine, 2);
}

TEST_F(PatternFixture, EditCursorCellsOfTheThreeModes) {
  state.trackCursor = 2;
  state.noteColumn = 13;
  state.cursorLine = 4;
  EditCursorCell notes = editCursorCell(state);
  EXPECT_EQ(notes.row, 25);
  // Each track is 17 screen columns wide, so track 2 adds 34 to 6 + 13, which gives 53.
  EXPECT_EQ(notes.column, 6 + 13 + 34);
  EXPECT_EQ(notes.normalEntry, 14);
  state.editMode = EDIT_ORDERS;
  state.orderLine = 17;
  state.orderColumn = 5;
  EditCursorCell orders = editCursorCell(state);
  EXPECT_EQ(orders.row, 18);
  // The order columns start after screen column 64: 64 + 5 = 69. The line adds 1 to the row, 17 to
  // 18.
  EXPECT_EQ(orders.column, 69);
  EXPECT_EQ(orders.normalEntry, 6);
  state.editMode = EDIT_NAMES;
  state.nameRow = 8;
  state.nameColumn = 3;
  state.namePos = 12;
  EditCursorCell names = editCursorCell(state);
  EXPECT_EQ(names.row, 48);
  // Groups are 20 screen columns apart: 5 + 20 * 3 + 12 = 77. Name row 8 is screen row 40 + 8.
  EXPECT_EQ(names.column, 77);
  EXPECT_EQ(names.normalEntry, 16);
}

// A refused mode returns false and leaves the old one in force. The layout bars the sample names
// alone, so the orders can still be chosen.
TEST_F(PatternFixture, SampleNamesModeIsRefusedInThe43LineLayout) {
  state.egaLayout = true;
  EXPECT_FALSE(chooseEditMode(state, EDIT_NAMES));
  EXPECT_EQ(state.editMode, EDIT_NOTES);
  EXPECT_TRUE(chooseEditMode(state, EDIT_ORDERS));
  EXPECT_EQ(state.editMode, EDIT_ORDERS);
}

}  // namespace
}  // namespace rux
