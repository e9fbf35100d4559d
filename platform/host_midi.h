#pragma once
// The host system's MIDI ports, which stand where the cable of the PC's MIDI interface was: the
// interface models hand their outgoing bytes to a HostMidiPort as whole messages, and the
// bytes that come in wait in a MidiInputQueue until the interface is read.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace rux {

class HostMidiPort {
 public:
  virtual ~HostMidiPort() = default;
  // One complete message, or a piece of a long system-exclusive message (the piece that
  // ends it ends in F7).
  virtual void send(std::span<const uint8_t> bytes) = 0;
};

// Received bytes, in order. The host's MIDI thread pushes, the interface model takes.
class MidiInputQueue {
 public:
  // The queue keeps at most this many bytes; beyond it the newest are dropped, as a UART
  // that nobody reads loses them.
  static constexpr std::size_t CAPACITY = 1 << 16;

  void push(std::span<const uint8_t> bytes) {
    {
      std::lock_guard lock(mutex_);
      for (uint8_t b : bytes)
        if (bytes_.size() < CAPACITY) bytes_.push_back(b);
    }
    arrived_.notify_all();
  }
  bool take(uint8_t& byte) {
    std::lock_guard lock(mutex_);
    if (bytes_.empty()) return false;
    byte = bytes_.front();
    bytes_.pop_front();
    return true;
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return bytes_.empty();
  }
  // Blocks until a byte is waiting or the limit has passed; true when a byte is waiting.
  bool waitFor(std::chrono::microseconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [this] { return !bytes_.empty(); });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<uint8_t> bytes_;
};

// Opens the host port the interface is wired to, delivering what it receives into the
// queue; nullptr when there is no MIDI system to open.
using HostMidiOpener = std::function<std::unique_ptr<HostMidiPort>(MidiInputQueue& input)>;

}  // namespace rux
