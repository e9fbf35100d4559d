#pragma once
// What play control hands the engine before a start, in one place for the editor, play-only
// mode and the tools: the order table, the tempo table and the timing arguments of
// engineStart. And the playing time of a song: until it ends, or until it first comes back
// to an order position and row that it has already played, its pattern loops and delay at the
// same counts.
#include <cstdint>
#include <functional>

#include "engine/engine.h"
#include "model/module.h"

namespace rux {

// The arguments of engineStart apart from the start pattern and repeat.
struct PlayTiming {
  uint16_t rowLength = 1;
  uint16_t timerDivisor = 0;
  uint16_t clockDivisor = 0;
  uint16_t tickLength = 0;
  uint8_t scopeStep = 1;
};

// The sampled kinds: a row is 1/signatureBottom of a 4-beat bar at PHertz ticks a second.
PlayTiming sampledTiming(const SongHeader& header, uint16_t pHertz);
// MIDI: about 769 ticks a second, a row a sixteenth note whatever the signature.
PlayTiming midiTiming(const SongHeader& header, uint16_t pHertz);
// Row length for effect A with parameter 1..255 on the sampled kinds: PHertz × i / (48 ×
// signatureBottom) ticks, so that A i plays 11520 / i beats a minute at signature x/16.
uint16_t tempoEntryFor(int parameter, uint16_t pHertz, uint16_t signatureBottom);

// setOrderSegment for positions 1..255 from the module's order list.
void handOrderTable(const Module& module, Engine& engine);
// setTempoEntry for parameters 1..255 (the sampled kinds).
void handTempoTable(const SongHeader& header, Engine& engine, uint16_t pHertz);

// The song's modes: the Amiga's periods, and whether it plays on its own ticks (at pHertz, with
// samples at iHertz).
void handSongTicks(const SongHeader& header, Engine& engine, uint16_t pHertz, uint16_t iHertz);

// The ports a kind plays on: those of the first output code that selects it.
void selectKind(Engine& engine, DeviceKind kind, uint16_t sbPort);
// A song played as the tools and Render play it, without play control: the engine's tables
// built for the song at pHertz, samples, order list and tempo table handed over, and the
// song started once from its first order position.
void startSong(const Module& module, Engine& engine, uint16_t pHertz, uint16_t iHertz);

// A song's playing time in ticks at pHertz: until it ends, or until it comes back to an
// order position and row it has played; found by running the sequencer without mixing, and
// never more than maxTicks.
uint64_t playingTime(const Module& module, uint16_t pHertz, uint16_t iHertz, uint64_t maxTicks);

// Runs a started song until it ends, or until the row tick on which it plays an order position
// and row that it has played before (which is not counted), or until maxTicks ran. run(n) runs
// n ticks (runTicks or skipTicks) and returns how many ran. Returns the ticks played.
uint64_t playUntilRepeat(Engine& engine, uint64_t maxTicks, const std::function<uint32_t(uint32_t)>& run);

}  // namespace rux
