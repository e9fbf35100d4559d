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
// so waking more often would find nothing new.
constexpr auto TICK_WAIT = 4ms;

struct Sweep {
  Editor& editor;
  ScopeTrace& trace;
  std::vector<uint8_t>& pixels;
  uint16_t target = 0;
};

// Waits until the engine has played up to the point's tick; false when a key came first or
// the song ended.
bool waitForTick(Sweep& s, bool wrapped) {
  Engine& engine = s.editor.engine;
  Display& display = s.editor.display;
  while (engine.isPlaying() && !scopeTargetReached(engine.tickCounter(), s.target, wrapped)) {
    if (display.keyPending()) return false;
    if (!display.waitForInput(TICK_WAIT) && !display.keyPending()) return false;
  }
  return !display.keyPending();
}

void plotPoint(Sweep& s, int x) {
  uint16_t mix;
  {
    std::lock_guard lock(s.editor.engine.mutex());
    mix = s.editor.engine.lastMix();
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
  for (int x = 0; x < TRACE_COLUMNS; ++x) {
    bool wrapped = uint32_t(s.target) + step > 0xFFFF;
    s.target = uint16_t(s.target + step);
    if (!waitForTick(s, wrapped)) return false;
    plotPoint(s, x);
  }
  s.editor.display.presentScope(s.pixels);
  return s.editor.engine.isPlaying() && !s.editor.display.keyPending();
}

}  // namespace

bool scopeTargetReached(uint16_t tickCounter, uint16_t target, bool wrapped) {
  if (wrapped || target > 0xC000) return int16_t(uint16_t(tickCounter - target)) >= 0;
  return tickCounter >= target;
}

void runScope(Editor& editor, ScopeTrace& trace) {
  Display& display = editor.display;
  display.setMode(VideoMode::SCOPE, SCREEN_ROWS);
  std::vector<uint8_t> pixels(std::size_t(SCOPE_WIDTH) * SCOPE_HEIGHT, 0);
  Sweep s{editor, trace, pixels};
  while (sweep(s)) {
  }
  display.presentScope(pixels);
  // The key that ended the scope is thrown away, and whatever came with it.
  display.discardInput();
  display.setMode(VideoMode::TEXT, 25);
}

}  // namespace rux
