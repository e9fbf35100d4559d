// Rows inserted while a song plays: the engine's order table and its next row follow the
// moved patterns, so playback goes on with the rows it was about to play.
#include <gtest/gtest.h>

#include "model/pattern_storage.h"
#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;

// Inserts count rows into pattern p at row at, as the editor does under the engine lock.
void insertWhilePlaying(Song& s, int p, uint32_t at, uint16_t count) {
  Paragraph rowsAt = Paragraph(s.module.patterns[p].segment + at);
  Paragraph later = p < PATTERNS - 1 ? s.module.patterns[p + 1].segment : s.module.spareParagraph();
  ASSERT_TRUE(insertRows(s.module, p, at, count));
  s.engine.followInsertedRows(rowsAt, later, count);
}

TEST(InsertedRows, GrowthOfThePlayedPatternKeepsTheNextPatternPlaying) {
  Song s;
  s.layout({{1, 2}, {2, 2}});
  s.module.orderList[2] = 2;
  s.flatSample(0, 4000, 200);
  s.set(2, 0, 1, note(C4, 0));
  s.start(KIND_JDAC, 0, 100);
  s.runRow();  // row 2 of pattern 1 is read
  ASSERT_EQ(s.engine.playPosition(), 1);
  insertWhilePlaying(s, 1, 3, 1);  // a note typed on the endRow appends a row
  s.runRow();                      // the former endRow, now an ordinary row
  EXPECT_EQ(s.engine.playPosition(), 1);
  EXPECT_EQ(s.engine.playRow(), 4);
  s.runRow();  // the new endRow moves on: pattern 2's first row with its note
  EXPECT_EQ(s.engine.playPosition(), 2);
  EXPECT_EQ(s.engine.playRow(), 2);
  EXPECT_EQ(s.voice(1).state, VOICE_SOUNDING);
}

TEST(InsertedRows, RowsInsertedAheadOfThePlayedRowArePlayedAfterIt) {
  Song s;
  s.layout({{1, 4}});
  s.start(KIND_JDAC, 0, 100);
  s.runRow();  // rows 1 and 2 are read, row 3 is next
  ASSERT_EQ(s.engine.playRow(), 3);
  insertWhilePlaying(s, 1, 0, 2);  // two rows in front: the played rows moved by two
  EXPECT_EQ(s.engine.playRow(), 5);
  EXPECT_EQ(s.run(10000), 300u);  // rows 5, 6 and the endRow
  EXPECT_FALSE(s.engine.isPlaying());
}

}  // namespace
}  // namespace rux::test
