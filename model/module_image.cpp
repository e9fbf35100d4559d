/*
 * Splits the module into immutable shared parts, finds those that differ from an image, and writes
 * recorded parts back. takeChanges replaces what differs in the image and returns the old and new
 * parts in pairs. restoreChange picks one side of those pairs, puts it in the image first and then
 * copies from the image to the module. It writes only what was touched or moved, so image and
 * module must agree beforehand and changes must be undone in reverse order. Pattern rows and
 * sample blocks pass through ByteStore, which finds equal bytes by hash.
 */
#include "model/module_image.h"

#include <algorithm>
#include <cstring>

namespace rux {

namespace {

constexpr uint32_t RUN_BYTES = ROW_RUN_PARAGRAPHS * PARAGRAPH_BYTES;

// A quick hash over 8-byte words; equal hashes are compared byte for byte before bytes are shared.
uint64_t hashOf(std::span<const uint8_t> bytes) {
  constexpr uint64_t MIX = 0x9E3779B97F4A7C15ull;
  // The size goes into the seed because the tail is padded with zeros: 3 zero bytes and 5 zero
  // bytes would otherwise hash alike.
  uint64_t h = MIX ^ bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    h = ((h << 5 | h >> 59) ^ word) * MIX;
  }
  uint64_t tail = 0;
  if (at < bytes.size()) std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  h = ((h << 5 | h >> 59) ^ tail) * MIX;
  // Multiplication carries only upwards, so the high bits are folded back into the low ones.
  return h ^ (h >> 29);
}

// Where a pattern's bytes lie: its rows and endRow, and for pattern 255 the spare paragraph,
// which moves with the rows. Empty when the table points outside the arena.
std::span<const uint8_t> patternBytes(const Module& module, int pattern) {
  // A pattern of 64 rows gives 65 paragraphs, or 1040 bytes; as pattern 255 it would give 66.
  uint32_t paragraphs = module.patterns[pattern].rows + 1u + (pattern == PATTERNS - 1 ? 1u : 0u);
  return module.arena.span(module.rowLinear(pattern, 0), paragraphs * PARAGRAPH_BYTES);
}

// Takes the whole block, the bytes behind the sample's length included: length 100 gives 7
// paragraphs, 112 bytes.
std::span<const uint8_t> blockBytes(const Module& module, int slot) {
  const SampleSlot& s = module.samples[slot];
  return module.arena.span(s.dataLinear(), s.blockParagraphs() * PARAGRAPH_BYTES);
}

// The last run may be short: of 1040 bytes, run 4 starts at 1024 and holds 16. The run must start
// within bytes.
std::span<const uint8_t> runOf(std::span<const uint8_t> bytes, std::size_t run) {
  std::size_t at = run * RUN_BYTES;
  return bytes.subspan(at, std::min<std::size_t>(RUN_BYTES, bytes.size() - at));
}

std::size_t runsFor(std::size_t bytes) { return (bytes + RUN_BYTES - 1) / RUN_BYTES; }

bool sameRuns(const PatternRows& runs, std::span<const uint8_t> bytes) {
  // Checked first so that runOf is never asked for a run past the end and a pattern that grew does
  // not pass as unchanged.
  if (runs.size() != runsFor(bytes.size())) return false;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (!runs[i]->holds(runOf(bytes, i))) return false;
  return true;
}

// The runs of bytes, keeping each run of `kept` that holds the same bytes at the same place.
std::shared_ptr<const PatternRows> runsOf(std::span<const uint8_t> bytes, const PatternRows* kept, ByteStore& store) {
  auto runs = std::make_shared<PatternRows>();
  runs->reserve(runsFor(bytes.size()));
  for (std::size_t i = 0; i < runsFor(bytes.size()); ++i) {
    std::span<const uint8_t> run = runOf(bytes, i);
    // Comparing with the run already held spares the hash and the lookup. On the first image there
    // is nothing kept, and every run goes to the store.
    if (kept && i < kept->size() && (*kept)[i]->holds(run))
      runs->push_back((*kept)[i]);
    else
      runs->push_back(store.hold(run));
  }
  return runs;
}

// From here on the helpers come in pairs for takePart: one copies a table, the other compares it
// in place. Both must cover the same fields, or a change to a field left out of the comparison
// goes unrecorded.
SongTable songTableOf(const Module& module) { return {module.header, module.orderList, module.midiPrograms}; }
bool songTableIs(const SongTable& t, const Module& m) {
  return t.header == m.header && t.orderList == m.orderList && t.midiPrograms == m.midiPrograms;
}

// Places and names are separate tables although PatternSlot holds both, so renaming a pattern does
// not copy the places.
PatternPlaces placesOf(const Module& module) {
  PatternPlaces places;
  for (int p = 0; p < PATTERNS; ++p) places[p] = {module.patterns[p].segment, module.patterns[p].rows};
  return places;
}
bool placesAre(const PatternPlaces& places, const Module& m) {
  for (int p = 0; p < PATTERNS; ++p)
    if (places[p].segment != m.patterns[p].segment || places[p].rows != m.patterns[p].rows) return false;
  return true;
}

PatternNames namesOf(const Module& module) {
  PatternNames names;
  for (int p = 0; p < PATTERNS; ++p) names[p] = module.patterns[p].name;
  return names;
}
bool namesAre(const PatternNames& names, const Module& m) {
  for (int p = 0; p < PATTERNS; ++p)
    if (names[p] != m.patterns[p].name) return false;
  return true;
}

SlotTable slotsOf(const Module& module) { return module.samples; }
bool slotsAre(const SlotTable& slots, const Module& m) { return slots == m.samples; }

// A table taken anew only when the module's differs from the one held (compared in place,
// since every command compares them).
template <typename Part, typename Is, typename Of>
void takePart(const Module& module, std::shared_ptr<const Part>& held, PartChange<Part>& change, Is is, Of of) {
  if (held && is(*held, module)) return;
  auto made = std::make_shared<const Part>(of(module));
  // The old table goes into the change before held is overwritten. For a new image it is null.
  change = {held, made};
  held = std::move(made);
}

template <typename Part>
void applyPart(std::shared_ptr<const Part>& part, const PartChange<Part>& change, bool undone) {
  if (change) part = undone ? change.before : change.after;
}

void writeRuns(Module& module, uint32_t linear, const PatternRows& runs) {
  for (const BytesRef& run : runs) {
    // A run outside the arena is skipped, but the address still moves on, so the runs after it
    // keep their places.
    auto to = module.arena.span(linear, uint32_t(run->bytes().size()));
    if (!to.empty()) std::copy(run->bytes().begin(), run->bytes().end(), to.begin());
    linear += uint32_t(run->bytes().size());
  }
}

// Segment, length and appliedVolume are left out; sameSampleData compares the length.
bool sameSlotSettings(const SampleSlot& a, const SampleSlot& b) {
  return a.name == b.name && a.volume == b.volume && a.loopStart == b.loopStart && a.loopEnd == b.loopEnd &&
         a.midiFlags == b.midiFlags && a.midiNote == b.midiNote;
}

// The first count bytes of two held byte runs (both at least that long) are the same.
bool sameLeadingBytes(const BytesRef& a, const BytesRef& b, std::size_t count) {
  // The store shares equal bytes, so unchanged runs are usually the same object and need no byte
  // comparison.
  if (a == b) return true;
  if (a->bytes().size() < count || b->bytes().size() < count) return false;
  return std::equal(a->bytes().begin(), a->bytes().begin() + long(count), b->bytes().begin());
}

// The first count bytes of a pattern's runs against another's.
bool sameLeadingRows(const PatternRows& a, const PatternRows& b, std::size_t count) {
  for (std::size_t i = 0; i < runsFor(count); ++i) {
    if (i >= a.size() || i >= b.size()) return false;
    // The last run is compared only as far as count reaches: 20 rows are 320 bytes, so the second
    // run compares 64 and leaves the endRow behind them alone.
    if (!sameLeadingBytes(a[i], b[i], std::min<std::size_t>(RUN_BYTES, count - i * RUN_BYTES))) return false;
  }
  return true;
}

}  // namespace

// The counter is shared, not a reference into the store, so bytes that outlive their ByteStore can
// still subtract themselves.
ArenaBytes::ArenaBytes(std::span<const uint8_t> bytes, uint64_t hash, std::shared_ptr<std::size_t> held)
    : bytes_(bytes.begin(), bytes.end()), hash_(hash), held_(std::move(held)) {
  *held_ += bytes_.size() + OVERHEAD;
}

ArenaBytes::~ArenaBytes() { *held_ -= bytes_.size() + OVERHEAD; }

bool ArenaBytes::holds(std::span<const uint8_t> bytes) const {
  return bytes.size() == bytes_.size() && std::equal(bytes.begin(), bytes.end(), bytes_.begin());
}

ByteStore::ByteStore() : held_(std::make_shared<std::size_t>(0)), sweepAt_(1024) {}

BytesRef ByteStore::hold(std::span<const uint8_t> bytes) {
  uint64_t hash = hashOf(bytes);
  auto found = index_.find(hash);
  // The entry may have expired, or hold other bytes with the same hash; both cases fall through to
  // a new ArenaBytes.
  if (found != index_.end())
    if (BytesRef held = found->second.lock(); held && held->holds(bytes)) return held;
  auto made = std::make_shared<const ArenaBytes>(bytes, hash, held_);
  // On a hash collision this replaces the older entry. Its bytes live on with their holders but
  // are no longer found for sharing.
  index_[hash] = made;
  if (index_.size() >= sweepAt_) sweep();
  return made;
}

// Forgets the bytes nothing holds any more, so that the index stays as large as what lives.
void ByteStore::sweep() {
  std::erase_if(index_, [](const auto& entry) { return entry.second.expired(); });
  // Doubling the limit keeps sweeps rare: with 3000 live entries the next comes at 6000.
  sweepAt_ = std::max<std::size_t>(1024, index_.size() * 2);
}

// Counts only the after lists, since the before lists were made by an earlier step. Capacity is
// used because spare vector room takes memory too.
std::size_t ImageChange::ownBytes() const {
  std::size_t bytes = patterns.capacity() * sizeof(PatternChange) + blocks.capacity() * sizeof(BlockChange);
  if (song) bytes += sizeof(SongTable);
  if (slots) bytes += sizeof(SlotTable);
  if (places) bytes += sizeof(PatternPlaces);
  if (names) bytes += sizeof(PatternNames);
  for (const PatternChange& p : patterns)
    if (p.after) bytes += sizeof(PatternRows) + p.after->capacity() * sizeof(BytesRef);
  return bytes;
}

ModuleImage imageOf(const Module& module, ByteStore& store) {
  ModuleImage image;
  // Every part of a new image is null, so all are taken; the returned change is not needed.
  takeChanges(module, image, store);
  return image;
}

ImageChange takeChanges(const Module& module, ModuleImage& image, ByteStore& store) {
  ImageChange change;
  takePart(module, image.song, change.song, songTableIs, songTableOf);
  takePart(module, image.slots, change.slots, slotsAre, slotsOf);
  takePart(module, image.places, change.places, placesAre, placesOf);
  takePart(module, image.names, change.names, namesAre, namesOf);
  for (int p = 0; p < PATTERNS; ++p) {
    std::span<const uint8_t> bytes = patternBytes(module, p);
    std::shared_ptr<const PatternRows>& held = image.rows[p];
    // Only the bytes count here. A pattern that moved with its rows intact shows up in places
    // alone.
    if (held && sameRuns(*held, bytes)) continue;
    auto made = runsOf(bytes, held.get(), store);
    change.patterns.push_back({p, held, made});
    held = std::move(made);
  }
  for (int s = 0; s < SAMPLE_SLOTS; ++s) {
    std::span<const uint8_t> bytes = blockBytes(module, s);
    BytesRef& held = image.blocks[s];
    // Bytes behind the sample's length count as a change too, so a restore brings back the block
    // exactly.
    if (held && held->holds(bytes)) continue;
    BytesRef made = store.hold(bytes);
    change.blocks.push_back({s, held, made});
    held = std::move(made);
  }
  return change;
}

RestoredParts restoreChange(Module& module, ModuleImage& image, const ImageChange& change, bool undone) {
  RestoredParts restored;
  // Keeps the old tables alive for the comparisons below at the cost of four pointers. Rows and
  // blocks are not needed and stay empty.
  const ModuleImage before = {image.song, image.slots, image.places, image.names, {}, {}};
  applyPart(image.song, change.song, undone);
  applyPart(image.slots, change.slots, undone);
  applyPart(image.places, change.places, undone);
  applyPart(image.names, change.names, undone);
  for (const PatternChange& p : change.patterns) image.rows[p.pattern] = undone ? p.before : p.after;
  for (const BlockChange& b : change.blocks) image.blocks[b.slot] = undone ? b.before : b.after;

  if (change.song) {
    restored.masterVolume = before.song->header.masterVolume != image.song->header.masterVolume;
    module.header = image.song->header;
    module.orderList = image.song->orderList;
    module.midiPrograms = image.song->midiPrograms;
  }
  if (change.slots) {
    module.samples = *image.slots;
    restored.samples = true;
  }
  // Also true when only a row count changed; the copying below still picks just the patterns whose
  // segment differs.
  const bool moved = change.places && *before.places != *image.places;
  // Each slot is rebuilt from both tables even if only one changed. This must come before any rows
  // are written, because rowLinear reads the segments set here.
  if (change.places || change.names)
    for (int p = 0; p < PATTERNS; ++p)
      module.patterns[p] = PatternSlot{(*image.places)[p].segment, (*image.places)[p].rows, (*image.names)[p]};
  // The parts the change touched, and, when the patterns or the blocks moved, every one that
  // lies elsewhere now.
  for (const PatternChange& p : change.patterns)
    writeRuns(module, module.rowLinear(p.pattern, 0), *image.rows[p.pattern]);
  if (moved) {
    restored.placesBefore = before.places;
    restored.placesAfter = image.places;
    // If patterns 11..255 moved by one paragraph, these 245 are written again from the image. One
    // that also changed is written twice with the same bytes.
    for (int p = 0; p < PATTERNS; ++p)
      if ((*before.places)[p].segment != (*image.places)[p].segment)
        writeRuns(module, module.rowLinear(p, 0), *image.rows[p]);
  }
  for (const BlockChange& b : change.blocks) {
    // The slots were restored above, so dataLinear gives the block's new place. The block is
    // wrapped as a list of one run.
    writeRuns(module, module.samples[b.slot].dataLinear(), PatternRows{image.blocks[b.slot]});
    restored.samples = true;
  }
  // Blocks that moved without changing have no BlockChange and are copied here.
  if (change.slots)
    for (int s = 0; s < SAMPLE_SLOTS; ++s)
      if ((*before.slots)[s].segment != (*image.slots)[s].segment)
        writeRuns(module, module.samples[s].dataLinear(), PatternRows{image.blocks[s]});
  return restored;
}

bool sameSongPart(const ModuleImage& a, const ModuleImage& b) {
  SongHeader ha = a.song->header, hb = b.song->header;
  // Made equal in the copies so that the whole headers can be compared without the master volume.
  ha.masterVolume = hb.masterVolume;
  if (ha != hb || a.song->orderList != b.song->orderList || a.song->midiPrograms != b.song->midiPrograms) return false;
  for (int s = 0; s < SAMPLE_SLOTS; ++s)
    if (!sameSlotSettings((*a.slots)[s], (*b.slots)[s])) return false;
  if (*a.names != *b.names) return false;
  for (int p = 0; p < PATTERNS; ++p) {
    // Segments are ignored, so the same song packed elsewhere counts as equal. For 64 rows 1024
    // bytes are compared, and the endRow in the fifth run is not reached.
    uint16_t rows = (*a.places)[p].rows;
    if (rows != (*b.places)[p].rows || !sameLeadingRows(*a.rows[p], *b.rows[p], rows * PARAGRAPH_BYTES)) return false;
  }
  return true;
}

bool sameSampleData(const ModuleImage& a, const ModuleImage& b) {
  for (int s = 0; s < SAMPLE_SLOTS; ++s) {
    uint16_t length = (*a.slots)[s].length;
    if (length != (*b.slots)[s].length) return false;
    // Stops at the length: for 100 bytes in a block of 112 the last 12 do not matter.
    if (!sameLeadingBytes(a.blocks[s], b.blocks[s], length)) return false;
  }
  return true;
}

}  // namespace rux
