// Clear, Copy, Delete and Clear all through the real main loop: the forms, their fields and
// what they do to the patterns.
#include <gtest/gtest.h>

#include "tests/support/arena_checks.h"
#include "editor/input_wait.h"
#include "editor_harness.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct BlockForms : ::testing::Test {
  EditorHarness h;

  // Pattern p with rows rows, each event telling its pattern, row and track.
  void makePattern(int p, int rows) {
    ASSERT_TRUE(insertRows(h.module, p, 0, uint32_t(rows)));
    for (int r = 0; r < rows; ++r)
      for (int t = 0; t < 4; ++t) h.module.setEvent(p, uint32_t(r), t, mark(p, r, t));
  }
  static NoteEvent mark(int p, int r, int t) {
    return NoteEvent{{uint8_t(0x10 + r), uint8_t(p), uint8_t(0x80 + t), uint8_t(0x10 * t)}};
  }
  // An Edit menu item (5 Copy, 6 Delete, 7 Clear, 8 Clear all).
  void editItem(int item) { h.menuItem(SCAN_F6, item); }
  void answer(int value) { h.answer(value); }
  void accept() { h.key(KEY_ENTER); }
  NoteEvent at(int p, int row1, int t) const { return h.module.event(p, uint32_t(row1 - 1), t); }
};

TEST_F(BlockForms, ClearFormShowsItsFieldsAndClearsOneTrack) {
  makePattern(1, 6);
  auto screens = h.runSteps({[&] { editItem(7); },
                             [&] {
                               h.type("134");  // only track 2 stays on
                             },
                             [&] {
                               accept();  // tracks
                               accept();  // pattern 1
                               accept();  // Left 1
                               answer(4);
                             }});
  ASSERT_EQ(screens.size(), 3u);
  const Screen& form = screens[0];
  EXPECT_EQ(form.text(24, 32, 16), "Tracks:  1 2 3 4");
  EXPECT_EQ(form.text(25, 32, 10), "Pattern: 1");
  EXPECT_EQ(form.text(26, 32, 10), "Left:    1");
  EXPECT_EQ(form.text(27, 32, 10), "Right:   6");
  EXPECT_EQ(form.character(22, 29), 0xC9);
  EXPECT_EQ(form.character(29, 51), 0xBC);
  for (int c = 41; c <= 47; ++c) EXPECT_EQ(form.attribute(24, c), h.screen.colour(18)) << c;
  EXPECT_EQ(screens[1].text(24, 41, 7), "  2    ");
  for (int r = 1; r <= 6; ++r)
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(at(1, r, t), t == 1 && r <= 4 ? EMPTY_EVENT : mark(1, r - 1, t)) << r << " " << t;
  EXPECT_EQ(h.text(22, 24, 14), "...  00 .00 40");
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

TEST_F(BlockForms, ClearWithNoTrackOrAnInvalidFieldChangesNothing) {
  makePattern(1, 3);
  editItem(7);
  h.type("1234");
  accept();  // no track on: the window closes
  editItem(7);
  accept();
  accept();
  answer(0);  // Left 0 is out of range
  h.run();
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(at(1, r, 0), mark(1, r - 1, 0));
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

TEST_F(BlockForms, LeftDefaultsAreTheCursorRow) {
  makePattern(1, 30);
  h.run();
  for (int i = 0; i < 19; ++i) h.scan(SCAN_DOWN);  // row 20, the view scrolled
  auto screens = h.runSteps({[&] { h.scan(SCAN_ALT_C); }});
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(h.state.topRow + h.state.cursorLine, 20);
  EXPECT_EQ(screens[0].text(24, 30, 19), "Tracks:     1 2 3 4");
  EXPECT_EQ(screens[0].text(25, 30, 14), "Pattern:    1 ");
  EXPECT_EQ(screens[0].text(26, 30, 14), "Left:       20");
  EXPECT_EQ(screens[0].text(27, 30, 14), "Right:      31");
  EXPECT_EQ(screens[0].text(28, 30, 14), "To pattern: 1 ");
  EXPECT_EQ(screens[0].text(29, 30, 14), "Left:       20");
}

TEST_F(BlockForms, CopyGrowsAFourRowDestinationToEightRows) {
  makePattern(1, 10);
  makePattern(2, 4);
  h.scan(SCAN_ALT_C);
  accept();   // all tracks
  accept();   // pattern 1
  accept();   // Left 1
  answer(9);  // Right 9: rows 1 to 8
  answer(2);  // to pattern 2
  accept();   // Left 1
  h.scan(SCAN_INSERT);
  h.run();
  EXPECT_EQ(h.module.patterns[2].rows, 8);
  EXPECT_EQ(h.text(7, 41, 3), "008");
  for (int r = 1; r <= 8; ++r)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(at(2, r, t), mark(1, r - 1, t));
  for (int t = 0; t < 4; ++t) EXPECT_EQ(h.text(21 + 9, 7 + 17 * t, 3), "***");
  EXPECT_EQ(h.text(8, 12, 6), std::to_string((h.module.freeParagraphs()) * 16));
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
}

// A pattern with no rows yet takes the block at its end row, row 1: it grows to hold it. So
// does a pattern's end row after its last row, and the row after that is out of range.
TEST_F(BlockForms, CopyIntoAnEmptyPatternOrOntoTheEndRowGrowsIt) {
  makePattern(1, 10);
  makePattern(4, 2);
  struct Case {
    int destination, left, rows;
  };
  for (const Case c : {Case{3, 1, 8}, Case{4, 3, 10}, Case{4, 12, 10}}) {
    h.scan(SCAN_ALT_C);
    accept();
    accept();
    accept();
    answer(9);  // rows 1 to 8
    answer(c.destination);
    answer(c.left);
    h.run();
    EXPECT_EQ(h.module.patterns[c.destination].rows, c.rows) << c.destination << " " << c.left;
    EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  }
  for (int r = 1; r <= 8; ++r)
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(at(3, r, t), mark(1, r - 1, t));
      EXPECT_EQ(at(4, r + 2, t), mark(1, r - 1, t));
    }
  EXPECT_EQ(at(4, 1, 0), mark(4, 0, 0));
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
}

TEST_F(BlockForms, CopyWithoutRoomSaysOutOfMemory) {
  makePattern(1, 10);
  makePattern(2, 1);
  ASSERT_TRUE(insertRows(h.module, 200, 0, uint32_t(h.module.freeParagraphs() - 8)));
  std::vector<uint8_t> before = test::patternRows(h.module, 2);
  auto screens = h.runSteps({[&] {
                               h.key(KEY_TAB);
                               h.key(KEY_TAB);  // the edit cursor under the form's frame
                               h.scan(SCAN_ALT_C);
                               accept();
                               accept();
                               accept();
                               accept();  // rows 1 to 10: growth 9 needs 10 paragraphs
                               answer(2);
                               accept();
                             },
                             [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 32, 14), "Out of memory!");
  EXPECT_EQ(screens[0].attribute(22, 41), h.screen.colour(COLOUR_WINDOW_BORDER));
  EXPECT_EQ(screens[1].attribute(22, 41), h.screen.colour(COLOUR_EDIT_CURSOR));
  EXPECT_NE(screens[1].text(25, 32, 14), "Out of memory!");
  EXPECT_EQ(h.module.patterns[2].rows, 1);
  EXPECT_EQ(test::patternRows(h.module, 2), before);
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

// Copy's and Delete's Right is the first row left out: it goes up to the length + 1, which is
// its default, so the defaults take the whole pattern, the last row too.
TEST_F(BlockForms, CopyWithItsDefaultsCopiesTheWholePattern) {
  makePattern(1, 7);
  makePattern(2, 7);
  h.scan(SCAN_ALT_C);
  accept();   // all tracks
  accept();   // pattern 1
  accept();   // Left 1
  accept();   // Right 8
  answer(2);  // to pattern 2
  accept();   // Left 1
  h.run();
  EXPECT_EQ(h.module.patterns[2].rows, 7);
  for (int r = 1; r <= 7; ++r)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(at(2, r, t), mark(1, r - 1, t)) << r << " " << t;
  EXPECT_TRUE(test::endRowsMarked(h.module));
}

TEST_F(BlockForms, RightReachesOnePastTheLastRow) {
  makePattern(1, 7);
  makePattern(2, 3);
  // Copy rows 7..7 (Right 8) to row 3 of pattern 2: its last row, nothing grows.
  h.scan(SCAN_ALT_C);
  accept();
  accept();
  answer(7);
  answer(8);
  answer(2);
  answer(3);
  // Right 9 is beyond: the form closes, nothing is copied.
  h.scan(SCAN_ALT_C);
  accept();
  accept();
  answer(1);
  answer(9);
  h.run();
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  EXPECT_EQ(h.module.patterns[2].rows, 3);
  EXPECT_EQ(at(2, 1, 0), mark(2, 0, 0));
  EXPECT_EQ(at(2, 3, 0), mark(1, 6, 0));
  // Delete with its defaults: every row goes.
  editItem(6);
  accept();
  accept();
  accept();
  h.run();
  EXPECT_EQ(h.module.patterns[1].rows, 0);
  EXPECT_EQ(h.text(7, 41, 3), "000");
  EXPECT_EQ(h.state.topRow, 0);
  EXPECT_EQ(h.state.cursorLine, 1);
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
}

TEST_F(BlockForms, DeleteOfRowsThreeToThreeRemovesNothing) {
  makePattern(1, 5);
  editItem(6);
  accept();
  answer(3);
  answer(3);
  h.run();
  EXPECT_EQ(h.text(7, 41, 3), "005");
  editItem(6);
  accept();
  answer(2);
  answer(4);
  h.run();
  EXPECT_EQ(h.text(7, 41, 3), "003");
  EXPECT_EQ(at(1, 2, 0), mark(1, 3, 0));
  EXPECT_EQ(h.text(8, 12, 6), std::to_string((62789 - 1 - 289 - 3) * 16));
}

TEST_F(BlockForms, DeleteFormHasNoTrackSwitches) {
  makePattern(1, 7);
  auto screens = h.runSteps({[&] { editItem(6); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  const Screen& form = screens[0];
  EXPECT_EQ(form.character(23, 29), 0xC9);
  EXPECT_EQ(form.character(29, 51), 0xBC);
  EXPECT_EQ(form.text(24, 30, 21), std::string(21, ' '));
  EXPECT_EQ(form.text(25, 32, 10), "Pattern: 1");
  EXPECT_EQ(form.text(26, 32, 10), "Left:    1");
  EXPECT_EQ(form.text(27, 32, 10), "Right:   8");
  EXPECT_EQ(form.attribute(25, 42), h.screen.colour(COLOUR_WINDOW_CURSOR));  // the line cursor after "1"
  EXPECT_EQ(h.module.patterns[1].rows, 7);
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

TEST_F(BlockForms, DeleteBringsTheCursorBackInsideThePattern) {
  makePattern(1, 20);
  h.run();
  for (int i = 0; i < 18; ++i) h.scan(SCAN_DOWN);  // row 19
  editItem(6);
  accept();
  answer(1);
  answer(15);  // 14 rows go: 6 are left, the cursor row 19 is beyond the end row
  h.run();
  EXPECT_EQ(h.text(7, 41, 3), "006");
  EXPECT_EQ(h.state.topRow, 0);
  EXPECT_EQ(h.state.cursorLine, 1);
  EXPECT_EQ(h.text(5, 41, 3), "001");
  EXPECT_TRUE(h.screen.attribute(22, 7) == h.screen.colour(17));
}

TEST_F(BlockForms, ClearAllAnsweredWithEscChangesNothing) {
  makePattern(3, 2);
  h.module.header.tempoWhole = 99;
  h.module.orderList[2] = 3;
  auto screens = h.runSteps({[&] { editItem(8); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].text(25, 32, 15), "Are you sure: Y");
  EXPECT_EQ(h.module.patterns[3].rows, 2);
  EXPECT_EQ(h.module.header.tempoWhole, 99);
  EXPECT_EQ(h.module.orderList[2], 3);
  editItem(8);
  h.type("n");
  h.run();
  EXPECT_EQ(h.module.patterns[3].rows, 2);
}

TEST_F(BlockForms, ClearAllAnsweredYesEmptiesTheModule) {
  makePattern(3, 2);
  h.module.header.tempoWhole = 99;
  h.module.header.masterVolume = 180;
  h.module.orderList[2] = 3;
  h.module.samples[4].name.assign("KICK.SMP");
  h.state.arrangeOn = true;
  h.scan(SCAN_INSERT);
  editItem(8);
  h.key(KEY_ENTER);  // the default Y
  h.run();
  EXPECT_EQ(h.module.patterns[3].rows, 0);
  EXPECT_EQ(h.module.orderList[2], 0);
  EXPECT_TRUE(h.module.samples[4].name.blank());
  EXPECT_EQ(h.text(2, 48, 7), "120.000");
  EXPECT_EQ(h.text(7, 12, 3), "100");
  EXPECT_EQ(h.text(9, 12, 3), "Off");
  EXPECT_EQ(h.text(6, 41, 3), "001");
  EXPECT_EQ(h.text(8, 12, 6), "999984");
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
}

}  // namespace
}  // namespace rux
