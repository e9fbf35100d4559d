#pragma once
// Sound files made the way a musician makes them, with sox (a package of scripts/install-deps):
// tests that need sox are skipped, with the reason, where it cannot be run.
#include <filesystem>
#include <string>

namespace rux::test {

// Why sox cannot make sounds here; empty when it can.
std::string soxAbsence();
// Runs sox with the arguments (a shell command line after "sox"); true when it succeeded.
bool sox(const std::string& arguments);
// A sine tone of hertz for seconds into path, as sox's output options give it ("-r 44100
// -b 16 -c 2"); the format follows path's extension. True when it was made.
bool soxTone(const std::filesystem::path& path, const std::string& outputOptions, double seconds, double hertz);
// Runs a shell command line and takes its standard output; true when it succeeded.
bool commandOutput(const std::string& command, std::string& output);

}  // namespace rux::test

// Skips the running test when sox cannot be run.
#define RUX_SKIP_WITHOUT_SOX() \
  if (const std::string rux_absence = ::rux::test::soxAbsence(); !rux_absence.empty()) GTEST_SKIP() << rux_absence
