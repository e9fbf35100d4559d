// Module and song files of any content read into a small arena, then played for a while on a
// sampled kind and on MIDI: the arena must keep its layout, and neither reading nor playing
// may touch anything outside the file, the arena or the engine's tables.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "files/module_file.h"
#include "model/arena_layout.h"

namespace {

// Ports that take every write and are always ready.
struct ReadyPorts : rux::PortHardware {
  void receive(std::span<const rux::PortWrite>) override {}
  uint8_t in(uint16_t) override { return 0; }
};

void check(bool condition) {
  if (!condition) std::abort();
}

void checkLayout(const rux::Module& m) {
  using namespace rux;
  check(packedLayoutFault(m).empty());
  for (int p = 0; p < PATTERNS; ++p) check(m.event(p, m.patterns[p].rows, 0) == END_EVENT);
}

void play(rux::Module& m, rux::Engine& engine, rux::DeviceKind kind) {
  using namespace rux;
  engine.selectOutput(kind, kind == KIND_MIDI ? 0x330 : 0x378, kind == KIND_MIDI ? 0x331 : 0x278);
  sendSampleTable(m, engine);
  handOrderTable(m, engine);
  handTempoTable(m.header, engine, 8000);
  engine.engineStart(0, 7, 149, 440, 160, 1, 1);
  engine.runTicks(5000);
  engine.engineStop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rux;
  static Module module(1, 1 + 6000);
  static Engine engine(module.arena);
  static ReadyPorts ports;
  static bool built = [] {
    engine.bus().attach(&ports);
    engine.buildVolumeTables(100);
    engine.buildStepTables(8000, 8448);
    return true;
  }();
  (void)built;
  uint16_t iHertz = 0;
  // A file cut short is refused by every load, but the module it gives is whole: play it too.
  const ReadOutcome outcome = readModuleBytes(std::span(data, size), module, iHertz);
  if (outcome == ReadOutcome::TOO_NEW || outcome == ReadOutcome::TOO_LARGE || outcome == ReadOutcome::NOT_A_MODULE)
    return 0;
  checkLayout(module);
  play(module, engine, size % 2 ? KIND_STEREO_JDAC : KIND_SPEAKER);
  play(module, engine, KIND_MIDI);
  return 0;
}
