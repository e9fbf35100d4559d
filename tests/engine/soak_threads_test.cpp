// An hour of playing: a song with repeat runs for an hour's worth of ticks at the shipped
// PHertz on a second thread, in buffers under the engine lock as the audio callback runs it,
// while the editor's thread edits events, switches tracks and changes the master volume, and
// takes the clock's counters as the input wait does. Afterwards the clock holds every tick,
// the song stands where a quiet run of the same length stands, and the module holds exactly
// what was written into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "model/config_block.h"
#include "song_fixture.h"

namespace rux::test {
namespace {

#if defined(__SANITIZE_THREAD__)
#define RUX_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RUX_UNDER_TSAN 1
#endif
#endif

// ThreadSanitizer in the Debug build runs the tick loop about 80 times slower than the
// optimised build (every voice access is instrumented: the hour took 0.6 s there and would
// take 50 s here); under it the soak plays six minutes of ticks (about 6 s), which still
// crosses the song's repeat and the BIOS clock's steps thousands of times.
#ifdef RUX_UNDER_TSAN
constexpr uint32_t SOAK_SECONDS = 360;
#else
constexpr uint32_t SOAK_SECONDS = 3600;
#endif

// What one audio buffer holds: the callback takes the lock once for this many ticks.
constexpr uint32_t BUFFER_TICKS = 512;
constexpr uint16_t IHERTZ = 8448;
const std::map<int, int> PATTERN_ROWS = {{1, 64}, {2, 32}, {3, 48}};

// Every effect but those that move the song or change its tempo (A, B, C, and N with the
// pattern loop 6 and the pattern delay E), so that the song's place after the soak does not
// depend on when an edit reached the player.
constexpr uint8_t QUIET_EFFECTS[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

uint32_t nextRandom(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

NoteEvent randomEvent(uint32_t& seed) {
  uint32_t r = nextRandom(seed);
  uint8_t noteByte = r % 10 == 0 ? NOTE_OFF : r % 10 == 1 ? NOTE_NONE : uint8_t(0x10 * (1 + r % 8) + (r >> 4) % 12);
  const uint8_t effect = QUIET_EFFECTS[(r >> 10) % std::size(QUIET_EFFECTS)];
  uint8_t parameter = uint8_t(r >> 14);
  if (effect == 14 && (parameter >> 4 == 6 || parameter >> 4 == 14)) parameter &= 0x0F;
  return note(noteByte, uint8_t((r >> 8) % 4), effect, parameter, uint8_t(1 + (r >> 4) % 64));
}

// The soak's song: three patterns in the order list, notes on every track of every other row,
// four looping samples of different lengths.
void buildSong(Song& s) {
  s.layout(PATTERN_ROWS);
  s.module.orderList.fill(0);
  s.module.orderList[1] = 1, s.module.orderList[2] = 2, s.module.orderList[3] = 3;
  uint32_t seed = 7;
  for (auto [pattern, rows] : PATTERN_ROWS)
    for (int r = 0; r < rows; r += 2)
      for (int t = 1; t <= 4; ++t) s.set(pattern, r, t, randomEvent(seed));
  for (int slot = 0; slot < 4; ++slot) {
    std::vector<uint8_t> wave(1000 + 700 * slot);
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = uint8_t(128 + ((i * (slot + 2)) % 50) * 2);
    s.sample(slot, wave, uint16_t(100 * slot), uint16_t(wave.size()));
  }
}

TEST(Soak, AnHourOfRepeatWhileTheEditorEditsLosesNoTickAndKeepsTheModule) {
  const uint16_t pHertz = ConfigBlock::shipped().pHertz();
  const uint32_t ticks = SOAK_SECONDS * pHertz;
  Song playing(pHertz, IHERTZ);
  Song expected(pHertz, IHERTZ);  // the same song, edited alike, never played on a thread
  buildSong(playing);
  buildSong(expected);
  const PlayTiming timing = sampledTiming(playing.module.header, pHertz);
  playing.start(KIND_STEREO_JDAC, 1, timing.rowLength, timing.tickLength);
  expected.start(KIND_STEREO_JDAC, 1, timing.rowLength, timing.tickLength);
  playing.engine.bus().attach(nullptr);  // the device model's work is not what this measures

  std::atomic<bool> finished{false};
  // A real callback leaves the lock free for most of a buffer's time; running as fast as it
  // can, the playing thread would take the lock back before the editor's thread wakes. So the
  // editor says when it waits, and the playing thread lets it have its turn between buffers.
  std::atomic<bool> editorWaits{false};
  uint64_t played = 0;
  std::thread audio([&] {
    while (played < ticks) {
      uint32_t ran;
      {
        std::lock_guard lock(playing.engine.mutex());
        ran = playing.engine.runTicks(uint32_t(std::min<uint64_t>(BUFFER_TICKS, ticks - played)));
      }
      if (ran == 0) break;
      played += ran;
      editorWaits.wait(true);
    }
    finished = true;
  });

  uint64_t clock = 0, rows = 0;
  uint32_t seed = 99, edits = 0;
  while (!finished) {
    uint32_t r = nextRandom(seed);
    auto it = std::next(PATTERN_ROWS.begin(), r % PATTERN_ROWS.size());
    int pattern = it->first, row = int((r >> 4) % uint32_t(it->second)), track = 1 + int(r >> 12) % 4;
    NoteEvent e = randomEvent(seed);
    editorWaits = true;
    {
      std::lock_guard lock(playing.engine.mutex());
      playing.set(pattern, row, track, e);
      if (edits % 7 == 0) playing.engine.setTrackEnabled(1 + int(edits / 7) % 4, edits % 3 != 0);
      if (edits % 11 == 0) playing.engine.buildVolumeTables(uint8_t(edits % 251));
    }
    editorWaits = false;
    editorWaits.notify_one();
    expected.set(pattern, row, track, e);
    ++edits;
    // The input wait's counters, taken without the lock.
    clock += playing.engine.takeTickCount();
    rows += playing.engine.takeRowCount();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  audio.join();
  clock += playing.engine.takeTickCount();
  rows += playing.engine.takeRowCount();

  // The clock holds every tick played, and the song never stopped.
  EXPECT_EQ(played, ticks);
  EXPECT_EQ(clock, ticks);
  EXPECT_TRUE(playing.engine.isPlaying());
  RecordProperty("edits", int(edits));
  EXPECT_GT(edits, 100u);
  // A quiet run of as many ticks reads as many rows and ends at the same place.
  EXPECT_EQ(expected.engine.skipTicks(ticks), ticks);
  EXPECT_EQ(rows, expected.engine.takeRowCount());
  EXPECT_EQ(rows, ticks / timing.rowLength);
  EXPECT_EQ(playing.engine.songCursor(), expected.engine.songCursor());
  EXPECT_EQ(playing.engine.biosTickCount(), expected.engine.biosTickCount());
  EXPECT_NEAR(double(playing.engine.biosTickCount()), SOAK_SECONDS * 18.2, SOAK_SECONDS * 18.2 * 0.01);

  // The module holds exactly the edits: every pattern and sample byte, every slot.
  auto all = [](const Song& s) {
    const MemoryArena& a = s.module.arena;
    return s.module.arena.span(a.beginLinear(), a.endLinear() - a.beginLinear());
  };
  auto got = all(playing), want = all(expected);
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin()));
  for (int p = 0; p < PATTERNS; ++p) {
    EXPECT_EQ(playing.module.patterns[p].segment, expected.module.patterns[p].segment) << p;
    EXPECT_EQ(playing.module.patterns[p].rows, expected.module.patterns[p].rows) << p;
  }
  for (int slot = 0; slot < SAMPLE_SLOTS; ++slot) {
    EXPECT_EQ(playing.module.samples[slot].segment, expected.module.samples[slot].segment) << slot;
    EXPECT_EQ(playing.module.samples[slot].length, expected.module.samples[slot].length) << slot;
  }
}

}  // namespace
}  // namespace rux::test
