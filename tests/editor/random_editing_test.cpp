// Long random editing sessions on the editing rules: whatever the keys, the arena stays
// packed, the cursors stay in their ranges, the view inside its pattern, and no byte outside
// the pattern storage changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "tests/support/arena_checks.h"
#include "editor/block_rows.h"
#include "editor/edit_cursor.h"
#include "editor/pattern_editor.h"

namespace rux {
namespace {

constexpr Paragraph FIRST = 1;
// Little room on purpose of the checks at the end: the six patterns must reach 118 rows together
// and some typed keys must be refused, which a far larger arena might not bring about in one
// session.
constexpr Paragraph TOP = FIRST + 289 + 120;
// The letters a to f occur twice in either case, so they are drawn twice as often as the other
// characters.
constexpr std::string_view KEYS = "cdefgabCDEFGAB*.- #123456789abcdef0ABCDEFxyz!@:?";

struct Session {
  std::unique_ptr<Module> module = std::make_unique<Module>(FIRST, TOP);
  EditorState state;
  // The fixed seed repeats the same session on each run. Changing the seed, the key set or the
  // odds in step() gives another session, and the totals expected at the end may then no longer be
  // reached.
  std::mt19937 random{12345};
  // Counts typed characters that were answered with a non-empty text.
  int refusals = 0;
  int mostRows = 0;

  // Both ends are included and low must not exceed high, so callers leave early when a pattern has
  // no rows.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  void blockOperation() {
    int p = pick(1, 6);
    int rows = module->patterns[p].rows;
    if (rows == 0) return;
    int left = pick(1, rows), right = pick(left, rows);
    // The last track is always chosen, so the choice is never empty.
    TrackChoice tracks{pick(0, 1) == 1, pick(0, 1) == 1, pick(0, 1) == 1, true};
    // Only 0 to 2 do anything; the other half of the draws change nothing.
    switch (pick(0, 5)) {
      case 0: clearRowRange(*module, p, left, right, tracks); break;
      case 1: {
        // The target may be the source pattern itself, so overlapping copies occur too.
        int d = pick(1, 6);
        if (module->patterns[d].rows == 0) return;
        copyRowBlock(*module, p, left, right, d, pick(1, module->patterns[d].rows), tracks);
        break;
      }
      case 2:
        removeRowRange(*module, p, left, right);
        // Removing rows can leave the cursor beyond the end of the shown pattern: on row 10, say,
        // when only 4 rows remain. It goes back to the top before the view is fitted.
        if (cursorRow(state) > module->patterns[state.currentPattern].rows) {
          state.topRow = 0;
          state.cursorLine = 1;
        }
        fitViewToPattern(state, *module);
        break;
      default: break;
    }
  }

  void step() {
    // Of the 30 values, 15 to 29 fall to the default, so about half the steps type a character.
    switch (pick(0, 29)) {
      case 0: cursorUp(state, *module); break;
      case 1: cursorDown(state, *module); break;
      case 2: cursorLeft(state); break;
      case 3: cursorRight(state); break;
      case 4: cursorPageUp(state, *module); break;
      case 5: cursorPageDown(state, *module); break;
      case 6: nextField(state); break;
      case 7: carriageReturn(state, *module); break;
      case 8: chooseEditMode(state, uint8_t(pick(0, 9) < 8 ? EDIT_NOTES : pick(1, 2))); break;
      case 9:
        if (pick(0, 3) == 0) deleteRowAtCursor(*module, state, false);
        break;
      case 10:
        state.currentPattern = pick(1, 6);
        // The new pattern may be shorter than the old position, so the view starts again at its
        // top.
        state.topRow = 0;
        state.cursorLine = 1;
        break;
      case 11: blockOperation(); break;
      case 12:
      case 13:
      case 14: carriageReturn(state, *module); break;
      default:
        if (!typeCharacter(*module, state, uint8_t(KEYS[std::size_t(pick(0, int(KEYS.size()) - 1))])).empty())
          ++refusals;
    }
    int rows = 0;
    for (int p = 1; p <= 6; ++p) rows += module->patterns[p].rows;
    mostRows = std::max(mostRows, rows);
  }

  ::testing::AssertionResult cursorsInRange() const {
    int rows = module->patterns[state.currentPattern].rows;
    // The places left out, 4, 5, 8 and 12, are the blanks of a note field such as "A#1  00 .00
    // 40".
    static constexpr int COLUMNS[] = {1, 2, 3, 6, 7, 9, 10, 11, 13, 14};
    if (std::find(std::begin(COLUMNS), std::end(COLUMNS), state.noteColumn) == std::end(COLUMNS))
      return ::testing::AssertionFailure() << "noteColumn " << state.noteColumn;
    if (state.cursorLine < 1 || state.cursorLine > 16 || cursorRow(state) > rows)
      return ::testing::AssertionFailure() << "cursor line " << state.cursorLine << " row " << cursorRow(state);
    // The window has 16 lines, so the view may go one line past the last row: with 20 rows topRow
    // reaches 5.
    if (state.topRow < 0 || state.topRow > std::max(0, rows - 15))
      return ::testing::AssertionFailure() << "topRow " << state.topRow << " with " << rows << " rows";
    if (state.orderTop < 1 || state.orderTop > 239 || state.orderLine < 1 || state.orderLine > 17 ||
        state.orderColumn < 1 || state.orderColumn > 14 || state.orderColumn == 4)
      return ::testing::AssertionFailure() << "order cursor";
    if (state.nameRow < 1 || state.nameRow > 8 || state.nameColumn < 0 || state.nameColumn > 3 || state.namePos < 1 ||
        state.namePos > 12)
      return ::testing::AssertionFailure() << "name cursor";
    return ::testing::AssertionSuccess();
  }
};

TEST(RandomEditing, KeepsTheArenaPackedAndTheCursorsInRange) {
  Session s;
  // Sample paragraphs below arenaTop must never change.
  auto samples = s.module->arena.span(toLinear(Paragraph(TOP - 32), 0), 32 * PARAGRAPH_BYTES);
  std::fill(samples.begin(), samples.end(), 0xA5);
  for (int i = 0; i < 40000; ++i) {
    s.step();
    ASSERT_TRUE(s.cursorsInRange()) << "after step " << i;
    // The costlier check runs on every 97th step only, so the step it names may come up to 96
    // steps after the damage. The check after the loop covers the rest.
    if (i % 97 == 0) {
      ASSERT_TRUE(test::arenaPacked(*s.module)) << "after step " << i;
    }
  }
  EXPECT_TRUE(test::arenaPacked(*s.module));
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](uint8_t b) { return b == 0xA5; }));
  // The session filled the arena at times and met "Out of memory!".
  EXPECT_GE(s.mostRows, 118);
  EXPECT_GT(s.refusals, 0);
}

}  // namespace
}  // namespace rux
