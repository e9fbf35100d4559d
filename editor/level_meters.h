#pragma once
// The four level meters of the track box, each followed by the number of the sample the track
// plays. The caller holds the engine lock (the meters read the voices).
#include "editor/screen.h"
#include "engine/engine.h"
#include "model/arena.h"

namespace rux {

void drawLevelMeters(Screen& screen, Engine& engine, const MemoryArena& arena);

}  // namespace rux
