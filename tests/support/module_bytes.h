#pragma once
// Everything a module holds, byte for byte, for tests that put a module back as it was (undo,
// redo): the tables field by field, and the arena's bytes of every pattern (its rows, its
// endRow, and after pattern 255 the spare paragraph) and of every sample block, each part
// under its name, so that a failure names the first part that differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/module.h"

namespace rux::test {

struct ModuleBytes {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> parts;
};

ModuleBytes moduleBytes(const Module& module);
// The module holds what the bytes say it held.
::testing::AssertionResult holdsModuleBytes(const Module& module, const ModuleBytes& expected);

}  // namespace rux::test
