#pragma once
// The arena layout's soundness as test assertions, and the end marks and rows the patterns
// hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/module.h"

namespace rux::test {

// The layout is sound: patterns packed, sample blocks in slot order, none over another or
// over the patterns.
::testing::AssertionResult layoutSound(const Module& module);
// Sound, and the sample blocks packed without gaps below arenaTop.
::testing::AssertionResult arenaPacked(const Module& module);
// Every endRow holds the end mark on all four tracks (a note typed on an endRow that could
// not grow stays there, so sessions that run out of memory skip this).
::testing::AssertionResult endRowsMarked(const Module& module);
// Every endRow holds END_EVENT on all four tracks, as the readers and imports write them.
::testing::AssertionResult endRowsAsWritten(const Module& module);

// The rows of a pattern (endRow not included), byte for byte.
std::vector<uint8_t> patternRows(const Module& module, int pattern);

}  // namespace rux::test
