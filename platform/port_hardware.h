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
  // A device model that makes its frames straight from the value each tick of a sampled kind
  // gives its device (AudioDevices) says so: the engine then hands it those values instead of
  // port writes that it would only decode again.
  virtual bool takesTickValues() const { return false; }
  // The values of ticks in order: what the kind's writes of each tick carry to the device
  // (engine/device_writers.h), one a tick, two (left, right) for the converter pair, each tick
  // as if its writes and a TICK_MARK had been received. Every write made before them has been
  // received.
  virtual void receiveTickValues(std::span<const uint8_t> /*values*/) {}
};

}  // namespace rux
