// Songs on their own ticks (imported MODs): the clock of speed ticks a row, 2.5 / bpm s each,
// and ProTracker's commands tick by tick, read off the voices after each tick.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/protracker_periods.h"
#include "engine/scream_tracker.h"
#include "song_fixture.h"

namespace rux {
namespace {

constexpr uint8_t C2 = 0x40, E2 = 0x44, G2 = 0x47, C3 = 0x50, B3 = 0x5B, A3s = 0x5A;

NoteEvent ev(uint8_t note, uint8_t sample, uint8_t effect = 0, uint8_t parameter = 0, uint8_t volume = 64) {
  return NoteEvent::of({note, sample, volume, effect, parameter});
}

struct TickSong : test::Song {
  explicit TickSong(uint16_t pHertz = 44100) : Song(pHertz, 8287) {
    layout({{1, 64}, {2, 64}});
    flatSample(1, 4000, 0xC0, 0, 4000);  // looping
    flatSample(2, 4000, 0x40);           // not looping
    module.header.amigaPeriods = SONG_TICKS_PROTRACKER;
  }
  void begin(uint8_t speed = 6, uint8_t bpm = 125) {
    module.header.firstSpeed = speed;
    module.header.firstBpm = this->bpm = bpm;
    module.orderList[1] = 1;
    start(KIND_JDAC);
  }
  void screamTracker2() { module.header.amigaPeriods = SONG_TICKS_SCREAM_TRACKER_2; }
  // Output ticks of one song tick.
  double tickFrames(uint8_t bpm) const { return pHertz * 2.5 / bpm; }
  // Runs to just after song tick k of the first row (k ≥ 1; the first row has no row tick).
  void toTick(int k) {
    const uint32_t target = uint32_t(std::floor(k * tickFrames(bpm)));
    engine.runTicks(target - ran);
    ran = target;
  }
  uint32_t period(int track = 1) const { return voice(track).period / AMIGA_PERIOD_PARTS; }
  uint8_t bpm = 125;
  uint32_t ran = 0;
};

TEST(SongTicks, RowsLastSpeedTicksOfTheirBpmExactly) {
  struct Case {
    uint8_t speed, bpm;
  };
  for (Case c : {Case{1, 125}, Case{3, 150}, Case{6, 125}, Case{12, 150}, Case{31, 32}, Case{6, 255}}) {
    TickSong s(44191);
    s.set(1, 0, 1, ev(C2, 1));
    s.begin(c.speed, c.bpm);
    // The first row lacks the row tick every other row begins with.
    uint64_t frames = s.engine.ticksToNextRow() - 1;
    for (int row = 1; row < 40; ++row) {
      s.runRow();
      frames += s.engine.ticksToNextRow();
    }
    const double exact = 40 * c.speed * s.tickFrames(c.bpm);
    EXPECT_NEAR(double(frames), exact - 1, 1.0) << int(c.speed) << " " << int(c.bpm);
  }
}

TEST(SongTicks, SpeedFromItsRowAndBpmFromTheRowsSecondTick) {
  TickSong s(44100);
  s.set(1, 1, 1, ev(NOTE_NONE, 0, EFFECT_A, 3));
  s.set(1, 2, 1, ev(NOTE_NONE, 0, EFFECT_A, 150));
  s.set(1, 3, 1, ev(NOTE_NONE, 0, EFFECT_N, 0xE2));  // pattern delay: the row three times
  s.begin();
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 3 * 882u);
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 882u + 2 * 735u);
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 9 * 735u);
}

// A command on a C-2 of instrument 1 (volume 64, finetune 0) at speed 6: the period and the
// volume heard after ticks 1..5.
TEST(SongTicks, CommandsTickByTick) {
  struct Case {
    const char* name;
    NoteEvent first;  // row 0, track 1
    std::vector<uint32_t> periods;
    std::vector<uint8_t> volumes;
  };
  const std::vector<Case> cases = {
      {"1xx", ev(C2, 1, EFFECT_F, 3), {425, 422, 419, 416, 413}, {64, 64, 64, 64, 64}},
      {"2xx", ev(C2, 1, EFFECT_E, 3), {431, 434, 437, 440, 443}, {64, 64, 64, 64, 64}},
      {"1xx stops at B-3", ev(A3s, 1, EFFECT_F, 4), {116, 113, 113, 113, 113}, {64, 64, 64, 64, 64}},
      {"2xx stops at C-1", ev(0x31, 1, EFFECT_E, 0x40), {856, 856, 856, 856, 856}, {64, 64, 64, 64, 64}},
      {"0xy", ev(C2, 1, EFFECT_L, 0x47), {339, 285, 428, 339, 285}, {64, 64, 64, 64, 64}},
      {"4xy", ev(C2, 1, EFFECT_H, 0x48), {428, 434, 439, 442, 443}, {64, 64, 64, 64, 64}},
      {"Axy", ev(C2, 1, EFFECT_D, 0x0F), {428, 428, 428, 428, 428}, {49, 34, 19, 4, 0}},
      {"Axy up", ev(C2, 1, EFFECT_D, 0x20, 40), {428, 428, 428, 428, 428}, {42, 44, 46, 48, 50}},
      {"Cxx", ev(C2, 1, EFFECT_O, 0x20), {428, 428, 428, 428, 428}, {32, 32, 32, 32, 32}},
      {"7xy", ev(C2, 1, EFFECT_M, 0x88), {428, 428, 428, 428, 428}, {64, 64, 64, 64, 64}},
      {"7xy at 32", ev(C2, 1, EFFECT_M, 0x88, 32), {428, 428, 428, 428, 428}, {32, 54, 63, 54, 32}},
      {"ECx", ev(C2, 1, EFFECT_N, 0xC2), {428, 428, 428, 428, 428}, {64, 0, 0, 0, 0}},
      {"EAx", ev(C2, 1, EFFECT_N, 0xA4, 40), {428, 428, 428, 428, 428}, {44, 44, 44, 44, 44}},
      {"EBx", ev(C2, 1, EFFECT_N, 0xB4, 40), {428, 428, 428, 428, 428}, {36, 36, 36, 36, 36}},
      {"E1x", ev(C2, 1, EFFECT_N, 0x13), {425, 425, 425, 425, 425}, {64, 64, 64, 64, 64}},
      {"E2x", ev(C2, 1, EFFECT_N, 0x23), {431, 431, 431, 431, 431}, {64, 64, 64, 64, 64}},
      {"E5x", ev(C2, 1, EFFECT_N, 0x57), {407, 407, 407, 407, 407}, {64, 64, 64, 64, 64}},
  };
  for (const Case& c : cases) {
    TickSong s;
    s.set(1, 0, 1, c.first);
    s.begin();
    for (int k = 1; k <= 5; ++k) {
      s.toTick(k);
      EXPECT_EQ(s.period(), c.periods[std::size_t(k - 1)]) << c.name << " tick " << k;
      EXPECT_EQ(s.voice(1).volume, c.volumes[std::size_t(k - 1)]) << c.name << " tick " << k;
    }
  }
}

// 3xx slides the whole speed on each tick after the first and stops at the note; its speed is
// remembered, and the note does not start again.
TEST(SongTicks, TonePortamentoStopsAtItsNote) {
  TickSong s;
  s.set(1, 0, 1, ev(C2, 1));
  s.set(1, 1, 1, ev(C3, 0, EFFECT_G, 0x50));
  s.set(1, 2, 1, ev(C2, 0, EFFECT_G, 0));
  s.begin();
  s.runRow();
  const uint16_t position = s.voice(1).position;
  std::vector<uint32_t> heard;
  for (int k = 0; k < 6; ++k) {
    heard.push_back(s.period());
    s.engine.runTicks(882);
  }
  EXPECT_EQ(heard, (std::vector<uint32_t>{428, 348, 268, 214, 214, 214}));
  EXPECT_GT(s.voice(1).position, position) << "the sample plays on";
  // Row 2: back down with the speed kept.
  heard.clear();
  for (int k = 0; k < 6; ++k) {
    heard.push_back(s.period());
    s.engine.runTicks(882);
  }
  EXPECT_EQ(heard, (std::vector<uint32_t>{214, 294, 374, 428, 428, 428}));
}

// The finetune of an instrument picks its row of ProTracker's table: no computed ratio.
TEST(SongTicks, FinetunesPlayProTrackersPeriods) {
  for (uint8_t finetune = 0; finetune < 16; ++finetune)
    for (uint8_t note : {uint8_t(0x30), C2, E2, G2, B3}) {
      TickSong s;
      s.module.header.finetunes[1] = finetune;
      s.set(1, 0, 1, ev(note, 1));
      s.begin();
      const int index = (noteOctave(note) - 3) * 12 + noteSemitone(note);
      EXPECT_EQ(s.period(), PROTRACKER_PERIODS[finetune][std::size_t(index)]) << int(finetune) << " " << int(note);
    }
}

TEST(SongTicks, NotesAndInstruments) {
  {
    TickSong s;  // a note before any instrument is not heard
    s.set(1, 0, 1, ev(C2, 0));
    s.begin();
    s.toTick(2);
    EXPECT_NE(s.voice(1).state, VOICE_SOUNDING);
  }
  {
    TickSong s;  // an instrument's number keeps it for the notes after it
    s.set(1, 0, 1, ev(C2, 1));
    s.set(1, 1, 1, ev(E2, 0));
    s.begin();
    s.runRow();
    EXPECT_EQ(s.voice(1).state, VOICE_SOUNDING);
    EXPECT_EQ(s.voice(1).sampleNumber, 1);
  }
  {
    TickSong s;  // an instrument without a note: its volume at once, its sample at the loop's end
    s.flatSample(3, 4000, 0x50, 0, 4000);
    s.set(1, 0, 1, ev(C2, 1));
    s.set(1, 1, 1, ev(NOTE_NONE, 3, 0, 0, 20));
    s.begin();
    s.runRow();
    EXPECT_EQ(s.voice(1).volume, 20);
    EXPECT_TRUE(s.voice(1).swap.pending);
    s.engine.runTicks(20000);  // C-2 at 8287 Hz passes 4000 bytes in under half a second
    EXPECT_FALSE(s.voice(1).swap.pending);
    EXPECT_EQ(s.voice(1).sampleBase, s.module.samples[3].segment);
  }
}

TEST(SongTicks, SampleOffsetsPastTheEnd) {
  struct Case {
    uint8_t sample, offset;
    bool sounding;
    uint16_t position;
  };
  // 0x10 × 256 = 4096 bytes, past both samples' 4000.
  for (Case c : {Case{1, 0x08, true, 2048}, Case{1, 0x10, true, 0}, Case{2, 0x10, false, 0}}) {
    TickSong s;
    s.set(1, 0, 1, ev(C2, c.sample, EFFECT_I, c.offset));
    s.begin();
    EXPECT_EQ(s.voice(1).state == VOICE_SOUNDING, c.sounding) << int(c.sample) << " " << int(c.offset);
    if (c.sounding) {
      EXPECT_EQ(s.voice(1).position, c.position) << int(c.offset);
    }
  }
}

TEST(SongTicks, RetriggerAndNoteDelayCountTicks) {
  TickSong s;
  s.set(1, 0, 1, ev(C2, 1, EFFECT_N, 0x92));
  s.set(1, 1, 2, ev(C2, 1, EFFECT_N, 0xD3));
  s.begin();
  std::vector<bool> restarted, delayedSounds;
  for (int k = 1; k <= 5; ++k) {
    s.toTick(k);
    restarted.push_back(s.voice(1).position < 10);
  }
  EXPECT_EQ(restarted, (std::vector<bool>{false, true, false, true, false}));
  s.runRow();
  for (int k = 0; k < 5; ++k) {
    delayedSounds.push_back(s.voice(2).state == VOICE_SOUNDING);
    s.engine.runTicks(882);
  }
  EXPECT_EQ(delayedSounds, (std::vector<bool>{false, false, false, true, true}));
}

// A break goes to the row it names of the next position, a jump with a break to that row of the
// jump's position; the break's row is its decimal value (the import made it one number).
TEST(SongTicks, JumpAndBreakTogether) {
  TickSong s;
  s.module.orderList[2] = 2;
  s.module.orderList[3] = 1;
  s.set(1, 0, 1, ev(NOTE_NONE, 0, EFFECT_C, 10));
  s.set(2, 10, 1, ev(NOTE_NONE, 0, EFFECT_B, 3));
  s.set(2, 10, 2, ev(NOTE_NONE, 0, EFFECT_C, 5));
  s.begin(1);
  s.runRow();
  EXPECT_EQ(s.engine.lastPlayedRow(), (PlayedRow{2, 10}));
  s.runRow();
  EXPECT_EQ(s.engine.lastPlayedRow(), (PlayedRow{3, 5}));
}

TEST(SongTicks, ScreamTracker2sTempoByte) {
  EXPECT_EQ(st2Bpm(0x60), 125);  // speed 6: rows of 0.12 s
  EXPECT_LT(st2Bpm(0x6F), 125);
  TickSong s;
  s.screamTracker2();
  s.set(1, 1, 1, ev(NOTE_NONE, 0, EFFECT_A, 0x30));
  s.set(1, 2, 1, ev(NOTE_NONE, 0, EFFECT_A, 0x05));  // no speed: nothing
  s.begin();
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 3 * 882u);
  s.runRow();
  EXPECT_EQ(s.engine.ticksToNextRow(), 3 * 882u);
}

// Scream Tracker 2's commands: equal-tempered notes, no memory (parameter 0 does nothing), D takes
// y first, slides without limits, vibrato twice as deep as ProTracker's.
TEST(SongTicks, ScreamTracker2sCommands) {
  struct Case {
    const char* name;
    NoteEvent first;
    uint32_t period;  // after tick 2, in sixteenths
    uint8_t volume;
  };
  const std::vector<Case> cases = {
      {"note", ev(G2, 1), 4570, 64},  // 6848 / 2^(7/12) = 4570.5; ProTracker's table: 285 × 16
      {"E00", ev(C2, 1, EFFECT_E, 0), 6848, 64},
      {"D00", ev(C2, 1, EFFECT_D, 0, 40), 6848, 40},
      {"Dxy", ev(C2, 1, EFFECT_D, 0x23, 40), 6848, 34},
      {"F past B-3", ev(A3s, 1, EFFECT_F, 8), 1922 - 2 * 8 * 16, 64},
      {"H", ev(C2, 1, EFFECT_H, 0x48), 6848 + 12 * 16, 64},  // position 16: 97 × 8 × 2 / 128
  };
  for (const Case& c : cases) {
    TickSong s;
    s.screamTracker2();
    s.set(1, 0, 1, c.first);
    s.begin();
    s.toTick(2);
    EXPECT_EQ(s.voice(1).period, c.period) << c.name;
    EXPECT_EQ(s.voice(1).volume, c.volume) << c.name;
  }
}

TEST(SongTicks, LedFilterFollowsE0x) {
  TickSong s;
  s.set(1, 0, 1, ev(NOTE_NONE, 0, EFFECT_N, 0x00));
  s.set(1, 1, 1, ev(NOTE_NONE, 0, EFFECT_N, 0x01));
  s.begin();
  EXPECT_TRUE(s.engine.ledFilter());
  s.runRow();
  EXPECT_FALSE(s.engine.ledFilter());
}

}  // namespace
}  // namespace rux
