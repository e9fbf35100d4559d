#pragma once
// Where the patterns and the sample blocks lie in the arena, and whether a change fits. This
// is the one place that sets the segment of a pattern or a sample slot and the one place that
// measures room:
//  - patterns lie upward from arenaFirst in number order without gaps, each its rows and its
//    endRow, and one spare paragraph follows the endRow of pattern 255;
//  - sample blocks lie downward from arenaTop in slot order, each (length div 16) + 1
//    paragraphs; the module loader, Clear all and the imports pack them, Load samples leaves
//    one empty paragraph above each sample it loads;
//  - the free paragraphs are the gap between the spare paragraph and the lowest block.
#include <cstdint>
#include <string>

#include "model/module.h"

namespace rux {

// The longest sample a rate conversion makes.
inline constexpr uint32_t MAX_GROWN_LENGTH = 65534;

// ---- Patterns

// Every pattern placed by its rows: pattern 0 at arenaFirst, each next one right after the
// endRow of the one before.
void packPatterns(Module& module);
// Pattern p (1..255) placed right after the endRow of pattern p − 1.
void placeAfterPrevious(Module& module, int pattern);
// True when pattern p, placed after pattern p − 1 with its rows and its endRow, leaves room
// below paragraph ceiling (where the sample blocks begin) for the endRow of every later
// pattern and the spare paragraph.
bool patternFitsBelow(const Module& module, int pattern, int32_t ceiling);

// Makes room for count rows before row index at (0 .. rows + 1) of a pattern: the storage
// from there up to and including the spare paragraph moves up by count paragraphs, every
// later pattern with it, and the pattern has count rows more. The count paragraphs at the
// insertion point still hold what they held. Refused (false, nothing changed) when at is out
// of range, the pattern would pass MAX_PATTERN_ROWS, or fewer than count paragraphs are free.
bool growPattern(Module& module, int pattern, uint32_t at, uint32_t count);
// Removes the count rows from row index at of a pattern: the storage after them up to and
// including the spare paragraph moves down by count paragraphs, every later pattern with it.
// Refused (false, nothing changed) when the rows do not all lie before the endRow.
bool shrinkPattern(Module& module, int pattern, uint32_t at, uint32_t count);
// True when count new rows and one paragraph to spare fit the free paragraphs: what the
// editor, the block copy and pattern files ask before a pattern grows.
bool roomToGrow(const Module& module, uint32_t count);

// ---- Sample blocks

// Every slot's block packed right below the one before (slot 0's right below arenaTop).
// Returns the paragraph where the lowest block starts: below 0 when the blocks do not fit the
// arena (their segments then stop at 0 and the caller refuses the layout).
int32_t packSampleBlocks(Module& module);
// A slot's block of the given paragraphs placed right below the block of slot − 1.
void placeBelowPrevious(Module& module, int slot, uint32_t paragraphs);
// Moves a slot's data (its length bytes) to paragraph to and sets its segment there.
// Overlapping bytes are copied in the order that keeps them; bytes outside the arena are
// left alone. An empty slot is only placed.
void moveSampleBlock(MemoryArena& arena, SampleSlot& slot, Paragraph to);

// The blocks as Load samples stacks them from arenaTop down, one slot after the other: each
// slot first takes one empty paragraph below the blocks so far, and a loaded sample then
// goes below that paragraph. A slot's room keeps one paragraph for every later slot, so that
// neither the blocks nor the empty slots ever reach the patterns.
class LoadedSampleStack {
 public:
  explicit LoadedSampleStack(Module& module) : module_(module), bottom_(module.arena.top()) {}
  // The next slot, empty, in one paragraph below the blocks so far.
  void placeEmpty(int slot);
  // After placeEmpty(slot): a block for length bytes below the slot's empty paragraph, when
  // the slot's room holds it and one paragraph more. Refused (false), the slot stays empty
  // and gives its paragraph back.
  bool placeBlock(int slot, uint32_t length);
  // The paragraphs below the slot's block that it may still grow into.
  int32_t room(int slot) const;
  // After the slot's block moved or changed size: the next slot goes below it.
  void continueBelow(int slot) { bottom_ = module_.samples[slot].segment; }

 private:
  Module& module_;
  Paragraph bottom_;
};

// ---- Room

// True when the free paragraphs number at least paragraphs.
bool freeSpaceHolds(const Module& module, int64_t paragraphs);
// The most bytes of headers and tables a song file of any format RUX reads carries besides
// its rows and sample data, with room to spare: a module file's 255 pattern headers and its
// sample headers, a MOD's 1084 bytes, an STM's or MTM's tables.
inline constexpr uint64_t SONG_FILE_HEADER_BYTES = 65536;
// True when a song file of fileBytes may hold a song that fits the arena emptied: its rows and
// sample data no more than the arena's bytes. A larger file is refused unread (a huge file
// picked by mistake is never held); a file that passes loads when the sizes it declares fit,
// whatever the song in memory takes now, as the song it replaces gives its room back.
bool songFileMayFit(const Module& module, uint64_t fileBytes);
// True when pattern rows in all, the endRow of every pattern, the spare paragraph and
// sampleParagraphs of blocks fit the arena together.
bool layoutFits(const Module& module, uint64_t patternRows, uint64_t sampleParagraphs);
// The paragraphs between the spare paragraph after the patterns and paragraph bottom, less
// reserved ones that later blocks still need: what a block below bottom may take.
int32_t roomAbovePatterns(const Module& module, int32_t bottom, uint32_t reserved = 0);
// The length a growing sample may reach with room paragraphs below its block:
// MAX_GROWN_LENGTH when the room is above 4095 paragraphs, else room × 16 − 1 (negative
// when there is no room).
int64_t grownLengthLimit(int32_t room);

// ---- Soundness

// What breaks the layout, or an empty text when it is sound: the patterns packed from
// arenaFirst with the End pattern empty; the sample blocks in slot order downward from
// arenaTop, none reaching into the block above it (an empty slot may share the paragraph of
// an empty slot above it, which Load samples gives back), all above the spare paragraph.
std::string layoutFault(const Module& module);
// The same, and the sample blocks packed without gaps, as the module loader and Clear all
// leave them.
std::string packedLayoutFault(const Module& module);

}  // namespace rux
