// Pattern files of any content placed into a small module with a few patterns around the
// target: the patterns must stay packed with their endRows whatever the file says.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/pattern_file.h"
#include "model/arena_layout.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rux;
  static Module module(1, 1 + 2048);
  makeEmptyModule(module);
  PatternFile filler;
  filler.rows = 7;
  filler.rowBytes.assign(7 * 16, 0x31);
  check(placePattern(module, 3, filler));
  check(placePattern(module, 9, filler));
  int target = size > 0 ? 1 + data[0] % 255 : 1;
  DecodedPattern decoded = decodePatternFile(std::span(data, size));
  // An input longer than its rows is refused; the file of just its header and rows is placed.
  if (decoded.code == PatternFileCode::NOT_A_PATTERN) {
    const std::size_t rows = std::size_t(data[11] | data[12] << 8);
    decoded = decodePatternFile(std::span(data, sizeof(PatternFileHeader) + rows * 16));
  }
  if (decoded.code == PatternFileCode::READ) placePattern(module, target, decoded.file);
  check(packedLayoutFault(module).empty());
  for (int p = 0; p < PATTERNS; ++p)
    for (int t = 0; t < 4; ++t) check(module.event(p, module.patterns[p].rows, t) == END_EVENT);
  return 0;
}
