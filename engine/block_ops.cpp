#include "engine/block_ops.h"

#include <vector>

namespace rux {

void copyForward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) arena.setByte(destination + i, arena.byte(source + i));
}

void copyBackward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t highest) {
  for (uint32_t i = highest + 1; i-- > 0;) arena.setByte(destination + i, arena.byte(source + i));
}

void mapSampleBytes(MemoryArena& arena, const VolumeTables& tables, uint32_t start, uint32_t count, uint8_t xorIn,
                    uint8_t xorOut) {
  auto bytes = arena.spanUpTo(start, count);
  for (uint8_t& b : bytes) b = uint8_t(tables.scale[b ^ xorIn] ^ xorOut);
}

uint32_t shrinkSample(MemoryArena& arena, uint32_t start, uint32_t count, uint16_t step) {
  return shrinkBytes(arena.spanUpTo(start, count), step);
}

uint32_t shrinkBytes(std::span<uint8_t> bytes, uint16_t step) {
  std::size_t out = 0;
  uint16_t accumulator = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    bytes[out] = bytes[k];
    uint32_t sum = uint32_t(accumulator) + step;
    accumulator = uint16_t(sum);
    if (sum > 0xFFFF) ++out;
  }
  return uint32_t(out);
}

void stretchSample(MemoryArena& arena, uint32_t lastSource, uint32_t lastDestination, uint32_t count, uint16_t step,
                   uint32_t firstSource) {
  // Expanding in place, the write position can catch up with the read position near the
  // start (the rounded step lets the reads lag by one), and would then copy its own output
  // on and on: the bytes are read from a copy of the source instead.
  if (lastSource < firstSource) return;
  std::vector<uint8_t> source(lastSource - firstSource + 1);
  for (uint32_t i = 0; i < source.size(); ++i) source[i] = arena.byte(firstSource + i);
  uint32_t read = uint32_t(source.size() - 1);
  uint32_t write = lastDestination;
  uint16_t accumulator = 0xFFFF;
  for (uint32_t n = 0; n < count; ++n) {
    arena.setByte(write, source[read]);
    --write;
    bool borrow = accumulator < step;
    accumulator = uint16_t(accumulator - step);
    if (borrow && read > 0) --read;
  }
}

}  // namespace rux
