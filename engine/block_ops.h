#pragma once
// Moving, converting and resampling blocks of pattern and sample data inside the arena.
// Every operation works on linear ranges of any length and leaves bytes outside the arena
// alone: a range that reaches outside is cut at the arena's bounds.
#include <cstdint>
#include <span>

#include "engine/tables.h"
#include "model/arena.h"

namespace rux {

// Copies count bytes in increasing address order (moves towards lower addresses).
void copyForward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t count);
// Copies the bytes at offsets highest, highest − 1, ..., 0 (highest + 1 bytes) in decreasing
// address order (moves towards higher addresses).
void copyBackward(MemoryArena& arena, uint32_t source, uint32_t destination, uint32_t highest);
// b := scale[b XOR xorIn] XOR xorOut for count bytes from start.
void mapSampleBytes(MemoryArena& arena, const VolumeTables& tables, uint32_t start, uint32_t count, uint8_t xorIn,
                    uint8_t xorOut);
// Lowers a sample's rate in place (step = 65536 × new rate / old rate); returns the new length.
uint32_t shrinkSample(MemoryArena& arena, uint32_t start, uint32_t count, uint16_t step);
// The same for bytes of any length outside the arena: input byte k lands on output position
// floor(k × step / 65536), later bytes overwriting earlier ones there.
uint32_t shrinkBytes(std::span<uint8_t> bytes, uint16_t step);
// Raises a sample's rate in place working from the end (step = 65536 × old rate / new rate):
// count bytes are written downward from lastDestination, read downward from lastSource.
// The read position never goes below firstSource.
void stretchSample(MemoryArena& arena, uint32_t lastSource, uint32_t lastDestination, uint32_t count, uint16_t step,
                   uint32_t firstSource);

}  // namespace rux
