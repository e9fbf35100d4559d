#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <set>

#include "editor/scope.h"
#include "editor_harness.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "tests/support/song_builder.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct ScopeHarness : EditorHarness {
  ScopeHarness() { EXPECT_TRUE(insertRows(module, 1, 0, 4)); }
  void start() {
    std::lock_guard lock(engine.mutex());
    startSong(module, engine,
              {.pHertz = config.pHertz(), .iHertz = config.iHertz(), .startPattern = module.patterns[1].segment});
  }
  uint32_t ticks(uint32_t n) {
    std::lock_guard lock(engine.mutex());
    return engine.runTicks(n);
  }
  ScopeTrace trace;
};

// A rising ramp on track 1, looping, from the first row: the mix changes on every tick.
void soundARamp(ScopeHarness& h) {
  std::vector<uint8_t> ramp(4000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i);
  test::placeSample(h.module, 0, ramp, 0, 4000);
  h.module.setEvent(1, 0, 0, test::note(0x40));
  std::lock_guard lock(h.engine.mutex());
  h.engine.buildVolumeTables(100);
  h.engine.buildStepTables(h.config.pHertz(), h.config.iHertz());
  sendSampleTable(h.module, h.engine);
}

// The sound device takes its ticks a buffer at a time, far more than a sweep spans: still the
// points of a sweep show the mix of their own ticks, the waveform and not one value, and none
// is drawn before its tick is heard.
TEST(Scope, TraceShowsTheMixOfTheTicksItNames) {
  ScopeHarness h;
  soundARamp(h);
  h.start();
  constexpr uint32_t BUFFER = 2048;
  uint32_t presentedEarly = 0;
  h.display.setIdleHook([&](HeadlessDisplay& d) {
    // A sweep is shown once its last tick is heard: the device plays the buffer before the
    // one it asked for last.
    const uint32_t heard = h.engine.ticksRun() - h.engine.lastRunTicks();
    if (uint32_t(d.scopePresents()) * 256u * h.engine.scopeStep() > heard) ++presentedEarly;
    return h.ticks(BUFFER) > 0 || h.engine.isPlaying();
  });
  runScope(h.editor, h.trace);
  EXPECT_EQ(presentedEarly, 0u);
  EXPECT_GT(h.display.scopePresents(), 5);
  std::set<uint32_t> rows;
  for (uint32_t offset : h.trace.offsets) rows.insert(offset / 320);
  EXPECT_GT(rows.size(), 20u) << "the trace is not the waveform";
  for (int x = 1; x < 256; ++x) EXPECT_EQ(h.trace.offsets[x] % 320, uint32_t(32 + x));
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
