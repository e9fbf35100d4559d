/*
 * Tests the key help in two ways: the lists that keyHelpLines builds for a mode, and the window
 * that Alt-/ opens over the editor. The list tests look up exact pairs of keys and text. The
 * window tests give runSteps a script of key presses and compare the screens it returns, one for
 * each step, so an index into them is the number of a step. Closing the window must bring back the
 * screen that was there before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/key_help.h"
#include "editor/menus.h"
#include "editor_harness.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

// A copy of the cells, so that a later repaint of the same screen can't change what a test
// compares against.
std::vector<uint8_t> cellsOf(const Screen& s) { return {s.cells().begin(), s.cells().end()}; }

// Where a text stands on a screen: its row, or −1.
int rowOf(const Screen& s, const std::string& text) {
  for (int r = 0; r < s.rows(); ++r)
    if (s.rowText(r).find(text) != std::string::npos) return r;
  return -1;
}

// Both fields must match exactly: keys that share a line are given joined, as in "Left,
// Backspace".
bool hasLine(const std::vector<HelpLine>& lines, const std::string& keys, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const HelpLine& l) { return l.keys == keys && l.text == text; });
}

TEST(KeyHelp, EachModeListsItsKeysFromTheTables) {
  const auto notes = keyHelpLines(HELP_NOTES);
  const auto orders = keyHelpLines(HELP_ORDERS);
  EXPECT_TRUE(hasLine(notes, "c d e f g a b", "a note (on the note)"));
  EXPECT_TRUE(hasLine(notes, "Alt-P", "play the song from the start"));
  EXPECT_TRUE(hasLine(notes, "F10", "the menu used last"));
  EXPECT_TRUE(hasLine(notes, "Esc", "unmark the block; none: the menu used last"));
  EXPECT_TRUE(hasLine(notes, "Ctrl+C", "copy the block"));
  EXPECT_TRUE(hasLine(notes, "Shift+Down", "mark the block down"));
  EXPECT_TRUE(hasLine(orders, "Ctrl+V", "paste positions at the cursor"));
  EXPECT_TRUE(hasLine(notes, "Left, Backspace", "cursor left"));
  EXPECT_TRUE(hasLine(notes, "Ctrl+Backspace", "delete the row under the cursor"));
  EXPECT_TRUE(hasLine(notes, "Tab", "next track"));
  EXPECT_TRUE(hasLine(notes, "Alt-/", "these keys"));
  EXPECT_TRUE(hasLine(notes, "F12", "write the configuration to RUX.CFG"));
  EXPECT_TRUE(hasLine(orders, "0 .. 9", "the pattern number (up to 255)"));
  EXPECT_TRUE(hasLine(orders, "PgUp", "16 rows up"));
  // Keys of the notes mode must stay out of the modes where they don't apply.
  EXPECT_FALSE(hasLine(orders, "Ctrl+Backspace", "delete the row under the cursor"));
  EXPECT_FALSE(hasLine(orders, "c d e f g a b", "a note (on the note)"));
  const auto names = keyHelpLines(HELP_NAMES);
  EXPECT_TRUE(hasLine(names, "Tab", "next column of names"));
  EXPECT_FALSE(hasLine(names, "PgUp", "16 rows up"));
  const auto menus = keyHelpLines(HELP_MENUS);
  EXPECT_TRUE(hasLine(menus, "Enter", "run the item"));
  EXPECT_FALSE(hasLine(menus, "Alt-P", "play the song from the start"));
  // Every line fits the window: the keys in their column, the text inside the frame.
  for (HelpMode mode : {HELP_NOTES, HELP_ORDERS, HELP_NAMES, HELP_MENUS}) {
    for (const HelpLine& l : keyHelpLines(mode)) {
      // The keys start at column 6 and the text at column 32: 25 characters end at column 30 and
      // leave one blank between them.
      EXPECT_LE(l.keys.size(), 25u) << l.keys;
      EXPECT_LE(l.text.size(), 43u) << l.text;  // the window's inner width
    }
  }
}

// A key added to the tables without a help text would be missing from the help.
TEST(KeyHelp, EveryKeyOfTheTablesIsListed) {
  // The lines of three modes together: a key passes if at least one of them lists it, as many keys
  // work in a single mode.
  std::vector<HelpLine> all;
  for (HelpMode mode : {HELP_NOTES, HELP_ORDERS, HELP_NAMES}) {
    const auto lines = keyHelpLines(mode);
    all.insert(all.end(), lines.begin(), lines.end());
  }
  for (int op = 0; op < int(Operation::COUNT); ++op) {
    for (const std::string& key : operationKeys(Operation(op))) {
      const bool listed = std::any_of(all.begin(), all.end(), [&](const HelpLine& l) {
        // The separators added at both ends make this a match of whole keys: "Left, Backspace"
        // becomes ", Left, Backspace," and holds " Backspace,", while "Ctrl+Backspace" doesn't,
        // since a plus sign stands before the word.
        return (", " + l.keys + ",").find(" " + key + ",") != std::string::npos;
      });
      EXPECT_TRUE(listed) << key << " (operation " << op << ")";
    }
  }
  const auto notes = keyHelpLines(HELP_NOTES);
  EXPECT_TRUE(hasLine(notes, "Alt-K", "piano keys on/off in the note column"));
  EXPECT_TRUE(hasLine(notes, "Alt-9", "piano keys: edit step down"));
  EXPECT_TRUE(hasLine(notes, "Alt--", "piano keys: octave down"));
}

TEST(KeyHelp, AltSlashShowsTheModesKeysAndEscRestoresTheScreen) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 20));
  h.state.cursorLine = 3;
  h.run();
  // Taken after a first run has painted the pattern; the screen after Esc must equal it cell for
  // cell.
  const std::vector<uint8_t> before = cellsOf(h.screen);
  auto screens = h.runSteps({[&] { h.scan(SCAN_ALT_SLASH); }, [&] { h.scan(SCAN_PGDN); }, [&] { h.scan(SCAN_PGUP); },
                             [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 4u);
  const Screen& first = screens[0];
  EXPECT_GE(rowOf(first, "Keys: notes"), 0);
  EXPECT_GE(rowOf(first, "c d e f g a b"), 0);
  const int rowsPerPage = 40;  // rows 5..44 of the 50-line screen
  const auto lines = keyHelpLines(HELP_NOTES);
  // Must hold before the lines below read lines[39] and lines[40]: with 40 lines or fewer the
  // second index would lie past the end.
  ASSERT_GT(int(lines.size()), rowsPerPage) << "the notes help no longer needs a second page";
  // Pages rounded up: 41 lines give (41 + 39) / 40 = 2, and 40 lines would give 1.
  const std::string pages = std::to_string((lines.size() + rowsPerPage - 1) / rowsPerPage);
  EXPECT_EQ(first.text(5, 6, int(lines[0].keys.size())), lines[0].keys);
  EXPECT_EQ(first.text(44, 32, int(lines[39].text.size())), lines[39].text);
  EXPECT_GE(rowOf(first, "Page 1 of " + pages + ": PgDn, PgUp; Esc closes"), 0);
  // The second page starts with the 41st line; PgUp goes back.
  EXPECT_EQ(screens[1].text(5, 32, int(lines[40].text.size())), lines[40].text);
  EXPECT_GE(rowOf(screens[1], "Page 2 of " + pages), 0);
  EXPECT_EQ(cellsOf(screens[2]), cellsOf(first));
  EXPECT_EQ(cellsOf(screens[3]), before);
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

TEST(KeyHelp, OrdersModeAndTheShortLayout) {
  EditorHarness h(true);
  auto screens = h.runSteps({[&] {
                               // F2 comes first, in the same step, because the help lists the keys
                               // of the mode that is on when it opens.
                               h.scan(SCAN_F2);
                               h.scan(SCAN_ALT_SLASH);
                             },
                             [&] { h.key(KEY_ESC); }});
  EXPECT_GE(rowOf(screens[0], "Keys: orders"), 0);
  // Two pages of 33 lines mean that the orders help has 34 to 66 lines; a change of its length
  // beyond that needs a new number here.
  EXPECT_GE(rowOf(screens[0], "Page 1 of 2"), 0);  // 33 lines a page on 43 rows
  EXPECT_EQ(rowOf(screens[0], "a note (on the note)"), -1);
  EXPECT_EQ(rowOf(screens[1], "Keys: orders"), -1);
}

// The first Esc closes just the help and leaves the menu open; the second closes the menu.
TEST(KeyHelp, InAMenuTheMenusKeysAndBackToTheMenu) {
  EditorHarness h;
  auto screens = h.runSteps(
      {[&] { h.scan(SCAN_F5); }, [&] { h.scan(SCAN_ALT_SLASH); }, [&] { h.key(KEY_ESC); }, [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_GE(rowOf(screens[1], "Keys: menus"), 0);
  EXPECT_GE(rowOf(screens[1], "run the item"), 0);
  EXPECT_EQ(rowOf(screens[1], "Page 1"), -1);           // one page
  EXPECT_EQ(cellsOf(screens[2]), cellsOf(screens[0]));  // the menu as it was
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  EXPECT_EQ(rowOf(screens[3], "Play song"), -1);
}

}  // namespace
}  // namespace rux
