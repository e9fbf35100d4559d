// The block's operations through the real main loop, on small patterns: each marked, run by
// its key, compared with the rows it must leave, then undone and redone byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/block_operations.h"
#include "editor/input_wait.h"
#include "editor/message_line.h"
#include "editor/screen_layout.h"
#include "editor/pattern_length.h"
#include "editor/pattern_view.h"
#include "editor_harness.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

// The pattern window's first line on the 80 × 50 screen.
constexpr int FIRST_LINE_ROW = CLASSIC_PATTERN_TOP + 1;

using Row = std::array<const char*, 4>;
using Rows = std::vector<Row>;

// A cell as the pattern window shows it, with a '-' for the blank: "C#4 01 A10 40", "... 00 .00 40".
NoteEvent cell(std::string_view text) {
  // Two characters per semitone, so the position found, halved, is the semitone: "F#" is found at
  // 12 and gives 6. Naturals need their '-' to match.
  constexpr std::string_view NAMES = "C-C#D-D#E-F-F#G-G#A-A#B-";
  constexpr std::string_view HEX = "0123456789ABCDEF";
  // The position is the effect's number: '.' gives 0, 'A' 1, 'O' 15.
  constexpr std::string_view EFFECTS = ".ABCDEFGHIJKLMNO";
  // Two upper-case hex digits; a lower-case one isn't found in HEX and would give a wrong value
  // without failing.
  auto hex = [&](std::size_t at) { return uint8_t(HEX.find(text[at]) * 16 + HEX.find(text[at + 1])); };
  uint8_t note = NOTE_NONE;
  if (text.substr(0, 3) == "---") note = NOTE_OFF;
  if (text.substr(0, 3) == "***") note = NOTE_END;
  if (text[0] != '.' && text[0] != '-' && text[0] != '*')
    note = noteOf(uint8_t(text[2] - '0'), uint8_t(NAMES.find(text.substr(0, 2)) / 2));
  // The text puts the volume last, at 11, but the event takes it third, ahead of the effect (7)
  // and its parameter (8).
  return NoteEvent::of({note, hex(4), hex(11), uint8_t(EFFECTS.find(text[7])), hex(8)});
}

// A blank cell still has volume 40, not 00, so operations on volumes show in blank cells too.
constexpr const char* EMPTY = "... 00 .00 40";

// Pattern 1 of the cases: notes at both ends of RUX's range, marks, effects and volumes.
const Rows SONG = {
    {"C-1 01 A10 10", "B-9 02 D20 20", "E-4 03 .00 30", EMPTY},
    {EMPTY, "F#5 02 D00 28", "--- 00 .00 40", "G-2 04 .00 38"},
    {"C#2 01 A00 18", EMPTY, "A-3 03 C05 10", EMPTY},
    {"D-3 01 A40 30", "B-8 02 D80 00", EMPTY, "C-9 04 .00 01"},
};

// The pattern must already have these rows: both callers lay it out first, then fill it here.
void writeRows(Module& m, int pattern, const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int t = 0; t < 4; ++t) m.setEvent(pattern, uint32_t(r), t, cell(rows[r][std::size_t(t)]));
}

// A pattern's rows as the cells above, for comparing.
std::vector<std::string> shownRows(const Module& m, int pattern) {
  std::vector<std::string> rows;
  for (uint32_t r = 0; r < m.patterns[pattern].rows; ++r) {
    std::string row;
    for (int t = 0; t < 4; ++t) {
      std::string field = eventFieldText(m.event(pattern, r, t));
      // The field text has two blanks after the note where the cells above have one. Without this
      // no row would match the way the cases are written.
      field.erase(3, 1);  // "C#4  01 A10 40": one blank after the note
      row += (t ? " | " : "") + field;
    }
    rows.push_back(row);
  }
  return rows;
}

// The expected cells take the same way through a module and back to text as the real ones, so both
// sides are formatted alike. They are always built in pattern 1, whichever pattern the case
// compares; the pattern gets just as many rows as are given, so a wrong length shows up as well.
std::vector<std::string> expectedRows(const Rows& rows) {
  Module m;
  test::layoutPatterns(m, [&](int p) { return p == 1 ? int(rows.size()) : 0; });
  writeRows(m, 1, rows);
  return shownRows(m, 1);
}

// The pattern window's cell of a row (0-based, in view) and a track's field.
constexpr int FIELD_CELL[4] = {0, 5, 8, 12};
// The field is the index into FIELD_CELL, so the offsets must stand in BlockField's order. They
// count in the window's own text, with two blanks after the note: the volume is at 12 here, at 11
// in cell().
void clickField(EditorHarness& h, int row, int track, BlockField field) {
  h.click(FIRST_LINE_ROW + row, trackFieldColumn(track) + FIELD_CELL[field]);
}
// Alt-D on one corner, Alt-E on the other.
void markCorners(EditorHarness& h, int row1, int track1, BlockField field1, int row2, int track2, BlockField field2) {
  // The marks are set where the cursor is, so each click has to come before its key.
  clickField(h, row1, track1, field1);
  h.scan(SCAN_ALT_D);
  clickField(h, row2, track2, field2);
  h.scan(SCAN_ALT_E);
}
// Rows count from 0 here, while the messages and undo names count from 1: 0 and 3 are "rows 1..4".
void markWholeRows(EditorHarness& h, int first, int last) {
  markCorners(h, first, 0, FIELD_NOTE, last, 3, FIELD_VOLUME);
}

std::string messageLine(const EditorHarness& h) {
  std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
  // On a blank line nothing is found, and npos + 1 wraps to 0: the result is the empty string,
  // which is what a case without a message expects.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// One operation, starting from SONG in pattern 1 of a fresh editor. The fields after the keys are
// all checked, the message too: left empty, it demands a blank message line.
struct BlockCase {
  const char* what;
  std::function<void(EditorHarness&)> keys;
  int pattern;               // the pattern to compare
  Rows expected;             // its rows afterwards
  // The same name is expected after "Redo: ".
  std::string name;          // what "Undo: " says
  std::string message = {};  // the message line after the keys, when one
};

std::vector<BlockCase> blockCases() {
  return {
      {"copy of two rows of two tracks, pasted overwriting",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_NOTE, 1, 1, FIELD_VOLUME);
         h.key(KEY_CTRL_C);
         clickField(h, 2, 1, FIELD_SAMPLE);  // the paste starts on the cursor's track
         // The clip's blanks overwrite too: row 2 of track 1 is empty, so B-8 in row 4 of track 2
         // goes.
         h.key(KEY_CTRL_V);
       },
       1,
       {SONG[0],
        SONG[1],
        {"C#2 01 A00 18", "C-1 01 A10 10", "B-9 02 D20 20", EMPTY},
        {"D-3 01 A40 30", EMPTY, "F#5 02 D00 28", "C-9 04 .00 01"}},
       "Paste into rows 3..4 of pattern 001"},
      {"the same paste mixing: only empty fields take the clip's",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_NOTE, 1, 1, FIELD_VOLUME);
         h.key(KEY_CTRL_C);
         clickField(h, 2, 1, FIELD_NOTE);
         // The 40 of a blank cell counts as empty: C-1 brings its volume 10 along. A-3 and B-8 are
         // kept whole, and the blank beside B-8 takes F#5 with its 28.
         h.scan(SCAN_ALT_F);
       },
       1,
       {SONG[0],
        SONG[1],
        {"C#2 01 A00 18", "C-1 01 A10 10", "A-3 03 C05 10", EMPTY},
        {"D-3 01 A40 30", "B-8 02 D80 00", "F#5 02 D00 28", "C-9 04 .00 01"}},
       "Paste into rows 3..4 of pattern 001"},
      {"a paste of the volumes alone, into track 4",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_VOLUME, 3, 0, FIELD_VOLUME);
         h.key(KEY_CTRL_C);
         // The clip decides which field is written, not the cursor: from the note field the paste
         // still changes only volumes, and C-9 goes from 01 to 30.
         clickField(h, 0, 3, FIELD_NOTE);
         h.key(KEY_CTRL_V);
       },
       1,
       {{"C-1 01 A10 10", "B-9 02 D20 20", "E-4 03 .00 30", "... 00 .00 10"},
        {EMPTY, "F#5 02 D00 28", "--- 00 .00 40", "G-2 04 .00 40"},
        {"C#2 01 A00 18", EMPTY, "A-3 03 C05 10", "... 00 .00 18"},
        {"D-3 01 A40 30", "B-8 02 D80 00", EMPTY, "C-9 04 .00 30"}},
       "Paste into rows 1..4 of pattern 001"},
      {"cut of the notes and samples of track 3",
       [](EditorHarness& h) {
         markCorners(h, 0, 2, FIELD_NOTE, 2, 2, FIELD_SAMPLE);
         // The effect and volume stay, as they are outside the block: A-3 03 C05 10 leaves C05 10.
         // The note-off in row 2 is cut like a note.
         h.key(KEY_CTRL_X);
       },
       1,
       {{"C-1 01 A10 10", "B-9 02 D20 20", "... 00 .00 30", EMPTY},
        {EMPTY, "F#5 02 D00 28", EMPTY, "G-2 04 .00 38"},
        {"C#2 01 A00 18", EMPTY, "... 00 C05 10", EMPTY},
        SONG[3]},
       "Cut rows 1..3 of pattern 001",
       "Cut: rows 1..3 of pattern 001."},
      {"transpose up a semitone: B-9 stays",
       [](EditorHarness& h) {
         markWholeRows(h, 0, 3);
         // B-9 would need a tenth octave. B-8 crosses into C-9, and the note-off neither moves nor
         // counts as a note left behind.
         h.key(KEY_CTRL_U);
       },
       1,
       {{"C#1 01 A10 10", "B-9 02 D20 20", "F-4 03 .00 30", EMPTY},
        {EMPTY, "G-5 02 D00 28", "--- 00 .00 40", "G#2 04 .00 38"},
        {"D-2 01 A00 18", EMPTY, "A#3 03 C05 10", EMPTY},
        {"D#3 01 A40 30", "C-9 02 D80 00", EMPTY, "C#9 04 .00 01"}},
       "Transpose rows 1..4 of pattern 001 by +1",
       "1 note would leave octaves 1..9 and stayed as it was."},
      {"transpose down a semitone: C-1 stays",
       [](EditorHarness& h) {
         markWholeRows(h, 0, 3);
         h.key(KEY_CTRL_D);
       },
       1,
       {{"C-1 01 A10 10", "A#9 02 D20 20", "D#4 03 .00 30", EMPTY},
        {EMPTY, "F-5 02 D00 28", "--- 00 .00 40", "F#2 04 .00 38"},
        {"C-2 01 A00 18", EMPTY, "G#3 03 C05 10", EMPTY},
        {"C#3 01 A40 30", "A#8 02 D80 00", EMPTY, "B-8 04 .00 01"}},
       "Transpose rows 1..4 of pattern 001 by -1",
       "1 note would leave octaves 1..9 and stayed as it was."},
      {"transpose up an octave: the ninth octave stays",
       [](EditorHarness& h) {
         markWholeRows(h, 0, 3);
         // B-9 and C-9 both stay, hence the plural message; B-8 just fits as B-9.
         h.scan(SCAN_ALT_6);
       },
       1,
       {{"C-2 01 A10 10", "B-9 02 D20 20", "E-5 03 .00 30", EMPTY},
        {EMPTY, "F#6 02 D00 28", "--- 00 .00 40", "G-3 04 .00 38"},
        {"C#3 01 A00 18", EMPTY, "A-4 03 C05 10", EMPTY},
        {"D-4 01 A40 30", "B-9 02 D80 00", EMPTY, "C-9 04 .00 01"}},
       "Transpose rows 1..4 of pattern 001 by +12",
       "2 notes would leave octaves 1..9 and stayed as they were."},
      {"transpose down an octave, track 1 only: the first octave stays",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_NOTE, 3, 0, FIELD_NOTE);
         // Only notes in the block count for the message: C-1 stays, while C#2 may still go down
         // to C#1.
         h.scan(SCAN_ALT_5);
       },
       1,
       {{"C-1 01 A10 10", SONG[0][1], SONG[0][2], SONG[0][3]},
        SONG[1],
        {"C#1 01 A00 18", SONG[2][1], SONG[2][2], SONG[2][3]},
        {"D-2 01 A40 30", SONG[3][1], SONG[3][2], SONG[3][3]}},
       "Transpose rows 1..4 of pattern 001 by -12",
       "1 note would leave octaves 1..9 and stayed as it was."},
      {"the sample of every note of tracks 2 and 3",
       [](EditorHarness& h) {
         markCorners(h, 0, 1, FIELD_NOTE, 3, 2, FIELD_SAMPLE);
         h.scan(SCAN_ALT_N);
         // Blank cells and the note-off keep sample 00; only cells with a note take the new one.
         h.answer("1f");
       },
       1,
       {{"C-1 01 A10 10", "B-9 1F D20 20", "E-4 1F .00 30", EMPTY},
        {EMPTY, "F#5 1F D00 28", "--- 00 .00 40", "G-2 04 .00 38"},
        {"C#2 01 A00 18", EMPTY, "A-3 1F C05 10", EMPTY},
        {"D-3 01 A40 30", "B-8 1F D80 00", EMPTY, "C-9 04 .00 01"}},
       "Sample 1F in rows 1..4 of pattern 001"},
      {"the volumes of tracks 1 and 2 at 150 %, none above 40",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_NOTE, 3, 1, FIELD_VOLUME);
         h.scan(SCAN_ALT_Q);
         // Volumes are hex, the percentage decimal: 28 is 40, times 1.5 is 60, shown as 3C. 30
         // would become 72 and stops at 64, shown as 40. B-8's 00 stays 00.
         h.answer("150");
       },
       1,
       {{"C-1 01 A10 18", "B-9 02 D20 30", SONG[0][2], SONG[0][3]},
        {"... 00 .00 40", "F#5 02 D00 3C", SONG[1][2], SONG[1][3]},
        {"C#2 01 A00 24", "... 00 .00 40", SONG[2][2], SONG[2][3]},
        {"D-3 01 A40 40", "B-8 02 D80 00", SONG[3][2], SONG[3][3]}},
       "Volumes at 150 % in rows 1..4 of pattern 001"},
      {"the volumes at 1 %: none goes to 0 that was not",
       [](EditorHarness& h) {
         markCorners(h, 0, 3, FIELD_VOLUME, 3, 3, FIELD_VOLUME);
         h.scan(SCAN_ALT_Q);
         // Even volume 01, a hundredth of which is far below 1, ends at 01.
         h.answer("1");
       },
       1,
       {{SONG[0][0], SONG[0][1], SONG[0][2], "... 00 .00 01"},
        {SONG[1][0], SONG[1][1], SONG[1][2], "G-2 04 .00 01"},
        {SONG[2][0], SONG[2][1], SONG[2][2], "... 00 .00 01"},
        {SONG[3][0], SONG[3][1], SONG[3][2], "C-9 04 .00 01"}},
       "Volumes at 1 % in rows 1..4 of pattern 001"},
      {"interpolation of track 1's effect and volume from row 1 to row 4",
       [](EditorHarness& h) {
         markCorners(h, 0, 0, FIELD_EFFECT, 3, 0, FIELD_VOLUME);
         // The parameter goes 10, 20, 30, 40. The volume goes from 16 to 48 in thirds, rounded to
         // the nearest: 26.67 gives 27 (1B), 37.33 gives 37 (25). What rows 2 and 3 held in these
         // fields is replaced; their notes and samples stay.
         h.key(KEY_CTRL_T);
       },
       1,
       {SONG[0],
        {"... 00 A20 1B", SONG[1][1], SONG[1][2], SONG[1][3]},
        {"C#2 01 A30 25", SONG[2][1], SONG[2][2], SONG[2][3]},
        SONG[3]},
       "Interpolate rows 1..4 of pattern 001"},
      {"interpolation where the effects differ: the volumes alone",
       [](EditorHarness& h) {
         markCorners(h, 0, 2, FIELD_EFFECT, 2, 2, FIELD_VOLUME);
         // Row 1 has no effect and row 3 has C, so there is nothing to go between; the volume's
         // middle of 30 and 10 is 20.
         h.key(KEY_CTRL_T);
       },
       1,
       {SONG[0], {SONG[1][0], SONG[1][1], "--- 00 .00 20", SONG[1][3]}, SONG[2], SONG[3]},
       "Interpolate rows 1..3 of pattern 001",
       std::string(UNLIKE_EFFECTS_TEXT)},
      {"the block cleared",
       [](EditorHarness& h) {
         // The corners cut through the cells: track 2 loses all but its note, track 3 its note
         // alone. A cleared volume goes back to 40.
         markCorners(h, 1, 1, FIELD_SAMPLE, 2, 2, FIELD_NOTE);
         h.key(KEY_CTRL_K);
       },
       1,
       {SONG[0],
        {EMPTY, "F#5 00 .00 40", EMPTY, "G-2 04 .00 38"},
        {"C#2 01 A00 18", EMPTY, "... 03 C05 10", EMPTY},
        SONG[3]},
       "Clear block rows 2..3 of pattern 001"},
      {"whole rows pasted into an empty pattern: it grows to hold them",
       [](EditorHarness& h) {
         markWholeRows(h, 1, 2);
         h.key(KEY_CTRL_C);
         h.scan(SCAN_INSERT);
         // Marking left the cursor on track 4, where three of the clip's four tracks would fall
         // off the right edge.
         h.key(KEY_TAB);  // from track 4 to track 1
         h.key(KEY_CTRL_V);
       },
       2,
       {SONG[1], SONG[2]},
       "Paste into rows 1..2 of pattern 002"},
      {"a paste past the end row grows the pattern",
       [](EditorHarness& h) {
         markWholeRows(h, 0, 1);
         h.key(KEY_CTRL_C);
         clickField(h, 3, 2, FIELD_NOTE);
         // Tracks 1 and 2 of the clip land on 3 and 4, the others have no place. Its second row
         // needs a row 5, whose tracks 1 and 2 come out blank.
         h.key(KEY_CTRL_V);
       },
       1,
       {SONG[0],
        SONG[1],
        SONG[2],
        {"D-3 01 A40 30", "B-8 02 D80 00", "C-1 01 A10 10", "B-9 02 D20 20"},
        {EMPTY, EMPTY, EMPTY, "F#5 02 D00 28"}},
       "Paste into rows 4..5 of pattern 001",
       "2 tracks past track 4 left out."},
      {"the pattern's length, shorter after the question",
       [](EditorHarness& h) {
         h.key(KEY_CTRL_L);
         h.answer("2");
         // Shortening would drop the filled rows 3 and 4, so it waits for a yes; lengthening, in
         // the next case, gets none.
         h.type("y");
       },
       1,
       {SONG[0], SONG[1]},
       "Length of pattern 001: 2 rows"},
      {"the pattern's length, longer: empty rows",
       [](EditorHarness& h) {
         h.key(KEY_CTRL_L);
         h.answer("6");
       },
       1,
       {SONG[0], SONG[1], SONG[2], SONG[3], {EMPTY, EMPTY, EMPTY, EMPTY}, {EMPTY, EMPTY, EMPTY, EMPTY}},
       "Length of pattern 001: 6 rows"},
  };
}

// What one case showed and held at each point.
struct BlockRun {
  test::ModuleBytes before, after;
  std::vector<std::string> rows;
  std::string message;
  ::testing::AssertionResult undone = ::testing::AssertionSuccess();
  ::testing::AssertionResult redone = ::testing::AssertionSuccess();
  std::string undoLine, redoLine;
};

// Runs one case and only records; the test does the checking, where the case's name is in the
// trace.
BlockRun runBlockCase(const BlockCase& c) {
  EditorHarness h;
  test::layoutPatterns(h.module, [](int p) { return p == 1 ? 4 : 0; });
  writeRows(h.module, 1, SONG);
  // The song was written straight into the module, so the whole screen is marked for painting.
  h.state.refreshMask = REFRESH_ALL;
  BlockRun run;
  // Keys given in one step have taken effect by the next, so each step first records what the last
  // one's keys did and then gives its own.
  h.runSteps({
      [&] {
        run.before = test::moduleBytes(h.module);
        c.keys(h);
      },
      [&] {
        // Must be taken before Ctrl-Z: these are the bytes that redo has to bring back.
        run.after = test::moduleBytes(h.module);
        run.rows = shownRows(h.module, c.pattern);
        run.message = messageLine(h);
        h.key(KEY_CTRL_Z);
      },
      [&] {
        // Compares the module's bytes, not just the case's pattern, so a change left behind
        // elsewhere fails too.
        run.undone = test::holdsModuleBytes(h.module, run.before);
        run.undoLine = messageLine(h);
        h.key(KEY_CTRL_Y);
      },
      [&] {
        run.redone = test::holdsModuleBytes(h.module, run.after);
        run.redoLine = messageLine(h);
      },
  });
  return run;
}

TEST(BlockOperations, EachLeavesItsRowsAndComesBackByteForByte) {
  // The checks are EXPECTs, so a failing case doesn't keep the later ones from running.
  for (const BlockCase& c : blockCases()) {
    SCOPED_TRACE(c.what);
    const BlockRun run = runBlockCase(c);
    EXPECT_EQ(run.rows, expectedRows(c.expected));
    EXPECT_EQ(run.message, c.message);
    EXPECT_TRUE(run.undone);
    EXPECT_EQ(run.undoLine, "Undo: " + c.name);
    EXPECT_TRUE(run.redone);
    EXPECT_EQ(run.redoLine, "Redo: " + c.name);
  }
}

}  // namespace
}  // namespace rux
