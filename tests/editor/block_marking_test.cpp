// Marking a block with Shift and the cursor keys or with Alt-D and Alt-E, what the screen shows
// of it, the order list's positions on the clipboard, and the keys that have nothing to work on.
#include <gtest/gtest.h>

#include <string>

#include "editor/block_mark.h"
#include "editor/block_operations.h"
#include "editor/block_view.h"
#include "editor/input_wait.h"
#include "editor/message_line.h"
#include "editor/screen_layout.h"
#include "editor/play_operations.h"
#include "editor/pattern_editor.h"
#include "editor/pattern_view.h"
#include "editor_harness.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

// The pattern window's first line on the 80 × 50 screen.
constexpr int FIRST_LINE_ROW = CLASSIC_PATTERN_TOP + 1;

struct Marking : ::testing::Test {
  EditorHarness h;
  void SetUp() override {
    test::layoutPatterns(h.module, [](int p) { return p == 1 ? 20 : p == 2 ? 3 : 0; });
    for (uint32_t r = 0; r < 20; ++r) h.module.setEvent(1, r, 0, test::note(uint8_t(0x40 + r % 12), 1));
    h.state.refreshMask = REFRESH_ALL;
  }
  std::optional<PatternBlock> block() const { return markedRows(h.editor.mark, h.module); }
  std::string messageLine() const {
    std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

// The rows the cursor passes over, from where it began; the fields from the first to the last
// it stood on, across the tracks.
TEST_F(Marking, ShiftMarksTheRowsTheCursorPassesAndTheFieldsItStoodOn) {
  struct Step {
    uint8_t scan;
    int count;
    PatternBlock block;
  };
  const Step steps[] = {
      {SCAN_SHIFT_DOWN, 4, {1, 0, 3, 0, 0}},   // rows 1..4, the note field of track 1
      {SCAN_SHIFT_RIGHT, 5, {1, 0, 3, 0, 5}},  // on to track 2's sample
      {SCAN_SHIFT_UP, 2, {1, 0, 1, 0, 5}},     // back up: rows 1..2
      {SCAN_SHIFT_LEFT, 7, {1, 0, 1, 0, 0}},   // no further than track 1's note
      {SCAN_SHIFT_PGDN, 1, {1, 0, 17, 0, 0}},  // 16 rows down from row 3
      {SCAN_SHIFT_END, 1, {1, 0, 19, 0, 0}},   // to the end row, which is left out
      {SCAN_SHIFT_HOME, 1, {1, 0, 0, 0, 0}},   // back to the first row: only it
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.count; ++i) h.scan(s.scan);
    h.run();
    ASSERT_TRUE(block()) << int(s.scan);
    EXPECT_EQ(*block(), s.block) << int(s.scan);
  }
  // Marked upward from a lower row, the row the cursor began on is left out as the end row was.
  h.scan(SCAN_DOWN);
  h.scan(SCAN_DOWN);
  h.scan(SCAN_DOWN);  // row 4
  for (int i = 0; i < 3; ++i) h.scan(SCAN_SHIFT_UP);
  h.run();
  ASSERT_TRUE(block());
  EXPECT_EQ(*block(), (PatternBlock{1, 0, 2, 0, 0}));
  // A move without Shift takes the block away.
  h.scan(SCAN_DOWN);
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
}

// Alt-D, moves without Shift, Alt-E: the two corners are in the block, whichever comes first.
TEST_F(Marking, AltDAndAltEMarkTheCornersAcrossMovesWithoutShift) {
  for (int i = 0; i < 5; ++i) h.scan(SCAN_DOWN);
  h.key(KEY_TAB);
  h.scan(SCAN_RIGHT);  // row 6, track 2, the sharp: the note field
  h.scan(SCAN_ALT_D);
  h.run();
  ASSERT_TRUE(block());
  EXPECT_EQ(*block(), (PatternBlock{1, 5, 5, 4, 4}));
  h.scan(SCAN_UP);
  h.scan(SCAN_UP);
  h.scan(SCAN_LEFT);
  h.scan(SCAN_LEFT);  // row 4, track 2's volume
  h.scan(SCAN_ALT_E);
  h.run();
  ASSERT_TRUE(block());
  EXPECT_EQ(*block(), (PatternBlock{1, 3, 5, 4, 7}));
  h.scan(SCAN_DOWN);
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
  // In another pattern the block is not there.
  h.scan(SCAN_ALT_D);
  h.scan(SCAN_ALT_E);
  h.scan(SCAN_INSERT);
  h.run();
  EXPECT_TRUE(h.editor.mark.marked());
  h.key(KEY_CTRL_U);
  h.run();
  EXPECT_EQ(messageLine(), NO_BLOCK_TEXT);
}

// The block in the block colour, the cursor's cell in its own; Esc takes the block away and the
// screen is as it was; a second Esc opens the menu.
TEST_F(Marking, TheBlockIsShownInItsColourAndEscGivesTheScreenBack) {
  h.run();
  const Screen before = h.screen;
  h.scan(SCAN_SHIFT_DOWN);
  h.scan(SCAN_SHIFT_DOWN);
  h.scan(SCAN_SHIFT_RIGHT);
  h.run();
  const uint8_t blockColour = h.screen.colour(COLOUR_BLOCK);
  // Rows 1 and 2, from track 1's note to its sample: the cells between them too.
  for (int row = 0; row < 3; ++row)
    for (int column = PATTERN_INNER_FIRST_COLUMN; column <= PATTERN_INNER_LAST_COLUMN; ++column) {
      const bool inBlock = row < 2 && column >= trackFieldColumn(0) && column <= trackFieldColumn(0) + 6;
      const uint8_t attribute = h.screen.attribute(FIRST_LINE_ROW + row, column);
      if (row == 2 && column == trackFieldColumn(0) + 5) {
        EXPECT_EQ(attribute, h.screen.colour(COLOUR_EDIT_CURSOR));
      } else if (inBlock) {
        EXPECT_EQ(attribute, blockColour) << row << " " << column;
      } else {
        EXPECT_EQ(attribute, before.attribute(FIRST_LINE_ROW + row, column)) << row << " " << column;
      }
    }
  // The cursor leaves a cell of the block in the block colour.
  h.scan(SCAN_SHIFT_UP);
  h.run();
  EXPECT_EQ(h.screen.attribute(FIRST_LINE_ROW + 1, trackFieldColumn(0) + 5), h.screen.colour(COLOUR_EDIT_CURSOR));
  EXPECT_EQ(h.screen.attribute(FIRST_LINE_ROW, trackFieldColumn(0) + 5), blockColour);
  h.key(KEY_ESC);
  h.scan(SCAN_UP);
  for (int i = 0; i < 3; ++i) h.scan(SCAN_LEFT);  // back where the cursor was
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  for (int row = 0; row < 50; ++row)
    for (int column = 0; column < 80; ++column)
      ASSERT_EQ(h.screen.attribute(row, column), before.attribute(row, column)) << row << " " << column;
  h.key(KEY_ESC);
  h.key(KEY_ESC);
  h.run();
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);  // the menu opened and closed again
  EXPECT_FALSE(h.editor.mark.marked());
}

// A drag in the pattern window marks from the cell pressed to the cell let go; a press and a
// release on one cell is a click; a drag that ends outside the window marks nothing.
TEST_F(Marking, ADragMarksABlock) {
  auto press = [&](int row, int column, bool released = false) {
    h.display.pushMouse({.x = column * 8, .y = row * 8, .released = released});
  };
  press(FIRST_LINE_ROW + 1, trackFieldColumn(0));             // row 2, track 1's note
  press(FIRST_LINE_ROW + 4, trackFieldColumn(1) + 12, true);  // row 5, track 2's volume
  h.run();
  ASSERT_TRUE(block());
  EXPECT_EQ(*block(), (PatternBlock{1, 1, 4, 0, 7}));
  EXPECT_EQ(cursorRow(h.state), 4);
  EXPECT_EQ(h.state.trackCursor, 1);
  EXPECT_EQ(h.screen.attribute(FIRST_LINE_ROW + 2, trackFieldColumn(1)), h.screen.colour(COLOUR_BLOCK));
  press(FIRST_LINE_ROW + 7, trackFieldColumn(2));
  press(FIRST_LINE_ROW + 7, trackFieldColumn(2), true);
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
  EXPECT_EQ(cursorRow(h.state), 7);
  press(FIRST_LINE_ROW + 1, trackFieldColumn(0));
  press(20, 30, true);  // the empty line above the pattern window
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
  EXPECT_EQ(cursorRow(h.state), 1);
  // A release whose press never came (the terminal library gave the two as one) is a click.
  press(FIRST_LINE_ROW + 3, trackFieldColumn(3), true);
  h.run();
  EXPECT_FALSE(h.editor.mark.marked());
  EXPECT_EQ(cursorRow(h.state), 3);
  EXPECT_EQ(h.state.trackCursor, 3);
}

// In the order list the same keys mark, copy, cut and paste positions.
TEST_F(Marking, OrderPositionsGoThroughTheClipboard) {
  for (int p = 1; p <= 6; ++p) h.module.orderList[p] = uint8_t(10 + p);
  h.scan(SCAN_F2);
  h.scan(SCAN_DOWN);  // position 2
  h.scan(SCAN_SHIFT_DOWN);
  h.scan(SCAN_SHIFT_DOWN);
  h.key(KEY_CTRL_C);  // positions 2 and 3: 12, 13
  h.run();
  EXPECT_EQ(messageLine(), "Copied: positions 002..003.");
  EXPECT_EQ(h.screen.attribute(3, 60), h.screen.colour(COLOUR_BLOCK));
  EXPECT_EQ(h.screen.attribute(4, 78), h.screen.colour(COLOUR_BLOCK));
  EXPECT_NE(h.screen.attribute(5, 60), h.screen.colour(COLOUR_BLOCK));
  for (int i = 0; i < 5; ++i) h.scan(SCAN_DOWN);  // position 9, after the song's end
  h.key(KEY_CTRL_V);
  h.run();
  const std::array<uint8_t, 12> pasted = {0, 11, 12, 13, 14, 15, 16, 0, 0, 12, 13, 0};
  EXPECT_TRUE(std::equal(pasted.begin(), pasted.end(), h.module.orderList.begin()));
  // Mixing writes only empty positions: at position 6, only 8 is empty.
  h.scan(SCAN_UP);
  h.scan(SCAN_UP);
  h.scan(SCAN_UP);
  h.scan(SCAN_ALT_F);
  h.run();
  const std::array<uint8_t, 12> mixed = {0, 11, 12, 13, 14, 15, 16, 13, 0, 12, 13, 0};
  EXPECT_TRUE(std::equal(mixed.begin(), mixed.end(), h.module.orderList.begin()));
  // Cut: the positions go and those after them move up.
  h.scan(SCAN_HOME);
  h.scan(SCAN_SHIFT_DOWN);
  h.scan(SCAN_SHIFT_DOWN);
  h.key(KEY_CTRL_X);
  h.run();
  const std::array<uint8_t, 12> cut = {0, 13, 14, 15, 16, 13, 0, 12, 13, 0, 0, 0};
  EXPECT_TRUE(std::equal(cut.begin(), cut.end(), h.module.orderList.begin()));
  EXPECT_EQ(h.module.orderList[ORDER_POSITIONS], 0);
  EXPECT_FALSE(h.editor.mark.marked());
  // One undo step each.
  h.key(KEY_CTRL_Z);
  h.key(KEY_CTRL_Z);
  h.run();
  EXPECT_TRUE(std::equal(pasted.begin(), pasted.end(), h.module.orderList.begin()));
}

// Keys with nothing to work on say so on the message line and change nothing.
TEST(BlockKeys, WithNothingToWorkOnTheySaySoAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(EditorHarness&)> keys;
    std::string_view message;
  };
  const Case cases[] = {
      {"paste with an empty clipboard", [](EditorHarness& h) { h.key(KEY_CTRL_V); }, EMPTY_CLIPBOARD_TEXT},
      {"paste mixing with an empty clipboard", [](EditorHarness& h) { h.scan(SCAN_ALT_F); }, EMPTY_CLIPBOARD_TEXT},
      {"positions pasted from an empty clipboard",
       [](EditorHarness& h) {
         h.scan(SCAN_F2);
         h.key(KEY_CTRL_V);
       },
       EMPTY_CLIPBOARD_TEXT},
      {"transpose without a block", [](EditorHarness& h) { h.key(KEY_CTRL_U); }, NO_BLOCK_TEXT},
      {"an octave down without a block", [](EditorHarness& h) { h.scan(SCAN_ALT_5); }, NO_BLOCK_TEXT},
      {"copy without a block", [](EditorHarness& h) { h.key(KEY_CTRL_C); }, NO_BLOCK_TEXT},
      {"cut without a block", [](EditorHarness& h) { h.key(KEY_CTRL_X); }, NO_BLOCK_TEXT},
      {"the sample without a block", [](EditorHarness& h) { h.scan(SCAN_ALT_N); }, NO_BLOCK_TEXT},
      {"volumes without a block", [](EditorHarness& h) { h.scan(SCAN_ALT_Q); }, NO_BLOCK_TEXT},
      {"clear without a block", [](EditorHarness& h) { h.key(KEY_CTRL_K); }, NO_BLOCK_TEXT},
      {"interpolation of one row",
       [](EditorHarness& h) {
         h.scan(SCAN_SHIFT_RIGHT);
         h.key(KEY_CTRL_T);
       },
       SHORT_BLOCK_TEXT},
      {"interpolation of notes alone",
       [](EditorHarness& h) {
         h.scan(SCAN_SHIFT_DOWN);
         h.scan(SCAN_SHIFT_DOWN);
         h.key(KEY_CTRL_T);
       },
       NO_INTERPOLATED_FIELDS_TEXT},
      {"the sample of a block without notes",
       [](EditorHarness& h) {
         h.key(KEY_TAB);
         h.scan(SCAN_SHIFT_DOWN);
         h.scan(SCAN_ALT_N);
         h.answer("05");
       },
       NO_NOTES_TEXT},
      {"a block in the sample names",
       [](EditorHarness& h) {
         h.scan(SCAN_F3);
         h.scan(SCAN_ALT_D);
       },
       NO_BLOCKS_HERE_TEXT},
      {"copy in the sample names",
       [](EditorHarness& h) {
         h.scan(SCAN_F3);
         h.key(KEY_CTRL_C);
       },
       NO_BLOCKS_HERE_TEXT},
      {"the row of the end row",
       [](EditorHarness& h) {
         h.scan(SCAN_END);
         h.scan(SCAN_ALT_7);
       },
       END_ROW_PLAYS_NOTHING_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorHarness h;
    test::layoutPatterns(h.module, [](int p) { return p == 1 ? 20 : 0; });
    for (uint32_t r = 0; r < 20; ++r) h.module.setEvent(1, r, 0, test::note(uint8_t(0x40 + r % 12), 1));
    const test::ModuleBytes before = test::moduleBytes(h.module);
    c.keys(h);
    h.run();
    std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
    EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.message);
    EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
    EXPECT_EQ(h.editor.history.steps.undoable(), nullptr);
  }
}

}  // namespace
}  // namespace rux
