#include "model/pattern_storage.h"

#include <cstring>

namespace rux {

namespace {

bool validPattern(int pattern) { return pattern >= 0 && pattern < PATTERNS; }

// Moves the paragraphs from `from` up to and including the spare paragraph by delta
// paragraphs (up when positive); the range and its target both lie inside the arena.
void moveStorage(Module& module, Paragraph from, int32_t delta) {
  uint32_t source = toLinear(from, 0);
  uint32_t count = toLinear(module.spareParagraph(), 0) + PARAGRAPH_BYTES - source;
  uint32_t target = uint32_t(int64_t(source) + int64_t(delta) * PARAGRAPH_BYTES);
  auto to = module.arena.span(target, count);
  auto at = module.arena.span(source, count);
  if (to.empty() || at.empty()) return;
  std::memmove(to.data(), at.data(), count);
}

void shiftLaterPatterns(Module& module, int pattern, int32_t delta) {
  for (int p = pattern + 1; p < PATTERNS; ++p)
    module.patterns[p].segment = Paragraph(int32_t(module.patterns[p].segment) + delta);
}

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
  PatternSlot& slot = module.patterns[pattern];
  uint32_t oldRows = slot.rows;
  if (at > oldRows + 1 || oldRows + count > 0xFFFF) return false;
  if (module.freeParagraphs() < int64_t(count)) return false;
  moveStorage(module, Paragraph(slot.segment + at), int32_t(count));
  shiftLaterPatterns(module, pattern, int32_t(count));
  slot.rows = uint16_t(oldRows + count);
  fillInsertedRows(module, pattern, at, count);
  if (at == oldRows + 1) moveEndMarks(module, pattern, oldRows);
  return true;
}

bool deleteRows(Module& module, int pattern, uint32_t at, uint32_t count) {
  if (!validPattern(pattern)) return false;
  PatternSlot& slot = module.patterns[pattern];
  if (at > slot.rows || count > slot.rows - at) return false;
  if (count == 0) return true;
  moveStorage(module, Paragraph(slot.segment + at + count), -int32_t(count));
  shiftLaterPatterns(module, pattern, -int32_t(count));
  slot.rows = uint16_t(slot.rows - count);
  return true;
}

}  // namespace rux
