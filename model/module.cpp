/*
 * Reads and writes pattern events and works out the free space by way of the segments in the
 * pattern and sample tables, which makeEmptyModule sets up when a Module is constructed.
 */
#include "model/module.h"

#include "model/arena_layout.h"

namespace rux {

Module::Module(Paragraph arenaFirst, Paragraph arenaTop) : arena(arenaFirst, arenaTop) { makeEmptyModule(*this); }

// The 2 stands for pattern 255's endRow and the spare paragraph. Signed arithmetic lets
// overlapping tables give a negative result instead of a huge one.
int32_t Module::freeParagraphs() const {
  return int32_t(samples[SAMPLE_SLOTS - 1].segment) - int32_t(patterns[PATTERNS - 1].segment) -
         int32_t(patterns[PATTERNS - 1].rows) - 2;
}

Paragraph Module::spareParagraph() const {
  return Paragraph(patterns[PATTERNS - 1].segment + patterns[PATTERNS - 1].rows + 1);
}

NoteEvent Module::event(int pattern, uint32_t row, int track) const {
  auto cell = arena.span(rowLinear(pattern, row) + uint32_t(track) * EVENT_BYTES, EVENT_BYTES);
  // A cell outside the arena reads as END_EVENT; setEvent drops a write there.
  return cell.empty() ? END_EVENT : NoteEvent::fromBytes(cell.data());
}

void Module::setEvent(int pattern, uint32_t row, int track, const NoteEvent& e) {
  auto cell = arena.span(rowLinear(pattern, row) + uint32_t(track) * EVENT_BYTES, EVENT_BYTES);
  if (!cell.empty()) e.toBytes(cell.data());
}

void Module::writeEndRow(Paragraph paragraph) {
  auto row = arena.span(toLinear(paragraph, 0), PARAGRAPH_BYTES);
  for (uint32_t t = 0; t < TRACKS && !row.empty(); ++t) END_EVENT.toBytes(row.data() + t * EVENT_BYTES);
}

void makeEmptyModule(Module& module) {
  module.header = SongHeader{};
  module.orderList.fill(0);
  module.orderList[1] = 1;
  for (PatternSlot& pattern : module.patterns) {
    pattern.rows = 0;
    pattern.name = PatternName{};
  }
  // The endRows can be written only after this has placed the patterns; with 0 rows each endRow
  // lies at its pattern's own segment.
  packPatterns(module);
  for (const PatternSlot& pattern : module.patterns) module.writeEndRow(pattern.segment);
  module.patterns[0].name = PatternName{"End"};
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    SampleSlot& slot = module.samples[i];
    slot = SampleSlot{};
    // Channels repeat after 16 slots: slot 17 gets channel 1.
    slot.midiFlags = uint8_t(i & MIDI_CHANNEL_BITS);
  }
  packSampleBlocks(module);
  module.midiPrograms.fill(0);
}

}  // namespace rux
