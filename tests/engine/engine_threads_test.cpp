// The engine on a playing thread, as the audio callback or the timer thread runs it, while the
// editor's thread changes what it reads: both under the engine lock, the counters taken
// without it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "song_fixture.h"

namespace rux::test {
namespace {

TEST(EngineThreads, EditingWhilePlayingLosesNoTickAndNoRow) {
  Song s;
  s.layout({{1, 32}});
  s.flatSample(0, 3000, 220, 100, 3000);
  for (int r = 0; r < 32; r += 2) s.set(1, r, 1 + r % 4, note(0x40 + r % 12, 0, 4, 0x01));
  s.start(KIND_STEREO_JDAC, 1, 200, 64);
  std::atomic<bool> done{false};
  std::atomic<uint64_t> ran{0};
  std::thread player([&] {
    while (!done.load()) {
      std::lock_guard<std::mutex> lock(s.engine.mutex());
      ran += s.engine.runTicks(512);
      s.hardware.clear();
    }
  });
  uint64_t taken = 0, rows = 0;
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard<std::mutex> lock(s.engine.mutex());
      s.engine.setTrackEnabled(1 + i % 4, i % 3 != 0);
      s.engine.buildVolumeTables(uint8_t(50 + i % 100));
      s.set(1, i % 32, 2, note(uint8_t(0x30 + i % 12), 0, 8, 0x22));
      sendSampleTable(s.module, s.engine);
      (void)s.engine.playRow();
      (void)s.engine.voice(1 + i % 4).position;
    }
    taken += s.engine.takeTickCount();
    rows += s.engine.takeRowCount();
  }
  done = true;
  player.join();
  taken += s.engine.takeTickCount();
  rows += s.engine.takeRowCount();
  EXPECT_EQ(taken, ran.load());
  EXPECT_EQ(rows, ran.load() / 200);
  EXPECT_TRUE(s.engine.isPlaying());
}

TEST(EngineThreads, StopFromTheEditorWhileTheSongEndsOnThePlayingThread) {
  for (int round = 0; round < 50; ++round) {
    Song s;
    s.layout({{1, 3}});
    s.start(KIND_SPEAKER, 0, 5);
    std::thread player([&] {
      while (true) {
        std::lock_guard<std::mutex> lock(s.engine.mutex());
        if (s.engine.runTicks(1) == 0) break;
      }
    });
    {
      std::lock_guard<std::mutex> lock(s.engine.mutex());
      s.engine.engineStop();
    }
    player.join();
    EXPECT_FALSE(s.engine.isPlaying());
    // The power-down went out once, whoever stopped first.
    auto gate = s.hardware.valuesAt(PORT_SPEAKER_GATE);
    EXPECT_EQ(gate.size(), 2u);
  }
}

}  // namespace
}  // namespace rux::test
