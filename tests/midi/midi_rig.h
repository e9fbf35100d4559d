#pragma once
// RUX's MIDI side wired as in the program, with stand-ins at the ends: the engine's bus, the
// PC hardware model and MidiPort, a clock that moves one BIOS tick each time it is read,
// and a host MIDI port that records or an emulated Akai sampler.
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "midi/midi_port.h"
#include "model/config_block.h"
#include "model/module.h"
#include "platform/host_midi.h"
#include "platform/pc_hardware.h"

namespace rux::test {

using Bytes = std::vector<uint8_t>;

class SteppingClock : public TickClock {
 public:
  uint32_t biosTicks() override { return now++; }
  uint32_t now = 1000;
};

// Every message RUX sends, in order.
class RecordingPort : public HostMidiPort {
 public:
  void send(std::span<const uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  // Everything as one byte stream.
  Bytes stream() const;
  std::vector<Bytes> sent;
};

// An Akai X7000/S700 as RUX sees it over MIDI: it answers request B with 33 bytes, and
// acknowledges sample headers and data blocks; it can be told to refuse any of them.
class EmulatedAkai : public HostMidiPort {
 public:
  explicit EmulatedAkai(MidiInputQueue& input) : input_(input) {}
  void send(std::span<const uint8_t> bytes) override;

  // What the sampler got.
  struct Sample {
    Bytes header;
    std::vector<Bytes> blocks;
    bool ended = false;  // the F7 after the blocks
  };
  std::vector<Bytes> akaiMessages;  // whole Akai exclusive messages (requests, settings, programs)
  std::vector<Sample> samples;

  static Bytes answerToRequestB();
  // Refusals: no answer to request B, a short answer, or a negative handshake for the header
  // or the block with this number (counted from 0 over the whole dump).
  bool silentToRequestB = false;
  bool shortAnswer = false;
  int refuseHeader = -1;
  int refuseBlock = -1;

 private:
  void take(uint8_t b);
  void endAkaiMessage();
  void handshake(bool yes);

  MidiInputQueue& input_;
  Bytes current_;
  enum class Receiving { NOTHING, AKAI, HEADER, BLOCKS } state_ = Receiving::NOTHING;
  int headers_ = 0;
  int blocks_ = 0;
};

enum class Peer { NONE, RECORDER, AKAI };

struct MidiRig {
  explicit MidiRig(uint8_t outputDevice = 13, Peer peer = Peer::RECORDER);

  Module module;
  Engine engine;
  ConfigBlock config = ConfigBlock::shipped();
  SteppingClock clock;
  RecordingPort* recorder = nullptr;
  EmulatedAkai* akai = nullptr;
  PcHardware hardware;
  MidiPort midi;
};

}  // namespace rux::test
