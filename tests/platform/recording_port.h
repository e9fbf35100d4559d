#pragma once
// A host MIDI port that keeps every message it is given.
#include <vector>

#include "platform/host_midi.h"

namespace rux {

using Bytes = std::vector<uint8_t>;

class RecordingPort : public HostMidiPort {
 public:
  void send(std::span<const uint8_t> bytes) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  std::vector<Bytes> sent;
};

}  // namespace rux
