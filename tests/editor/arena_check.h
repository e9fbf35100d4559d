#pragma once
// Checks of the arena after editing: patterns packed from arenaFirst in number order, the spare
// paragraph behind pattern 255, sample blocks packed below arenaTop, and the free memory
// exactly what the layout leaves.
#include <gtest/gtest.h>

#include <vector>

#include "model/module.h"

namespace rux {

::testing::AssertionResult arenaPacked(const Module& module);
// Every endRow holds the end mark on all four tracks (a note typed on an endRow that could not
// grow stays there, so sessions that run out of memory skip this).
::testing::AssertionResult endRowsMarked(const Module& module);

// The rows of a pattern (endRow not included), byte for byte.
std::vector<uint8_t> patternRows(const Module& module, int pattern);

}  // namespace rux
