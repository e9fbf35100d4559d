// The effects that MOD imports bring and the engine plays with their Amiga meaning, counted in
// effect ticks: arpeggio (L), tremolo (M), retrigger (N9), note cut (NC), note delay (ND), pattern
// delay (NE) and pattern loop (N6); and H held over rows.
#include <gtest/gtest.h>

#include <cmath>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;
constexpr uint8_t E4 = 0x44;
constexpr uint8_t G4 = 0x47;
constexpr uint8_t H = 8, L = 12, M = 13, N = 14;
constexpr uint16_t TICK = 320;  // PHertz 16000 / 50
constexpr uint16_t ROW = 3200;  // ten effect ticks a row

// In these songs the first effect tick after a row comes 16 output ticks after it, within half
// a tick: it counts as the row's own first tick, on which the row's effects do nothing yet,
// as on the tracker's first tick of a row.
struct RowSong : Song {
  explicit RowSong(int rows = 8) {
    layout({{1, rows}});
    flatSample(0, 4000, 200, 0, 4000);
    flatSample(1, 4000, 60, 0, 4000);
  }
  void begin(uint16_t rowLength = ROW) { start(KIND_JDAC, 0, rowLength, TICK); }
  // Runs to just after the n-th effect tick from the start (the first comes 16 ticks in).
  void toEffectTick(int n) { run(16 + uint32_t(n - 1) * TICK - ran()); }
  uint32_t ran() const { return ran_; }
  uint32_t run(uint32_t ticks) {
    uint32_t n = Song::run(ticks);
    ran_ += n;
    return n;
  }
  uint32_t ran_ = 0;
};

TEST(RowEffects, ArpeggioCyclesTheNoteAndTwoOthersAndEndsWithItsRow) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, L, 0x47));
  s.begin();
  const Step c = s.engine.steps.noteStep[C4];
  EXPECT_EQ(s.voice(1).step, c);
  std::vector<Step> seen;
  for (int k = 1; k <= 6; ++k) {
    s.toEffectTick(k);
    seen.push_back(s.voice(1).step);
  }
  const Step e = s.engine.steps.noteStep[E4], g = s.engine.steps.noteStep[G4];
  // Equal temperament from the note's own step: within one 1/256 of the table's notes.
  EXPECT_EQ(seen[0], c);
  EXPECT_NEAR(seen[1], e, 1);
  EXPECT_NEAR(seen[2], g, 1);
  EXPECT_EQ(seen[3], c);
  EXPECT_EQ(seen[4], seen[1]);
  s.run(ROW - s.ran() + 1);  // row 2, empty
  EXPECT_EQ(s.voice(1).step, c);
  s.toEffectTick(14);
  EXPECT_EQ(s.voice(1).step, c);
}

TEST(RowEffects, TremoloSwingsTheVolumeAroundTheNotesAndGivesItBack) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, M, 0x84, 40));
  s.begin();
  int highest = 0, lowest = 64;
  for (int k = 1; k <= 9; ++k) {
    s.toEffectTick(k);
    highest = std::max<int>(highest, s.voice(1).volume);
    lowest = std::min<int>(lowest, s.voice(1).volume);
  }
  // Speed 8: half a cycle every four ticks; depth 4 swings by up to 255 × 4 / 64 = 15.
  EXPECT_GE(highest, 40 + 13);
  EXPECT_LE(highest, 40 + 15);
  EXPECT_LE(lowest, 40 - 13);
  EXPECT_GE(lowest, 40 - 15);
  s.set(1, 1, 1, note(NOTE_NONE, 0, 0, 0, 40));
  s.run(ROW - s.ran() + 1);
  EXPECT_EQ(s.voice(1).volume, 40);
}

TEST(RowEffects, TremoloHeldOverRowsGoesOnWhereItWas) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, M, 0x41, 32));
  s.set(1, 1, 1, note(NOTE_NONE, 0, M, 0x00, 32));
  s.begin();
  s.run(ROW + 1);
  const uint8_t position = s.voice(1).tremolo.position;
  EXPECT_EQ(position, 40);  // ten ticks of speed 4
  EXPECT_EQ(s.voice(1).tremolo.speed, 4);
  EXPECT_EQ(s.voice(1).tremolo.depth, 1);
}

TEST(RowEffects, RetriggerRestartsTheSampleEveryXTicks) {
  RowSong s;
  s.flatSample(2, 60000, 200);  // no loop
  s.set(1, 0, 1, note(C4, 2, N, 0x93));
  s.begin();
  s.toEffectTick(3);
  const uint16_t along = s.voice(1).position;
  EXPECT_GT(along, 0);
  // The restart comes a few output ticks before the effect tick's end: three ticks after the
  // row's first.
  s.toEffectTick(4);
  EXPECT_LT(s.voice(1).position, 16) << "restarted on the fourth effect tick";
  s.toEffectTick(6);
  EXPECT_GT(s.voice(1).position, along - 16) << "two ticks on from the restart";
  s.toEffectTick(7);
  EXPECT_LT(s.voice(1).position, 16);
  // The next row ends it: no restart on effect tick 13.
  s.run(ROW - s.ran() + 1);
  s.toEffectTick(13);
  EXPECT_GT(s.voice(1).position, 600);
}

TEST(RowEffects, RetriggerWakesASampleThatHadEnded) {
  RowSong s;
  s.flatSample(2, 100, 200);
  s.set(1, 0, 1, note(C4, 2));
  s.set(1, 1, 1, effectOnly(N, 0x92));
  s.begin();
  s.run(ROW + 1);
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
  s.toEffectTick(13);
  EXPECT_EQ(s.voice(1).state, VOICE_SOUNDING);
}

TEST(RowEffects, NoteCutAfterXTicksOrAtOnceAndOnlyWithinItsRow) {
  struct Case {
    uint8_t parameter;
    int tick;  // effect tick after which the volume is looked at
    uint8_t volume;
  };
  for (Case c : {Case{0xC3, 3, 50}, Case{0xC3, 4, 0}, Case{0xC0, 1, 0}, Case{0xCF, 9, 50}}) {
    RowSong s;
    s.set(1, 0, 1, note(C4, 0, N, c.parameter, 50));
    s.begin();
    if (c.parameter == 0xC0) {
      EXPECT_EQ(s.voice(1).volume, 0);
    }
    s.toEffectTick(c.tick);
    EXPECT_EQ(s.voice(1).volume, c.volume) << std::hex << int(c.parameter);
  }
  // NCF never comes within a row of ten effect ticks: the next row takes it away.
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, N, 0xCF, 50));
  s.set(1, 1, 1, note(NOTE_NONE, 0, 0, 0, 50));
  s.begin();
  s.toEffectTick(20);
  EXPECT_EQ(s.voice(1).volume, 50);
}

TEST(RowEffects, NoteDelayStartsTheWholeEventLater) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, 0, 0, 64));
  s.set(1, 1, 1, note(G4, 1, N, 0xD4, 30));
  s.begin();
  s.run(ROW + 1);
  // The old note plays on, with its own volume and sample.
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C4]);
  EXPECT_EQ(s.voice(1).volume, 64);
  EXPECT_EQ(s.voice(1).sampleNumber, 0);
  s.toEffectTick(14);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C4]);
  s.toEffectTick(15);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[G4]);
  EXPECT_EQ(s.voice(1).volume, 30);
  EXPECT_EQ(s.voice(1).sampleNumber, 1);
  EXPECT_EQ(s.voice(1).state, VOICE_SOUNDING);
}

TEST(RowEffects, AnEffectTickLateAfterTheRowIsTheRowsSecond) {
  // Rows of 3300 output ticks: the second row starts 236 output ticks before an effect tick,
  // more than half a tick, so that tick is the row's second and NC1 cuts on it.
  RowSong s;
  s.set(1, 1, 1, note(C4, 0, N, 0xC1, 50));
  s.begin(3300);
  s.run(3301);
  EXPECT_EQ(s.voice(1).volume, 50);
  s.toEffectTick(12);
  EXPECT_EQ(s.voice(1).volume, 0);
}

TEST(RowEffects, NoteDelayLongerThanTheRowDropsTheNote) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 1, 1, note(G4, 1, N, 0xDF));
  s.begin();
  s.run(3 * ROW);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C4]);
  EXPECT_EQ(s.voice(1).sampleNumber, 0);
}

TEST(RowEffects, PatternDelayLengthensTheRowAndItsEffectsRunOn) {
  RowSong s;
  s.set(1, 0, 1, note(C4, 0, N, 0xE2, 64));
  s.set(1, 1, 1, note(G4, 0));
  s.set(1, 0, 2, note(C4, 0, 4, 0x01));  // a slide on track 2 during the long row
  s.begin();
  s.run(3 * ROW - 1);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C4]) << "three row lengths";
  EXPECT_EQ(s.engine.playRow(), 2);
  s.run(1);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[G4]);
  EXPECT_LT(s.voice(2).volume, 64 - 25);
  RowSong timed;
  timed.set(1, 0, 1, note(C4, 0, N, 0xE2, 64));
  timed.begin(100);
  EXPECT_EQ(playUntilRepeat(timed.engine, 100000, [&](uint32_t n) { return timed.engine.skipTicks(n); }), 1000u)
      << "eight rows, the first three row lengths long, and the endRow's tick";
}

TEST(RowEffects, PatternLoopPlaysTheRowsAgainAndCountsInThePlayingTime) {
  // Rows 1..2 (from N60 on row 1) play three times in all, then the song goes on to row 4. A
  // loop belongs to its track, as on the Amiga: N6x goes back to its own track's N60.
  RowSong s(4);
  s.set(1, 1, 1, effectOnly(N, 0x60));
  s.set(1, 2, 1, effectOnly(N, 0x62));
  s.set(1, 2, 2, effectOnly(N, 0x60));
  s.begin(100);
  std::vector<int> rows;
  for (int i = 0; i < 9 && s.engine.isPlaying(); ++i) {
    rows.push_back(s.engine.playRow());
    s.runRow();
  }
  EXPECT_EQ(rows, (std::vector<int>{2, 3, 2, 3, 2, 3, 4, 5}));
  RowSong timed(4);
  timed.set(1, 1, 1, effectOnly(N, 0x60));
  timed.set(1, 2, 1, effectOnly(N, 0x62));
  timed.begin(100);
  EXPECT_EQ(playUntilRepeat(timed.engine, 100000, [&](uint32_t n) { return timed.engine.skipTicks(n); }), 800u);
}

TEST(RowEffects, PatternLoopWithoutAMarkGoesBackToThePatternsFirstRow) {
  RowSong s(3);
  s.set(1, 1, 1, effectOnly(N, 0x61));
  s.begin(100);
  std::vector<int> rows;
  for (int i = 0; i < 6 && s.engine.isPlaying(); ++i) {
    rows.push_back(s.engine.playRow());
    s.runRow();
  }
  EXPECT_EQ(rows, (std::vector<int>{2, 1, 2, 3, 4}));
}

TEST(RowEffects, VibratoHeldOverRowsGoesOnAsOneVibratoAroundTheNote) {
  // H with the same parameter on every row is one vibrato. On its second row it moves down by
  // half its swing, and from there it swings around the note's own step, coming back to the
  // same place at the end of every cycle (speed 8: eight effect ticks). Before the mend each
  // row started it again from wherever it had bent the pitch, and the pitch crept away.
  RowSong s(16);
  s.set(1, 0, 1, note(C4, 0, H, 0x8F));
  for (int r = 1; r < 16; ++r) s.set(1, r, 1, effectOnly(H, 0x8F));
  s.begin(1000);  // about three effect ticks a row
  const Step c = s.engine.steps.noteStep[C4];
  const uint8_t* sine = s.engine.steps.vibrato[VIBRATO_SINE][15];
  const int swing = sine[8] + sine[16] + sine[24];
  s.run(1001);  // the second row
  const int atCycleEnd = c - swing / 2;
  for (int k = 8; k <= 48; ++k) {
    s.toEffectTick(k);
    EXPECT_GE(s.voice(1).step, atCycleEnd) << "effect tick " << k;
    EXPECT_LE(s.voice(1).step, atCycleEnd + swing) << "effect tick " << k;
    if (k % 8 == 0) {
      EXPECT_EQ(s.voice(1).step, atCycleEnd) << "effect tick " << k;
    }
  }
}

TEST(RowEffects, AnotherVibratoOnTheNextRowStartsFromTheNotesPitch) {
  RowSong s(4);
  s.set(1, 0, 1, note(C4, 0, H, 0x4F));
  s.set(1, 1, 1, effectOnly(H, 0x48));
  s.set(1, 2, 1, effectOnly(H, 0x00));
  s.begin(1000);
  const Step c = s.engine.steps.noteStep[C4];
  s.run(990);
  EXPECT_GT(s.voice(1).step, c);
  s.runRow();
  EXPECT_EQ(s.voice(1).step, c);
  EXPECT_EQ(s.voice(1).vibrato.depth, 8);
  s.run(990);
  EXPECT_GT(s.voice(1).step, c);
  s.runRow();  // H 00 stops it at the note's pitch
  EXPECT_EQ(s.voice(1).step, c);
  s.run(3000);
  EXPECT_EQ(s.voice(1).step, c);
}

}  // namespace
}  // namespace rux::test
