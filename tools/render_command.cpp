// ruxtool render IN OUT.wav [--kind K] [--phertz N] [--seconds S]: the song through the
// engine and the device models of live playback, as fast as the machine allows, into a WAV
// file at PHertz. Without --kind it renders on the configured output, as Alt-R does.
#include <algorithm>
#include <cmath>
#include <optional>

#include "files/file_io.h"
#include "engine/output_codes.h"
#include "files/song_render.h"
#include "model/user_dialog.h"
#include "platform/audio_devices.h"
#include "platform/file_replacing.h"
#include "platform/standard_streams.h"
#include "tools/song_source.h"
#include "tools/subcommands.h"
#include "tools/tool_options.h"

namespace rux::tool {

namespace {

constexpr int PROGRESS_CELLS = 40;

class ProgressBar {
 public:
  // A total of 0 is raised to 1 because update divides by it. Without a terminal nothing is drawn,
  // which keeps the carriage returns out of a redirected log.
  ProgressBar(std::ostream& err, uint64_t total)
      : err_(err), total_(std::max<uint64_t>(total, 1)), shown_(standardErrorIsTerminal()) {}
  void update(uint64_t done) {
    if (!shown_) return;
    // Tick 500 of 2000 gives 500 * 40 / 2000 = 10 cells. done must not pass total_, or the
    // padding's width below would go negative.
    const int cells = int(done * PROGRESS_CELLS / total_);
    // Redraws when the bar grows by a cell, not at every call; cells_ starts at -1 so that even an
    // empty bar is drawn once.
    if (cells == cells_) return;
    cells_ = cells;
    err_ << "\r[" << std::string(std::size_t(cells), '#') << std::string(std::size_t(PROGRESS_CELLS - cells), ' ')
         << "] " << done * 100 / total_ << "%" << std::flush;
  }
  void finish() {
    if (shown_) err_ << "\n" << std::flush;
  }

 private:
  std::ostream& err_;
  uint64_t total_;
  bool shown_;
  int cells_ = -1;
};

// The ticks --seconds asks for (none without it: the song's playing time); false for a value
// that is no number of seconds.
bool ticksToRender(const ToolOptions& options, uint16_t pHertz, std::optional<uint64_t>& ticks, std::ostream& err) {
  auto found = options.values.find("seconds");
  if (found == options.values.end()) return true;
  char* end = nullptr;
  const double seconds = std::strtod(found->second.c_str(), &end);
  if (end == found->second.c_str() || *end != '\0' || !(seconds > 0) || seconds * pHertz > double(LONGEST_RENDER)) {
    err << "--seconds takes a number of seconds above 0 (at most six hours), not \"" << found->second << "\".\n";
    return false;
  }
  ticks = uint64_t(std::llround(seconds * pHertz));
  return true;
}

int render(const std::vector<std::string>& arguments, std::ostream&, std::ostream& err) {
  auto options = parseToolOptions(arguments, {"kind", "phertz", "seconds"}, err);
  if (!options) return TOOL_EXIT_USAGE;
  if (options->positional.size() != 2) {
    err << "Usage: ruxtool " << renderCommand().name << " " << renderCommand().usage << "\n";
    return TOOL_EXIT_USAGE;
  }
  std::optional<long> kindNumber;
  if (!wholeNumberOption(*options, "kind", 0, 6, kindNumber, err)) return TOOL_EXIT_USAGE;
  if (kindNumber == KIND_MIDI) {
    err << "Kind 5 plays on MIDI instruments and makes no audio to render.\n";
    return TOOL_EXIT_USAGE;
  }
  int exitCode = TOOL_EXIT_OK;
  std::unique_ptr<ToolSong> song = loadToolSong(*options, err, exitCode);
  if (!song) return exitCode;
  const ConfigBlock& config = song->config;
  const std::optional<OutputSelection> configured = outputSelectionFor(config.outputDevice(), config.sbPort());
  const DeviceKind kind = kindNumber ? DeviceKind(*kindNumber) : configured ? configured->kind : KIND_SPEAKER;
  if (kind == KIND_MIDI) {
    err << "The configured output plays on MIDI instruments and makes no audio to render: choose one with --kind.\n";
    return TOOL_EXIT_USAGE;
  }
  const uint16_t pHertz = song->pHertz;
  std::optional<uint64_t> ticks;
  if (!ticksToRender(*options, pHertz, ticks, err)) return TOOL_EXIT_USAGE;

  // The file is written as the song renders, through a temporary file in its folder.
  AudioDevices devices;
  SongRender rendering(song->module, song->engine, kind, config.sbPort(), pHertz, config.iHertz(), devices, ticks);
  ReplacingFile out(options->positional[1]);
  bool written = out.write(rendering.header());
  ProgressBar progress(err, rendering.ticks());
  for (auto frames = rendering.renderMore(); written && !frames.empty(); frames = rendering.renderMore()) {
    written = out.write(frames);
    progress.update(rendering.ticksDone());
  }
  progress.finish();
  if (const Written done = out.finish(); !done) {
    err << toolCantCreateText(options->positional[1], done.reason) << "\n";
    return TOOL_EXIT_FAILED;
  }
  return exitCode;
}

}  // namespace

Subcommand renderCommand() { return {"render", "IN OUT.wav [--kind K] [--phertz N] [--seconds S]", render}; }

}  // namespace rux::tool
