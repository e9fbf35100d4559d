// ruxtool info IN [--phertz N]: what a song holds and how long it plays.
#include <cstdio>

#include "engine/number_text.h"
#include "engine/song_setup.h"
#include "model/cp437.h"
#include "tools/song_source.h"
#include "tools/subcommands.h"
#include "tools/tool_options.h"

namespace rux::tool {

namespace {

// The longest playing time info looks for: a day at the fastest rate.
constexpr uint64_t LONGEST_SONG = 24ull * 3600 * 50000;

// The list is read from index 1, and the first 0 ends it: 3, 5, 0 at indexes 1 to 3 gives 2, and a
// 0 at index 1 gives 0. Testing n before the read keeps the highest index touched at
// ORDER_POSITIONS, so a full list without a 0 stops there.
int countOrders(const Module& m) {
  int n = 0;
  while (n < ORDER_POSITIONS && m.orderList[n + 1] != 0) ++n;
  return n;
}

int countPatterns(const Module& m) {
  int n = 0;
  // Index 0 is left out of the count. The comparison adds 1 or 0, so gaps between used patterns
  // don't matter.
  for (int p = 1; p < PATTERNS; ++p) n += m.patterns[p].rows != 0;
  return n;
}

int countSamples(const Module& m) {
  int n = 0;
  for (const SampleSlot& s : m.samples) n += s.length != 0;
  return n;
}

// Only spaces at the end go. The index of the last other character plus one is the length to keep:
// "AB  " finds index 1 and keeps 2 characters. An empty or all-space string finds none and gives
// an empty one.
std::string trimmedEnd(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

int info(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  auto options = parseToolOptions(arguments, {"phertz"}, err);
  if (!options) return TOOL_EXIT_USAGE;
  if (options->positional.size() != 1) {
    err << "Usage: ruxtool " << infoCommand().name << " " << infoCommand().usage << "\n";
    return TOOL_EXIT_USAGE;
  }
  // Stays as loadToolSong sets it, so a song imported with damage is still described and the
  // command then ends with the damaged-import code.
  int exitCode = TOOL_EXIT_OK;
  std::unique_ptr<ToolSong> song = loadToolSong(*options, err, exitCode);
  if (!song) return exitCode;
  const Module& module = song->module;
  const ConfigBlock& config = song->config;
  const uint64_t ticks = playingTime(module, song->engine, song->pHertz, config.iHertz(), LONGEST_SONG);
  char duration[32];
  // Ticks run at pHertz a second: 30000 ticks at 20000 print as 1.500.
  std::snprintf(duration, sizeof duration, "%.3f", double(ticks) / song->pHertz);
  const SongHeader& h = module.header;
  out << "Name: " << cp437ToUtf8(trimmedEnd(h.name.str())) << "\n"
      << "Duration: " << duration << " s\n"
      << "IHertz: " << config.iHertz() << "\n"
      << "Tempo: " << decimalText(h.tempoWhole, 3) << "." << decimalText(h.tempoThousandths, 3) << "\n"
      << "Orders: " << countOrders(module) << "\n"
      << "Patterns: " << countPatterns(module) << "\n"
      << "Samples: " << countSamples(module) << "\n";
  return exitCode;
}

}  // namespace

Subcommand infoCommand() { return {"info", "IN [--phertz N]", info}; }

}  // namespace rux::tool
