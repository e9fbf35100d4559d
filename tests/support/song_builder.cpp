#include "tests/support/song_builder.h"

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
    module.writeEndRow(Paragraph(module.patterns[p].segment + module.patterns[p].rows));
  }
}

void placeSample(Module& module, int slot, const std::vector<uint8_t>& data, uint16_t loopStart, uint16_t loopEnd) {
  std::array<std::vector<uint8_t>, SAMPLE_SLOTS> held;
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

std::vector<uint8_t> sampleData(const Module& module, int slot) {
  const SampleSlot& s = module.samples[slot];
  auto bytes = module.arena.span(s.dataLinear(), s.length);
  return {bytes.begin(), bytes.end()};
}

}  // namespace rux::test
