#pragma once
// The scope: the four-voice mix as a running trace on the 320 × 200 graphics screen, until the
// song ends or a key is pressed (the key is thrown away).
#include <array>
#include <cstdint>

#include "platform/display.h"

namespace rux {

struct Editor;

// The point drawn last in each of the 256 trace columns; it survives from one run to the next.
struct ScopeTrace {
  std::array<uint32_t, 256> offsets{};
};

// Switches to the scope's graphics mode, sweeps until the end or a key, and returns in the
// 25-line text mode.
void runScope(Editor& editor, ScopeTrace& trace);

// Whether the tick counter has reached a target, allowing for the 16-bit wrap: compared as
// signed numbers when the target wrapped or lies above 0xC000, else as unsigned numbers.
bool scopeTargetReached(uint16_t tickCounter, uint16_t target, bool wrapped);

}  // namespace rux
