/*
 * Builds a small song in memory around an engine and sorts the port writes that reach its recorder
 * by tick or by port. The constructor fills the engine's tables and attaches the recorder;
 * patterns and samples are then laid out before start() plays them. Both readers only walk the
 * recorded list.
 */
#include "song_fixture.h"

namespace rux::test {

std::vector<std::vector<PortWrite>> RecordingHardware::ticks() const {
  std::vector<std::vector<PortWrite>> out;
  std::vector<PortWrite> current;
  for (const PortWrite& w : writes) {
    if (w.port == TICK_MARK) {
      // Pushed even when empty, so a tick without writes keeps its index.
      out.push_back(current);
      current.clear();
    } else {
      current.push_back(w);
    }
  }
  return out;
}

std::vector<uint8_t> RecordingHardware::valuesAt(uint16_t port) const {
  std::vector<uint8_t> out;
  for (const PortWrite& w : writes)
    if (w.port == port) out.push_back(w.value);
  return out;
}

// The engine is built on module.arena, so module must stay declared before engine.
Song::Song(uint16_t p, uint16_t i) : module(1, 20000), engine(module.arena), pHertz(p), iHertz(i) {
  engine.buildVolumeTables(100);
  engine.buildStepTables(p, i);
  engine.bus().attach(&hardware);
}

void Song::layout(const std::map<int, int>& rows) {
  layoutPatterns(module, [&rows](int p) {
    auto found = rows.find(p);
    return found == rows.end() ? 0 : found->second;
  });
}

void Song::sample(int slot, const std::vector<uint8_t>& data, uint16_t loopStart, uint16_t loopEnd) {
  placeSample(module, slot, data, loopStart, loopEnd);
}

void Song::flatSample(int slot, uint16_t length, uint8_t value, uint16_t loopStart, uint16_t loopEnd) {
  sample(slot, std::vector<uint8_t>(length, value), loopStart, loopEnd);
}

void Song::start(DeviceKind kind, uint8_t repeat, uint16_t rowLength, uint16_t tickLength, Paragraph startPattern) {
  // A restart on the same kind keeps the selected output; MIDI is selected anew each time.
  if (engine.deviceKind() != kind || kind == KIND_MIDI) {
    uint16_t port1 = kind == KIND_MIDI ? 0x330 : kind == KIND_FM ? 0x388 : kind == KIND_SPEAKER ? 0x42 : 0x378;
    uint16_t port2 = kind == KIND_MIDI ? 0x331 : kind == KIND_FM ? 0x389 : kind == KIND_STEREO_JDAC ? 0x278 : 0;
    if (kind == KIND_SOUND_BLASTER || kind == KIND_SOUND_BLASTER_386) port1 = 0x220;
    engine.selectOutput(kind, port1, port2);
  }
  // The quotients are truncated: 16000 / 18.2 = 879.1 gives 879.
  const PlayTiming timing{rowLength, uint16_t(PIT_CLOCK / pHertz), uint16_t(pHertz / 18.2), tickLength, 2};
  startSong(module, engine,
            {.pHertz = pHertz, .iHertz = iHertz, .repeat = repeat, .startPattern = startPattern, .timing = timing});
}

}  // namespace rux::test
