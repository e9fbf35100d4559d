#pragma once
// The engine's clock, counted in output ticks (timer interrupts): when the next row tick and
// the next effect tick fall, the BIOS time-of-day count that runs on while RUX plays, and the
// ticks and rows played for the status area. RUX's effect tick moves the running slides,
// portamentos and vibratos of the sampled kinds 50 times a second whatever the tempo; its work
// is spread over the output ticks before it (TrackEffects::effectTickWork).
#include <atomic>
#include <cstdint>

namespace rux {

inline constexpr uint32_t EFFECT_TICKS_PER_SECOND = 50;

// What a start sets the clock to (the timing of engineStart but the timer's divisor).
struct ClockStart {
  uint16_t rowLength = 1;     // output ticks a row
  uint16_t clockDivisor = 0;  // output ticks a BIOS tick
  uint16_t tickLength = 0;    // output ticks an effect tick
};

class PlayClock {
 public:
  // The first effect tick comes this many output ticks after the start.
  static constexpr uint16_t FIRST_EFFECT_TICK = 16;
  static constexpr uint32_t BIOS_TICKS_A_DAY = 0x1800B0;

  void start(const ClockStart& start);

  // ---- rows: a countdown of 0 counts 65536 ticks, as the 16-bit register did (a song on its
  // own ticks may count more)
  // Ticks until the next row tick, that tick included.
  uint32_t ticksToNextRow() const { return rowCountdown_ ? rowCountdown_ : 0x10000u; }
  uint16_t rowLength() const { return rowLength_; }
  // Effect A (and MIDI's A): the rows from the next row tick on last rowLength ticks.
  void setRowLength(uint16_t rowLength) { rowLength_ = rowLength; }
  // count ticks before the next row tick have passed (count below ticksToNextRow, or equal
  // to it for the row tick itself, which leaves the countdown at 0 until startRow).
  void passRowTicks(uint32_t count) { rowCountdown_ = ticksToNextRow() - count; }
  // A row has been read: the next one comes a row length later (a song on its own ticks: the
  // ticks its row lasts).
  void startRow() { rowCountdown_ = rowLength_; }
  void setRowCountdown(uint32_t ticks) { rowCountdown_ = ticks; }

  // ---- effect ticks
  // Ticks until the next effect tick (the effect countdown's 0), that tick included; the
  // tick's work is spread over the ticks before it.
  uint32_t ticksToNextEffectTick() const { return effectCountdown_ ? effectCountdown_ : 0x10000u; }
  uint16_t effectCountdown() const { return effectCountdown_; }
  void passEffectTicks(uint32_t count) { effectCountdown_ = uint16_t(ticksToNextEffectTick() - count); }
  // At 0: the next effect tick is an effect tick's length away.
  void startEffectTick() { effectCountdown_ = effectTickLength_; }
  // The effect ticks run on without regard to rows: when the first after a row comes within
  // half a tick, it counts as the row's own first tick (the one the row starts on), so that
  // the row's ticks fall as near as they can to where a tracker's fall.
  bool effectTickComesSoon() const { return effectCountdown_ < effectTickLength_ / 2; }

  // ---- the BIOS time of day, advanced as the PC's own timer interrupt would have: a
  // countdown or divisor of 0 counts 65536 ticks, as the 16-bit registers did, and the count
  // goes round at midnight, as the BIOS's did.
  void advanceBiosClock(uint32_t count) {
    uint32_t left = clockCountdown_ ? clockCountdown_ : 0x10000u;
    const uint32_t divisor = clockDivisor_ ? clockDivisor_ : 0x10000u;
    while (count >= left) {
      count -= left;
      left = divisor;
      if (++biosTicks_ >= BIOS_TICKS_A_DAY) biosTicks_ = 0;
    }
    clockCountdown_ = uint16_t(left - count);
  }
  uint32_t biosTickCount() const { return biosTicks_; }
  void setBiosTickCount(uint32_t ticks) { biosTicks_ = ticks; }
  // The divisor the timer runs at while playing (PIT_CLOCK / divisor ticks per second).
  uint16_t timerDivisor() const { return timerDivisor_; }
  void setTimerDivisor(uint16_t divisor) { timerDivisor_ = divisor; }

  // ---- what was played, for the status area (read on the editor's thread)
  void countTicks(uint32_t count) { tickCounter_.fetch_add(count, std::memory_order_relaxed); }
  void countRow() { rowCounter_.fetch_add(1, std::memory_order_relaxed); }
  // Output ticks and rows since the last take (then 0), in one exchange so that none is lost.
  uint32_t takeTickCount() { return tickCounter_.exchange(0); }
  uint32_t takeRowCount() { return rowCounter_.exchange(0); }
  uint16_t tickCounter() const { return uint16_t(tickCounter_.load()); }

 private:
  uint16_t timerDivisor_ = 0;
  uint16_t clockDivisor_ = 0;
  uint16_t clockCountdown_ = 0;
  uint32_t biosTicks_ = 0;
  uint16_t rowLength_ = 0;
  uint32_t rowCountdown_ = 0;
  uint16_t effectTickLength_ = 0;
  uint16_t effectCountdown_ = 0;
  std::atomic<uint32_t> tickCounter_{0};
  std::atomic<uint32_t> rowCounter_{0};
};

}  // namespace rux
