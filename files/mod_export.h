#pragma once
// File/Save Amiga's MOD: the module written as a 31-instrument "M.K." MOD, the inverse of
// the MOD import wherever one exists, so that importing a MOD, saving it and importing the
// result gives back the same patterns, orders, sample data, loops and names.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

struct ModExport {
  std::vector<uint8_t> bytes;
  // What the MOD could not hold, one message each.
  std::vector<std::string> messages;
};

// The MOD for a module whose samples are at iHertz; sample data is written as it sounds
// (scaled to each slot's volume) with the MOD's full volume 64.
ModExport encodeMod(const Module& module, uint16_t iHertz);

// The menu operation: file prompt (directory slot of MOD files), overwrite question, the
// saving notice, samples rescaled to their volumes first, a replacing write, then what the
// MOD could not hold. Allowed while music plays.
void saveModFile(Module& module, Engine& engine, const ConfigBlock& config, UserDialog& dialog);

}  // namespace rux
