/*
 * Checks the lines shown when the terminal is too small: first the exact wording for chosen
 * windows, then the fit for every size up to 80 × 50.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/size_message.h"

namespace rux {
namespace {

using Lines = std::vector<std::string>;

// The text gives way in steps as the window shrinks. At 20 × 5 the advice goes, at 20 × 2 the
// short wording is used, at 12 columns the window's own size goes, and at 5 the spaces around the
// sign go. A 1 × 1 window keeps one digit.
TEST(SizeMessage, WrapsAndShortensToTheWindow) {
  struct Case {
    int rowsNeeded, columns, lines;
    Lines shown;
  } cases[] = {
      {50,
       80,
       24,
       {"RUX needs a terminal of 80 × 50 characters;", "this one is 80 × 24.",
        "Make the window larger and RUX carries on."}},
      {50,
       30,
       8,
       {"RUX needs a terminal of", "80 × 50 characters;", "this one is 30 × 8.", "Make the window larger and RUX",
        "carries on."}},
      {50, 20, 5, {"RUX needs a terminal", "of 80 × 50", "characters;", "this one is 20 × 5."}},
      {43, 20, 2, {"RUX needs 80 × 43;", "this one is 20 × 2."}},
      {50, 12, 2, {"RUX needs", "80 × 50."}},
      {50, 7, 1, {"80 × 50"}},
      {50, 5, 1, {"80×50"}},
      {50, 3, 2, {"80×", "50"}},
      {50, 1, 1, {"8"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sizeMessageLines(c.rowsNeeded, c.columns, c.lines), c.shown) << c.columns << " × " << c.lines;
}

TEST(SizeMessage, FitsEveryWindowDownToOneByOne) {
  for (int columns = 1; columns <= 80; ++columns)
    for (int lines = 1; lines <= 50; ++lines) {
      Lines shown = sizeMessageLines(50, columns, lines);
      ASSERT_FALSE(shown.empty());
      ASSERT_LE(int(shown.size()), lines) << columns << " × " << lines;
      // Width is counted in columns, not bytes: × takes two bytes in UTF-8, so "80 × 50" is 8
      // bytes but 7 columns.
      for (const std::string& line : shown)
        ASSERT_LE(displayWidth(line), columns) << columns << " × " << lines << ": " << line;
    }
}

}  // namespace
}  // namespace rux
