/*
 * Copies a module's contents by value into plain structs that compare field by field, so that one
 * module can be checked against itself at two moments. The whole-module snapshotOf takes the
 * header fields, orders and programs, then walks the pattern and sample slots, and bytesAt copies
 * their bytes out of the arena. A snapshot keeps no arena address, so it outlives a clear or a
 * reload, and data that comes back elsewhere in the arena still compares equal.
 */
#pragma once
// What a module holds, apart from where in the arena it lies: for comparing a module with
// itself after a save and a load.
#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "model/module.h"

namespace rux {
namespace {

struct SampleSnapshot {
  std::string name;
  uint16_t length, loopStart, loopEnd;
  uint8_t volume, midiFlags, midiNote;
  std::vector<uint8_t> data;
  bool operator==(const SampleSnapshot&) const = default;
  // For test failures: the fields and the data's size and first bytes.
  friend void PrintTo(const SampleSnapshot& s, std::ostream* os) {
    *os << "{\"" << s.name << "\" length " << s.length << " loop " << s.loopStart << ".." << s.loopEnd << " volume "
        << int(s.volume) << " flags " << int(s.midiFlags) << " note " << int(s.midiNote) << " data";
    for (std::size_t i = 0; i < std::min<std::size_t>(8, s.data.size()); ++i) *os << " " << int(s.data[i]);
    *os << "}";
  }
};

struct PatternSnapshot {
  std::string name;
  std::vector<uint8_t> rows;  // the rows and the endRow
  bool operator==(const PatternSnapshot&) const = default;
  friend void PrintTo(const PatternSnapshot& p, std::ostream* os) {
    *os << "{\"" << p.name << "\" " << p.rows.size() / 16 << " paragraphs}";
  }
};

struct ModuleSnapshot {
  std::string songName;
  uint16_t tempoWhole, tempoThousandths, signatureTop, signatureBottom;
  // Positions count from 1 and index the list directly, hence the one extra entry; entry 0 is
  // compared too.
  std::array<uint8_t, ORDER_POSITIONS + 1> orders;
  std::array<uint8_t, MIDI_CHANNELS> programs;
  std::vector<PatternSnapshot> patterns;
  std::vector<SampleSnapshot> samples;
  bool operator==(const ModuleSnapshot&) const = default;
};

// The bytes are copied rather than kept as a span, because later edits to the module change the
// arena underneath.
std::vector<uint8_t> bytesAt(const Module& module, uint32_t linear, uint32_t count) {
  auto span = module.arena.span(linear, count);
  return {span.begin(), span.end()};
}

SampleSnapshot snapshotOf(const Module& module, int slot) {
  const SampleSlot& s = module.samples[slot];
  return {s.name.str(), s.length,    s.loopStart, s.loopEnd,
          s.volume,     s.midiFlags, s.midiNote,  bytesAt(module, s.dataLinear(), s.length)};
}

ModuleSnapshot snapshotOf(const Module& module) {
  ModuleSnapshot m{module.header.name.str(),
                   module.header.tempoWhole,
                   module.header.tempoThousandths,
                   module.header.signatureTop,
                   module.header.signatureBottom,
                   module.orderList,
                   module.midiPrograms,
                   {},
                   {}};
  // The + 1u takes the end row along: a pattern with no rows still gives one paragraph, and a
  // changed end mark makes the snapshots differ.
  for (int p = 0; p < PATTERNS; ++p)
    m.patterns.push_back({module.patterns[p].name.str(),
                          bytesAt(module, module.rowLinear(p, 0), (module.patterns[p].rows + 1u) * PARAGRAPH_BYTES)});
  for (int i = 0; i < SAMPLE_SLOTS; ++i) m.samples.push_back(snapshotOf(module, i));
  return m;
}

}  // namespace
}  // namespace rux
