#include "engine/block_ops.h"

namespace rux {

void copyForward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) arena.setByte(destination + i, arena.byte(source + i));
}

void copyBackward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t highest) {
  for (uint32_t i = highest + 1; i-- > 0;) arena.setByte(destination + i, arena.byte(source + i));
}

void mapSampleBytes(MemoryArena& arena, const VolumeTables& tables, uint32_t start, uint32_t count,
                    uint8_t xorIn, uint8_t xorOut) {
  auto bytes = arena.spanUpTo(start, count);
  for (uint8_t& b : bytes) b = uint8_t(tables.scale[b ^ xorIn] ^ xorOut);
}

uint32_t shrinkSample(MemoryArena& arena, uint32_t start, uint32_t count, uint16_t step) {
  uint32_t out = start;
  uint16_t accumulator = 0;
  for (uint32_t k = 0; k < count; ++k) {
    arena.setByte(out, arena.byte(start + k));
    uint32_t sum = uint32_t(accumulator) + step;
    accumulator = uint16_t(sum);
    if (sum > 0xFFFF) ++out;
  }
  return out - start;
}

void stretchSample(MemoryArena& arena, uint32_t lastSource, uint32_t lastDestination, uint32_t count,
                   uint16_t step, uint32_t firstSource) {
  uint32_t read = lastSource;
  uint32_t write = lastDestination;
  uint16_t accumulator = 0xFFFF;
  for (uint32_t n = 0; n < count; ++n) {
    arena.setByte(write, arena.byte(read));
    --write;
    bool borrow = accumulator < step;
    accumulator = uint16_t(accumulator - step);
    if (borrow && read > firstSource) --read;
  }
}

}  // namespace rux
