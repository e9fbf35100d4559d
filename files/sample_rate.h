#pragma once
// Converting a sample from one rate to another, in place in the arena. Sample files and the
// STM and MTM imports bring their samples to IHertz with it, and so does the IHertz change.
// The conversion is zero-order, as RUX has always done it: every output byte is a copy of
// one input byte, no interpolation.
#include <cstdint>
#include <span>

#include "model/arena.h"
#include "model/arena_layout.h"
#include "model/module.h"

namespace rux {

// The length a sample of length bytes has after resampleInPlace from one rate to another.
uint32_t resampledLength(uint32_t length, uint16_t fromRate, uint16_t toRate);
// Resamples length bytes at linear address start from fromRate to toRate; the first byte
// stays where it is. A growing sample writes resampledLength bytes from start, so the caller
// makes room for them first. Returns the new length.
uint32_t resampleInPlace(MemoryArena& arena, uint32_t start, uint32_t length, uint16_t fromRate, uint16_t toRate);
// A sound of any length, at a rate above toRate, brought down to toRate in place as
// resampleInPlace shrinks a sample (the same step, the same bytes kept): for sound files,
// which may be longer at their own rate than a slot holds. Returns the new length.
uint32_t shrinkSound(std::span<uint8_t> bytes, uint32_t fromRate, uint16_t toRate);
// The frames at fromRate that bring at least length bytes at toRate: length when the
// sample grows or keeps its rate, else the fewest frames shrinkSound makes length bytes of.
uint64_t framesForLength(uint32_t length, uint32_t fromRate, uint16_t toRate);
// A position in such a sound at toRate, nearest(point × toRate / fromRate).
uint64_t scaledSoundPoint(uint64_t point, uint32_t fromRate, uint16_t toRate);
// A loop point at the new rate, nearest(point × toRate / fromRate); NO_LOOP stays NO_LOOP.
// The result may exceed 16 bits; fitLoopToSample brings it back.
uint32_t scaledLoopPoint(uint16_t point, uint16_t fromRate, uint16_t toRate);

// Why a growing sample was cut: the slot's 16-bit length (MAX_GROWN_LENGTH), or the room below
// it, which the free memory sets.
enum class SampleCut : uint8_t { NONE, TO_LENGTH, TO_ROOM };

// The conversion of one slot to a new rate, as the loaders run it: the slot's data is at its
// segment, in a block of blockParagraphs; room is the number of paragraphs below that block
// the sample may take. A shrinking sample moves up by the whole paragraphs it freed, so that
// it stays next to the block above it. A growing one moves down into the room and is cut to
// what the room (and MAX_GROWN_LENGTH) holds. Loop points are scaled and kept inside the
// sample. Returns whether, and why, the sample had to be cut.
SampleCut convertSlotRate(MemoryArena& arena, SampleSlot& slot, uint16_t fromRate, uint16_t toRate, int32_t room);

// Loop points scaled past 16 bits, or past the end of a cut sample: a loop that starts
// outside the sample is dropped, a loop end beyond 16 bits becomes the end of the sample.
void fitLoopToSample(SampleSlot& slot, uint32_t loopStart, uint32_t loopEnd, bool cut);

}  // namespace rux
