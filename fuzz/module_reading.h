// What the module-file targets share: a file of any content read into a small arena, which
// must keep its layout whatever the file holds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/module_file.h"
#include "model/arena_layout.h"

namespace rux::fuzzing {

// The arena of a 6000-paragraph module above paragraph 1.
inline constexpr Paragraph FIRST_PARAGRAPH = 1, TOP_PARAGRAPH = 1 + 6000;

inline void check(bool condition) {
  if (!condition) std::abort();
}

// Reads the file into the module and checks its layout; false when no load would give a module
// (a file cut short is refused by every load, but the module it gives is whole).
inline bool readModule(std::span<const uint8_t> file, Module& m) {
  uint16_t iHertz = 0;
  const ReadOutcome outcome = readModuleBytes(file, m, iHertz);
  if (outcome == ReadOutcome::TOO_NEW || outcome == ReadOutcome::TOO_LARGE || outcome == ReadOutcome::NOT_A_MODULE)
    return false;
  check(packedLayoutFault(m).empty());
  for (int p = 0; p < PATTERNS; ++p) check(m.event(p, m.patterns[p].rows, 0) == END_EVENT);
  return true;
}

}  // namespace rux::fuzzing
