/*
 * Checks that inserting and deleting rows keeps the patterns packed. One row of four events is one
 * paragraph, so a change in one pattern shifts the segments of those behind it and alters the free
 * room by the same number. The tests fill patterns with recognisable notes, change the rows, and
 * then look for the notes at their new places. Packing and end marks are checked together by
 * expectPacked.
 */
#include "model/pattern_storage.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/arena_checks.h"

namespace rux {
namespace {

// A small arena keeps the out-of-memory cases cheap: 289 paragraphs for the empty module
// plus 20 free ones.
constexpr Paragraph FIRST = 1;
constexpr Paragraph TOP = FIRST + 289 + 20;

std::unique_ptr<Module> smallModule() { return std::make_unique<Module>(FIRST, TOP); }

// Gives every row of pattern p a recognisable note on every track: (p, row, track).
NoteEvent marker(int p, uint32_t row, int track) {
  // The sample field keeps five bits of p, so pattern 200 shows there as 8; the last byte holds it
  // whole.
  return NoteEvent{{uint8_t(0x10 + row % 0x80), uint8_t(p & 0x1F), uint8_t(0x80 | track), uint8_t(p)}};
}

void fillPattern(Module& m, int p) {
  // Stops before the end row, so the end marks stay. Rows must be inserted first: an empty pattern
  // gets nothing.
  for (uint32_t r = 0; r < m.patterns[p].rows; ++r)
    for (int t = 0; t < 4; ++t) m.setEvent(p, r, t, marker(p, r, t));
}

// Patterns packed from arenaFirst without gaps, every endRow holding its end marks.
void expectPacked(const Module& m) {
  EXPECT_TRUE(test::arenaPacked(m));
  EXPECT_TRUE(test::endRowsMarked(m));
}

TEST(PatternStorage, InsertMovesEveryLaterPatternAndKeepsTheirRows) {
  auto m = smallModule();
  ASSERT_TRUE(insertRows(*m, 5, 0, 3));
  fillPattern(*m, 5);
  ASSERT_TRUE(insertRows(*m, 3, 0, 2));
  EXPECT_EQ(m->patterns[3].rows, 2);
  // Patterns behind 5 are also raised by its three rows: pattern 4 starts at 7, pattern 6 at 12.
  for (int p = 4; p < PATTERNS; ++p) EXPECT_EQ(m->patterns[p].segment, FIRST + p + 2 + (p > 5 ? 3 : 0));
  EXPECT_EQ(m->freeParagraphs(), 20 - 5);
  for (uint32_t r = 0; r < 3; ++r)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(m->event(5, r, t), marker(5, r, t));
  expectPacked(*m);
}

TEST(PatternStorage, InsertedRowsCarryTheSampleOfTheRowBefore) {
  auto m = smallModule();
  ASSERT_TRUE(insertRows(*m, 2, 0, 2));
  NoteEvent before{{0x41, 0xE7, 0x3C, 0x55}};  // sample 7, volume bits set, effect C
  m->setEvent(2, 0, 1, before);
  ASSERT_TRUE(insertRows(*m, 2, 1, 2));
  EXPECT_EQ(m->patterns[2].rows, 4);
  // Only the sample number is carried over. Note, effect and parameter are cleared, and 0x80 with
  // clear upper bits in the second byte is volume 64.
  NoteEvent expected{{NOTE_NONE, 0x07, 0x80, 0x00}};
  EXPECT_EQ(m->event(2, 1, 1), expected);
  EXPECT_EQ(m->event(2, 2, 1), expected);
  EXPECT_EQ(m->event(2, 1, 0), EMPTY_EVENT);
  EXPECT_EQ(m->event(2, 0, 1), before);
}

TEST(PatternStorage, InsertAtRowZeroTakesTheSampleFromThePreviousEndRow) {
  auto m = smallModule();
  NoteEvent end = END_EVENT;
  end.setSample(9);
  // Pattern 1 has no rows, so its end row is row 0, the paragraph just before pattern 2.
  m->setEvent(1, 0, 2, end);  // the endRow of pattern 1
  ASSERT_TRUE(insertRows(*m, 2, 0, 1));
  EXPECT_EQ(m->event(2, 0, 2).sample(), 9);
  EXPECT_EQ(m->event(2, 0, 2).note(), NOTE_NONE);
}

TEST(PatternStorage, AppendingBehindTheEndRowMovesTheEndMarks) {
  auto m = smallModule();
  // A note typed on the endRow of an empty pattern (track 0); the other tracks still end.
  NoteEvent typed{{0x40, 0x03, 0x80, 0x00}};
  m->setEvent(1, 0, 0, typed);
  // Row 1 is one behind the end row, the furthest place allowed. The old end row becomes an
  // ordinary row and keeps the typed note.
  ASSERT_TRUE(insertRows(*m, 1, 1, 1));
  EXPECT_EQ(m->patterns[1].rows, 1);
  EXPECT_EQ(m->event(1, 0, 0), typed);
  for (int t = 1; t < 4; ++t) EXPECT_EQ(m->event(1, 0, t).note(), NOTE_NONE);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(m->event(1, 1, t).note(), NOTE_END);
  EXPECT_EQ(m->event(1, 1, 0).sample(), 3);
  expectPacked(*m);
}

TEST(PatternStorage, InsertRefusesWithoutRoomOrOutsideThePattern) {
  auto m = smallModule();
  // One row more than the 20 free paragraphs.
  EXPECT_FALSE(insertRows(*m, 1, 0, 21));
  EXPECT_FALSE(insertRows(*m, 1, 2, 1));  // beyond rows + 1
  EXPECT_FALSE(insertRows(*m, 1, 0, 0));
  EXPECT_FALSE(insertRows(*m, 256, 0, 1));
  EXPECT_FALSE(insertRows(*m, -1, 0, 1));
  EXPECT_EQ(m->freeParagraphs(), 20);
  ASSERT_TRUE(insertRows(*m, 255, 0, 20));  // exactly the free room
  EXPECT_EQ(m->freeParagraphs(), 0);
  // Even with no free room left, the spare paragraph stays below the lowest sample block.
  EXPECT_LT(m->spareParagraph(), m->samples[31].segment);
  EXPECT_FALSE(insertRows(*m, 1, 0, 1));
  expectPacked(*m);
}

TEST(PatternStorage, InsertNeverTouchesSampleData) {
  auto m = smallModule();
  // Slot 31 lies lowest, so patterns growing too far would overwrite it first.
  auto below = m->arena.span(toLinear(m->samples[31].segment, 0), 16);
  std::fill(below.begin(), below.end(), 0x5A);
  ASSERT_TRUE(insertRows(*m, 200, 0, 20));
  for (uint8_t b : m->arena.span(toLinear(m->samples[31].segment, 0), 16)) EXPECT_EQ(b, 0x5A);
}

TEST(PatternStorage, DeleteMovesLaterPatternsBackAndKeepsTheirRows) {
  auto m = smallModule();
  ASSERT_TRUE(insertRows(*m, 4, 0, 6));
  ASSERT_TRUE(insertRows(*m, 9, 0, 2));
  fillPattern(*m, 4);
  fillPattern(*m, 9);
  ASSERT_TRUE(deleteRows(*m, 4, 1, 3));
  EXPECT_EQ(m->patterns[4].rows, 3);
  EXPECT_EQ(m->event(4, 0, 2), marker(4, 0, 2));
  // Rows 1 to 3 are gone, so old row 4 is now row 1 and old row 5 is row 2.
  EXPECT_EQ(m->event(4, 1, 2), marker(4, 4, 2));
  EXPECT_EQ(m->event(4, 2, 3), marker(4, 5, 3));
  for (uint32_t r = 0; r < 2; ++r)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(m->event(9, r, t), marker(9, r, t));
  // 8 rows were inserted and 3 deleted, which leaves 5 in use.
  EXPECT_EQ(m->freeParagraphs(), 20 - 5);
  expectPacked(*m);
}

TEST(PatternStorage, DeleteNeverRemovesTheEndRow) {
  auto m = smallModule();
  ASSERT_TRUE(insertRows(*m, 1, 0, 2));
  EXPECT_FALSE(deleteRows(*m, 1, 0, 3));
  EXPECT_FALSE(deleteRows(*m, 1, 2, 1));
  // Row 3 lies behind the end row and is refused even for a count of 0; the end row itself is
  // accepted as a start when nothing is deleted.
  EXPECT_FALSE(deleteRows(*m, 1, 3, 0));
  EXPECT_TRUE(deleteRows(*m, 1, 2, 0));
  EXPECT_TRUE(deleteRows(*m, 1, 1, 0));
  EXPECT_EQ(m->patterns[1].rows, 2);
  EXPECT_TRUE(deleteRows(*m, 1, 0, 2));
  EXPECT_EQ(m->patterns[1].rows, 0);
  EXPECT_EQ(m->freeParagraphs(), 20);
  expectPacked(*m);
}

}  // namespace
}  // namespace rux
