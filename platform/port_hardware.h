#pragma once
// What stands where the PC's I/O ports were: the engine's device code writes port values and
// reads status ports; an implementation of PortHardware receives them. The device models of
// platform/ turn them into audio and MIDI; tests record them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rux {

struct PortWrite {
  uint16_t port;
  uint8_t value;
  bool operator==(const PortWrite&) const = default;
};

// A write to this port number marks the end of one output tick (one timer interrupt): the
// device models make one audio frame of what they hold at that moment.
inline constexpr uint16_t TICK_MARK = 0xFFFF;

class PortHardware {
 public:
  virtual ~PortHardware() = default;
  // The writes since the last call, in the order they were made, with a TICK_MARK after
  // every output tick.
  virtual void receive(std::span<const PortWrite> writes) = 0;
  // A read of an input port. Every write made before the read has been received.
  virtual uint8_t in(uint16_t port) = 0;
  // Called instead of reading a status port again and again: blocks until an input port may
  // read differently (a MIDI byte came in) or the limit has passed. Unlike receive and in,
  // it may be called without the engine lock.
  virtual void awaitInput(std::chrono::microseconds /*limit*/) {}
};

}  // namespace rux
