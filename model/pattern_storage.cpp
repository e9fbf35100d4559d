#include "model/pattern_storage.h"

#include "model/arena_layout.h"

namespace rux {

namespace {

bool validPattern(int pattern) { return pattern >= 0 && pattern < PATTERNS; }

// The event a newly inserted row holds on a track: the sample of the row stored just before
// it, nothing else.
NoteEvent insertedEvent(const NoteEvent& before) {
  NoteEvent e = EMPTY_EVENT;
  e.setSample(before.sample());
  return e;
}

NoteEvent eventAtParagraph(const Module& module, uint32_t linear, uint32_t track) {
  auto cell = module.arena.span(linear + track * EVENT_BYTES, EVENT_BYTES);
  return cell.empty() ? EMPTY_EVENT : NoteEvent::fromBytes(cell.data());
}

void fillInsertedRows(Module& module, int pattern, uint32_t at, uint32_t count) {
  PatternSlot& slot = module.patterns[pattern];
  // Row at − 1; for at = 0 the paragraph below is the endRow of the pattern before.
  uint32_t before = toLinear(slot.segment, 0) + at * PARAGRAPH_BYTES;
  for (uint32_t t = 0; t < TRACKS; ++t) {
    NoteEvent fill = insertedEvent(eventAtParagraph(module, before - PARAGRAPH_BYTES, t));
    for (uint32_t r = at; r < at + count; ++r) module.setEvent(pattern, r, int(t), fill);
  }
}

// After rows were appended behind the old endRow: the new last row ends the pattern and
// the old endRow becomes an ordinary row.
void moveEndMarks(Module& module, int pattern, uint32_t oldEndRow) {
  uint32_t newEndRow = module.patterns[pattern].rows;
  for (int t = 0; t < int(TRACKS); ++t) {
    NoteEvent last = module.event(pattern, newEndRow, t);
    last.setNote(NOTE_END);
    module.setEvent(pattern, newEndRow, t, last);
    NoteEvent old = module.event(pattern, oldEndRow, t);
    if (old.note() == NOTE_END) {
      old.setNote(NOTE_NONE);
      module.setEvent(pattern, oldEndRow, t, old);
    }
  }
}

}  // namespace

bool insertRows(Module& module, int pattern, uint32_t at, uint32_t count) {
  if (!validPattern(pattern) || count == 0) return false;
  uint32_t oldRows = module.patterns[pattern].rows;
  if (!growPattern(module, pattern, at, count)) return false;
  fillInsertedRows(module, pattern, at, count);
  if (at == oldRows + 1) moveEndMarks(module, pattern, oldRows);
  return true;
}

bool deleteRows(Module& module, int pattern, uint32_t at, uint32_t count) {
  return shrinkPattern(module, pattern, at, count);
}

}  // namespace rux
