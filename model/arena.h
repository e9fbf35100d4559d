#pragma once
// The memory arena: one run of 16-byte paragraphs, arenaFirst .. arenaTop, that holds every
// pattern row (packed upward from arenaFirst) and every sample's data (packed downward from
// arenaTop). Positions are paragraph numbers or linear byte addresses (paragraph × 16 + offset).
#include <cstdint>
#include <memory>
#include <span>

namespace rux {

using Paragraph = uint16_t;
inline constexpr uint32_t PARAGRAPH_BYTES = 16;

inline constexpr uint32_t toLinear(Paragraph paragraph, uint16_t offset) {
  return uint32_t(paragraph) * PARAGRAPH_BYTES + offset;
}
struct SegmentOffset {
  Paragraph paragraph;
  uint16_t offset;
};
inline constexpr SegmentOffset fromLinear(uint32_t linear) {
  return {Paragraph(linear / PARAGRAPH_BYTES), uint16_t(linear % PARAGRAPH_BYTES)};
}

class MemoryArena {
 public:
  // The backing store covers every address a 16-bit paragraph plus a 16-bit offset can form,
  // so the player, which reads sample bytes as paragraph + position, can never leave it.
  static constexpr uint32_t STORE_BYTES = 0x10000 * PARAGRAPH_BYTES + 0x10000;
  // The default arena: as large as the six-digit "Free mem:" readout can show for an
  // empty module ((top − first − 289) × 16 = 999984 bytes).
  static constexpr Paragraph DEFAULT_FIRST = 1;
  static constexpr Paragraph DEFAULT_TOP = 62789;

  explicit MemoryArena(Paragraph first = DEFAULT_FIRST, Paragraph top = DEFAULT_TOP);

  Paragraph first() const { return first_; }
  Paragraph top() const { return top_; }
  uint32_t beginLinear() const { return toLinear(first_, 0); }
  uint32_t endLinear() const { return toLinear(top_, 0) + PARAGRAPH_BYTES; }

  // True when the count bytes from linear lie inside the arena.
  bool contains(uint32_t linear, uint32_t count) const {
    return linear >= beginLinear() && linear <= endLinear() && count <= endLinear() - linear;
  }
  // The count bytes from linear, or an empty span when any of them lies outside the arena.
  std::span<uint8_t> span(uint32_t linear, uint32_t count);
  std::span<const uint8_t> span(uint32_t linear, uint32_t count) const;
  // The bytes from linear up to count, cut at the arena's end (empty when linear is outside).
  std::span<uint8_t> spanUpTo(uint32_t linear, uint32_t count);

  uint8_t byte(uint32_t linear) const { return contains(linear, 1) ? store_[linear] : 0; }
  void setByte(uint32_t linear, uint8_t value) {
    if (contains(linear, 1)) store_[linear] = value;
  }

  // The whole backing store, for the player's per-sample reads (see STORE_BYTES).
  const uint8_t* store() const { return store_.get(); }

 private:
  Paragraph first_;
  Paragraph top_;
  std::unique_ptr<uint8_t[]> store_;
};

}  // namespace rux
