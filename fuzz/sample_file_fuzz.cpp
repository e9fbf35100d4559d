// Sample files of any bytes, loaded into every fourth slot of a module whose IHertz the first
// byte chooses.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/sample_file.h"
#include "model/arena_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static rux::Module module;
  rux::makeEmptyModule(module);
  constexpr uint16_t RATES[] = {8448, 4000, 22050, 1001, 44100, 65535, 8000, 16896};
  rux::SampleFile file;
  const bool sample = rux::decodeSampleFile(std::span(data + 1, size - 1), file) == rux::SampleFileCheck::SAMPLE;
  rux::SampleLoadRun run(module, RATES[data[0] & 7]);
  for (int slot = 0; slot < rux::SAMPLE_SLOTS; ++slot) {
    run.resetSlot(slot);
    if (sample && slot % 4 == 0) run.place(slot, file);
  }
  if (!rux::layoutFault(module).empty()) std::abort();
  return 0;
}
