#pragma once
// The engine's clock: RUX's effect tick, which moves the running slides, portamentos and
// vibratos of the sampled kinds 50 times a second whatever the tempo.
#include <cstdint>

namespace rux {

inline constexpr uint32_t EFFECT_TICKS_PER_SECOND = 50;

}  // namespace rux
