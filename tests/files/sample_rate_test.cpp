#include "files/sample_rate.h"

#include <gtest/gtest.h>

namespace rux {
namespace {

TEST(SampleRate, ResampledLength) {
  struct Case {
    uint32_t length;
    uint16_t from, to;
    uint32_t result;
  };
  for (Case c : {Case{100, 8448, 8448, 100}, Case{100, 16896, 8448, 50}, Case{5, 16896, 8448, 2},
                 Case{100, 4224, 8448, 200}, Case{3, 8000, 12000, 5}, Case{0, 4224, 8448, 0}})
    EXPECT_EQ(resampledLength(c.length, c.from, c.to), c.result) << c.length << " " << c.from << " " << c.to;
}

TEST(SampleRate, LoopPoints) {
  EXPECT_EQ(scaledLoopPoint(NO_LOOP, 4224, 8448), NO_LOOP);
  EXPECT_EQ(scaledLoopPoint(3, 16896, 8448), 2u);  // 1.5 rounds away from zero
  EXPECT_EQ(scaledLoopPoint(40000, 4224, 8448), 80000u);
  SampleSlot slot;
  slot.length = 100;
  fitLoopToSample(slot, 10, 80000, false);
  EXPECT_EQ(slot.loopStart, 10);
  EXPECT_EQ(slot.loopEnd, NO_LOOP);  // past 16 bits: the end of the sample
  fitLoopToSample(slot, 120, 130, true);
  EXPECT_FALSE(slot.hasLoop());
  fitLoopToSample(slot, 120, 130, false);
  EXPECT_EQ(slot.loopStart, 120);  // an uncut sample keeps what it was given
}

class SlotRate : public ::testing::Test {
 protected:
  MemoryArena arena;
  SampleSlot slot;
  // The slot, still empty, placed at segment; then its data.
  void place(Paragraph segment, uint32_t length) {
    slot.length = 0;
    moveSampleBlock(arena, slot, segment);
    slot.length = uint16_t(length);
    for (uint32_t i = 0; i < length; ++i) arena.setByte(slot.dataLinear() + i, uint8_t(i));
  }
};

TEST_F(SlotRate, ShrinkingMovesUpByTheFreedParagraphs) {
  place(1000, 100);
  slot.loopStart = 20;
  slot.loopEnd = 60;
  EXPECT_EQ(convertSlotRate(arena, slot, 16896, 8448, 0), SampleCut::NONE);
  EXPECT_EQ(slot.length, 50);
  EXPECT_EQ(slot.segment, 1000 + 3);
  EXPECT_EQ(slot.loopStart, 10);
  EXPECT_EQ(slot.loopEnd, 30);
  for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(arena.byte(slot.dataLinear() + i), 2 * i + 1) << i;
}

TEST_F(SlotRate, GrowingMovesDownIntoTheRoom) {
  place(1000, 100);
  EXPECT_EQ(convertSlotRate(arena, slot, 4224, 8448, 100), SampleCut::NONE);
  EXPECT_EQ(slot.length, 200);
  EXPECT_EQ(slot.segment, 1000 - (100 / 16 + 1));
  for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(arena.byte(slot.dataLinear() + i), i / 2) << i;
  // Nothing at or above the old block's end was written.
  EXPECT_EQ(arena.byte(toLinear(1000, 100)), 0);
}

TEST_F(SlotRate, GrowingIsCutToTheRoom) {
  place(1000, 1000);
  EXPECT_EQ(convertSlotRate(arena, slot, 4224, 8448, 10), SampleCut::TO_ROOM);
  // 10 paragraphs below: at most 159 bytes more than it had, whole paragraphs moved down.
  EXPECT_LE(slot.segment, 1000);
  EXPECT_GE(slot.segment, 1000 - 10);
  EXPECT_EQ(slot.length, resampledLength(slot.length / 2, 4224, 8448));
  EXPECT_LE(slot.dataLinear() + slot.length, toLinear(1000, 0) + 1000);
  EXPECT_EQ(convertSlotRate(arena, slot, 1000, 8448, 0), SampleCut::TO_ROOM);
  EXPECT_EQ(slot.length, 0);  // no room at all: nothing kept
}

// Plenty of room, but a slot holds 65534 grown bytes: the cut is the slot's, not the memory's.
TEST_F(SlotRate, GrowingPastASlotsLengthIsCutToIt) {
  place(20000, 20000);
  EXPECT_EQ(convertSlotRate(arena, slot, 2112, 8448, 6000), SampleCut::TO_LENGTH);
  EXPECT_LE(slot.length, MAX_GROWN_LENGTH);
  EXPECT_GT(slot.length, MAX_GROWN_LENGTH - 8);
}

}  // namespace
}  // namespace rux
