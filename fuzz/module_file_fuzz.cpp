// Module and song files of any content read into a small arena: the arena must keep its
// layout, and reading may touch nothing outside the file and the arena. Playing what it
// reads is fuzz_module_play's.
#include <cstdint>
#include <span>

#include "module_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rux::fuzzing;
  static rux::Module module(FIRST_PARAGRAPH, TOP_PARAGRAPH);
  readModule(std::span(data, size), module);
  return 0;
}
