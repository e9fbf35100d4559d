/*
 * Recomputes from the row counts and block sizes where everything in the arena must lie, and
 * compares that with what the module reports. The two checks stop at the first mismatch and name
 * it in the failure message.
 */
#include "arena_check.h"

namespace rux {

::testing::AssertionResult arenaPacked(const Module& m) {
  uint32_t next = m.arena.first();
  for (int p = 0; p < PATTERNS; ++p) {
    const PatternSlot& slot = m.patterns[p];
    if (slot.segment != next)
      return ::testing::AssertionFailure() << "pattern " << p << " starts at " << slot.segment << ", not " << next;
    // One paragraph a row and one for the endRow: from first 1, an empty pattern 0 puts pattern 1
    // at 2, and 3 rows there put pattern 2 at 6.
    next += slot.rows + 1u;
  }
  if (m.patterns[0].rows != 0) return ::testing::AssertionFailure() << "the End pattern has rows";
  if (m.spareParagraph() != next) return ::testing::AssertionFailure() << "spare paragraph misplaced";
  uint32_t top = m.arena.top();
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    top -= m.samples[i].blockParagraphs();
    if (m.samples[i].segment != top)
      return ::testing::AssertionFailure() << "sample " << i << " at " << m.samples[i].segment << ", not " << top;
  }
  // Signed, so that patterns running into the samples give a negative count; the 1 is the spare
  // paragraph.
  int32_t free = int32_t(m.samples[SAMPLE_SLOTS - 1].segment) - int32_t(next) - 1;
  if (m.freeParagraphs() != free || free < 0)
    return ::testing::AssertionFailure() << "free paragraphs " << m.freeParagraphs() << ", layout leaves " << free;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult endRowsMarked(const Module& m) {
  for (int p = 0; p < PATTERNS; ++p)
    for (int t = 0; t < int(TRACKS); ++t)
      if (m.event(p, m.patterns[p].rows, t).note() != NOTE_END)
        return ::testing::AssertionFailure() << "pattern " << p << " has no end mark on track " << t + 1;
  return ::testing::AssertionSuccess();
}

std::vector<uint8_t> patternRows(const Module& m, int pattern) {
  // The bytes are copied out, so the result can be compared after later edits.
  auto rows = m.arena.span(m.rowLinear(pattern, 0), uint32_t(m.patterns[pattern].rows) * PARAGRAPH_BYTES);
  return {rows.begin(), rows.end()};
}

}  // namespace rux
