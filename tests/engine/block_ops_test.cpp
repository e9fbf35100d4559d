/*
 * Checks the block copy, byte mapping and resampling routines on a small arena, then the
 * fixed-width number formatting. Each block test writes a known pattern at the start of the arena,
 * runs one or two routines in place and reads the bytes back.
 */
#include <gtest/gtest.h>

#include "engine/block_ops.h"
#include "engine/number_text.h"

namespace rux {
namespace {

class BlockOps : public ::testing::Test {
 protected:
  MemoryArena arena{1, 20000};
  VolumeTables tables;
  // Must stay declared after arena: members are initialised in declaration order, and this one
  // calls into it.
  uint32_t base = arena.beginLinear();
  void fill(uint32_t at, std::initializer_list<int> bytes) {
    for (int b : bytes) arena.setByte(at++, uint8_t(b));
  }
};

TEST_F(BlockOps, CopyBackwardCopiesHighestPlusOneBytes) {
  fill(base, {1, 2});
  copyBackward(arena, base, base + 100, 0);
  EXPECT_EQ(arena.byte(base + 100), 1);
  EXPECT_EQ(arena.byte(base + 101), 0);
}

TEST_F(BlockOps, OverlappingMovesKeepEveryByte) {
  // The i / 256 term makes bytes 256 apart differ, so a slip by one such block shows.
  for (uint32_t i = 0; i < 70000; ++i) arena.setByte(base + i, uint8_t(i * 7 + i / 256));
  // The last argument is the highest offset, one less than the byte count that copyForward takes.
  copyBackward(arena, base, base + 16, 69999);
  for (uint32_t i = 0; i < 70000; ++i) ASSERT_EQ(arena.byte(base + 16 + i), uint8_t(i * 7 + i / 256)) << i;
  copyForward(arena, base + 16, base, 70000);
  for (uint32_t i = 0; i < 70000; ++i) ASSERT_EQ(arena.byte(base + i), uint8_t(i * 7 + i / 256)) << i;
}

TEST_F(BlockOps, MovesStopAtTheArenaBounds) {
  uint32_t end = arena.endLinear();
  fill(end - 2, {9, 9});
  copyForward(arena, end - 2, end - 1, 10);
  EXPECT_EQ(arena.byte(end - 1), 9);
  copyBackward(arena, base, base - 8, 15);  // destination below the arena: nothing written
  EXPECT_EQ(arena.store()[base - 8], 0);
}

TEST_F(BlockOps, SignedToUnsignedThroughTheIdentity) {
  buildScaleTable(tables, 100);
  fill(base, {0x80, 0x7F, 0x00});
  // Adding 0x80 modulo 256 turns 0x80 into 0x00, 0x7F into 0xFF and 0x00 into 0x80.
  mapSampleBytes(arena, tables, base, 3, 0x80, 0);
  EXPECT_EQ(arena.byte(base), 0x00);
  EXPECT_EQ(arena.byte(base + 1), 0xFF);
  EXPECT_EQ(arena.byte(base + 2), 0x80);
}

TEST_F(BlockOps, ShrinkHalves) {
  fill(base, {10, 11, 12, 13, 14});
  // The ratio is in 65536ths: 5 * 32768 / 65536 is 2.5, cut to 2. The second byte of each pair
  // survives.
  EXPECT_EQ(shrinkSample(arena, base, 5, 32768), 2u);
  EXPECT_EQ(arena.byte(base), 11);
  EXPECT_EQ(arena.byte(base + 1), 13);
}

TEST_F(BlockOps, StretchDoubles) {
  fill(base, {1, 2, 3});
  // Source and destination are given by their last bytes, since growing in place has to work
  // downwards.
  stretchSample(arena, base + 2, base + 5, 6, 32768, base);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(arena.byte(base + i), 1 + i / 2) << i;
}

TEST_F(BlockOps, StretchingInPlaceNeverRereadsItsOwnOutput) {
  // 1000 bytes grown to 1006 (8448 Hz to 8500 Hz): the write position meets the read
  // position before the start of the sample is reached.
  for (uint32_t i = 0; i < 1000; ++i) arena.setByte(base + i, uint8_t(i));
  stretchSample(arena, base + 999, base + 1005, 1006, uint16_t(nearest(8448.0 / 8500 * 65536)), base);
  // The rounded step reaches the second byte last; nothing beyond it is lost.
  EXPECT_LE(arena.byte(base), 1);
  EXPECT_EQ(arena.byte(base + 1005), uint8_t(999));
  for (uint32_t i = 1; i < 1006; ++i) {
    // Modulo 256, the ramp's wrap from 255 to 0 counts as a rise of 1, while a step back gives
    // 255.
    int rise = (arena.byte(base + i) - arena.byte(base + i - 1) + 256) % 256;
    ASSERT_LE(rise, 1) << i;
  }
}

TEST(NumberText, FixedWidths) {
  EXPECT_EQ(decimalText(65535, 5), "65535");
  EXPECT_EQ(decimalText(0, 3), "000");
  EXPECT_EQ(decimalText(7, 3), "007");
  EXPECT_EQ(decimalTextLong(123456, 8), "00123456");
  // The leading digit is not reduced: 1000 / 100 is 10, and '0' + 10 is ':'.
  EXPECT_EQ(decimalText(1000, 3), ":00");
  EXPECT_EQ(hexText(255), "00FF");
  EXPECT_EQ(hexText(0xBEEF), "BEEF");
  EXPECT_EQ(hexByteText(0x1A), "1A");
}

}  // namespace
}  // namespace rux
