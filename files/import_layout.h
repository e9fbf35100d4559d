#pragma once
// The arena layout every foreign import builds: patterns of 64 rows packed upward, sample
// blocks stacked downward from arenaTop, and the test that both fit before either is placed.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "files/mod_song.h"
#include "model/module.h"

namespace rux {

inline constexpr uint32_t IMPORTED_PATTERN_ROWS = 64;
inline constexpr uint32_t IMPORTED_PATTERN_BYTES = IMPORTED_PATTERN_ROWS * PARAGRAPH_BYTES;

// True when patternCount patterns of 64 rows, every endRow and the spare paragraph, and
// sampleParagraphs of sample blocks (slot 0's included) fit the arena without meeting.
bool importFits(const Module& module, int patternCount, uint64_t sampleParagraphs);

// Pattern 0 named "End"; patterns 1..patternCount with 64 rows, which readRows fills (the
// pattern's number and its rows' bytes); every other pattern empty; all with blank names
// and their endRows, packed upward from pattern 0.
void placeImportedPatterns(Module& module, int patternCount,
                           const std::function<void(int pattern, std::span<uint8_t> rows)>& readRows);

// Pattern 0 named "End"; patterns 1.. with the rows given (4 events a row), every other
// pattern empty; all with blank names and their endRows, packed upward from pattern 0.
void placeRuxPatterns(Module& module, const std::vector<std::vector<NoteEvent>>& patterns);
// The rows of such patterns.
uint64_t rowsOf(const std::vector<std::vector<NoteEvent>>& patterns);

// What the imports of a song in RUX's patterns (MOD and STM) end with, once it fits: its
// patterns placed after pattern 0 (as placeRuxPatterns) and its order list.
void placeImportedSong(Module& module, const RuxScore& song);

// Slot 0 the empty sample at arenaTop − 1; slots 1..31 one below the other, each in a block
// of (length div 16) + 1 paragraphs.
void stackSampleBlocks(Module& module);

}  // namespace rux
