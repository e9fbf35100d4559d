/*
 * Hands out views into one zero-filled store indexed by linear address, checking each request
 * against the arena's bounds first.
 */
#include "model/arena.h"

namespace rux {

MemoryArena::MemoryArena(Paragraph first, Paragraph top)
    : first_(first), top_(top < first ? first : top), store_(new uint8_t[STORE_BYTES]()) {}

std::span<uint8_t> MemoryArena::span(uint32_t linear, uint32_t count) {
  if (!contains(linear, count)) return {};
  return {store_.get() + linear, count};
}

std::span<const uint8_t> MemoryArena::span(uint32_t linear, uint32_t count) const {
  if (!contains(linear, count)) return {};
  return {store_.get() + linear, count};
}

std::span<uint8_t> MemoryArena::spanUpTo(uint32_t linear, uint32_t count) {
  // With a count of 0 the test lets linear equal endLinear, where room comes to 0.
  if (!contains(linear, 0)) return {};
  uint32_t room = endLinear() - linear;
  return {store_.get() + linear, count < room ? count : room};
}

}  // namespace rux
