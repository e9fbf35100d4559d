/*
 * Lays patterns and sample blocks into a Module's arena. Patterns are placed one after another,
 * sample blocks are packed anew whenever a slot changes, and both draw on the same free
 * paragraphs. A song that must fill the arena therefore lays out its patterns first and gives the
 * samples what remains.
 */
#include "tests/support/song_builder.h"

#include <algorithm>
#include <array>

#include "model/arena_layout.h"

namespace rux::test {

NoteEvent note(uint8_t noteByte, uint8_t sample, uint8_t effect, uint8_t parameter, uint8_t volume) {
  return NoteEvent::of({noteByte, sample, volume, effect, parameter});
}

NoteEvent effectOnly(uint8_t effect, uint8_t parameter) { return note(NOTE_NONE, 0, effect, parameter); }

void layoutPatterns(Module& module, const std::function<int(int pattern)>& rowsOf) {
  for (int p = 1; p < PATTERNS; ++p) {
    module.patterns[p].rows = uint16_t(rowsOf(p));
    placeAfterPrevious(module, p);
    for (uint32_t r = 0; r < module.patterns[p].rows; ++r)
      for (int t = 0; t < int(TRACKS); ++t) module.setEvent(p, r, t, EMPTY_EVENT);
    // A row takes one paragraph, so the end row lies at segment + 64 for 64 rows and at the
    // segment itself for none.
    module.writeEndRow(Paragraph(module.patterns[p].segment + module.patterns[p].rows));
  }
}

void placeSample(Module& module, int slot, const std::vector<uint8_t>& data, uint16_t loopStart, uint16_t loopEnd) {
  std::array<std::vector<uint8_t>, SAMPLE_SLOTS> held;
  // Packing goes by the new lengths and can move the blocks, so all slots' bytes are copied out
  // first and written back after it.
  for (int i = 0; i < SAMPLE_SLOTS; ++i) held[i] = i == slot ? data : sampleData(module, i);
  SampleSlot& s = module.samples[slot];
  s.length = uint16_t(data.size());
  s.loopStart = loopStart;
  s.loopEnd = loopEnd;
  packSampleBlocks(module);
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    auto bytes = module.arena.span(module.samples[i].dataLinear(), uint32_t(held[i].size()));
    std::copy(held[i].begin(), held[i].begin() + std::ptrdiff_t(bytes.size()), bytes.begin());
  }
}

void fillToTheLastParagraph(Module& module, int patterns) {
  layoutPatterns(module, [patterns](int p) { return p <= patterns ? 64 : 0; });
  for (int p = 1; p <= patterns; ++p) {
    module.setEvent(p, 0, p % int(TRACKS), note(0x30 + uint8_t(p % 24), uint8_t(p % SAMPLE_SLOTS)));
    module.orderList[p] = uint8_t(p);
  }
  // A block of length bytes takes length div 16 + 1 paragraphs, one more than an empty slot's
  // length div 16 of them.
  constexpr int32_t MOST_EXTRA = 65535 / PARAGRAPH_BYTES;
  for (int slot = 0; slot < SAMPLE_SLOTS && module.freeParagraphs() > 0; ++slot) {
    const int32_t extra = std::min(module.freeParagraphs(), MOST_EXTRA);
    // With 10 paragraphs free this makes 175 bytes, and 175 div 16 = 10 uses them up; the cap of
    // 4095 gives 65535, the most a 16-bit length holds.
    std::vector<uint8_t> saw(std::size_t(extra) * PARAGRAPH_BYTES + PARAGRAPH_BYTES - 1);
    // The slot sets the slope: slot 0 repeats every 256 bytes, slot 1 every 128.
    for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = uint8_t(i * (slot + 1));
    placeSample(module, slot, saw);
  }
}

std::vector<uint8_t> sampleData(const Module& module, int slot) {
  const SampleSlot& s = module.samples[slot];
  auto bytes = module.arena.span(s.dataLinear(), s.length);
  return {bytes.begin(), bytes.end()};
}

}  // namespace rux::test
