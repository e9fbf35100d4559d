#include <gtest/gtest.h>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C3 = 0x30;
constexpr uint8_t C4 = 0x40;
constexpr uint8_t G4 = 0x47;
constexpr uint8_t C5 = 0x50;
// Effect ticks every 320 output ticks (PHertz 16000 / 50); rows long enough for many of them.
constexpr uint16_t TICK = 320;
constexpr uint16_t LONG_ROW = 60000;

struct EffectSong : Song {
  EffectSong() {
    layout({{1, 8}});
    flatSample(0, 2000, 200, 0, 2000);
  }
  void begin() { start(KIND_JDAC, 0, LONG_ROW, TICK); }
  // Runs n whole effect ticks after the first, shorter one (16 output ticks from the start).
  void effectTicks(int n) { run(16 + uint32_t(n - 1) * TICK); }
};

TEST(Effects, VolumeSlideTable) {
  struct Case {
    uint8_t parameter;
    int ticks;
    int volume;
  };
  for (const Case& c : {Case{0x04, 8, 62}, Case{0x04, 7, 63}, Case{0x01, 70, 0}, Case{0x00, 50, 64}}) {
    EffectSong s;
    s.set(1, 0, 1, note(C4, 0, 4, c.parameter));
    s.begin();
    s.effectTicks(c.ticks);
    EXPECT_EQ(s.voice(1).volume, c.volume) << std::hex << int(c.parameter) << " after " << std::dec << c.ticks;
  }
}

TEST(Effects, SlideUpRaisesEveryXTicksAndStopsAt64) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0, 4, 0x24, 50));
  s.begin();
  // The note's reset makes the volume 64 before the event volume 50 is applied.
  EXPECT_EQ(s.voice(1).volume, 50);
  s.effectTicks(6);
  EXPECT_EQ(s.voice(1).volume, 53);
  s.effectTicks(100);
  EXPECT_EQ(s.voice(1).volume, 64);
}

TEST(Effects, EffectTickWorkIsSpreadOverTheOutputTicks) {
  // Slides on all four tracks by one every tick: tracks 1 and 2 at countdown 0, track 4 at
  // 2 and track 3 at 1, so tracks 3 and 4 move before tracks 1 and 2.
  EffectSong s;
  for (int t = 1; t <= 4; ++t) s.set(1, 0, t, note(C4, 0, 4, 0x01));
  s.begin();
  s.run(13);  // countdown 16 → 3
  EXPECT_EQ(s.voice(4).volume, 64);
  s.run(1);  // 2: track 4
  EXPECT_EQ(s.voice(4).volume, 63);
  EXPECT_EQ(s.voice(3).volume, 64);
  s.run(1);  // 1: track 3
  EXPECT_EQ(s.voice(3).volume, 63);
  EXPECT_EQ(s.voice(1).volume, 64);
  s.run(1);  // 0: tracks 1 and 2
  EXPECT_EQ(s.voice(1).volume, 63);
  EXPECT_EQ(s.voice(2).volume, 63);
}

TEST(Effects, PortamentoDownStopsAtC3WhateverTheSpeed) {
  EffectSong s;
  s.set(1, 0, 1, note(C5, 0, 5, 0x40));
  s.begin();
  EXPECT_EQ(s.voice(1).porta.downSpeed, 31);
  s.effectTicks(1);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C5] - s.engine.steps.portaSpeed[31]);
  s.effectTicks(50);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C3]);
}

TEST(Effects, PortamentoUpStopsAtB5) {
  EffectSong s;
  s.set(1, 0, 1, note(C5, 0, 6, 0x10));
  s.begin();
  s.effectTicks(200);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[0x5B]);
}

TEST(Effects, PortamentoBelowItsLimitIsHeldThereNotWrapped) {
  // A step below the lower limit with a fast slide: the exact result is below the limit.
  EffectSong s;
  s.set(1, 0, 1, note(0x10, 0, 5, 0x1F));
  s.begin();
  s.effectTicks(1);
  EXPECT_EQ(s.voice(1).step, s.engine.steps.noteStep[C3]);
}

TEST(Effects, TonePortamentoSlidesToTheNewNoteAndStopsExactlyThere) {
  EffectSong s;
  s.layout({{1, 8}});
  s.set(1, 0, 1, note(C5, 0));
  s.set(1, 1, 1, note(C4, 0, 7, 0x05));
  s.start(KIND_JDAC, 0, 2000, TICK);
  s.runRow();
  const Voice& v = s.voice(1);
  EXPECT_EQ(v.step, s.engine.steps.noteStep[C5]);  // the step is not changed at the note
  EXPECT_EQ(v.position, 0);                        // but the sample restarts
  EXPECT_EQ(v.porta.downSpeed, 5);
  EXPECT_EQ(v.porta.lowerLimit, s.engine.steps.noteStep[C4]);
  s.run(50000);
  EXPECT_EQ(v.step, s.engine.steps.noteStep[C4]);
}

// What an event asks for is its own track's: a tone portamento on a muted track does not
// make the next track's note slide.
TEST(Effects, ATonePortamentoIsItsOwnTracks) {
  EffectSong s;
  s.set(1, 0, 1, note(C5, 0, EFFECT_G, 0x05));
  s.set(1, 0, 2, note(C4, 0));
  s.engine.setTrackEnabled(1, false);
  s.begin();
  EXPECT_EQ(s.voice(2).step, s.engine.steps.noteStep[C4]);
  EXPECT_EQ(s.voice(2).porta.downSpeed, 0);
  EXPECT_EQ(s.voice(2).porta.upSpeed, 0);
}

TEST(Effects, TonePortamentoUpwardsAndWithoutANoteDoesNothing) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0, 7, 0x40));
  s.set(1, 0, 2, effectOnly(7, 0x10));
  s.begin();
  // The voice's old step is below C4's: the slide goes up, at most at speed 31.
  EXPECT_EQ(s.voice(1).porta.upSpeed, 31);
  EXPECT_EQ(s.voice(1).porta.upperLimit, s.engine.steps.noteStep[C4]);
  EXPECT_EQ(s.voice(2).porta.upSpeed, 0);
  EXPECT_EQ(s.voice(2).porta.downSpeed, 0);
}

TEST(Effects, VibratoCycleReturnsToTheStartingStep) {
  for (uint8_t waveform = 0; waveform < 3; ++waveform) {
    EffectSong s;
    s.set(1, 0, 2, effectOnly(14, uint8_t(0x40 | waveform)));
    s.set(1, 0, 1, note(C4, 0, 8, 0x1F));  // speed 1, depth 15: 64 effect ticks a cycle
    s.begin();
    const Step start = s.voice(1).step;
    s.effectTicks(32);
    const Step top = s.voice(1).step;
    EXPECT_GT(top, start);
    s.effectTicks(32);
    EXPECT_EQ(s.voice(1).step, start) << int(waveform);
  }
}

TEST(Effects, VibratoOffAndContinued) {
  EffectSong s;
  s.layout({{1, 4}});
  s.set(1, 0, 1, note(C4, 0, 8, 0x37));
  s.set(1, 1, 1, note(C4, 0, 11, 0x00));  // K after a note: the vibrato the reset cleared
  s.set(1, 2, 1, effectOnly(8, 0x00));    // H 00 stops it
  s.start(KIND_JDAC, 0, 2000, TICK);
  s.runRow();
  EXPECT_EQ(s.voice(1).vibrato.depth, 7);
  EXPECT_EQ(s.voice(1).vibrato.speed, 3);
  s.runRow();
  EXPECT_EQ(s.voice(1).vibrato.depth, 0);
  EXPECT_EQ(s.voice(1).vibrato.speed, 0);
}

TEST(Effects, ContinuePortamentoAfterANoteRestoresTheSpeeds) {
  EffectSong s;
  s.layout({{1, 4}});
  s.set(1, 0, 1, note(C4, 0, 5, 0x07));
  s.set(1, 1, 1, note(C5, 0, 10, 0x02));
  s.start(KIND_JDAC, 0, 2000, TICK);
  s.runRow();
  EXPECT_EQ(s.voice(1).porta.downSpeed, 7);
  EXPECT_EQ(s.voice(1).slide.downPeriod, 2);
}

TEST(Effects, VibratoWaveformKeepsItsValueForBadValuesAndOverNotes) {
  EffectSong s;
  s.layout({{1, 4}});
  s.set(1, 0, 1, note(C4, 0, 14, 0x42));
  s.set(1, 1, 1, note(C4, 0, 14, 0x43));
  s.set(1, 2, 1, note(C5, 0, 14, 0x4F));
  s.start(KIND_JDAC, 0, 2000, TICK);
  EXPECT_EQ(s.voice(1).vibrato.waveform, VIBRATO_SQUARE);
  s.runRow();
  s.runRow();
  EXPECT_EQ(s.voice(1).vibrato.waveform, VIBRATO_SQUARE);
}

TEST(Effects, ExtendedVolumeAndFinePortamento) {
  struct Case {
    NoteEvent event;
    int volume;
    int stepChange;
  };
  EffectSong probe;
  const int fine3 = probe.engine.steps.portaSpeed[3];
  for (const Case& c : {Case{note(C4, 0, 14, 0xAF, 60), 64, 0}, Case{note(C4, 0, 14, 0xB5, 3), 0, 0},
                        Case{note(C4, 0, 14, 0xA2, 30), 32, 0}, Case{note(NOTE_NONE, 0, 14, 0x13), 64, fine3},
                        Case{note(NOTE_NONE, 0, 14, 0x23), 64, -fine3}, Case{note(C5, 0, 14, 0x13), 64, 256}}) {
    EffectSong s;
    s.layout({{1, 4}});
    s.set(1, 0, 1, note(C4, 0));
    s.set(1, 1, 1, c.event);
    s.start(KIND_JDAC, 0, 2000, TICK);
    s.runRow();
    EXPECT_EQ(s.voice(1).volume, c.volume);
    EXPECT_EQ(int(s.voice(1).step) - int(s.engine.steps.noteStep[C4]), c.stepChange);
  }
}

// An imported song moves the Amiga's periods: E and F their parameter in quarter periods an
// effect tick, N1 and N2 whole periods at their row, H the period by depth × sine / 128 around
// the note, down first, each tick at the position it has before it moves on.
TEST(Effects, AmigaPeriodsMoveAsTheAmigasTrackersMoveThem) {
  struct Case {
    int row;  // the row of the event, after a C4 on row 0
    NoteEvent event;
    int ticks;         // effect ticks run from the start
    int periodChange;  // in sixteenths of a period
    int swing;         // the vibrato's, in sixteenths of a period
  };
  constexpr int TOP = 255 * 15 * 16 / 128;
  for (const Case& c :
       {Case{0, note(C4, 0, 5, 0x10), 3, 3 * 4 * 16, 0}, Case{0, note(C4, 0, 6, 0x06), 2, -2 * 6 * 4, 0},
        Case{1, note(NOTE_NONE, 0, 14, 0x13), 0, -3 * 16, 0}, Case{1, note(NOTE_NONE, 0, 14, 0x25), 0, 5 * 16, 0},
        Case{0, note(C4, 0, 8, 0x1F), 17, 0, TOP}, Case{0, note(C4, 0, 8, 0x1F), 49, 0, -TOP},
        Case{0, note(C4, 0, 8, 0x1F), 65, 0, 0}}) {
    EffectSong s;
    s.layout({{1, 4}});
    s.set(1, 0, 1, c.row == 0 ? c.event : note(C4, 0));
    if (c.row == 1) s.set(1, 1, 1, c.event);
    s.module.header.amigaPeriods = 1;
    s.start(KIND_JDAC, 0, c.row == 0 ? LONG_ROW : 2000, TICK);
    const int start = s.voice(1).period;
    EXPECT_NEAR(start, 428 * 16, 16) << "C4 is the Amiga's C-2";
    if (c.row == 1)
      s.runRow();
    else
      s.effectTicks(c.ticks);
    const uint64_t k = s.engine.steps.stepTimesPeriod;
    auto stepOf = [&](int period) { return int((k + uint64_t(period) / 2) / uint64_t(period)); };
    const int period = start + c.periodChange;
    EXPECT_EQ(s.voice(1).period, period) << c.ticks;
    const int expected = c.event.effect() == 8 ? s.engine.steps.noteStep[C4] + stepOf(period + c.swing) - stepOf(period)
                                               : stepOf(period);
    EXPECT_EQ(s.voice(1).step, expected) << c.ticks;
  }
}

// The step of a period and the period of a step, as the engine rounds them (sixteenths of a
// period, C4's step times C4's period in stepTimesPeriod).
int stepOfPeriod(const Song& s, int period) {
  const uint64_t k = s.engine.steps.stepTimesPeriod;
  return int((k + uint64_t(period) / 2) / uint64_t(period));
}
int periodOfStep(const Song& s, int step) {
  const uint64_t k = s.engine.steps.stepTimesPeriod;
  return int((k + uint64_t(step) / 2) / uint64_t(step));
}

// The Amiga's portamentos stop at RUX's limits, C3 and B5: the step held at the limit's own
// step, the period that of the step, however fast the slide.
TEST(Effects, AmigaPortamentoIsHeldAtItsLimit) {
  struct Case {
    uint8_t note;
    uint8_t effect;
    uint8_t limit;
    int amigaPeriod;  // of the limit, the Amiga's C-1 and B-3
  };
  for (const Case& c : {Case{0x31, EFFECT_E, C3, 856}, Case{0x5A, EFFECT_F, 0x5B, 113}}) {
    EffectSong s;
    s.set(1, 0, 1, note(c.note, 0, c.effect, 0xFF));
    s.module.header.amigaPeriods = 1;
    s.begin();
    const Step limit = s.engine.steps.noteStep[c.limit];
    for (int ticks : {1, 5}) {
      s.effectTicks(ticks);
      EXPECT_EQ(s.voice(1).step, limit) << int(c.note) << " after " << ticks;
      EXPECT_EQ(s.voice(1).period, periodOfStep(s, limit)) << int(c.note);
      EXPECT_NEAR(s.voice(1).period, c.amigaPeriod * int(AMIGA_PERIOD_PARTS), int(AMIGA_PERIOD_PARTS));
    }
  }
}

// A tone portamento keeps the step it starts from: in an imported song its period is the
// period of that step, which the slide then moves by its speed in quarter periods.
TEST(Effects, AmigaTonePortamentoStartsAtThePeriodOfTheStep) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 1, 1, note(C5, 0, EFFECT_G, 0x03));
  s.module.header.amigaPeriods = 1;
  s.start(KIND_JDAC, 0, 2000, TICK);
  const int c4Period = 428 * int(AMIGA_PERIOD_PARTS);
  ASSERT_EQ(s.voice(1).step, stepOfPeriod(s, c4Period));
  s.runRow();
  const int start = periodOfStep(s, stepOfPeriod(s, c4Period));
  ASSERT_NE(start, 0);
  EXPECT_EQ(s.voice(1).period, start);
  EXPECT_EQ(s.voice(1).porta.upSpeed, 3);
  s.run(3 * TICK);
  EXPECT_EQ(s.voice(1).period, start - 3 * 3 * int(AMIGA_PERIOD_PARTS) / 4);
  EXPECT_EQ(s.voice(1).step, stepOfPeriod(s, start - 3 * 3 * int(AMIGA_PERIOD_PARTS) / 4));
}

// N41 makes the Amiga's vibrato a ramp: the period swings by position × 8 × depth / 128 over
// the first half of the cycle (the pitch down), the other way over the second.
TEST(Effects, AmigaRampVibrato) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0, EFFECT_N, 0x41));
  s.set(1, 1, 1, effectOnly(EFFECT_H, 0x8F));
  s.module.header.amigaPeriods = 1;
  s.start(KIND_JDAC, 0, 2000, TICK);
  s.runRow();
  const int period = s.voice(1).period;
  ASSERT_EQ(period, 428 * int(AMIGA_PERIOD_PARTS));
  // One vibrato step in each effect tick's worth of output ticks, the position moving on by 8.
  for (int k = 0; k < 8; ++k) {
    s.run(TICK);
    const int position = 8 * k % 64;
    const int swing = (position & 31) * 8 * 15 * int(AMIGA_PERIOD_PARTS) / 128;
    EXPECT_EQ(s.voice(1).step, stepOfPeriod(s, position < 32 ? period + swing : period - swing))
        << "position " << position;
    EXPECT_EQ(s.voice(1).period, period) << "the note's own period stays";
  }
}

TEST(Effects, SampleOffsetStartsTheNoteFurtherIn) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0, 9, 0x03));
  s.begin();
  EXPECT_EQ(s.voice(1).position, 0x300);
  s.run(1);
  EXPECT_EQ(s.voice(1).position, 0x301);
}

TEST(Effects, SetTempoCountsFromTheEndOfItsRowAndZeroGoesBackToTheStart) {
  EffectSong s;
  s.layout({{1, 8}});
  s.set(1, 1, 1, effectOnly(1, 5));
  s.set(1, 2, 1, effectOnly(1, 0));
  s.start(KIND_JDAC, 0, 777, TICK);
  const uint16_t a5 = tempoEntryFor(5, Song::RATE, 16);
  EXPECT_EQ(s.engine.ticksToNextRow(), 777u);
  s.runRow();
  EXPECT_EQ(s.engine.rowLength(), a5);
  EXPECT_EQ(s.engine.ticksToNextRow(), a5);
  s.runRow();
  EXPECT_EQ(s.engine.rowLength(), 777);
}

TEST(Effects, EffectTicksKeepTheirBeatThroughRowsWithoutEffects) {
  // Effect ticks fall on mixing ticks 16, 336, 656, 976, ...; 999 mixing ticks come before
  // the row tick at 1000, so the slide of row 1 first moves on tick 1000 + 297.
  EffectSong s;
  s.layout({{1, 4}});
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 1, 1, effectOnly(4, 0x01));
  s.start(KIND_JDAC, 0, 1000, TICK);
  s.run(1296);
  EXPECT_EQ(s.voice(1).volume, 64);
  s.run(1);
  EXPECT_EQ(s.voice(1).volume, 63);
  s.run(TICK);
  EXPECT_EQ(s.voice(1).volume, 62);
}

TEST(Effects, SlidingVoicesKeepTheirEffectStateWhenSilentOrMuted) {
  EffectSong s;
  s.set(1, 0, 1, note(C4, 0, 4, 0x01));
  s.begin();
  s.engine.setTrackEnabled(1, false);
  s.effectTicks(10);
  EXPECT_EQ(s.voice(1).volume, 54);
}

}  // namespace
}  // namespace rux::test
