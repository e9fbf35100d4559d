// MOD import of any bytes. Whatever the file says, the module's layout must stay sound.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/foreign_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rux::Module module;
  rux::makeEmptyModule(module);
  rux::ImportResult result = rux::convertMod(std::span(data, size), module);
  if (!result.accepted) return 0;
  if (module.freeParagraphs() < 0) std::abort();
  uint32_t ceiling = rux::toLinear(module.arena.top(), 0);
  for (const rux::SampleSlot& slot : module.samples) {
    if (slot.dataLinear() + slot.length > ceiling || slot.segment <= module.spareParagraph()) std::abort();
    ceiling = slot.dataLinear();
  }
  return 0;
}
