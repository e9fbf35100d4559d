#pragma once
// The engine's side of the I/O ports: writes are collected and handed to the hardware in
// batches (one virtual call per batch keeps the per-tick path to a store), reads first hand
// over every pending write so that a status read sees what was written before it.
#include <array>
#include <cstddef>

#include "platform/port_hardware.h"

namespace rux {

class PortBus {
 public:
  static constexpr std::size_t CAPACITY = 4096;

  void attach(PortHardware* hardware) {
    flush();
    hardware_ = hardware;
  }
  PortHardware* hardware() const { return hardware_; }

  void out(uint16_t port, uint8_t value) {
    if (count_ == CAPACITY) flush();
    writes_[count_++] = PortWrite{port, value};
  }
  void endTick() { out(TICK_MARK, 0); }
  // Makes room for count writes (count ≤ CAPACITY), so that the next count writes may go
  // through put, which does not check.
  void reserve(std::size_t count) {
    if (CAPACITY - count_ < count) flush();
  }
  void put(uint16_t port, uint8_t value) { writes_[count_++] = PortWrite{port, value}; }
  // With no hardware attached every port reads as a floating bus (0xFF).
  uint8_t in(uint16_t port) {
    flush();
    return hardware_ ? hardware_->in(port) : 0xFF;
  }
  void flush() {
    if (count_ && hardware_) hardware_->receive({writes_.data(), count_});
    count_ = 0;
  }
  // The hardware takes the sampled kinds' tick values (PortHardware::takesTickValues), which
  // are handed over after every write before them.
  bool takesTickValues() const { return hardware_ && hardware_->takesTickValues(); }
  void tickValues(std::span<const uint8_t> values) {
    flush();
    if (hardware_) hardware_->receiveTickValues(values);
  }

 private:
  PortHardware* hardware_ = nullptr;
  std::array<PortWrite, CAPACITY> writes_{};
  std::size_t count_ = 0;
};

}  // namespace rux
