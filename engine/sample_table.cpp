#include "engine/sample_table.h"

#include "engine/block_ops.h"

namespace rux {

SampleInfo sampleInfoFor(const SampleSlot& slot) {
  SampleInfo info;
  info.base = slot.segment;
  info.end = slot.loopEnd < slot.length ? slot.loopEnd : slot.length;
  info.loopStart = slot.loopStart;
  // A loop that starts at or after the end would send the voice to bytes outside the
  // sample on every pass: such a sample plays once instead.
  if (info.loopStart != NO_LOOP && info.loopStart >= info.end) info.loopStart = NO_LOOP;
  info.midiNote = slot.midiNote;
  info.midiFlags = uint8_t(slot.midiFlags & 0x8F);
  return info;
}

void sendSampleTable(const Module& module, Engine& engine) {
  for (int s = 0; s < SAMPLE_SLOTS; ++s) engine.setSampleInfo(s, sampleInfoFor(module.samples[s]));
}

bool rescaleSamples(Module& module, VolumeTables& tables) {
  bool rescaled = false;
  for (SampleSlot& slot : module.samples) {
    if (slot.length == 0 || slot.volume == slot.appliedVolume) continue;
    // Data scaled to silence cannot be brought back; it stays silent at the new volume.
    if (slot.appliedVolume != 0) {
      buildScaleTable(tables, uint16_t(nearest(100.0 * slot.volume / slot.appliedVolume)));
      mapSampleBytes(module.arena, tables, slot.dataLinear(), slot.length, 0, 0);
      rescaled = true;
    }
    slot.appliedVolume = slot.volume;
  }
  if (rescaled) buildVolumeTables(tables, module.header.masterVolume);
  return rescaled;
}

}  // namespace rux
