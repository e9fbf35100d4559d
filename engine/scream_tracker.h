#pragma once
// Scream Tracker 2's timing: its tempo byte sets the speed (the high nibble, ticks a row) and the
// tick rate at once.
#include <cstdint>

namespace rux {

// The tick rate of a tempo byte, in bpm (a tick lasts 2.5 / bpm seconds): 50 ticks a second,
// less by a share of the byte's low nibble that its speed sets. Byte 0x60 is speed 6 at 125.
int st2Bpm(uint8_t tempo);

}  // namespace rux
