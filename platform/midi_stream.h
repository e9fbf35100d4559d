#pragma once
// A MIDI interface sends one byte at a time down its cable; host MIDI systems take whole
// messages. MidiStream collects the bytes into messages (running status included) and hands
// each one over when it is complete. A system-exclusive message is handed over in pieces:
// when it ends, when it grows long, and whenever the sender waits for an answer (the Akai
// sampler acknowledges every block of a sample dump inside one message).
#include <cstdint>
#include <vector>

#include "platform/host_midi.h"

namespace rux {

class MidiStream {
 public:
  static constexpr std::size_t EXCLUSIVE_PIECE = 256;

  void put(uint8_t byte, HostMidiPort& port);
  // Hands over the part of a system-exclusive message collected so far.
  void flushExclusive(HostMidiPort& port);
  // Forgets a half-collected message (the interface was reset).
  void reset();

 private:
  void startMessage(uint8_t status);
  void send(HostMidiPort& port);

  std::vector<uint8_t> message_;
  uint8_t runningStatus_ = 0;
  std::size_t expected_ = 0;  // data bytes the current status takes
  bool exclusive_ = false;
};

}  // namespace rux
