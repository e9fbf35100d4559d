/*
 * Checks the engine's lookup tables against values worked out by hand. Each test fills a fresh
 * table object for given rates or a volume percentage and compares chosen entries, limits and
 * symmetries; the speaker table is a constant and is read as it stands. Samples are unsigned bytes
 * whose middle lies between 127 and 128, which explains the paired results.
 */
#include <gtest/gtest.h>

#include "engine/tables.h"

namespace rux {
namespace {

TEST(StepTables, WorkedValues) {
  StepTables t;
  buildStepTables(t, 16000, 16000);
  // 256 is a step of one sample. The high digit is the octave and the low one the semitone: 0x49
  // gives 256 * 2^(9/12), about 431.
  EXPECT_EQ(t.noteStep[0x40], 256);
  EXPECT_EQ(t.noteStep[0x50], 512);
  EXPECT_EQ(t.noteStep[0x30], 128);
  EXPECT_EQ(t.noteStep[0x49], 431);
  EXPECT_EQ(t.noteStep[0x9B], 60 * 256 + 106);
  EXPECT_EQ(t.portaSpeed[0], 0);
  EXPECT_EQ(t.portaSpeed[1], 4);
  EXPECT_EQ(t.portaSpeed[2], 8);
  EXPECT_EQ(t.portaSpeed[16], 67);
  EXPECT_EQ(t.portaSpeed[31], 130);
  const int rise[16] = {0, 3, 6, 9, 11, 14, 17, 19, 21, 23, 25, 26, 28, 29, 29, 30};
  for (int p = 0; p < 16; ++p) EXPECT_EQ(t.vibrato[VIBRATO_SINE][15][p], rise[p]) << p;
  // The sine falls as it rose: position 31 mirrors position 1.
  EXPECT_EQ(t.vibrato[VIBRATO_SINE][15][31], 3);
  for (int w = 0; w < 3; ++w)
    for (int d = 0; d < 16; ++d) EXPECT_EQ(t.vibrato[w][d][0], 0);
  for (int p = 0; p < 16; ++p) EXPECT_EQ(t.vibrato[VIBRATO_SQUARE][9][p], 0);
  EXPECT_EQ(t.vibrato[VIBRATO_SQUARE][9][16], 18);
}

TEST(StepTables, ShippedRates) {
  StepTables t;
  buildStepTables(t, 10026, 8448);
  // 256 * 8448 / 10026 is 215.7, rounded to 216.
  EXPECT_EQ(t.noteStep[0x40], 216);
  EXPECT_EQ(t.noteStep[0x0C], 0);
}

TEST(VolumeTables, IdentityAndHalf) {
  VolumeTables v;
  buildVolumeTables(v, 100);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(v.scale[i], i);
    EXPECT_EQ(v.volume[64][i], i);
    // Levels mirror around the middle; i % 65 visits levels 0 to 64.
    EXPECT_EQ(v.volume[i % 65][255 - i], 255 - v.volume[i % 65][i]);
  }
  EXPECT_EQ(v.volume[32][255], 191);
  EXPECT_EQ(v.volume[32][0], 64);
}

TEST(VolumeTables, MasterVolumeClipsAndSilences) {
  VolumeTables v;
  buildVolumeTables(v, 250);
  for (int i = 0; i < 256; ++i) {
    // At 250%, 179 lies 51.5 above the middle 127.5, and 51.5 * 2.5 = 128.75 passes the top.
    if (i >= 179) {
      EXPECT_EQ(v.scale[i], 255) << i;
    }
    if (i <= 76) {
      EXPECT_EQ(v.scale[i], 0) << i;
    }
  }
  EXPECT_EQ(v.volume[64][255], 255);
  buildVolumeTables(v, 0);
  for (int t = 0; t < VOLUME_LEVELS; ++t)
    for (int i = 0; i < 256; ++i) EXPECT_EQ(v.volume[t][i], i >= 128 ? 128 : 127);
}

TEST(ScaleTable, Percentages) {
  VolumeTables v;
  buildScaleTable(v, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(v.scale[i], i >= 128 ? 128 : 127);
  buildScaleTable(v, 50);
  // 191.25 becomes 192 here, but 191 in the volume table's half level.
  EXPECT_EQ(v.scale[255], 192);
  EXPECT_EQ(v.scale[0], 63);
  VolumeTables w;
  buildVolumeTables(w, 137);
  buildScaleTable(v, 137);
  EXPECT_EQ(v.scale, w.scale);
}

TEST(SpeakerLevelTable, FlatEndsSteepMiddle) {
  EXPECT_EQ(SpeakerLevelTable[127], 32);
  EXPECT_EQ(SpeakerLevelTable[128], 33);
  int zeros = 0, tops = 0;
  for (uint8_t v : SpeakerLevelTable) {
    zeros += v == 0;
    tops += v == 63;
  }
  EXPECT_EQ(zeros, 26);
  EXPECT_EQ(tops, 26);
}

}  // namespace
}  // namespace rux
