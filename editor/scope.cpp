#include "editor/scope.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "editor/editor.h"

namespace rux {

namespace {

using namespace std::chrono_literals;

constexpr int TRACE_COLUMNS = 256;
constexpr int TRACE_LEFT = 32;
constexpr int TRACE_TOP = 36;
constexpr uint8_t POINT_COLOUR = 15;
// How long one wait for the engine's ticks blocks: the ticks arrive a sound buffer at a time,
// so waking much more often would find nothing new.
constexpr auto TICK_WAIT = 4ms;

struct Sweep {
  Editor& editor;
  ScopeTrace& trace;
  std::vector<uint8_t>& pixels;
  uint32_t target = 0;
};

// The tick being heard: the sound device plays the buffer before the one it last asked for.
uint32_t heardTick(Engine& engine) {
  std::lock_guard lock(engine.mutex());
  return engine.ticksRun() - engine.lastRunTicks();
}

bool reached(uint32_t tick, uint32_t target) { return int32_t(tick - target) >= 0; }

// Waits until the point's tick is heard; false when a key came first or the song ended.
bool waitForTick(Sweep& s) {
  Engine& engine = s.editor.engine;
  Display& display = s.editor.display;
  while (engine.isPlaying() && !reached(heardTick(engine), s.target)) {
    if (display.keyPending()) return false;
    if (!display.waitForInput(TICK_WAIT) && !display.keyPending()) return false;
  }
  return !display.keyPending();
}

// The point of column x: the mix of the tick the column stands for.
void plotPoint(Sweep& s, int x) {
  uint16_t mix;
  {
    std::lock_guard lock(s.editor.engine.mutex());
    mix = s.editor.engine.mixOfTick(s.target);
  }
  s.pixels[s.trace.offsets[x] % s.pixels.size()] = 0;
  uint32_t y = std::min<uint32_t>(mix / 8, 127);
  uint32_t offset = (TRACE_TOP + y) * SCOPE_WIDTH + TRACE_LEFT + uint32_t(x);
  s.pixels[offset] = POINT_COLOUR;
  s.trace.offsets[x] = offset;
}

// One sweep of the 256 columns, shown when it is complete; false when the scope ends (a key,
// or the song's end).
bool sweep(Sweep& s) {
  uint8_t step = s.editor.engine.scopeStep();
  // A scope that has fallen behind by half the kept ticks (its sweeps shown too slowly) goes
  // on from what is heard now.
  uint32_t heard = heardTick(s.editor.engine);
  if (!reached(s.target + MIX_HISTORY / 2, heard)) s.target = heard;
  for (int x = 0; x < TRACE_COLUMNS; ++x) {
    s.target += step;
    if (!waitForTick(s)) return false;
    plotPoint(s, x);
  }
  s.editor.display.presentScope(s.pixels);
  return s.editor.engine.isPlaying() && !s.editor.display.keyPending();
}

}  // namespace

void runScope(Editor& editor, ScopeTrace& trace) {
  Display& display = editor.display;
  editor.editorScreenShown = false;
  display.setMode(VideoMode::SCOPE, SCREEN_ROWS);
  std::vector<uint8_t> pixels(std::size_t(SCOPE_WIDTH) * SCOPE_HEIGHT, 0);
  Sweep s{editor, trace, pixels};
  {
    std::lock_guard lock(editor.engine.mutex());
    editor.engine.keepMixHistory(true);
  }
  while (sweep(s)) {
  }
  {
    std::lock_guard lock(editor.engine.mutex());
    editor.engine.keepMixHistory(false);
  }
  display.presentScope(pixels);
  // The key that ended the scope is thrown away, and whatever came with it.
  display.discardInput();
  display.setMode(VideoMode::TEXT, 25);
}

}  // namespace rux
