#pragma once
// What every fuzzed reader must leave behind: patterns and sample blocks that never meet,
// and free memory that is not negative. A broken rule stops the fuzzer with the input.
#include <cstdlib>

#include "model/module.h"

namespace rux {

inline void abortUnlessLayoutSound(const Module& module) {
  if (module.freeParagraphs() < 0) std::abort();
  uint32_t ceiling = toLinear(module.arena.top(), 0);
  for (const SampleSlot& slot : module.samples) {
    if (slot.dataLinear() + slot.length > ceiling || slot.segment <= module.spareParagraph()) std::abort();
    ceiling = slot.dataLinear();
  }
}

}  // namespace rux
