// Editing while the engine plays on another thread, as the audio callback or the timer thread
// runs it: typing that grows patterns, block copies and clears, and master-volume changes all
// take the engine lock; the song plays on and the arena stays packed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/support/arena_checks.h"
#include "editor/input_wait.h"
#include "editor_harness.h"
#include "engine/song_setup.h"

namespace rux {
namespace {

TEST(EditingThreads, EditingWhilePlayingKeepsEverythingConsistent) {
  EditorHarness h;
  h.module.orderList[2] = 2;
  h.module.orderList[3] = 3;
  for (int p = 0; p < 3; ++p) {
    h.type("c4\r");
    h.scan(SCAN_INSERT);
  }
  for (int p = 0; p < 3; ++p) h.scan(SCAN_DELETE);
  h.run();
  ASSERT_EQ(h.state.currentPattern, 1);
  {
    std::lock_guard lock(h.engine.mutex());
    startSong(h.module, h.engine,
              {.pHertz = h.config.pHertz(),
               .iHertz = h.config.iHertz(),
               .repeat = 1,
               .timing = PlayTiming{20, 0, 0, 320, 1}});
  }
  std::atomic<bool> done{false};
  std::atomic<uint64_t> ticks{0};
  std::thread player([&] {
    while (!done.load()) {
      {
        std::lock_guard lock(h.engine.mutex());
        ticks += h.engine.runTicks(64);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 100; ++round) {
    // A few rows on each of the three patterns of the song.
    for (int p = 0; p < 3; ++p) {
      for (int i = 0; i < 40; ++i) h.scan(SCAN_PGDN);  // to the end row
      h.type("c4\re4\rg4\r.-");
      h.scan(SCAN_INSERT);
    }
    h.scan(SCAN_DELETE);
    h.scan(SCAN_DELETE);
    h.scan(SCAN_DELETE);
    h.scan(SCAN_ALT_C);  // rows 1..2 of pattern 1 onto row 1 of pattern 2
    h.key(KEY_ENTER);
    h.answer(1);
    h.answer(1);
    h.answer(3);
    h.answer(2);
    h.answer(1);
    h.menuItem(SCAN_F6, 7);  // Clear row 1 of pattern 1
    h.key(KEY_ENTER);
    h.answer(1);
    h.answer(1);
    h.answer(1);
    h.scan(SCAN_ALT_V);
    h.answer(100 + round);
    h.run();
  }
  done = true;
  player.join();
  EXPECT_GT(ticks.load(), 0u);
  EXPECT_TRUE(h.engine.isPlaying());
  EXPECT_TRUE(test::arenaPacked(h.module));
  EXPECT_TRUE(test::endRowsMarked(h.module));
  EXPECT_EQ(h.module.header.masterVolume, 199);
  EXPECT_GE(h.module.patterns[1].rows, 1 + 100 * 5);
}

}  // namespace
}  // namespace rux
