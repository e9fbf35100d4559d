#pragma once
// The row work of the Edit menu's block operations, on whole ranges of pattern rows. Rows
// are counted from 1 here, as the forms show them (row r is pattern row index r − 1); the
// callers have checked the ranges against the patterns' lengths. The caller holds the
// engine lock: the player reads these rows.
#include <array>
#include <cstdint>

#include "model/module.h"

namespace rux {

// The tracks a block operation works on (tracks 1..4).
using TrackChoice = std::array<bool, 4>;
inline constexpr TrackChoice ALL_TRACKS{true, true, true, true};

// Empties rows left..right (both included) of pattern on the chosen tracks: no note, sample
// 0, no effect, parameter 0, volume 64.
void clearRowRange(Module& module, int pattern, int left, int right, const TrackChoice& tracks);

// Copies the right − left rows from left (right not included) of source to row destLeft of
// destination on the chosen tracks, growing the destination first when the block would reach
// its endRow; the block is read before anything moves, so overlapping and self-growing copies
// give the source as it was. False, with nothing changed, when the arena has no room for
// the growth and one paragraph more.
bool copyRowBlock(Module& module, int source, int left, int right, int destination, int destLeft,
                  const TrackChoice& tracks);

// Paragraphs the destination of copyRowBlock grows by (0 when the block fits).
uint32_t copyGrowth(const Module& module, int left, int right, int destination, int destLeft);

// Removes the right − left rows from left (right not included) of pattern.
void removeRowRange(Module& module, int pattern, int left, int right);

}  // namespace rux
