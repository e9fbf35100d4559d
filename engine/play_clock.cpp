/*
 * Resets the tick and row counts and reloads the countdowns, while the timer divisor and BIOS
 * count carry over.
 */
#include "engine/play_clock.h"

namespace rux {

void PlayClock::start(const ClockStart& start) {
  tickCounter_.store(0);
  rowCounter_.store(0);
  effectTickLength_ = start.tickLength;
  effectCountdown_ = FIRST_EFFECT_TICK;
  clockDivisor_ = start.clockDivisor;
  clockCountdown_ = start.clockDivisor;
  rowLength_ = start.rowLength;
  rowCountdown_ = start.rowLength;
}

}  // namespace rux
