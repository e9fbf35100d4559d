#pragma once
// The PC's BIOS clock, 1193180 / 65536 (about 18.2) ticks a second, in which RUX counts its
// MIDI time-outs. Tests give their own clock.
#include <chrono>
#include <cstdint>

namespace rux {

class TickClock {
 public:
  virtual ~TickClock() = default;
  // Ticks since some fixed moment; only differences and the low byte matter.
  virtual uint32_t biosTicks() = 0;
};

// The BIOS clock read from the monotonic clock, so a change of the wall-clock time cannot
// shorten or stretch a time-out.
class MonotonicTickClock : public TickClock {
 public:
  uint32_t biosTicks() override {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - origin_);
    return uint32_t(uint64_t(micros.count()) * 1193180u / 65536000000u);
  }

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace rux
