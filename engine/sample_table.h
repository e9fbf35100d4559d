#pragma once
// Handing the sample slots to the engine, and keeping the sample data scaled to each slot's
// volume. The caller holds the engine lock.
#include "engine/engine.h"
#include "model/module.h"

namespace rux {

// setSampleInfo for all 32 slots: data paragraph, end (loop end when below the length,
// else the length), loop start, MIDI note and MIDI flags without bits 4..6.
void sendSampleTable(const Module& module, Engine& engine);
// The SampleInfo of one slot, as sendSampleTable hands it over.
SampleInfo sampleInfoFor(const SampleSlot& slot);
// Brings every slot whose volume differs from its appliedVolume to its volume; returns true
// when any slot was rescaled (the volume tables are then rebuilt for the master volume).
bool rescaleSamples(Module& module, VolumeTables& tables);

}  // namespace rux
