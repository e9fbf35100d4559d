#pragma once
// The shared corpus of real and damaged modules, which lives beside the checkout and may be
// absent: a test that needs it is skipped, with the reason, instead of passing unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rux::test {

// The corpus folder, or a file or folder inside it ("real", "real/crystals.mod").
std::filesystem::path corpusPath(const std::string& inside = "");
// Why a test that needs this corpus file or folder cannot run; empty when it is there.
std::string corpusAbsence(const std::filesystem::path& needed);

}  // namespace rux::test

// Skips the running test when the corpus file or folder it needs is absent.
#define RUX_SKIP_WITHOUT_CORPUS(needed)                                                         \
  if (const std::string rux_absence = ::rux::test::corpusAbsence(needed); !rux_absence.empty()) \
  GTEST_SKIP() << rux_absence
