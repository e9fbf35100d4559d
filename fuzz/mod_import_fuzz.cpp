// MOD import of any bytes.
#include <cstdint>
#include <span>

#include "files/foreign_module.h"
#include "layout_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rux::Module module;
  rux::makeEmptyModule(module);
  if (rux::convertMod(std::span(data, size), module).accepted) rux::abortUnlessLayoutSound(module);
  return 0;
}
