#include "files/import_layout.h"

namespace rux {

bool importFits(const Module& module, int patternCount, uint64_t sampleParagraphs) {
  // Pattern rows, one endRow for each of the 256 patterns, and the spare paragraph.
  uint64_t patternParagraphs = uint64_t(patternCount) * IMPORTED_PATTERN_ROWS + PATTERNS + 1;
  return patternParagraphs + sampleParagraphs <= uint64_t(module.arena.top() - module.arena.first());
}

void placeImportedPatterns(Module& module, int patternCount,
                           const std::function<void(int pattern, std::span<uint8_t> rows)>& readRows) {
  module.patterns[0].name = PatternName{"End"};
  Paragraph running = Paragraph(module.patterns[0].segment + 1);
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& pattern = module.patterns[p];
    pattern.segment = running;
    pattern.rows = p <= patternCount ? IMPORTED_PATTERN_ROWS : 0;
    pattern.name = PatternName{};
    if (pattern.rows) readRows(p, module.arena.span(module.rowLinear(p, 0), IMPORTED_PATTERN_BYTES));
    module.writeEndRow(Paragraph(pattern.segment + pattern.rows));
    running = Paragraph(running + pattern.rows + 1);
  }
}

void placeRuxPatterns(Module& module, const std::vector<std::vector<NoteEvent>>& patterns) {
  module.patterns[0].name = PatternName{"End"};
  Paragraph running = Paragraph(module.patterns[0].segment + 1);
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& pattern = module.patterns[p];
    const std::vector<NoteEvent>* events = p <= int(patterns.size()) ? &patterns[std::size_t(p - 1)] : nullptr;
    pattern.segment = running;
    pattern.rows = uint16_t(events ? events->size() / TRACKS : 0);
    pattern.name = PatternName{};
    for (uint32_t r = 0; r < pattern.rows; ++r)
      for (uint32_t t = 0; t < TRACKS; ++t) module.setEvent(p, r, int(t), (*events)[r * TRACKS + t]);
    module.writeEndRow(Paragraph(pattern.segment + pattern.rows));
    running = Paragraph(running + pattern.rows + 1);
  }
}

void stackSampleBlocks(Module& module) {
  SampleSlot& empty = module.samples[0];
  empty = SampleSlot{};
  empty.midiFlags = 0;
  empty.segment = Paragraph(module.arena.top() - 1);
  Paragraph running = empty.segment;
  for (int n = 1; n < SAMPLE_SLOTS; ++n) {
    running = Paragraph(running - module.samples[n].blockParagraphs());
    module.samples[n].segment = running;
  }
}

}  // namespace rux
