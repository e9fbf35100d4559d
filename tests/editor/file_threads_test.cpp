// Saving and the memory view while the engine plays on another thread, as the audio callback
// runs it: every change of sample data (the rescale of a save, the memory view's volumes)
// takes the engine lock, and the song plays on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "file_session.h"
#include "files/pattern_file.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

// Pattern 1: a note of sample 1 on every track and row; sample 1 loops over its data.
void composeSong(Module& module) {
  PatternFile rows;
  rows.rows = 16;
  for (int r = 0; r < 16 * 4; ++r) rows.rowBytes.insert(rows.rowBytes.end(), {0x40, 0x01, 0x80, 0x00});
  ASSERT_TRUE(placePattern(module, 1, rows));
  module.samples[1].name.assign("LOOP.SMP");
  std::vector<uint8_t> loop(4000);
  for (uint32_t i = 0; i < loop.size(); ++i) loop[i] = uint8_t(128 + (i % 64) - 32);
  test::placeSample(module, 1, loop, 0, 4000);
}

TEST(FileThreads, SavesAndVolumesWhileAnotherThreadPlays) {
  FileSession s(testName());
  composeSong(s.module);
  std::atomic<bool> done{false};
  std::atomic<uint64_t> ticks{0};
  std::thread player;
  s.then([&](FileSession& f) {
    {
      std::lock_guard lock(f.engine.mutex());
      startSong(f.module, f.engine,
                {.pHertz = f.config.pHertz(),
                 .iHertz = f.config.iHertz(),
                 .repeat = 1,
                 .timing = PlayTiming{50, 0, 0, 320, 1}});
    }
    player = std::thread([&] {
      while (!done.load()) {
        {
          std::lock_guard lock(f.engine.mutex());
          ticks += f.engine.runTicks(64);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  });
  for (int round = 0; round < 20; ++round) {
    s.then([round](FileSession& f) {
      f.scan(SCAN_ALT_M);
      f.scan(SCAN_DOWN);  // slot 1
      for (int i = 0; i < 12; ++i) f.scan(SCAN_RIGHT);
      f.keys(round % 2 ? "100" : "050");
      f.esc();
      f.scan(SCAN_ALT_W);
      f.answer('M' + std::to_string(round));
      f.enter();               // "File ... saved."
      f.menuItem(SCAN_F7, 3);  // Save samples
      f.enter();               // overwrite LOOP.SMP: Y
      f.enter();               // "1 sample file saved."
      f.menuItem(SCAN_F4, 9);  // Save pattern
      f.keys("P");
      f.enter();
      f.enter();  // overwrite (from the second round on), or the report
      f.enter();
    });
  }
  s.then([&](FileSession& f) { EXPECT_TRUE(f.engine.isPlaying()); });
  s.run();
  done = true;
  if (player.joinable()) player.join();
  EXPECT_GT(ticks.load(), 0u);
  EXPECT_EQ(s.module.samples[1].volume, 100);
  EXPECT_EQ(s.module.samples[1].appliedVolume, 100);
  EXPECT_TRUE(fs::is_regular_file(s.folder / "M19.RXM"));
  EXPECT_EQ(fs::file_size(s.folder / "LOOP.SMP"), 7u + 4u + 4000u);
}

}  // namespace
}  // namespace rux
