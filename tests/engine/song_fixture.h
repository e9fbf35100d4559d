#pragma once
// A small song built in memory for the engine tests (with the shared song builder), and a
// recording stand-in for the PC's ports.
#include <functional>
#include <ostream>
#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "model/module.h"
#include "tests/support/song_builder.h"

namespace rux {
inline void PrintTo(const PortWrite& w, std::ostream* os) {
  *os << "{0x" << std::hex << w.port << ", " << std::dec << int(w.value) << "}";
}
}  // namespace rux

namespace rux::test {

// Records every port write; status reads answer "ready" unless answer says otherwise.
class RecordingHardware : public PortHardware {
 public:
  void receive(std::span<const PortWrite> w) override { writes.insert(writes.end(), w.begin(), w.end()); }
  uint8_t in(uint16_t port) override {
    reads.push_back(port);
    return answer ? answer(port) : 0x00;
  }
  // The writes of each tick, without the marks; writes after the last mark are dropped.
  std::vector<std::vector<PortWrite>> ticks() const;
  // The values written to one port, in order.
  std::vector<uint8_t> valuesAt(uint16_t port) const;
  void clear() {
    writes.clear();
    reads.clear();
  }

  std::vector<PortWrite> writes;
  std::vector<uint16_t> reads;
  std::function<uint8_t(uint16_t)> answer;
};

struct Song {
  static constexpr uint16_t RATE = 16000;

  explicit Song(uint16_t pHertz = RATE, uint16_t iHertz = RATE);

  // Lays out patterns 1..255 with the given row counts (others 0), every row empty.
  void layout(const std::map<int, int>& rows);
  void set(int pattern, int row, int track, const NoteEvent& e) { module.setEvent(pattern, row, track - 1, e); }
  // Puts sample data into a slot (slots are packed below the arena's top in slot order).
  void sample(int slot, const std::vector<uint8_t>& data, uint16_t loopStart = NO_LOOP, uint16_t loopEnd = NO_LOOP);
  // A sample of length bytes, all of one value.
  void flatSample(int slot, uint16_t length, uint8_t value, uint16_t loopStart = NO_LOOP, uint16_t loopEnd = NO_LOOP);
  // Starts the song on a kind (startSong), with the row and effect tick lengths given.
  void start(DeviceKind kind = KIND_JDAC, uint8_t repeat = 0, uint16_t rowLength = 100, uint16_t tickLength = 320,
             Paragraph startPattern = 0);
  uint32_t run(uint32_t ticks) { return engine.runTicks(ticks); }
  // Runs ticks until the next row tick has run.
  void runRow() { engine.runTicks(engine.ticksToNextRow()); }
  const Voice& voice(int track) const { return engine.voice(track); }

  Module module;
  Engine engine;
  RecordingHardware hardware;
  uint16_t pHertz;
  uint16_t iHertz;
};

}  // namespace rux::test
