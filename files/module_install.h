#pragma once
// What ends every module load and import, in one place for the editor and the tools.
#include "engine/engine.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

// The engine part of editorReset: the step tables for the configured PHertz and IHertz, and
// the sample table. The caller holds the engine lock.
void resetEngineForModule(const Module& module, Engine& engine, const ConfigBlock& config);

// Ends a load: editorReset (cursors home, full repaint, the Akai transfer due again, step
// tables, sample table), then rescaleSamples, which brings every sample from the volume its
// data carries to the slot's volume, and the volume tables for the module's master volume.
// The caller holds the engine lock.
void finishModuleLoad(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state);

// Puts a freshly read module in place of the live one and ends the load. The engine keeps
// reading the live module's arena object, whose store the loaded module's replaces.
void installModule(Module& live, Module&& loaded, Engine& engine, const ConfigBlock& config, EditorState& state);

}  // namespace rux
