#include "files/module_install.h"

#include <mutex>

#include "engine/sample_table.h"

namespace rux {

void resetEngineForModule(const Module& module, Engine& engine, const ConfigBlock& config) {
  engine.buildStepTables(config.pHertz(), config.iHertz());
  sendSampleTable(module, engine);
}

void finishModuleLoad(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state) {
  state.resetCursors();
  resetEngineForModule(module, engine, config);
  rescaleSamples(module, engine.volumes);
  // The master volume may have come with the module; the tables must play at it.
  engine.buildVolumeTables(module.header.masterVolume);
}

void installModule(Module& live, Module&& loaded, Engine& engine, const ConfigBlock& config, EditorState& state) {
  std::lock_guard lock(engine.mutex());
  live = std::move(loaded);
  finishModuleLoad(live, engine, config, state);
}

}  // namespace rux
