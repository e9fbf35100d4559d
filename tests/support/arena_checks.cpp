/*
 * Turns the layout checkers' fault texts into test assertions, and walks the patterns' end rows
 * with a condition supplied by the caller.
 */
#include "tests/support/arena_checks.h"

#include <string>

#include "model/arena_layout.h"

namespace rux::test {

namespace {

::testing::AssertionResult asResult(const std::string& fault) {
  if (fault.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fault;
}

template <typename Holds>
::testing::AssertionResult everyEndRow(const Module& m, const char* what, Holds holds) {
  // Row number `rows` is one past the last played row, which is the endRow. The walk stops at the
  // first failure.
  for (int p = 0; p < PATTERNS; ++p)
    for (int t = 0; t < int(TRACKS); ++t)
      if (!holds(m.event(p, m.patterns[p].rows, t)))
        return ::testing::AssertionFailure() << "pattern " << p << " has no " << what << " on track " << t + 1;
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult layoutSound(const Module& module) { return asResult(layoutFault(module)); }

::testing::AssertionResult arenaPacked(const Module& module) { return asResult(packedLayoutFault(module)); }

::testing::AssertionResult endRowsMarked(const Module& module) {
  // Just the note is compared, so other fields of the event may hold anything.
  return everyEndRow(module, "end mark", [](const NoteEvent& e) { return e.note() == NOTE_END; });
}

::testing::AssertionResult endRowsAsWritten(const Module& module) {
  return everyEndRow(module, "END_EVENT", [](const NoteEvent& e) { return e == END_EVENT; });
}

// A row fills one paragraph, so 64 rows give 64 paragraphs. The result is a copy, unaffected by
// later edits.
std::vector<uint8_t> patternRows(const Module& m, int pattern) {
  auto rows = m.arena.span(m.rowLinear(pattern, 0), uint32_t(m.patterns[pattern].rows) * PARAGRAPH_BYTES);
  return {rows.begin(), rows.end()};
}

}  // namespace rux::test
