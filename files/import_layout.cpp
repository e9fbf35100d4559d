/*
 * Fills a module's arena and order list for an import: patterns go upward slot by slot, each after
 * the one before, and sample blocks go downward. The placing functions return no result, so a song
 * that is too large must be refused before they run.
 */
#include "files/import_layout.h"

#include "model/arena_layout.h"

namespace rux {

bool importFits(const Module& module, int patternCount, uint64_t sampleParagraphs) {
  return layoutFits(module, uint64_t(patternCount) * IMPORTED_PATTERN_ROWS, sampleParagraphs);
}

void placeImportedPatterns(Module& module, int patternCount,
                           const std::function<void(int pattern, std::span<uint8_t> rows)>& readRows) {
  module.patterns[0].name = PatternName{"End"};
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& pattern = module.patterns[p];
    pattern.rows = p <= patternCount ? IMPORTED_PATTERN_ROWS : 0;
    pattern.name = PatternName{};
    placeAfterPrevious(module, p);
    if (pattern.rows) readRows(p, module.arena.span(module.rowLinear(p, 0), IMPORTED_PATTERN_BYTES));
    // A row is one paragraph, so this is the paragraph just past the last row, or the segment
    // itself when the pattern is empty.
    module.writeEndRow(Paragraph(pattern.segment + pattern.rows));
  }
}

void placeRuxPatterns(Module& module, const std::vector<std::vector<NoteEvent>>& patterns) {
  module.patterns[0].name = PatternName{"End"};
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& pattern = module.patterns[p];
    const std::vector<NoteEvent>* events = p <= int(patterns.size()) ? &patterns[std::size_t(p - 1)] : nullptr;
    // Only whole rows count: with 4 tracks, 259 events give 64 rows and the last 3 are dropped. A
    // null list gives 0 rows, so the loop below never dereferences it.
    pattern.rows = uint16_t(events ? events->size() / TRACKS : 0);
    pattern.name = PatternName{};
    placeAfterPrevious(module, p);
    for (uint32_t r = 0; r < pattern.rows; ++r)
      for (uint32_t t = 0; t < TRACKS; ++t) module.setEvent(p, r, int(t), (*events)[r * TRACKS + t]);
    module.writeEndRow(Paragraph(pattern.segment + pattern.rows));
  }
}

uint64_t rowsOf(const std::vector<std::vector<NoteEvent>>& patterns) {
  uint64_t rows = 0;
  for (const auto& p : patterns) rows += p.size() / TRACKS;
  return rows;
}

void placeImportedSong(Module& module, const RuxScore& song) {
  placeRuxPatterns(module, song.patterns);
  // Entry 0 stays untouched; positions past the song become 0, which ends the order list.
  for (int i = 0; i < ORDER_POSITIONS; ++i)
    module.orderList[i + 1] = i < int(song.order.size()) ? song.order[std::size_t(i)] : 0;
}

void stackSampleBlocks(Module& module) {
  SampleSlot& empty = module.samples[0];
  empty = SampleSlot{};
  empty.midiFlags = 0;
  // Slots 1 and up need their lengths set by now, as these size the blocks.
  packSampleBlocks(module);
}

}  // namespace rux
