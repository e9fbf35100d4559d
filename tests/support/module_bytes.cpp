/*
 * Copies a module's tables and arena blocks into a list of named byte strings, and compares a
 * later state of a module with such a list. moduleBytes serves both sides: the caller takes the
 * expected bytes before a change, and holdsModuleBytes takes the actual ones afterwards. Parts are
 * matched by position, so their order must be the same for every module.
 */
#include "tests/support/module_bytes.h"

#include <cstring>

namespace rux::test {

namespace {

// Appends the value as it lies in memory, in the machine's own byte order. That suits comparisons
// within one run; Value must be trivially copyable.
template <typename Value>
void putValue(std::vector<uint8_t>& bytes, const Value& value) {
  uint8_t raw[sizeof(Value)];
  std::memcpy(raw, &value, sizeof(Value));
  bytes.insert(bytes.end(), raw, raw + sizeof(Value));
}

// Takes all N bytes, so a difference behind the visible end of the text counts too.
template <std::size_t N>
void putText(std::vector<uint8_t>& bytes, const FixedText<N>& text) {
  bytes.insert(bytes.end(), text.data(), text.data() + N);
}

std::vector<uint8_t> arenaBytes(const Module& module, uint32_t linear, uint32_t count) {
  auto span = module.arena.span(linear, count);
  return {span.begin(), span.end()};
}

// Fields are added one by one because copying the whole struct could bring in padding bytes, whose
// values are not defined.
std::vector<uint8_t> headerBytes(const SongHeader& h) {
  std::vector<uint8_t> bytes;
  putText(bytes, h.name);
  for (uint16_t v : {h.tempoWhole, h.tempoThousandths, h.signatureTop, h.signatureBottom}) putValue(bytes, v);
  putValue(bytes, h.masterVolume);
  return bytes;
}

std::vector<uint8_t> slotBytes(const SampleSlot& s) {
  std::vector<uint8_t> bytes;
  putValue(bytes, s.segment);
  putText(bytes, s.name);
  for (uint16_t v : {s.length, s.loopStart, s.loopEnd}) putValue(bytes, v);
  for (uint8_t v : {s.volume, s.midiFlags, s.midiNote, s.appliedVolume}) putValue(bytes, v);
  return bytes;
}

std::vector<uint8_t> patternSlotBytes(const PatternSlot& p) {
  std::vector<uint8_t> bytes;
  putValue(bytes, p.segment);
  putValue(bytes, p.rows);
  putText(bytes, p.name);
  return bytes;
}

}  // namespace

ModuleBytes moduleBytes(const Module& m) {
  ModuleBytes b;
  b.parts.emplace_back("song header", headerBytes(m.header));
  b.parts.emplace_back("order list", std::vector<uint8_t>(m.orderList.begin(), m.orderList.end()));
  b.parts.emplace_back("MIDI programs", std::vector<uint8_t>(m.midiPrograms.begin(), m.midiPrograms.end()));
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& s = m.samples[i];
    b.parts.emplace_back("slot " + std::to_string(i), slotBytes(s));
    // The length comes from the slot's paragraph count and not its sample length, so the bytes
    // filling up the block are compared as well.
    b.parts.emplace_back("block of slot " + std::to_string(i),
                         arenaBytes(m, s.dataLinear(), s.blockParagraphs() * PARAGRAPH_BYTES));
  }
  for (int p = 0; p < PATTERNS; ++p) {
    b.parts.emplace_back("pattern slot " + std::to_string(p), patternSlotBytes(m.patterns[p]));
    // One paragraph per row plus one for the endRow: 64 rows take 65 paragraphs, or 66 in the last
    // pattern with the spare one.
    uint32_t paragraphs = m.patterns[p].rows + 1u + (p == PATTERNS - 1 ? 1u : 0u);
    b.parts.emplace_back("rows of pattern " + std::to_string(p),
                         arenaBytes(m, m.rowLinear(p, 0), paragraphs * PARAGRAPH_BYTES));
  }
  return b;
}

::testing::AssertionResult holdsModuleBytes(const Module& module, const ModuleBytes& expected) {
  ModuleBytes actual = moduleBytes(module);
  for (std::size_t i = 0; i < expected.parts.size() && i < actual.parts.size(); ++i) {
    const auto& [name, bytes] = expected.parts[i];
    const std::vector<uint8_t>& now = actual.parts[i].second;
    if (bytes == now) continue;
    // If one part is merely longer, this stops at the shorter length: 16 bytes against 32 with the
    // same start differ at byte 16.
    std::size_t at = 0;
    while (at < bytes.size() && at < now.size() && bytes[at] == now[at]) ++at;
    return ::testing::AssertionFailure() << name << " differs at byte " << at << " of " << bytes.size() << " (now "
                                         << now.size() << " bytes)";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace rux::test
