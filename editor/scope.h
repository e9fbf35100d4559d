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
// 25-line text mode. Column after column, a point every scope step ticks shows the mix of its
// tick once that tick is heard.
void runScope(Editor& editor, ScopeTrace& trace);

}  // namespace rux
