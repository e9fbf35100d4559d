/*
 * Checks how answers typed in the setup dialogs become settings: directories, the output code, the
 * Sound Blaster port and the rates. The functions that choose a code, port or timer rate also take
 * the current value, which they fall back on when the answer is refused, so those cases start from
 * a value that shows whether it was kept.
 */
#include <gtest/gtest.h>

#include "setup/answer_rules.h"

namespace rux {
namespace {

TEST(DirectoryAnswer, GetsItsBackslash) {
  EXPECT_EQ(directoryFromAnswer("C:\\MODS"), "C:\\MODS\\");
  EXPECT_EQ(directoryFromAnswer("C:\\MODS\\"), "C:\\MODS\\");
  // An empty answer stays empty: a backslash alone would name the root directory.
  EXPECT_EQ(directoryFromAnswer(""), "");
}

TEST(DirectoryAnswer, AFullFieldHasNoRoomForTheBackslash) {
  // The field holds 52 characters. 51 leave room for the backslash, 52 do not, and 60 are cut to
  // 52.
  std::string full(52, 'A');
  EXPECT_EQ(directoryFromAnswer(full), full);
  EXPECT_EQ(directoryFromAnswer(std::string(51, 'A')), std::string(51, 'A') + "\\");
  EXPECT_EQ(directoryFromAnswer(std::string(60, 'B')), std::string(52, 'B'));
}

TEST(DirectoryLabels, AreShownInTheDialogsOrder) {
  std::string labels;
  for (int slot : DIRECTORY_ORDER) labels += std::string(directoryLabel(slot)) + "|";
  EXPECT_EQ(labels,
            "Modules:     |Songs:       |Samples:     |Patterns:    |PC's STM:    |PC's MTM:    |Amiga's MOD: |");
}

struct OutputCase {
  const char* answer;
  uint8_t current;
  uint8_t expected;
};

TEST(OutputAnswer, SelectsTheCodeOfItsText) {
  const OutputCase cases[] = {
      {"I", 3, 0},
      {"1", 0, 1},
      {"2", 0, 2},
      {"3", 0, 3},
      {"4", 0, 4},
      {"S", 0, 5},
      {"12", 0, 6},
      {"13", 0, 7},
      {"14", 0, 8},
      {"23", 0, 9},
      {"24", 0, 10},
      {"34", 0, 11},
      {"S3", 0, 12},
      {"M", 0, 13},
      {"MA", 0, 14},
      {"B1", 0, 15},
      {"B2", 0, 16},
      {"MS", 0, 17},
      {"MB", 0, 18},
      {"A", 0, 19},
      {"AZ", 0, 19},
      {"IX", 2, 0},
      {"4Q", 2, 4},
      // The examples: 15 and MX keep the code; 3 and S with anything select 11 and 12.
      {"15", 7, 7},
      {"3X", 0, 11},
      {"3Z", 5, 11},
      {"SX", 0, 12},
      {"S9", 3, 12},
      {"MX", 9, 9},
      {"21", 4, 4},
      {"B", 0, 16},
      {"B7", 0, 16},
      {"X", 6, 6},
      {"", 6, 6},
      {"9", 1, 1},
  };
  for (const OutputCase& c : cases)
    EXPECT_EQ(outputCodeFromAnswer(c.answer, c.current), c.expected) << "answer " << c.answer;
}

TEST(OutputAnswer, EveryCodesOwnTextSelectsIt) {
  for (uint8_t code = 0; code < 20; ++code) {
    std::string_view text = outputCodeText(code);
    // A lone B selects card 2, so card 1 needs its digit.
    EXPECT_EQ(outputCodeFromAnswer(text, code == 0 ? 1 : 0), code) << text;
  }
  // 20 is one past the last code.
  EXPECT_EQ(outputCodeText(20), "");
}

// The digits are read as hexadecimal. Of the addresses tried, 210, 220 and 260 are taken, while
// 225 and 270 leave the current port. 00220 is refused for its five digits, although its value
// would do.
TEST(SbAnswer, TakesOnlyTheCardsAddresses) {
  EXPECT_EQ(sbPortFromAnswer("220", 0x240), 0x220);
  EXPECT_EQ(sbPortFromAnswer("0260", 0x220), 0x260);
  EXPECT_EQ(sbPortFromAnswer("210", 0x220), 0x210);
  EXPECT_EQ(sbPortFromAnswer("0225", 0x240), 0x240);
  EXPECT_EQ(sbPortFromAnswer("270", 0x240), 0x240);
  EXPECT_EQ(sbPortFromAnswer("", 0x230), 0x230);
  EXPECT_EQ(sbPortFromAnswer("00220", 0x230), 0x230);
  EXPECT_EQ(sbPortText(0x220), "0220");
}

struct RateCase {
  const char* answer;
  uint16_t current;
  uint16_t expected;
};

// The timer divides 1193180 by a whole number, so a rate moves to the nearest one it can give,
// with the fraction dropped: 20000 needs 59.66, which becomes 60, and 1193180 / 60 = 19886. 70000
// must be refused before it is cut to 16 bits, where it would turn into 4464, a rate in range.
TEST(PHertzAnswer, BecomesARateTheTimerGives) {
  const RateCase cases[] = {
      {"10026", 8000, 10026},
      {"1001", 8000, 1000},
      {"44100", 8000, 44191},
      {"20000", 8000, 19886},
      {"50000", 10026, 10026},
      {"70000", 10026, 10026},
      {"1000", 10026, 10026},
      {"", 10026, 10026},
      {"49999", 8000, 49715},
      // A refused answer still leaves a timer rate behind.
      {"99999", 44100, 44191},
  };
  for (const RateCase& c : cases) EXPECT_EQ(pHertzFromAnswer(c.answer, c.current), c.expected) << c.answer;
}

TEST(RateAnswer, IsReadAsAWholeNumber) {
  EXPECT_EQ(rateFromAnswer("08448"), 8448u);
  EXPECT_EQ(rateFromAnswer("70000"), 70000u);
  EXPECT_EQ(rateFromAnswer(""), 0u);
  // Both bounds are excluded: 1001 to 49999 is accepted.
  EXPECT_FALSE(rateAccepted(70000));
  EXPECT_FALSE(rateAccepted(50000));
  EXPECT_FALSE(rateAccepted(1000));
  EXPECT_TRUE(rateAccepted(1001));
  EXPECT_TRUE(rateAccepted(49999));
}

}  // namespace
}  // namespace rux
