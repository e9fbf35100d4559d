// MOD import of any bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/foreign_module.h"
#include "model/arena_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static rux::Module module;
  // The static module still holds the previous input's result until this empties it.
  rux::makeEmptyModule(module);
  // A refused file passes with no layout check.
  if (rux::convertMod(std::span(data, size), module).accepted() && !rux::layoutFault(module).empty()) std::abort();
  return 0;
}
