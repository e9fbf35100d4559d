/*
 * Works on pattern rows for the block operations, turning the forms' rows, counted from 1, into
 * indexes from 0. A copy works out the growth, checks the room, reads the source into a buffer,
 * inserts rows and only then writes. Clearing sets single events, while deleting is left to
 * deleteRows.
 */
#include "editor/block_rows.h"

#include <algorithm>
#include <vector>

#include "model/arena_layout.h"
#include "model/pattern_storage.h"

namespace rux {

namespace {

bool allTracks(const TrackChoice& tracks) {
  return std::all_of(tracks.begin(), tracks.end(), [](bool on) { return on; });
}

std::vector<uint8_t> readRows(const Module& module, int pattern, uint32_t first, uint32_t count) {
  auto rows = module.arena.span(module.rowLinear(pattern, first), count * PARAGRAPH_BYTES);
  return {rows.begin(), rows.end()};
}

void writeRows(Module& module, int pattern, uint32_t first, const std::vector<uint8_t>& block,
               const TrackChoice& tracks) {
  auto rows = module.arena.span(module.rowLinear(pattern, first), uint32_t(block.size()));
  // With left equal to right the block holds no rows and there is nothing to write.
  if (rows.empty()) return;
  if (allTracks(tracks)) {
    std::copy(block.begin(), block.end(), rows.begin());
    return;
  }
  // The block holds whole rows, so an event has the same offset in the block and in the
  // destination; tracks not chosen keep theirs.
  for (std::size_t row = 0; row < block.size(); row += PARAGRAPH_BYTES)
    for (uint32_t t = 0; t < TRACKS; ++t)
      if (tracks[t])
        std::copy_n(block.begin() + long(row + t * EVENT_BYTES), EVENT_BYTES,
                    rows.begin() + long(row + t * EVENT_BYTES));
}

}  // namespace

void clearRowRange(Module& module, int pattern, int left, int right, const TrackChoice& tracks) {
  for (int r = left; r <= right; ++r)
    for (int t = 0; t < int(TRACKS); ++t)
      if (tracks[t]) module.setEvent(pattern, uint32_t(r - 1), t, EMPTY_EVENT);
}

uint32_t copyGrowth(const Module& module, int left, int right, int destination, int destLeft) {
  // The last row the block reaches: four rows (left 1, right 5) put at row 62 reach 65, so a
  // pattern of 64 rows grows by one.
  int reach = destLeft + (right - left) - 1;
  int rows = module.patterns[destination].rows;
  return reach > rows ? uint32_t(reach - rows) : 0;
}

bool copyRowBlock(Module& module, int source, int left, int right, int destination, int destLeft,
                  const TrackChoice& tracks) {
  uint32_t count = uint32_t(right - left);
  uint32_t growth = copyGrowth(module, left, right, destination, destLeft);
  if (growth > 0 && !roomToGrow(module, growth)) return false;
  // A copy, not a span: the insert below may move the source, and writeRows looks up the
  // destination's address after it.
  std::vector<uint8_t> block = readRows(module, source, uint32_t(left - 1), count);
  if (growth > 0 && !insertRows(module, destination, uint32_t(destLeft - 1), growth)) return false;
  writeRows(module, destination, uint32_t(destLeft - 1), block, tracks);
  return true;
}

void removeRowRange(Module& module, int pattern, int left, int right) {
  // Left 3 and right 5 remove two rows from index 2, which are rows 3 and 4.
  deleteRows(module, pattern, uint32_t(left - 1), uint32_t(right - left));
}

}  // namespace rux
