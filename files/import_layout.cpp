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
    module.writeEndRow(Paragraph(pattern.segment + pattern.rows));
  }
}

void stackSampleBlocks(Module& module) {
  SampleSlot& empty = module.samples[0];
  empty = SampleSlot{};
  empty.midiFlags = 0;
  packSampleBlocks(module);
}

}  // namespace rux
