/*
 * Turns a pair of rates into a 16-bit fraction of 65536 and has the engine's block operations copy
 * the bytes by it. convertSlotRate joins the parts: it scales the loop points, then shrinks and
 * moves the block up, or cuts, moves down and grows, and fits the loop last, against the new
 * length. Equal rates, or a rate of 0, leave the slot as it is.
 */
#include "files/sample_rate.h"

#include "engine/block_ops.h"
#include "engine/tables.h"

namespace rux {

namespace {

// 65536 × numerator / denominator, rounded, for numerator < denominator: below 65536.
uint16_t rateStep(uint32_t numerator, uint32_t denominator) {
  return uint16_t(nearest(double(numerator) / double(denominator) * 65536.0));
}

}  // namespace

uint32_t resampledLength(uint32_t length, uint16_t fromRate, uint16_t toRate) {
  if (fromRate == toRate || fromRate == 0 || toRate == 0) return length;
  // Rounded down, unlike the growing case: 1001 bytes from 44100 to 22050 Hz have step 32768 and
  // give 500, and a single byte gives 0.
  if (fromRate > toRate) return uint32_t(uint64_t(length) * rateStep(toRate, fromRate) / 65536);
  return uint32_t(nearest(double(length) * toRate / fromRate));
}

uint32_t resampleInPlace(MemoryArena& arena, uint32_t start, uint32_t length, uint16_t fromRate, uint16_t toRate) {
  if (fromRate == toRate || fromRate == 0 || toRate == 0 || length == 0) return length;
  if (fromRate > toRate) return shrinkSample(arena, start, length, rateStep(toRate, fromRate));
  uint32_t grown = resampledLength(length, fromRate, toRate);
  // Both addresses are last bytes: growing in place has to run from the end backwards, or it would
  // overwrite source bytes not yet read.
  stretchSample(arena, start + length - 1, start + grown - 1, grown, rateStep(fromRate, toRate), start);
  return grown;
}

uint32_t shrinkSound(std::span<uint8_t> bytes, uint32_t fromRate, uint16_t toRate) {
  if (fromRate <= toRate || toRate == 0) return uint32_t(bytes.size());
  return shrinkBytes(bytes, rateStep(toRate, fromRate));
}

uint64_t framesForLength(uint32_t length, uint32_t fromRate, uint16_t toRate) {
  if (fromRate <= toRate || toRate == 0) return length;
  // The fewest input bytes whose shrunk length reaches length.
  const uint64_t step = rateStep(toRate, fromRate);
  // Division rounded up, the inverse of the rounded-down shrink: 500 bytes at step 32768 need 1000
  // frames. A step that rounds to 0 would divide by zero.
  return step ? (uint64_t(length) * 65536 + step - 1) / step : length;
}

uint64_t scaledSoundPoint(uint64_t point, uint32_t fromRate, uint16_t toRate) {
  return fromRate ? uint64_t(nearest(double(point) * toRate / fromRate)) : point;
}

uint32_t scaledLoopPoint(uint16_t point, uint16_t fromRate, uint16_t toRate) {
  if (point == NO_LOOP || fromRate == 0) return point;
  return uint32_t(nearest(double(point) * toRate / fromRate));
}

void fitLoopToSample(SampleSlot& slot, uint32_t loopStart, uint32_t loopEnd, bool cut) {
  // slot.length must already be the converted length here.
  bool startOutside = loopStart != NO_LOOP && (loopStart >= NO_LOOP || (cut && loopStart >= slot.length));
  if (startOutside) {
    slot.loopStart = slot.loopEnd = NO_LOOP;
    return;
  }
  slot.loopStart = uint16_t(loopStart);
  slot.loopEnd = loopEnd > NO_LOOP ? NO_LOOP : uint16_t(loopEnd);
}

SampleCut convertSlotRate(MemoryArena& arena, SampleSlot& slot, uint16_t fromRate, uint16_t toRate, int32_t room) {
  if (fromRate == toRate || fromRate == 0 || toRate == 0) return SampleCut::NONE;
  uint32_t loopStart = scaledLoopPoint(slot.loopStart, fromRate, toRate);
  uint32_t loopEnd = scaledLoopPoint(slot.loopEnd, fromRate, toRate);
  uint32_t length = slot.length;
  SampleCut cut = SampleCut::NONE;
  if (fromRate > toRate) {
    uint32_t shrunk = resampleInPlace(arena, slot.dataLinear(), length, fromRate, toRate);
    slot.length = uint16_t(shrunk);
    moveSampleBlock(arena, slot, Paragraph(slot.segment + (length - shrunk) / PARAGRAPH_BYTES));
  } else {
    // The grown sample may take the room below its block: E bytes need the data moved down
    // by ((E − L) div 16) + 1 paragraphs, at most room.
    int64_t limit = grownLengthLimit(room);
    int64_t grown = resampledLength(length, fromRate, toRate);
    if (grown > limit) {
      cut = limit == MAX_GROWN_LENGTH ? SampleCut::TO_LENGTH : SampleCut::TO_ROOM;
      // One byte less than the limit scales back to, so that rounding cannot carry the regrown
      // length past it: limit 3000 from 11025 to 22050 Hz keeps 1499 bytes, which grow to 2998.
      int64_t kept = limit > 0 ? nearest(double(limit) * fromRate / toRate) - 1 : 0;
      length = kept > 0 ? uint32_t(kept) : 0;
      grown = resampledLength(length, fromRate, toRate);
    }
    if (length > 0) {
      // Growing 1000 bytes to 2000 moves the data down 63 paragraphs, 1008 bytes, so the new end
      // stays below the old one. The move comes first, since growth writes upwards from the start.
      uint32_t down = uint32_t(grown - length) / PARAGRAPH_BYTES + 1;
      slot.length = uint16_t(length);
      moveSampleBlock(arena, slot, Paragraph(slot.segment - down));
      resampleInPlace(arena, slot.dataLinear(), length, fromRate, toRate);
    }
    slot.length = uint16_t(length > 0 ? grown : 0);
  }
  fitLoopToSample(slot, loopStart, loopEnd, cut != SampleCut::NONE);
  return cut;
}

}  // namespace rux
