/*
 * Runs sox and other command lines through the shell, taking exit status 0 as success.
 */
#include "tests/support/sox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace rux::test {

std::string soxAbsence() {
  // Being static, the check runs once per process and later calls reuse its answer.
  static const bool present = std::system("sox --version >/dev/null 2>&1") == 0;
  return present ? std::string() : std::string("needs sox, which is not installed (make deps installs it)");
}

bool sox(const std::string& arguments) { return std::system(("sox -q " + arguments + " 2>/dev/null").c_str()) == 0; }

bool soxTone(const std::filesystem::path& path, const std::string& outputOptions, double seconds, double hertz) {
  // With -n sox reads no input file and synth makes the sound; the quotes keep a path with spaces
  // whole.
  return sox("-n " + outputOptions + " '" + path.string() + "' synth " + std::to_string(seconds) + " sine " +
             std::to_string(hertz) + " vol 0.8");
}

bool commandOutput(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  output.clear();
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  // A command that fails returns false, but what it printed before stays in output.
  return pclose(pipe) == 0;
}

}  // namespace rux::test
