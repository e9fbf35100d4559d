#pragma once
// The command line: RUX {param1} {param2...}, each parameter a switch starting with / or -.
#include <cstdint>
#include <string>
#include <vector>

namespace rux {

inline constexpr uint8_t NO_DEVICE_OVERRIDE = 255;

struct CommandLine {
  bool playOnly = false;
  std::string playOnlyPath;  // as typed (UTF-8), upper-cased, at most 80 characters
  bool egaLayout = false;
  uint8_t deviceOverride = NO_DEVICE_OVERRIDE;
};

// How the parse ended: run with the options, show the help (exit 2), or refuse a parameter
// (exit 1).
struct ParseResult {
  enum Outcome { RUN, HELP, BAD_PARAMETER } outcome = RUN;
  CommandLine options;
  std::string badParameter;  // upper-cased, UTF-8
};

ParseResult parseCommandLine(const std::vector<std::string>& parameters);
// Upper-cases a parameter as RUX does: a..z and the letters å ä ö ü é ç ñ æ (in UTF-8);
// every other byte stays as it is.
std::string upperCaseParameter(const std::string& utf8);

// The texts start-up writes to standard output, in code page 437.
std::string helpText();
std::string badParameterText(const std::string& parameterCp437);

}  // namespace rux
