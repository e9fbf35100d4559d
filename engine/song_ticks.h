#pragma once
// Songs on their own ticks (imported MODs and STMs): how the song is timed and tuned, and its
// clock. A row lasts speed ticks (times 1 + a pattern delay), each 2.5 / bpm seconds; where
// each tick starts is kept in output ticks with 32 bits of fraction, and the fraction left at a
// row's end is carried into the next, so that no rounding adds up over a song. A row is read on
// its row tick, which is its tick 0; the other ticks fall between output ticks, and their effect
// work (engine/tracker_effects.h) is done for all four tracks there before the next output tick
// is mixed.
#include <array>
#include <cstdint>

namespace rux {

// ProTracker's F (RUX's A in a song on its own ticks) sets the speed below this, the bpm from it
// on.
inline constexpr uint8_t PROTRACKER_FIRST_BPM = 32;

// The timing and tuning of a song on its own ticks.
struct SongTicks {
  bool on = false;
  // Scream Tracker 2's commands (imported STMs) instead of ProTracker's: see
  // engine/protracker_effects.cpp.
  bool screamTracker2 = false;
  uint8_t speed = 6;  // ticks a row at the start
  uint8_t bpm = 125;  // 2.5 / bpm seconds a tick at the start
  bool breaksToFirstRow = false;
  uint16_t pHertz = 44100;
  uint16_t iHertz = 8287;  // the rate of the samples, for the sample offset
  std::array<uint8_t, 32> finetunes{};
};

class TrackerClock {
 public:
  // The speed and bpm the song starts with; no fraction carried yet.
  void start(const SongTicks& ticks);
  uint8_t speed() const { return speed_; }
  uint8_t bpm() const { return bpm_; }
  // A of a song on its own ticks: the speed (below 32) or the bpm; Scream Tracker 2's tempo
  // byte sets both.
  void takeTiming(uint8_t parameter, bool screamTracker2);

  // ---- the row
  // A row is read: its tick 0, no pattern delay yet.
  void startRow() {
    tickInRow_ = 0;
    patternDelay_ = 0;
  }
  uint32_t tickInRow() const { return tickInRow_; }
  // NE: the row lasts rows more times its speed's ticks (the first delay of a row counts).
  void delayRow(uint8_t rows) {
    if (patternDelay_ == 0) patternDelay_ = rows;
  }
  // The row's ticks timed, the first at the bpm before the row (ProTracker's timer takes a new
  // bpm from the next tick on), at pHertz output ticks a second: the output ticks until the
  // next row tick.
  uint32_t timeRow(uint16_t pHertz, uint8_t bpmBefore);

  // ---- the ticks between
  // A tick of the row is still to come.
  bool tickDue() const { return tickInRow_ + 1 < ticksInRow_; }
  // Output ticks until it (0: it is due before the next output tick).
  uint32_t untilTick() const { return untilSongTick_; }
  void passTicks(uint32_t count) { untilSongTick_ -= count; }
  // The next tick has come: its number within its speed's ticks (a pattern delay repeats
  // them).
  uint32_t nextTick();

 private:
  uint8_t speed_ = 6;
  uint8_t bpm_ = 125;
  uint32_t tickInRow_ = 0;
  uint32_t ticksInRow_ = 0;
  uint8_t patternDelay_ = 0;
  // Where the next tick starts and how long one lasts, the row's end (output ticks in 32.32).
  uint64_t tickAt_ = 0;
  uint64_t tickLength_ = 0;
  uint64_t rowEndsAt_ = 0;
  uint32_t untilSongTick_ = 0;
};

}  // namespace rux
