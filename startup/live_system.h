#pragma once
// The PC's sound and MIDI hardware as RUX has it on Linux, put together once by start-up for
// the editor and for play-only mode: the hardware model on the engine's bus, the real-time
// drive of the engine, the MIDI port and the BIOS clock its time-outs count.
#include "engine/engine.h"
#include "midi/midi_port.h"
#include "model/config_block.h"
#include "platform/host_midi.h"
#include "platform/pc_hardware.h"
#include "platform/tick_clock.h"
#include "startup/live_playback.h"

namespace rux {

struct LiveSystem {
  // openMidi: the host MIDI port (RtMidi in RUX, stand-ins in tests).
  LiveSystem(Engine& engine, const ConfigBlock& config, HostMidiOpener openMidi);
  ~LiveSystem();
  LiveSystem(const LiveSystem&) = delete;
  LiveSystem& operator=(const LiveSystem&) = delete;

  Engine& engine;
  MonotonicTickClock clock;
  PcHardware hardware;
  LivePlayback playback;
  MidiPort midi;
};

}  // namespace rux
