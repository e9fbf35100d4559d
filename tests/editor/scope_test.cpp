#include <gtest/gtest.h>

#include <mutex>

#include "editor/scope.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct ScopeHarness : EditorHarness {
  ScopeHarness() { EXPECT_TRUE(insertRows(module, 1, 0, 4)); }
  void start() {
    std::lock_guard lock(engine.mutex());
    handOrderTable(module, engine);
    handTempoTable(module.header, engine, config.pHertz());
    PlayTiming t = sampledTiming(module.header, config.pHertz());
    engine.engineStart(module.patterns[1].segment, t.rowLength, t.timerDivisor, t.clockDivisor, t.tickLength, 0,
                       t.scopeStep);
  }
  uint32_t ticks(uint32_t n) {
    std::lock_guard lock(engine.mutex());
    return engine.runTicks(n);
  }
  ScopeTrace trace;
};

TEST(Scope, TargetComparisonAllowsForTheWrap) {
  EXPECT_TRUE(scopeTargetReached(100, 100, false));
  EXPECT_FALSE(scopeTargetReached(99, 100, false));
  EXPECT_FALSE(scopeTargetReached(0xC001, 0xC002, false));
  EXPECT_TRUE(scopeTargetReached(0x0001, 0xC002, false));  // above 0xC000: signed
  EXPECT_FALSE(scopeTargetReached(0xFFFE, 0x0001, true));  // the target wrapped past 0xFFFF
  EXPECT_TRUE(scopeTargetReached(0x0002, 0x0001, true));
}

TEST(Scope, RunsToTheSongsEndWithoutAKey) {
  ScopeHarness h;
  h.start();
  int wakes = 0;
  h.display.setIdleHook([&](HeadlessDisplay&) {
    ++wakes;
    return h.ticks(200) > 0 || h.engine.isPlaying();
  });
  runScope(h.editor, h.trace);
  EXPECT_FALSE(h.engine.isPlaying());
  EXPECT_GT(wakes, 10);
  // Back in the 25-line text mode, after the graphics mode.
  auto modes = h.display.modeHistory();
  ASSERT_GE(modes.size(), 2u);
  EXPECT_EQ(modes[modes.size() - 2], VideoMode::SCOPE);
  EXPECT_EQ(modes.back(), VideoMode::TEXT);
  EXPECT_EQ(h.display.rows(), 25);
  EXPECT_GT(h.display.scopePresents(), 0);
  // Silence mixes to the middle: every column's point on row 36 + 512 / 8.
  for (int x = 0; x < 256; ++x) EXPECT_EQ(h.trace.offsets[x], uint32_t((36 + 64) * 320 + 32 + x)) << x;
}

TEST(Scope, AKeyEndsItAndIsThrownAway) {
  ScopeHarness h;
  h.start();
  int wakes = 0;
  h.display.setIdleHook([&](HeadlessDisplay& d) {
    h.ticks(50);
    if (++wakes == 20) {
      d.pushCharacter('q');
      d.pushCharacter('w');
    }
    return true;
  });
  runScope(h.editor, h.trace);
  EXPECT_TRUE(h.engine.isPlaying());
  EXPECT_EQ(h.display.pendingInputs(), 0u);
  EXPECT_EQ(h.display.mode(), VideoMode::TEXT);
}

}  // namespace
}  // namespace rux
