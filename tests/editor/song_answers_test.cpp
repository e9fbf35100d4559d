// Reading the answers of the tempo, volume, signature and song-name prompts.
#include "editor/song_answers.h"

#include <gtest/gtest.h>

namespace rux {
namespace {

// The tempo counts only for accepted answers; refused ones leave it empty.
struct TempoCase {
  const char* answer;
  bool accepted;
  Tempo tempo;
};

class TempoAnswers : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoAnswers, GiveTheTempoOrNothing) {
  const TempoCase& c = GetParam();
  auto tempo = tempoAnswer(c.answer);
  // Must stop the test on a mismatch, since the tempo is dereferenced below.
  ASSERT_EQ(tempo.has_value(), c.accepted) << c.answer;
  if (c.accepted) {
    EXPECT_EQ(*tempo, c.tempo) << c.answer;
  }
}

// The whole part must lie from 11 to 999, leading zeros aside. Digits after the point are
// thousandths filled up from the right, so "5" means 500 and "25" means 250; a fourth digit is
// dropped, and a second point ends the reading. An answer with nothing before the point is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, TempoAnswers,
                         ::testing::Values(TempoCase{"125", true, {125, 0}}, TempoCase{"125.5", true, {125, 500}},
                                           TempoCase{"125.25", true, {125, 250}}, TempoCase{"10", false, {}},
                                           TempoCase{"1000", false, {}}, TempoCase{"11", true, {11, 0}},
                                           TempoCase{"999.999", true, {999, 999}}, TempoCase{".", false, {}},
                                           TempoCase{"", false, {}}, TempoCase{"120.1.2", true, {120, 0}},
                                           TempoCase{"120..", true, {120, 0}}, TempoCase{"0000120", true, {120, 0}},
                                           TempoCase{"120.", true, {120, 0}}, TempoCase{".500", false, {}},
                                           TempoCase{"99.1234", true, {99, 123}}));

TEST(SongAnswers, TempoDefaultHasThreeThousandthsDigits) {
  SongHeader header;
  EXPECT_EQ(tempoDefault(header), "120.000");
  header.tempoWhole = 99;
  // Without the padding zeros the default would read "99.5", which taken as an answer means 500
  // thousandths instead of 5.
  header.tempoThousandths = 5;
  EXPECT_EQ(tempoDefault(header), "99.005");
}

TEST(SongAnswers, Volume) {
  // Zero is a valid volume and must stay distinct from a refusal, which is an empty optional.
  EXPECT_EQ(volumeAnswer("0"), uint8_t(0));
  EXPECT_EQ(volumeAnswer("250"), uint8_t(250));
  EXPECT_EQ(volumeAnswer("075"), uint8_t(75));
  EXPECT_FALSE(volumeAnswer("251"));
  EXPECT_FALSE(volumeAnswer(""));
  // The range has to be checked before narrowing to a byte: 999 cut to eight bits is 231, which
  // would pass as a volume.
  EXPECT_FALSE(volumeAnswer("999"));
}

TEST(SongAnswers, Signature) {
  EXPECT_EQ(signatureAnswer("3/4"), (Signature{3, 4}));
  EXPECT_EQ(signatureAnswer("99/1"), (Signature{99, 1}));
  EXPECT_EQ(signatureAnswer("16/16"), (Signature{16, 16}));
  // Both numbers must be present and above zero, with nothing before, between or after them except
  // the one slash.
  for (const char* refused : {"/4", "3/", "0/4", "100/4", "3/A", "3-4", "", "/", "3/4/4", " 3/4", "3/0"})
    EXPECT_FALSE(signatureAnswer(refused)) << refused;
  SongHeader header;
  header.signatureTop = 3;
  header.signatureBottom = 4;
  EXPECT_EQ(signatureDefault(header), "3/4");
}

TEST(SongAnswers, SongName) {
  EXPECT_FALSE(songNameAnswer(""));
  // Names are filled with blanks to 32 characters.
  EXPECT_EQ(songNameAnswer("Moon")->str(), "Moon" + std::string(28, ' '));
  EXPECT_EQ(songNameAnswer(std::string(32, 'x'))->str(), std::string(32, 'x'));
}

}  // namespace
}  // namespace rux
