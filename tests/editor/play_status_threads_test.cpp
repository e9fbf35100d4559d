// The main loop's play status, Trace and meters against an engine that a second thread plays,
// as the audio callback does: every read of what the engine writes is under the engine lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "editor/input_wait.h"
#include "editor/scope.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct ThreadedPlay {
  explicit ThreadedPlay(EditorHarness& h) : h(h) {
    EXPECT_TRUE(insertRows(h.module, 1, 0, 64));
    std::lock_guard lock(h.engine.mutex());
    startSong(h.module, h.engine,
              {.pHertz = h.config.pHertz(),
               .iHertz = h.config.iHertz(),
               .repeat = 1,
               .startPattern = h.module.patterns[1].segment});
    player = std::thread([this] {
      while (!done) {
        {
          std::lock_guard lock(this->h.engine.mutex());
          this->h.engine.runTicks(256);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~ThreadedPlay() {
    done = true;
    player.join();
  }
  EditorHarness& h;
  std::atomic<bool> done{false};
  std::thread player;
};

TEST(PlayStatusThreads, TraceAndMetersWhileAnotherThreadPlays) {
  EditorHarness h;
  h.state.traceOn = true;
  ThreadedPlay play(h);
  int passes = 0;
  h.display.setIdleHook([&](HeadlessDisplay&) {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    // The 300th idle call returns false, which ends run().
    return ++passes < 300;
  });
  h.run();
  EXPECT_GT(h.state.elapsedTicks, 0u);
  EXPECT_GE(h.state.cursorLine, 1);
}

TEST(PlayStatusThreads, ScopeWhileAnotherThreadPlays) {
  EditorHarness h;
  ThreadedPlay play(h);
  ScopeTrace trace;
  int waits = 0;
  h.display.setIdleHook([&](HeadlessDisplay& d) {
    // Equality sends the space once, at the 200th wait, and that key ends the scope.
    if (++waits == 200) d.pushCharacter(' ');
    return true;
  });
  runScope(h.editor, trace);
  EXPECT_EQ(h.display.mode(), VideoMode::TEXT);
}

}  // namespace
}  // namespace rux
