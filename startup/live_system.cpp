/*
 * Keeps the hardware model attached to the engine's bus for as long as the LiveSystem exists.
 */
#include "startup/live_system.h"

namespace rux {

LiveSystem::LiveSystem(Engine& engine, const ConfigBlock& config, HostMidiOpener openMidi)
    : engine(engine),
      hardware(std::move(openMidi)),
      playback(engine, hardware, config),
      midi(engine.bus(), engine.mutex(), clock, config) {
  std::lock_guard lock(engine.mutex());
  engine.bus().attach(&hardware);
}

LiveSystem::~LiveSystem() {
  // Playback ends first, so that its callbacks run no ticks once the hardware is detached.
  playback.halt();
  std::lock_guard lock(engine.mutex());
  engine.bus().attach(nullptr);
}

}  // namespace rux
