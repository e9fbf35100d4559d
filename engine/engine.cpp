#include "engine/engine.h"

namespace rux {

Engine::Engine(const MemoryArena& arena) : arena_(arena) {}

void Engine::selectOutput(DeviceKind kind, uint16_t port1, uint16_t port2) {
  kind_ = kind;
  if (kind == KIND_SOUND_BLASTER || kind == KIND_SOUND_BLASTER_386) port1 = uint16_t(port1 + 12);
  port1_ = port1;
  port2_ = port2;
}

void Engine::setOrderSegment(int position, Paragraph firstRow) {
  if (position >= 1 && position <= 255) orderTable_[position] = firstRow;
}

void Engine::setTempoEntry(int parameter, uint16_t rowLength) {
  if (parameter >= 1 && parameter <= 255) tempoTable_[parameter] = rowLength;
}

void Engine::setSampleInfo(int slot, const SampleInfo& info) {
  if (slot >= 0 && slot < 32) sampleInfo_[slot] = info;
}

void Engine::setTrackEnabled(int track, bool on) {
  if (track >= 1 && track <= 4) voices_[track - 1].state = on ? VOICE_SILENT : VOICE_MUTED;
}

}  // namespace rux
