#pragma once
// The arguments of a subcommand: positional names and "--name value" options.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rux::tool {

struct ToolOptions {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
};

// Splits arguments; an option outside allowed, or one without its value, is reported on err.
std::optional<ToolOptions> parseToolOptions(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& allowed, std::ostream& err);
// The option's value as a whole number within low..high (nothing when absent); false after
// reporting a value that is not one.
bool wholeNumberOption(const ToolOptions& options, const std::string& name, long low, long high,
                       std::optional<long>& value, std::ostream& err);
// The PHertz a tool plays at: --phertz N (1001..49999, as the PHertz dialog takes it) or the
// configuration's, made the rate the PC timer gives with the nearest whole divisor.
std::optional<uint16_t> pHertzOption(const ToolOptions& options, uint16_t configured, std::ostream& err);

}  // namespace rux::tool
