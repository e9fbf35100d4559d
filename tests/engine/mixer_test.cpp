#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;
constexpr uint8_t C3 = 0x30;
constexpr uint8_t C5 = 0x50;
constexpr uint16_t JDAC = 0x378;

// A sample whose byte i is i mod 256: a voice's position shows in what it plays.
std::vector<uint8_t> rampSample(uint16_t length) {
  std::vector<uint8_t> data(length);
  for (uint16_t i = 0; i < length; ++i) data[i] = uint8_t(i);
  return data;
}

// The position of track 1's voice after each of the next ticks.
std::vector<uint16_t> positionsOver(Song& s, int ticks) {
  std::vector<uint16_t> out;
  for (int i = 0; i < ticks; ++i) {
    s.run(1);
    out.push_back(s.voice(1).position);
  }
  return out;
}

TEST(Mixer, RowLengthOneMakesEveryTickARowTick) {
  Song s;
  s.layout({{1, 64}});
  s.flatSample(0, 1000, 255, 0, 1000);
  s.set(1, 0, 1, note(C4, 0));
  s.start(KIND_JDAC, 1, 1);
  s.hardware.clear();
  s.run(50);
  ASSERT_EQ(s.hardware.ticks().size(), 50u);
  for (const auto& tick : s.hardware.ticks()) EXPECT_TRUE(tick.empty());
  EXPECT_EQ(s.voice(1).position, 0);
}

TEST(Mixer, EachRowCostsOneOutputSample) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_JDAC, 1, 10);
  s.hardware.clear();
  s.run(100);
  auto ticks = s.hardware.ticks();
  ASSERT_EQ(ticks.size(), 100u);
  for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i].empty(), i % 10 == 9) << "tick " << i;
}

TEST(Mixer, HalfStepPlaysEveryByteTwiceAndDoubleStepEveryOther) {
  struct Case {
    uint8_t note;
    std::vector<uint16_t> positions;
  };
  for (const Case& c : {Case{C3, {0, 1, 1, 2, 2, 3}}, Case{C5, {2, 4, 6, 8, 10, 12}}}) {
    Song s;
    s.layout({{1, 4}});
    s.sample(0, rampSample(1000));
    s.set(1, 0, 1, note(c.note, 0));
    s.start(KIND_JDAC, 0, 1000);
    EXPECT_EQ(positionsOver(s, 6), c.positions) << int(c.note);
  }
}

TEST(Mixer, LoopGoesBackToItsStartWithoutTheOvershoot) {
  Song s(16000, 48000);  // C4 has step 3.0
  s.layout({{1, 4}});
  s.sample(0, rampSample(1000), 200, 1000);
  s.set(1, 0, 1, note(C4, 0));
  s.start(KIND_JDAC, 0, 5000);
  ASSERT_EQ(s.voice(1).step, 3 * 256);
  auto positions = positionsOver(s, 335);
  for (int i = 0; i < 333; ++i) ASSERT_EQ(positions[i], 3 * (i + 1));
  EXPECT_EQ(positions[332], 999);
  EXPECT_EQ(positions[333], 200);
  EXPECT_EQ(positions[334], 203);
}

TEST(Mixer, SampleWithoutLoopFallsSilentOnTheTickItReachesItsEnd) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 4, 255);
  s.set(1, 0, 1, note(C4, 0));
  s.start(KIND_JDAC, 0, 1000);
  s.hardware.clear();
  s.run(5);
  // Positions 1, 2, 3 are heard; the tick that reaches 4 already gives silence.
  EXPECT_EQ(s.hardware.valuesAt(JDAC), (std::vector<uint8_t>{159, 159, 159, 128, 128}));
  EXPECT_EQ(s.voice(1).state, VOICE_SILENT);
  EXPECT_EQ(s.voice(1).position, 4);
}

TEST(Mixer, SilentVoicesSumTo512) {
  Song s;
  s.layout({{1, 4}});
  s.start();
  s.run(20);
  EXPECT_EQ(s.engine.lastMix(), 512);
}

TEST(Mixer, BiosClockWrapsAtMidnight) {
  Song s;
  s.layout({{1, 4}});
  s.engine.setBiosTickCount(0x1800AF);
  s.start(KIND_JDAC, 1);
  const uint32_t perClockTick = uint32_t(Song::RATE / 18.2);
  s.run(perClockTick - 1);
  EXPECT_EQ(s.engine.biosTickCount(), 0x1800AFu);
  s.run(1);
  EXPECT_EQ(s.engine.biosTickCount(), 0u);
}

TEST(Mixer, StopTwiceDoesNothingTheSecondTime) {
  Song s;
  s.layout({{1, 4}});
  s.start();
  s.engine.engineStop();
  auto after = s.hardware.writes.size();
  s.engine.engineStop();
  EXPECT_EQ(s.hardware.writes.size(), after);
  EXPECT_FALSE(s.engine.isPlaying());
}

// The scope draws from the mix of each tick, though a sound buffer's ticks are run at once:
// the engine keeps the latest ticks' values with their numbers. What it keeps is what the
// converter was given, tick by tick; a row tick holds the value before it.
TEST(Mixer, KeepsTheMixOfEachTickForTheScope) {
  Song s;
  s.layout({{1, 64}});
  s.sample(0, rampSample(1000), 0, 1000);
  s.set(1, 0, 1, note(C4, 0));
  s.start(KIND_JDAC, 1, 100);
  // Without the scope nothing is kept.
  s.run(10);
  EXPECT_EQ(s.engine.ticksRun(), 10u);
  EXPECT_EQ(s.engine.mixOfTick(5), s.engine.lastMix());
  s.start(KIND_JDAC, 1, 100);
  s.engine.keepMixHistory(true);
  // What the converter got on ticks first.. of the last run, checked against the kept mix.
  auto checkKept = [&s](uint32_t first, uint32_t from) {
    auto ticks = s.hardware.ticks();
    ASSERT_EQ(ticks.size(), s.engine.lastRunTicks());
    std::set<uint16_t> values;
    for (uint32_t n = from; n <= s.engine.ticksRun(); ++n) {
      const auto& writes = ticks[n - first];
      if (writes.empty())
        ASSERT_EQ(s.engine.mixOfTick(n), s.engine.mixOfTick(n - 1)) << "row tick " << n;
      else
        ASSERT_EQ(writes[0].value, s.engine.mixOfTick(n) >> 2) << "tick " << n;
      values.insert(s.engine.mixOfTick(n));
    }
    EXPECT_GT(values.size(), 100u);
  };
  s.hardware.clear();
  ASSERT_EQ(s.run(3000), 3000u);
  EXPECT_EQ(s.engine.ticksRun(), 3000u);
  EXPECT_EQ(s.engine.lastRunTicks(), 3000u);
  checkKept(1, 2);
  EXPECT_EQ(s.engine.mixOfTick(3000), s.engine.lastMix());
  // Ticks not run yet read as the last mix.
  EXPECT_EQ(s.engine.mixOfTick(3001), s.engine.lastMix());
  // Past the end of the history and round: the last MIX_HISTORY ticks are kept, no older.
  s.hardware.clear();
  ASSERT_EQ(s.run(9000), 9000u);
  checkKept(3001, 12000 - MIX_HISTORY + 1);
  EXPECT_EQ(s.engine.mixOfTick(12000 - MIX_HISTORY), s.engine.lastMix());
  // A new start counts from 1 again; once the scope no longer asks, nothing more is kept.
  s.start(KIND_JDAC, 1, 100);
  EXPECT_EQ(s.engine.ticksRun(), 0u);
  EXPECT_EQ(s.engine.mixOfTick(5), s.engine.lastMix());
  s.run(100);
  EXPECT_NE(s.engine.mixOfTick(50), s.engine.mixOfTick(51));
  s.engine.keepMixHistory(false);
  EXPECT_EQ(s.engine.mixOfTick(50), s.engine.lastMix());
  s.run(100);
  s.engine.keepMixHistory(true);
  s.run(1);
  EXPECT_EQ(s.engine.mixOfTick(150), s.engine.lastMix());
  EXPECT_EQ(s.engine.mixOfTick(201), s.engine.lastMix());
}

TEST(Mixer, TickCounterCountsEveryTickAndIsTakenInOneExchange) {
  Song s;
  s.layout({{1, 4}});
  s.start(KIND_JDAC, 1);
  s.run(1234);
  EXPECT_EQ(s.engine.tickCounter(), 1234);
  EXPECT_EQ(s.engine.takeTickCount(), 1234u);
  EXPECT_EQ(s.engine.takeTickCount(), 0u);
}

// A busy song: four looping voices with slides, portamento, vibrato and tempo changes.
void busySong(Song& s) {
  s.layout({{1, 16}, {2, 16}});
  s.module.orderList[2] = 2;
  s.sample(0, rampSample(3000), 100, 3000);
  s.sample(1, rampSample(777), 5, 700);
  s.set(1, 0, 1, note(C4, 0, 8, 0x37));
  s.set(1, 0, 2, note(0x47, 1, 4, 0x02));
  s.set(1, 0, 3, note(0x35, 0, 6, 0x05));
  s.set(1, 0, 4, note(0x52, 1, 5, 0x09));
  s.set(1, 3, 1, note(0x44, 1, 7, 0x04));
  s.set(1, 5, 2, note(C4, 0, 1, 0x20));
  s.set(1, 8, 3, note(0x61, 1, 4, 0x30));
  s.set(2, 2, 4, note(0x30, 0, 11, 0x01));
  s.set(2, 9, 1, note(NOTE_OFF));
}

// A quiet song: plain notes, then a slide that starts late and a vibrato that is stopped.
void quietSong(Song& s) {
  s.layout({{1, 12}});
  s.sample(0, rampSample(3000), 100, 3000);
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 0, 3, note(0x35, 0));
  s.set(1, 4, 2, note(0x47, 0, 4, 0x03));
  s.set(1, 6, 4, note(0x52, 0, 8, 0x21));
  s.set(1, 8, 4, note(0x52, 0));
}

TEST(Mixer, TicksRunOneAtATimeWriteTheSameAsInLongStretches) {
  for (auto song : {busySong, quietSong})
    for (DeviceKind kind : {KIND_SPEAKER, KIND_JDAC, KIND_SOUND_BLASTER, KIND_STEREO_JDAC, KIND_FM}) {
      Song one, many;
      song(one);
      song(many);
      one.start(kind, 0, 377, 123);
      many.start(kind, 0, 377, 123);
      uint32_t ranOne = 0;
      while (one.engine.isPlaying()) ranOne += one.run(1);
      uint32_t ranMany = many.run(1000000);
      EXPECT_EQ(ranOne, ranMany) << int(kind);
      ASSERT_EQ(one.hardware.writes.size(), many.hardware.writes.size()) << int(kind);
      for (std::size_t i = 0; i < one.hardware.writes.size(); ++i) {
        ASSERT_EQ(one.hardware.writes[i].port, many.hardware.writes[i].port) << int(kind) << " write " << i;
        ASSERT_EQ(one.hardware.writes[i].value, many.hardware.writes[i].value) << int(kind) << " write " << i;
      }
    }
}

TEST(Mixer, SkippingTicksMovesTheSongLikePlayingThem) {
  Song played, skipped;
  busySong(played);
  busySong(skipped);
  played.start(KIND_JDAC, 0, 377, 123);
  skipped.start(KIND_JDAC, 0, 377, 123);
  EXPECT_EQ(played.run(1000000), skipped.engine.skipTicks(1000000));
}

}  // namespace
}  // namespace rux::test
