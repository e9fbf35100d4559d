#include "tools/song_source.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "files/module_file.h"
#include "model/cp437.h"

namespace rux::tool {

namespace {

std::string upperExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return ext;
}

bool loadRuxFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  const std::string name = utf8ToCp437(path);
  const LoadOutcome outcome = loadModulePath(name, module, config);
  switch (outcome) {
    case LoadOutcome::LOADED: return true;
    case LoadOutcome::NOT_FOUND: err << "File \"" << path << "\" not found!\n"; break;
    case LoadOutcome::OUT_OF_MEMORY: err << "Out of memory! Can't load.\n"; break;
    case LoadOutcome::TOO_NEW: err << "Can't load. Update your RUX!\n"; break;
    default: break;
  }
  return false;
}

struct Reader {
  const char* extension;
  bool (*load)(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err);
};

// The one place a file's format is chosen: by its extension.
constexpr Reader READERS[] = {
    {".RXM", loadRuxFile},
    {".RXS", loadRuxFile},
};

}  // namespace

bool loadSongFile(const std::string& path, Module& module, ConfigBlock& config, std::ostream& err) {
  const std::string ext = upperExtension(path);
  for (const Reader& r : READERS)
    if (ext == r.extension) return r.load(path, module, config, err);
  err << "Can't load \"" << path << "\": not a file type RUX reads.\n";
  return false;
}

void selectKind(Engine& engine, DeviceKind kind, uint16_t sbPort) {
  for (uint8_t code = 0; code < OUTPUT_CODES; ++code) {
    auto selection = outputSelectionFor(code, sbPort);
    if (selection && selection->kind == kind) {
      engine.selectOutput(kind, selection->port1, selection->port2);
      return;
    }
  }
}

void startSong(const Module& module, Engine& engine, uint16_t pHertz, uint16_t iHertz) {
  engine.buildVolumeTables(module.header.masterVolume);
  engine.buildStepTables(pHertz, iHertz);
  sendSampleTable(module, engine);
  handOrderTable(module, engine);
  handTempoTable(module.header, engine, pHertz);
  const PlayTiming t = engine.deviceKind() == KIND_MIDI ? midiTiming(module.header, pHertz)
                                                        : sampledTiming(module.header, pHertz);
  engine.engineStart(0, t.rowLength, t.timerDivisor, t.clockDivisor, t.tickLength, 0, t.scopeStep);
}

uint64_t playingTime(const Module& module, uint16_t pHertz, uint16_t iHertz, uint64_t maxTicks) {
  Engine probe(module.arena);
  selectKind(probe, KIND_JDAC, 0);
  startSong(module, probe, pHertz, iHertz);
  return playUntilRepeat(probe, maxTicks, [&](uint32_t n) { return probe.skipTicks(n); });
}

}  // namespace rux::tool
