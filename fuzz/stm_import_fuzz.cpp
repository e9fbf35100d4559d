// STM and MTM import of any bytes: the first byte chooses the setting and the IHertz, the
// rest is the file. Whatever the file says, the module's layout must stay sound.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/foreign_module.h"

namespace {
void checkLayout(const rux::Module& module) {
  if (module.freeParagraphs() < 0) std::abort();
  uint32_t ceiling = rux::toLinear(module.arena.top(), 0);
  for (const rux::SampleSlot& slot : module.samples) {
    if (slot.dataLinear() + slot.length > ceiling || slot.segment <= module.spareParagraph()) std::abort();
    ceiling = slot.dataLinear();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static rux::Module module;
  rux::makeEmptyModule(module);
  constexpr uint16_t RATES[] = {8448, 4000, 22050, 1001, 44100, 65535, 8000, 16896};
  rux::ForeignFormat format = data[0] & 1 ? rux::ForeignFormat::MTM : rux::ForeignFormat::STM;
  rux::ImportResult result = rux::convertStm(std::span(data + 1, size - 1), format, RATES[(data[0] >> 1) & 7], module);
  if (result.accepted) checkLayout(module);
  return 0;
}
