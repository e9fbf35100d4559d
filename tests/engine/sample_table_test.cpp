/*
 * Checks how a sample slot is turned into the base, end and loop values for playing, and how a
 * slot's volume is worked into the sample bytes themselves. The slot's volume is the wish and
 * appliedVolume what the bytes already hold.
 */
#include <gtest/gtest.h>

#include "engine/sample_table.h"
#include "model/arena_layout.h"

namespace rux {
namespace {

TEST(SampleTable, EndIsTheLoopEndBelowTheLength) {
  Module m(1, 3000);
  SampleSlot& s = m.samples[3];
  s.length = 1000;
  packSampleBlocks(m);
  s.loopStart = 200;
  s.loopEnd = 500;
  s.midiFlags = 0xFA;
  SampleInfo i = sampleInfoFor(s);
  EXPECT_EQ(i.base, 3000 - 3 - 63);  // below the empty slots 0..2, in 63 paragraphs
  EXPECT_EQ(i.end, 500);
  EXPECT_EQ(i.loopStart, 200);
  // Bits 4 to 6 are dropped: 1111 1010 becomes 1000 1010.
  EXPECT_EQ(i.midiFlags, 0x8A);
  s.loopEnd = NO_LOOP;
  EXPECT_EQ(sampleInfoFor(s).end, 1000);
  // A loop start equal to the length lies past the last byte, so it counts as no loop.
  s.loopStart = 1000;
  EXPECT_EQ(sampleInfoFor(s).loopStart, NO_LOOP);
}

TEST(SampleTable, RescaleToHalfVolume) {
  Module m(1, 3000);
  VolumeTables tables;
  buildVolumeTables(tables, 100);
  SampleSlot& s = m.samples[3];
  s.length = 3;
  packSampleBlocks(m);
  m.arena.setByte(s.dataLinear(), 255);
  m.arena.setByte(s.dataLinear() + 1, 0);
  m.arena.setByte(s.dataLinear() + 2, 128);
  s.volume = 50;
  EXPECT_TRUE(rescaleSamples(m, tables));
  // Bytes swing around 128: half of 255 - 128 is 63.5, and 128 + 63.5 rounds up to 192.
  EXPECT_EQ(m.arena.byte(s.dataLinear()), 192);
  EXPECT_EQ(m.arena.byte(s.dataLinear() + 1), 63);
  EXPECT_EQ(m.arena.byte(s.dataLinear() + 2), 128);
  EXPECT_EQ(s.appliedVolume, 50);
  // The scale table is back to the master-volume curve.
  EXPECT_EQ(tables.scale[200], 200);
  EXPECT_FALSE(rescaleSamples(m, tables));
}

TEST(SampleTable, SilencedDataStaysSilent) {
  Module m(1, 3000);
  VolumeTables tables;
  buildVolumeTables(tables, 100);
  SampleSlot& s = m.samples[0];
  s.length = 1;
  m.arena.setByte(s.dataLinear(), 128);
  // Data scaled to volume 0 holds no wave to bring back, so only appliedVolume moves.
  s.appliedVolume = 0;
  s.volume = 80;
  EXPECT_FALSE(rescaleSamples(m, tables));
  EXPECT_EQ(s.appliedVolume, 80);
  EXPECT_EQ(m.arena.byte(s.dataLinear()), 128);
}

}  // namespace
}  // namespace rux
