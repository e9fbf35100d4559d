// Any sequence of editing keys, block operations and pattern switches on a small module: the
// patterns stay packed, the cursors in their ranges, and no byte outside the pattern storage
// changes. A broken rule stops the fuzzer with the input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "editor/block_rows.h"
#include "editor/edit_cursor.h"
#include "editor/pattern_editor.h"
#include "model/arena_layout.h"

namespace {

using namespace rux;

constexpr Paragraph FIRST = 1;
constexpr Paragraph TOP = FIRST + 289 + 96;
constexpr uint8_t SAMPLE_FILL = 0xA5;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkCursors(const EditorState& s, const Module& m) {
  int rows = m.patterns[s.currentPattern].rows;
  check(s.cursorLine >= 1 && s.cursorLine <= 16 && cursorRow(s) <= rows);
  check(s.topRow >= 0 && s.topRow <= std::max(0, rows - 15));
  check(s.orderTop >= 1 && s.orderTop <= 239 && s.orderLine >= 1 && s.orderLine <= 17);
  check(s.orderColumn >= 1 && s.orderColumn <= 14 && s.orderColumn != 4);
  check(s.nameRow >= 1 && s.nameRow <= 8 && s.nameColumn >= 0 && s.nameColumn <= 3);
  check(s.namePos >= 1 && s.namePos <= 12);
}

// A block operation on patterns 1..4 from four bytes of input, with the ranges the forms
// would accept.
void blockOperation(Module& m, EditorState& s, const uint8_t* b) {
  int p = 1 + b[0] % 4, rows = m.patterns[p].rows;
  if (rows == 0) return;
  int left = 1 + b[1] % rows, right = left + b[2] % (rows - left + 1);
  TrackChoice tracks{bool(b[3] & 1), bool(b[3] & 2), bool(b[3] & 4), bool(b[3] & 8)};
  int d = 1 + (b[3] >> 4) % 4;
  switch (b[0] / 4 % 3) {
    case 0: clearRowRange(m, p, left, right, tracks); break;
    case 1:
      if (m.patterns[d].rows > 0) copyRowBlock(m, p, left, right, d, 1 + b[1] % m.patterns[d].rows, tracks);
      break;
    default:
      removeRowRange(m, p, left, right);
      if (cursorRow(s) > m.patterns[s.currentPattern].rows) {
        s.topRow = 0;
        s.cursorLine = 1;
      }
      fitViewToPattern(s, m);
  }
}

void step(Module& m, EditorState& s, const uint8_t* b) {
  switch (b[0] % 16) {
    case 0: cursorUp(s, m); break;
    case 1: cursorDown(s, m); break;
    case 2: cursorLeft(s); break;
    case 3: cursorRight(s); break;
    case 4: cursorPageUp(s, m); break;
    case 5: cursorPageDown(s, m); break;
    case 6: nextField(s); break;
    case 7: carriageReturn(s, m); break;
    case 8: chooseEditMode(s, uint8_t(b[1] % 3)); break;
    case 9: deleteRowAtCursor(m, s, false); break;
    case 10:
      s.currentPattern = 1 + b[1] % 4;
      s.topRow = 0;
      s.cursorLine = 1;
      break;
    case 11: blockOperation(m, s, b + 1); break;
    default: typeCharacter(m, s, b[1]); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Module module(FIRST, TOP);
  makeEmptyModule(module);
  EditorState state;
  auto samples = module.arena.span(toLinear(Paragraph(TOP - SAMPLE_SLOTS), 0), SAMPLE_SLOTS * PARAGRAPH_BYTES);
  std::fill(samples.begin(), samples.end(), SAMPLE_FILL);
  for (size_t at = 0; at + 5 <= size; at += 5) {
    step(module, state, data + at);
    check(layoutFault(module).empty());
    checkCursors(state, module);
  }
  check(std::all_of(samples.begin(), samples.end(), [](uint8_t b) { return b == SAMPLE_FILL; }));
  return 0;
}
