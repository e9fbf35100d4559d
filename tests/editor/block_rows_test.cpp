// The row work of Clear, Copy and Delete.
#include "editor/block_rows.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/arena_checks.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct BlockFixture : ::testing::Test {
  std::unique_ptr<Module> module = std::make_unique<Module>(Paragraph(1), Paragraph(1 + 289 + 30));

  // Pattern p with rows rows, each event telling its pattern, row and track.
  void makePattern(int p, int rows) {
    ASSERT_TRUE(insertRows(*module, p, 0, uint32_t(rows)));
    for (int r = 0; r < rows; ++r)
      for (int t = 0; t < 4; ++t) module->setEvent(p, uint32_t(r), t, mark(p, r, t));
  }
  static NoteEvent mark(int p, int r, int t) {
    return NoteEvent{{uint8_t(0x10 + r), uint8_t(p), uint8_t(0x80 + t), 0x77}};
  }
  NoteEvent at(int p, int row1, int t) const { return module->event(p, uint32_t(row1 - 1), t); }
  int rows(int p) const { return module->patterns[p].rows; }
};

TEST_F(BlockFixture, ClearEmptiesOnlyTheChosenTrackAndRows) {
  makePattern(1, 6);
  clearRowRange(*module, 1, 1, 4, {false, true, false, false});
  for (int r = 1; r <= 6; ++r)
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(at(1, r, t), t == 1 && r <= 4 ? EMPTY_EVENT : mark(1, r - 1, t)) << r << " " << t;
  clearRowRange(*module, 1, 3, 3, ALL_TRACKS);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(at(1, 3, t), EMPTY_EVENT);
  EXPECT_EQ(at(1, 5, 0), mark(1, 4, 0));
}

TEST_F(BlockFixture, CopyGrowsAFourRowDestinationToEightRows) {
  makePattern(1, 10);
  makePattern(2, 4);
  ASSERT_TRUE(copyRowBlock(*module, 1, 1, 9, 2, 1, ALL_TRACKS));
  EXPECT_EQ(rows(2), 8);
  for (int r = 1; r <= 8; ++r)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(at(2, r, t), mark(1, r - 1, t));
  for (int t = 0; t < 4; ++t) EXPECT_EQ(at(2, 9, t).note(), NOTE_END);
  EXPECT_EQ(module->freeParagraphs(), 30 - 14 - 4);
  EXPECT_TRUE(test::arenaPacked(*module));
  EXPECT_TRUE(test::endRowsMarked(*module));
}

TEST_F(BlockFixture, CopyThatFitsGrowsNothing) {
  makePattern(1, 10);
  makePattern(3, 10);
  ASSERT_TRUE(copyRowBlock(*module, 1, 1, 9, 3, 3, ALL_TRACKS));
  EXPECT_EQ(rows(3), 10);
  EXPECT_EQ(at(3, 2, 0), mark(3, 1, 0));
  for (int r = 3; r <= 10; ++r) EXPECT_EQ(at(3, r, 2), mark(1, r - 3, 2));
}

TEST_F(BlockFixture, CopyOnChosenTracksMovesTheOthersDownByTheGrowth) {
  makePattern(1, 4);
  makePattern(2, 3);
  // Rows 1..4 of pattern 1 to row 2 of pattern 2 on track 3: grows by 2.
  ASSERT_TRUE(copyRowBlock(*module, 1, 1, 5 - 0, 2, 2, {false, false, true, false}));
  EXPECT_EQ(rows(2), 3 + 2);
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(at(2, r, 2), mark(1, r - 2, 2));
  EXPECT_EQ(at(2, 1, 0), mark(2, 0, 0));
  EXPECT_EQ(at(2, 4, 0), mark(2, 1, 0));
  EXPECT_EQ(at(2, 5, 1), mark(2, 2, 1));
}

TEST_F(BlockFixture, CopyRefusedWithoutRoomChangesNothing) {
  makePattern(1, 20);
  makePattern(2, 2);
  ASSERT_EQ(module->freeParagraphs(), 8);
  // Needs 18 − 2 = 16 more rows (and one paragraph more).
  EXPECT_EQ(copyGrowth(*module, 1, 19, 2, 1), 16u);
  EXPECT_FALSE(copyRowBlock(*module, 1, 1, 19, 2, 1, ALL_TRACKS));
  EXPECT_EQ(rows(2), 2);
  EXPECT_EQ(at(2, 1, 0), mark(2, 0, 0));
  // Growth by exactly the free room less one is allowed; the free room itself is not.
  EXPECT_FALSE(copyRowBlock(*module, 1, 1, 11, 2, 1, ALL_TRACKS));
  EXPECT_TRUE(copyRowBlock(*module, 1, 1, 10, 2, 1, ALL_TRACKS));
  EXPECT_EQ(rows(2), 9);
}

TEST_F(BlockFixture, OverlappingCopyWithinAPatternCopiesTheSourceAsItWas) {
  makePattern(1, 8);
  // Rows 1..6 (5 rows) onto row 3: the source overlaps the destination.
  ASSERT_TRUE(copyRowBlock(*module, 1, 1, 6, 1, 3, ALL_TRACKS));
  EXPECT_EQ(rows(1), 8);
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(at(1, r, 1), mark(1, r - 3, 1));
  // And downward: rows 4..8 onto row 1.
  makePattern(2, 8);
  ASSERT_TRUE(copyRowBlock(*module, 2, 4, 8, 2, 2, ALL_TRACKS));
  for (int r = 2; r <= 5; ++r) EXPECT_EQ(at(2, r, 0), mark(2, r + 1, 0));
}

TEST_F(BlockFixture, CopyWhoseGrowthInsertsInFrontOfItsSource) {
  makePattern(1, 6);
  // Rows 2..6 (4 rows) to row 5 of the same pattern: grows by 2 at row 5, which moves the
  // source's last rows; the copy still gives the rows as they were.
  ASSERT_TRUE(copyRowBlock(*module, 1, 2, 6, 1, 5, ALL_TRACKS));
  EXPECT_EQ(rows(1), 8);
  for (int r = 5; r <= 8; ++r) EXPECT_EQ(at(1, r, 3), mark(1, r - 4, 3));
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(at(1, r, 3), mark(1, r - 1, 3));
}

TEST_F(BlockFixture, CopyOfNoRowsDoesNothing) {
  makePattern(1, 5);
  makePattern(2, 5);
  ASSERT_TRUE(copyRowBlock(*module, 1, 3, 3, 2, 5, ALL_TRACKS));
  EXPECT_EQ(rows(2), 5);
  EXPECT_EQ(at(2, 5, 0), mark(2, 4, 0));
}

TEST_F(BlockFixture, DeleteRemovesFromLeftUpToRight) {
  makePattern(1, 6);
  removeRowRange(*module, 1, 3, 3);
  EXPECT_EQ(rows(1), 6);
  removeRowRange(*module, 1, 2, 5);
  EXPECT_EQ(rows(1), 3);
  EXPECT_EQ(at(1, 1, 0), mark(1, 0, 0));
  EXPECT_EQ(at(1, 2, 0), mark(1, 4, 0));
  EXPECT_EQ(at(1, 3, 0), mark(1, 5, 0));
  EXPECT_EQ(module->freeParagraphs(), 30 - 3);
  EXPECT_TRUE(test::arenaPacked(*module));
  EXPECT_TRUE(test::endRowsMarked(*module));
}

}  // namespace
}  // namespace rux
