#include <gtest/gtest.h>

#include <vector>

#include "model/arena_layout.h"
#include "setup/ihertz_change.h"
#include "tests/support/arena_checks.h"

namespace rux {
namespace {

constexpr uint16_t RATE = 8448;

// A module with samples laid out as the loaders lay them: packed downward from arenaTop, or
// with one free paragraph above each block as sample loading leaves it.
class IHertzChangeTest : public ::testing::Test {
 protected:
  Module module{1, 20000};
  std::vector<std::vector<uint8_t>> data = std::vector<std::vector<uint8_t>>(SAMPLE_SLOTS);

  // The slots' blocks packed, or stacked as Load samples leaves them (an empty paragraph
  // above each sample).
  enum class Stacking { PACKED, LOADED };
  void layOut(const std::vector<uint16_t>& lengths, Stacking stacking = Stacking::PACKED) {
    LoadedSampleStack loaded(module);
    for (int s = 0; s < SAMPLE_SLOTS; ++s) {
      SampleSlot& slot = module.samples[s];
      slot.length = s < int(lengths.size()) ? lengths[s] : 0;
      if (stacking == Stacking::LOADED) {
        loaded.placeEmpty(s);
        if (slot.length) {
          EXPECT_TRUE(loaded.placeBlock(s, slot.length));
        }
      }
    }
    if (stacking == Stacking::PACKED) packSampleBlocks(module);
    for (int s = 0; s < SAMPLE_SLOTS; ++s) {
      const SampleSlot& slot = module.samples[s];
      data[s].resize(slot.length);
      for (uint32_t i = 0; i < slot.length; ++i) {
        data[s][i] = uint8_t(i * 13 + s * 7 + i / 251);
        module.arena.setByte(slot.dataLinear() + i, data[s][i]);
      }
    }
  }
  uint8_t byteOf(int slot, uint32_t i) const { return module.arena.byte(module.samples[slot].dataLinear() + i); }

  // Blocks lie in slot order below arenaTop, none over another or over the patterns.
  void expectSoundLayout() const { EXPECT_TRUE(test::layoutSound(module)); }
};

TEST_F(IHertzChangeTest, HalvingHalvesLengthsAndLoopPoints) {
  layOut({1000, 501, 64, 2});
  module.samples[0].loopStart = 100;
  module.samples[0].loopEnd = 900;
  module.samples[2].loopStart = 10;
  module.samples[2].loopEnd = 0xFFFE;  // "to the end"
  module.samples[3].loopStart = 1;
  ASSERT_EQ(changeIHertz(module, RATE, RATE / 2), IHertzChange::CHANGED);

  EXPECT_EQ(module.samples[0].length, 500);
  EXPECT_EQ(module.samples[0].loopStart, 50);
  EXPECT_EQ(module.samples[0].loopEnd, 450);
  EXPECT_EQ(module.samples[1].length, 250);
  EXPECT_EQ(module.samples[1].loopStart, NO_LOOP);
  EXPECT_EQ(module.samples[2].length, 32);
  EXPECT_EQ(module.samples[2].loopStart, 5);
  EXPECT_EQ(module.samples[2].loopEnd, 0x7FFF);
  // Too short to resample: the data stays, the loop point is scaled all the same.
  EXPECT_EQ(module.samples[3].length, 2);
  EXPECT_EQ(module.samples[3].loopStart, 1);
  for (uint32_t k = 0; k < 500; ++k) ASSERT_EQ(byteOf(0, k), data[0][2 * k + 1]) << k;
  for (uint32_t k = 0; k < 250; ++k) ASSERT_EQ(byteOf(1, k), data[1][2 * k + 1]) << k;
  EXPECT_EQ(byteOf(3, 0), data[3][0]);
  EXPECT_EQ(byteOf(3, 1), data[3][1]);
  // The blocks are packed again below the top, the lower ones moved up.
  EXPECT_EQ(module.samples[0].segment, module.arena.top() - 1 - 32);
  EXPECT_EQ(module.samples[1].segment, module.samples[0].segment - 16);
  expectSoundLayout();
}

TEST_F(IHertzChangeTest, DoublingDoublesLengthsAndLoopPoints) {
  layOut({1000, 501, 64, 2});
  module.samples[0].loopStart = 100;
  module.samples[0].loopEnd = 900;
  module.samples[1].loopStart = 0;
  module.samples[1].loopEnd = 501;
  const int32_t freeBefore = module.freeParagraphs();
  ASSERT_EQ(changeIHertz(module, RATE, RATE * 2), IHertzChange::CHANGED);

  EXPECT_EQ(module.samples[0].length, 2000);
  EXPECT_EQ(module.samples[0].loopStart, 200);
  EXPECT_EQ(module.samples[0].loopEnd, 1800);
  EXPECT_EQ(module.samples[1].length, 1002);
  EXPECT_EQ(module.samples[1].loopStart, 0);
  EXPECT_EQ(module.samples[1].loopEnd, 1002);
  EXPECT_EQ(module.samples[2].length, 128);
  EXPECT_EQ(module.samples[3].length, 2);
  for (int s = 0; s < 3; ++s)
    for (uint32_t k = 0; k < module.samples[s].length; ++k) ASSERT_EQ(byteOf(s, k), data[s][k / 2]) << s << " " << k;
  EXPECT_EQ(byteOf(3, 0), data[3][0]);
  EXPECT_EQ(byteOf(3, 1), data[3][1]);
  EXPECT_EQ(module.samples[0].segment, module.arena.top() - 1 - 126);
  EXPECT_EQ(module.freeParagraphs(), freeBefore - (126 - 63) - (63 - 32) - (9 - 5) - 1);
  expectSoundLayout();
}

TEST_F(IHertzChangeTest, HalvingThenDoublingKeepsTheLayoutSound) {
  layOut({40000, 3, 17, 0, 999});
  ASSERT_EQ(changeIHertz(module, 22000, 11000), IHertzChange::CHANGED);
  expectSoundLayout();
  ASSERT_EQ(changeIHertz(module, 11000, 22000), IHertzChange::CHANGED);
  expectSoundLayout();
  EXPECT_EQ(module.samples[0].length, 40000);
  EXPECT_EQ(module.samples[4].length, 998);
}

TEST_F(IHertzChangeTest, GrowingFromTheSampleLoadersLayoutKeepsEveryByte) {
  // One free paragraph above each block: a slight growth puts the new blocks higher than
  // the old ones, where the block above still lies.
  layOut({1000, 1000, 1000, 1000, 1000}, Stacking::LOADED);
  ASSERT_EQ(changeIHertz(module, 8448, 8500), IHertzChange::CHANGED);
  for (int s = 0; s < 5; ++s) {
    ASSERT_EQ(module.samples[s].length, 1006);
    // Every grown byte is one of the source's, in order, from the first two to the last.
    EXPECT_EQ(byteOf(s, 1005), data[s][999]) << s;
    uint32_t source = byteOf(s, 0) == data[s][0] ? 0 : 1;
    ASSERT_EQ(byteOf(s, 0), data[s][source]) << s;
    for (uint32_t k = 0; k < 1006; ++k) {
      if (byteOf(s, k) != data[s][source]) ++source;
      ASSERT_EQ(byteOf(s, k), data[s][source]) << s << " " << k;
    }
  }
  expectSoundLayout();
}

TEST_F(IHertzChangeTest, ASampleBeyond65534BytesRefusesTheChange) {
  layOut({40000, 100});
  module.samples[1].loopStart = 10;
  Module before{1, 20000};
  ASSERT_EQ(changeIHertz(module, RATE, RATE * 2), IHertzChange::TOO_BIG);
  EXPECT_EQ(module.samples[0].length, 40000);
  EXPECT_EQ(module.samples[1].length, 100);
  EXPECT_EQ(module.samples[1].loopStart, 10);
  EXPECT_EQ(byteOf(1, 99), data[1][99]);
  // 32767 × 2 = 65534 still fits.
  layOut({32767});
  EXPECT_EQ(changeIHertz(module, RATE, RATE * 2), IHertzChange::CHANGED);
  EXPECT_EQ(module.samples[0].length, 65534);
}

TEST_F(IHertzChangeTest, GrowthThatWouldReachThePatternsIsRefused) {
  Module small{1, 2000};
  // 257 paragraphs of patterns and the spare one, then 1743 paragraphs for samples.
  SampleSlot& slot = small.samples[0];
  slot.length = 20000;
  packSampleBlocks(small);
  ASSERT_GT(small.freeParagraphs(), 0);
  EXPECT_EQ(changeIHertz(small, 10000, 14000), IHertzChange::TOO_BIG);
  EXPECT_EQ(slot.length, 20000);
  EXPECT_EQ(changeIHertz(small, 10000, 12000), IHertzChange::CHANGED);
  EXPECT_EQ(slot.length, 24000);
  EXPECT_GT(small.freeParagraphs(), 0);
}

TEST_F(IHertzChangeTest, LoopEndsBeyondTheSampleStayBeyondIt) {
  layOut({30000});
  module.samples[0].loopStart = 0;
  module.samples[0].loopEnd = 40000;
  ASSERT_EQ(changeIHertz(module, RATE, RATE * 2), IHertzChange::CHANGED);
  EXPECT_EQ(module.samples[0].length, 60000);
  EXPECT_EQ(module.samples[0].loopEnd, NO_LOOP);  // the end of the sample
}

TEST_F(IHertzChangeTest, TheSameRateChangesNothing) {
  layOut({100});
  Paragraph segment = module.samples[0].segment;
  EXPECT_EQ(changeIHertz(module, RATE, RATE), IHertzChange::UNCHANGED);
  EXPECT_EQ(module.samples[0].segment, segment);
  EXPECT_EQ(module.samples[0].length, 100);
}

}  // namespace
}  // namespace rux
