#pragma once
// How a song starts: startSong is the one way a song's tables, samples, orders, tempo and
// modes reach the engine, for the editor, play-only mode, the renders and the tools alike. And
// the playing time of a song: until it ends, or until it first comes back to an order
// position and row that it has already played, its pattern loops and delay at the same counts.
#include <cstdint>
#include <functional>
#include <optional>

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

// A place in a song to start from: an order position (1 for a pattern played by itself) and a
// row of the pattern there (its index).
struct SongPlace {
  uint16_t position = 1;
  uint16_t row = 0;
  bool operator==(const SongPlace&) const = default;
};

// What a start asks for besides the song.
struct SongStart {
  uint16_t pHertz = 0;
  uint16_t iHertz = 0;
  uint8_t repeat = 0;          // 1: the song starts over at its end (Play repeat)
  Paragraph startPattern = 0;  // 0: from the first order position; else this pattern by itself
  // The timing of the engine's kind for the song at pHertz, unless a test or benchmark sets one.
  std::optional<PlayTiming> timing = std::nullopt;
  // The place to start from; none: the first row.
  std::optional<SongPlace> from = std::nullopt;
};

// What a song played before the place it started from, as if it had played there from its
// first row: the ticks until that row's own tick and the rows before it, for the clock and the
// bar counter. Both 0 for a start at the first row, and when the song never comes to the place.
struct SongLead {
  uint32_t ticks = 0;
  uint32_t rows = 0;
  bool operator==(const SongLead&) const = default;
};

// Starts the song on the engine's selected kind: the volume tables for the song's master
// volume, the step tables for PHertz and IHertz, the song's pitch mode (the Amiga's periods
// of imported songs), the sample table, the order list and the tempo table handed over, and
// engineStart with the timing. From a place, the song's way there is found first by running
// its rows on an engine of its own, unheard, and the start takes the row length it plays at
// there (effect A on the way counts); the first row heard is the place's. The caller holds the
// engine lock.
SongLead startSong(const Module& module, Engine& engine, const SongStart& start);

// The ports a kind plays on: those of the first output code that selects it.
void selectKind(Engine& engine, DeviceKind kind, uint16_t sbPort);

// A song's playing time in ticks at pHertz on the engine's selected kind (every sampled kind
// takes the same): until it ends, or until it comes back to an order position and row it has
// played; found by running the sequencer without mixing, and never more than maxTicks. The
// engine is stopped again after it.
uint64_t playingTime(const Module& module, Engine& engine, uint16_t pHertz, uint16_t iHertz, uint64_t maxTicks);

// Runs a started song until it ends, or until the row tick on which it plays an order position
// and row that it has played before (which is not counted), or until maxTicks ran. run(n) runs
// n ticks (runTicks or skipTicks) and returns how many ran. Returns the ticks played.
uint64_t playUntilRepeat(Engine& engine, uint64_t maxTicks, const std::function<uint32_t(uint32_t)>& run);

}  // namespace rux
