/*
 * Keeps both ends of the arena in order: patterns lie back to back from the bottom, each with its
 * rows and one endRow paragraph, then comes a spare paragraph, while samples stack downward from
 * the top, slot 0 highest. Growing or shrinking a pattern moves the bytes behind it first and then
 * the segments that point at them. The pack and place functions set segments only and move no
 * bytes. The fault functions change nothing and return the first broken rule as text, or an empty
 * string when the layout holds.
 */
#include "model/arena_layout.h"

#include <algorithm>
#include <cstring>

namespace rux {

namespace {

constexpr int LAST_PATTERN = PATTERNS - 1;
// A growing sample keeps within 16 bits: above this room the length limit takes over.
constexpr int32_t ROOM_FOR_LONGEST_SAMPLE = 4095;

bool validPattern(int pattern) { return pattern >= 0 && pattern < PATTERNS; }

// The paragraph after a pattern's endRow, where the next pattern (or the spare paragraph) begins.
int32_t paragraphAfter(const Module& module, int pattern) {
  return int32_t(module.patterns[pattern].segment) + int32_t(module.patterns[pattern].rows) + 1;
}

// Moves the paragraphs from `from` up to and including the spare paragraph by delta
// paragraphs (up when positive); the range and its target both lie inside the arena.
void moveStorage(Module& module, Paragraph from, int32_t delta) {
  uint32_t source = toLinear(from, 0);
  uint32_t count = toLinear(module.spareParagraph(), 0) + PARAGRAPH_BYTES - source;
  uint32_t target = uint32_t(int64_t(source) + int64_t(delta) * PARAGRAPH_BYTES);
  auto to = module.arena.span(target, count);
  auto at = module.arena.span(source, count);
  if (to.empty() || at.empty()) return;
  // The two ranges overlap whenever the shift is shorter than the block, so memcpy would not do.
  std::memmove(to.data(), at.data(), count);
}

void shiftLaterPatterns(Module& module, int pattern, int32_t delta) {
  for (int p = pattern + 1; p < PATTERNS; ++p)
    module.patterns[p].segment = Paragraph(int32_t(module.patterns[p].segment) + delta);
}

std::string patternFault(const Module& module) {
  int32_t next = module.arena.first();
  for (int p = 0; p < PATTERNS; ++p) {
    // The expected start is held in 32 bits, so a segment that wrapped at 16 bits shows up as a
    // mismatch.
    if (module.patterns[p].segment != next)
      return "pattern " + std::to_string(p) + " starts at " + std::to_string(module.patterns[p].segment) + ", not " +
             std::to_string(next);
    next = paragraphAfter(module, p);
  }
  if (module.patterns[0].rows != 0) return "the End pattern has rows";
  return {};
}

std::string sampleFault(const Module& module) {
  int32_t ceiling = module.arena.top();
  int32_t emptyAbove = -1;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    // An empty slot may share the paragraph of the empty slot above it: Load samples gives
    // back the paragraph of a slot it could not fill.
    const bool sharing = slot.length == 0 && slot.segment == emptyAbove;
    if (!sharing && int32_t(slot.segment) + int32_t(slot.blockParagraphs()) > ceiling)
      return "sample " + std::to_string(i) + " at " + std::to_string(slot.segment) + " reaches into the block above it";
    if (slot.segment <= module.spareParagraph())
      return "sample " + std::to_string(i) + " at " + std::to_string(slot.segment) + " lies on the patterns";
    ceiling = slot.segment;
    // No 16-bit segment equals -1, so nothing can share with a slot that holds data.
    emptyAbove = slot.length == 0 ? slot.segment : -1;
  }
  if (module.freeParagraphs() < 0) return "free paragraphs " + std::to_string(module.freeParagraphs());
  return {};
}

}  // namespace

void packPatterns(Module& module) {
  module.patterns[0].segment = module.arena.first();
  for (int p = 1; p < PATTERNS; ++p) placeAfterPrevious(module, p);
}

// Needs pattern >= 1 and the previous pattern's segment and rows already final.
void placeAfterPrevious(Module& module, int pattern) {
  module.patterns[pattern].segment = Paragraph(paragraphAfter(module, pattern - 1));
}

bool patternFitsBelow(const Module& module, int pattern, int32_t ceiling) {
  // Patterns after this one are counted as empty, one endRow paragraph each.
  const int32_t laterEndRows = LAST_PATTERN - pattern;
  const int32_t spare = 1;
  return paragraphAfter(module, pattern - 1) + module.patterns[pattern].rows + 1 + laterEndRows + spare <= ceiling;
}

bool growPattern(Module& module, int pattern, uint32_t at, uint32_t count) {
  if (!validPattern(pattern)) return false;
  PatternSlot& slot = module.patterns[pattern];
  uint32_t oldRows = slot.rows;
  if (at > oldRows + 1 || oldRows + count > MAX_PATTERN_ROWS) return false;
  if (!freeSpaceHolds(module, count)) return false;
  // The bytes move first, because the range ends at the spare paragraph's old place. With segment
  // 10 and 4 rows the next pattern starts at 15; adding 3 rows at 2 moves paragraph 12 onward to
  // 15, and the next pattern then starts at 18.
  moveStorage(module, Paragraph(slot.segment + at), int32_t(count));
  shiftLaterPatterns(module, pattern, int32_t(count));
  slot.rows = uint16_t(oldRows + count);
  return true;
}

bool shrinkPattern(Module& module, int pattern, uint32_t at, uint32_t count) {
  if (!validPattern(pattern)) return false;
  PatternSlot& slot = module.patterns[pattern];
  // Testing at first keeps the subtraction from wrapping. The removed range ends at the last row
  // at the latest, so the endRow stays.
  if (at > slot.rows || count > slot.rows - at) return false;
  if (count == 0) return true;
  moveStorage(module, Paragraph(slot.segment + at + count), -int32_t(count));
  shiftLaterPatterns(module, pattern, -int32_t(count));
  slot.rows = uint16_t(slot.rows - count);
  return true;
}

bool roomToGrow(const Module& module, uint32_t count) { return freeSpaceHolds(module, int64_t(count) + 1); }

int32_t packSampleBlocks(Module& module) {
  int32_t running = module.arena.top();
  for (SampleSlot& slot : module.samples) {
    running -= int32_t(slot.blockParagraphs());
    // The segment is clamped at 0, but the unclamped total is returned, so a caller can tell when
    // the blocks do not fit.
    slot.segment = Paragraph(std::max(running, 0));
  }
  return running;
}

void placeBelowPrevious(Module& module, int slot, uint32_t paragraphs) {
  Paragraph above = slot > 0 ? module.samples[slot - 1].segment : module.arena.top();
  module.samples[slot].segment = Paragraph(above - paragraphs);
}

void moveSampleBlock(MemoryArena& arena, SampleSlot& slot, Paragraph to) {
  if (slot.segment == to) return;
  uint32_t from = slot.dataLinear(), target = toLinear(to, 0);
  // Inside the arena the copy in the direction of the move is exactly a memmove.
  std::span<uint8_t> source = arena.span(from, slot.length), destination = arena.span(target, slot.length);
  if (slot.length > 0 && !source.empty() && !destination.empty()) {
    std::memmove(destination.data(), source.data(), slot.length);
  } else if (to < slot.segment) {
    // Ascending order for a move down reads each overlapping byte before it is overwritten; the
    // descending loop below does the same for a move up. Bytes outside the arena read as 0 and are
    // not written.
    for (uint32_t i = 0; i < slot.length; ++i) arena.setByte(target + i, arena.byte(from + i));
  } else {
    for (uint32_t i = slot.length; i-- > 0;) arena.setByte(target + i, arena.byte(from + i));
  }
  slot.segment = to;
}

void LoadedSampleStack::placeEmpty(int slot) { module_.samples[slot].segment = --bottom_; }

bool LoadedSampleStack::placeBlock(int slot, uint32_t length) {
  const uint32_t paragraphs = blockParagraphsFor(length);
  if (room(slot) < int32_t(paragraphs + 1)) {
    // Gives back one paragraph but leaves the slot's segment alone. If placeEmpty took the bottom
    // from 100 to 99, it returns to 100 and the next empty slot lands on 99 too, the sharing that
    // sampleFault allows.
    ++bottom_;
    return false;
  }
  bottom_ = Paragraph(bottom_ - paragraphs);
  module_.samples[slot].segment = bottom_;
  return true;
}

int32_t LoadedSampleStack::room(int slot) const {
  // Holds back one paragraph for each slot still to come, so that those can at least be placed
  // empty.
  return roomAbovePatterns(module_, bottom_, uint32_t(SAMPLE_SLOTS - 1 - slot));
}

bool freeSpaceHolds(const Module& module, int64_t paragraphs) {
  // Negative free space counts as 0, so a request for 0 paragraphs succeeds even then.
  return std::max<int64_t>(module.freeParagraphs(), 0) >= paragraphs;
}

bool songFileMayFit(const Module& module, uint64_t fileBytes) {
  const uint64_t arenaBytes = uint64_t(module.arena.top() - module.arena.first()) * PARAGRAPH_BYTES;
  return fileBytes <= arenaBytes + SONG_FILE_HEADER_BYTES;
}

bool layoutFits(const Module& module, uint64_t patternRows, uint64_t sampleParagraphs) {
  const uint64_t endRowsAndSpare = PATTERNS + 1;
  return patternRows + endRowsAndSpare + sampleParagraphs <= uint64_t(module.arena.top() - module.arena.first());
}

int32_t roomAbovePatterns(const Module& module, int32_t bottom, uint32_t reserved) {
  // With bottom 100, spare paragraph 40 and 5 reserved, paragraphs 41 to 99 are free and 54
  // remain. The result is negative when the reserve does not fit.
  return bottom - int32_t(module.spareParagraph() + 1) - int32_t(reserved);
}

int64_t grownLengthLimit(int32_t room) {
  // A room of 10 paragraphs gives 159 bytes, and 4095 gives 65519. A room of 0 gives -1, so the
  // result can be negative.
  return room > ROOM_FOR_LONGEST_SAMPLE ? int64_t(MAX_GROWN_LENGTH) : int64_t(room) * PARAGRAPH_BYTES - 1;
}

std::string layoutFault(const Module& module) {
  std::string fault = patternFault(module);
  return fault.empty() ? sampleFault(module) : fault;
}

std::string packedLayoutFault(const Module& module) {
  std::string fault = layoutFault(module);
  if (!fault.empty()) return fault;
  int32_t top = module.arena.top();
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    // Stricter than layoutFault: gaps between blocks and shared empty paragraphs also count as
    // faults here.
    top -= int32_t(module.samples[i].blockParagraphs());
    if (module.samples[i].segment != top)
      return "sample " + std::to_string(i) + " at " + std::to_string(module.samples[i].segment) + ", not " +
             std::to_string(top);
  }
  return {};
}

}  // namespace rux
