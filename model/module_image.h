#pragma once
// A state of the module as parts that many states share: the rows of each pattern in runs of
// 16 paragraphs, the block of each sample slot, and the four tables beside the arena (the
// song's header, order list and MIDI programs; the sample slots; where each pattern lies; the
// pattern names). Bytes copied out of the arena are held once however many states hold them
// (a ByteStore hands out equal bytes as one ArenaBytes), so the image of the state after a
// keystroke costs the run of rows the key changed, one after an inserted row the runs of its
// pattern from that row on, and a Clear all or a load costs nothing that an earlier state
// already holds. The undo history keeps the song's states this way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "model/module.h"

namespace rux {

// Paragraphs of pattern rows one run holds.
inline constexpr uint32_t ROW_RUN_PARAGRAPHS = 16;

// Bytes copied out of the arena, never changed afterwards. The store that made them counts
// what they hold for as long as they live.
class ArenaBytes {
 public:
  ArenaBytes(std::span<const uint8_t> bytes, uint64_t hash, std::shared_ptr<std::size_t> held);
  ~ArenaBytes();
  ArenaBytes(const ArenaBytes&) = delete;
  ArenaBytes& operator=(const ArenaBytes&) = delete;

  std::span<const uint8_t> bytes() const { return bytes_; }
  uint64_t hash() const { return hash_; }
  bool holds(std::span<const uint8_t> bytes) const;
  // What one ArenaBytes costs the store beyond its bytes (the object and its shared count).
  static constexpr std::size_t OVERHEAD = 96;

 private:
  std::vector<uint8_t> bytes_;
  uint64_t hash_;
  std::shared_ptr<std::size_t> held_;
};
using BytesRef = std::shared_ptr<const ArenaBytes>;

// Hands out ArenaBytes so that equal bytes are held once while anything holds them.
class ByteStore {
 public:
  ByteStore();
  ByteStore(const ByteStore&) = delete;
  ByteStore& operator=(const ByteStore&) = delete;

  BytesRef hold(std::span<const uint8_t> bytes);
  // What every ArenaBytes of this store that is still held costs, its overhead included.
  std::size_t heldBytes() const { return *held_; }

 private:
  void sweep();

  std::shared_ptr<std::size_t> held_;
  std::unordered_map<uint64_t, std::weak_ptr<const ArenaBytes>> index_;
  std::size_t sweepAt_;
};

// The tables beside the arena.
struct SongTable {
  SongHeader header;
  std::array<uint8_t, ORDER_POSITIONS + 1> orderList{};
  std::array<uint8_t, MIDI_CHANNELS> midiPrograms{};
  bool operator==(const SongTable&) const = default;
};
using SlotTable = std::array<SampleSlot, SAMPLE_SLOTS>;
struct PatternPlace {
  Paragraph segment = 0;
  uint16_t rows = 0;
  bool operator==(const PatternPlace&) const = default;
};
using PatternPlaces = std::array<PatternPlace, PATTERNS>;
using PatternNames = std::array<PatternName, PATTERNS>;
// A pattern's rows and its endRow (pattern 255's with the spare paragraph behind it), in runs.
using PatternRows = std::vector<BytesRef>;

struct ModuleImage {
  std::shared_ptr<const SongTable> song;
  std::shared_ptr<const SlotTable> slots;
  std::shared_ptr<const PatternPlaces> places;
  std::shared_ptr<const PatternNames> names;
  std::array<std::shared_ptr<const PatternRows>, PATTERNS> rows;
  // Each slot's block: (length div 16) + 1 paragraphs from its segment.
  std::array<BytesRef, SAMPLE_SLOTS> blocks;
};

// One part as a change found it and as it left it; both empty when the part stayed.
template <typename Part>
struct PartChange {
  std::shared_ptr<const Part> before, after;
  explicit operator bool() const { return after != nullptr; }
};
struct PatternChange {
  int pattern = 0;
  std::shared_ptr<const PatternRows> before, after;
};
struct BlockChange {
  int slot = 0;
  BytesRef before, after;
};

// What changed from one state to the next: only the parts that did.
struct ImageChange {
  PartChange<SongTable> song;
  PartChange<SlotTable> slots;
  PartChange<PatternPlaces> places;
  PartChange<PatternNames> names;
  std::vector<PatternChange> patterns;
  std::vector<BlockChange> blocks;

  bool empty() const { return !song && !slots && !places && !names && patterns.empty() && blocks.empty(); }
  // What the change holds beyond the bytes of the store: the tables and run lists it made.
  std::size_t ownBytes() const;
};

// The image of the module as it is.
ModuleImage imageOf(const Module& module, ByteStore& store);
// Brings the image up to the module as it is: the parts that differ are taken anew (the runs
// of a pattern that stayed are kept). Returns what changed.
ImageChange takeChanges(const Module& module, ModuleImage& image, ByteStore& store);

// What a restore changed that the player reads too.
struct RestoredParts {
  bool samples = false;       // the slots or their data
  bool masterVolume = false;  // the song's master volume
  // Where the patterns lay and lie now, when they moved (both empty otherwise).
  std::shared_ptr<const PatternPlaces> placesBefore, placesAfter;
};

// Undoes the change (the parts as it found them) or does it again, in the module, which holds
// the state the image shows, and in the image: the tables the change touched, and the bytes
// of every pattern and sample block that the change touched or that lies elsewhere now. The
// bytes come from the image, so parts may trade places in any order. The caller holds the
// engine lock while music plays.
RestoredParts restoreChange(Module& module, ModuleImage& image, const ImageChange& change, bool undone);

// The same song as a module or song file holds it: the header without the master volume, the
// slots' names, volumes, loops and MIDI settings, the order list, the MIDI programs, and each
// pattern's name and rows (its endRow aside).
bool sameSongPart(const ModuleImage& a, const ModuleImage& b);
// The same sample data: each slot's length and its bytes.
bool sameSampleData(const ModuleImage& a, const ModuleImage& b);

}  // namespace rux
