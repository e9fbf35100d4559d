// STM and MTM import of any bytes: the first byte chooses the setting and the IHertz, the
// rest is the file.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/foreign_module.h"
#include "model/arena_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static rux::Module module;
  rux::makeEmptyModule(module);
  constexpr uint16_t RATES[] = {8448, 4000, 22050, 1001, 44100, 65535, 8000, 16896};
  rux::ForeignFormat format = data[0] & 1 ? rux::ForeignFormat::MTM : rux::ForeignFormat::STM;
  rux::ImportResult result = rux::convertStm(std::span(data + 1, size - 1), format, RATES[(data[0] >> 1) & 7], module);
  if (result.accepted() && !rux::layoutFault(module).empty()) std::abort();
  return 0;
}
