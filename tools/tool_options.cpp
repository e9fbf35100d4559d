/*
 * Sorts arguments into names and option texts, and leaves checking a number until a caller asks
 * for it. parseToolOptions stores the values as text; wholeNumberOption tests one against a range,
 * and pHertzOption builds on that to get a rate.
 */
#include "tools/tool_options.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "model/config_block.h"

namespace rux::tool {

std::optional<ToolOptions> parseToolOptions(const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& allowed, std::ostream& err) {
  ToolOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // A bare "--" and single-dash words count as positional.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      options.positional.push_back(a);
      continue;
    }
    const std::string name = a.substr(2);
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      err << "Unknown option \"" << a << "\".\n";
      return std::nullopt;
    }
    if (i + 1 == arguments.size()) {
      err << "Option \"" << a << "\" needs a value.\n";
      return std::nullopt;
    }
    // The next argument is taken whatever it looks like, and a repeated option keeps its last
    // value.
    options.values[name] = arguments[++i];
  }
  return options;
}

bool wholeNumberOption(const ToolOptions& options, const std::string& name, long low, long high,
                       std::optional<long>& value, std::ostream& err) {
  auto found = options.values.find(name);
  if (found == options.values.end()) return true;
  const std::string& text = found->second;
  // Nine digits fit even a 32-bit long, so stol can't overflow; a sign is refused.
  const bool digits = !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), ::isdigit);
  const long n = digits ? std::stol(text) : -1;
  if (!digits || n < low || n > high) {
    err << "--" << name << " takes a whole number from " << low << " to " << high << ", not \"" << text << "\".\n";
    return false;
  }
  value = n;
  return true;
}

std::optional<uint16_t> pHertzOption(const ToolOptions& options, uint16_t configured, std::ostream& err) {
  std::optional<long> asked;
  if (!wholeNumberOption(options, "phertz", LOWEST_RATE, HIGHEST_RATE, asked, err)) return std::nullopt;
  const double rate = asked ? double(*asked) : std::max<double>(configured, 1.0);
  // If PIT_CLOCK were 1193182, asking for 44100 would give divisor 27 and a rate of 44191. The cap
  // matters for a high configured rate: 65535 would give divisor 18 and 66287, too large for 16
  // bits.
  const long divisor = std::max(1L, std::lround(PIT_CLOCK / rate));
  return uint16_t(std::min<long>(PIT_CLOCK / divisor, 0xFFFF));
}

}  // namespace rux::tool
