// Module and song files of any content read into a small arena, then played for a while on a
// sampled kind and on MIDI: neither reading nor playing may touch anything outside the file,
// the arena or the engine's tables.
#include <cstdint>
#include <span>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "module_reading.h"

namespace {

// Ports that take every write and are always ready.
struct ReadyPorts : rux::PortHardware {
  void receive(std::span<const rux::PortWrite>) override {}
  uint8_t in(uint16_t) override { return 0; }
};

void play(rux::Module& m, rux::Engine& engine, rux::DeviceKind kind) {
  using namespace rux;
  engine.selectOutput(kind, kind == KIND_MIDI ? 0x330 : 0x378, kind == KIND_MIDI ? 0x331 : 0x278);
  startSong(m, engine, {.pHertz = 8000, .iHertz = 8448, .repeat = 1, .timing = PlayTiming{7, 149, 440, 160, 1}});
  engine.runTicks(5000);
  engine.engineStop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rux;
  using namespace rux::fuzzing;
  static Module module(FIRST_PARAGRAPH, TOP_PARAGRAPH);
  static Engine engine(module.arena);
  static ReadyPorts ports;
  static bool built = [] {
    engine.bus().attach(&ports);
    return true;
  }();
  (void)built;
  if (!readModule(std::span(data, size), module)) return 0;
  play(module, engine, size % 2 ? KIND_STEREO_JDAC : KIND_SPEAKER);
  play(module, engine, KIND_MIDI);
  return 0;
}
