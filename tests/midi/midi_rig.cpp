/*
 * Wires MidiPort to the hardware model and plays the device at the far end of the cable. Sent
 * bytes pass through the bus and the hardware to the host port that the rig's factory makes. The
 * emulated Akai feeds them one by one through a state machine and pushes its replies into the
 * input queue, from which MidiPort receives.
 */
#include "midi_rig.h"

namespace rux::test {

Bytes RecordingPort::stream() const {
  Bytes all;
  for (const Bytes& m : sent) all.insert(all.end(), m.begin(), m.end());
  return all;
}

Bytes EmulatedAkai::answerToRequestB() {
  Bytes answer(33);
  answer[0] = 0xF0;
  answer[1] = 0x47;
  // Byte 2 stays 0 from the vector's construction. The mask keeps the filling below 0x80, as data
  // inside an exclusive message must be: i = 26 gives 130, stored as 2.
  for (int i = 3; i < 32; ++i) answer[i] = uint8_t((i * 5) & 0x7F);
  answer[32] = 0xF7;
  return answer;
}

void EmulatedAkai::send(std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) take(b);
}

void EmulatedAkai::handshake(bool yes) {
  const uint8_t answer[] = {0xF0, 0x7E, uint8_t(yes ? 0x7F : 0x7E), 0x00, 0xF7};
  // Some noise first: the sampler's handshake is found by its F0.
  const uint8_t noise[] = {0xFE};
  input_.push(noise);
  input_.push(answer);
}

void EmulatedAkai::take(uint8_t b) {
  switch (state_) {
    case Receiving::NOTHING:
      if (b != 0xF0) return;
      current_.assign(1, b);
      state_ = Receiving::AKAI;
      return;
    case Receiving::AKAI:
      current_.push_back(b);
      if (current_.size() == 2 && b == 0x7E) state_ = Receiving::HEADER;
      if (b == 0xF7) endAkaiMessage();
      return;
    case Receiving::HEADER:
      current_.push_back(b);
      // The header ends by its length, 19 bytes counting F0 and 7E, not by an F7.
      if (current_.size() < 19) return;
      samples.push_back({current_, {}, false});
      current_.clear();
      state_ = Receiving::BLOCKS;
      // The count goes up after the comparison, so 0 refuses the first header and -1 refuses none.
      // Even a refused header leads on to BLOCKS.
      handshake(headers_++ != refuseHeader);
      return;
    case Receiving::BLOCKS:
      // F7 ends the dump only between blocks; inside a block it is stored as data.
      if (b == 0xF7 && current_.empty()) {
        samples.back().ended = true;
        state_ = Receiving::NOTHING;
        return;
      }
      current_.push_back(b);
      if (current_.size() < 122) return;
      samples.back().blocks.push_back(current_);
      current_.clear();
      handshake(blocks_++ != refuseBlock);
      return;
  }
}

void EmulatedAkai::endAkaiMessage() {
  akaiMessages.push_back(current_);
  state_ = Receiving::NOTHING;
  const Bytes requestB{0xF0, 0x47, 0x00, 0x01, 0x41, 0x00, 0x00, 0xF7};
  if (current_ != requestB || silentToRequestB) return;
  Bytes answer = answerToRequestB();
  // Dropping one byte from the middle leaves 32, with F0 and F7 still at the ends.
  if (shortAnswer) answer.erase(answer.begin() + 10);
  input_.push(answer);
}

MidiRig::MidiRig(uint8_t outputDevice, Peer peer)
    : engine(module.arena),
      hardware([this, peer](MidiInputQueue& input) -> std::unique_ptr<HostMidiPort> {
        if (peer == Peer::NONE) return nullptr;
        if (peer == Peer::AKAI) {
          auto port = std::make_unique<EmulatedAkai>(input);
          // The raw pointer is taken before ownership passes to the caller, and is valid only
          // while that port lives.
          akai = port.get();
          return port;
        }
        auto port = std::make_unique<RecordingPort>();
        recorder = port.get();
        return port;
      }),
      midi(engine.bus(), engine.mutex(), clock, config) {
  config.setOutputDevice(outputDevice);
  engine.bus().attach(&hardware);
  if (!isMpuOutput(outputDevice)) {
    hardware.connectMidi();
    hardware.setSoundBlaster(config.sbPort(), true);
  }
}

}  // namespace rux::test
