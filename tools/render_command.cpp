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
#include "platform/standard_streams.h"
#include "tools/song_source.h"
#include "tools/subcommands.h"
#include "tools/tool_options.h"

namespace rux::tool {

namespace {

constexpr int PROGRESS_CELLS = 40;

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, uint64_t total)
      : err_(err), total_(std::max<uint64_t>(total, 1)), shown_(standardErrorIsTerminal()) {}
  void update(uint64_t done) {
    if (!shown_) return;
    const int cells = int(done * PROGRESS_CELLS / total_);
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

std::optional<uint64_t> ticksToRender(const ToolOptions& options, const Module& module, uint16_t pHertz,
                                      uint16_t iHertz, std::ostream& err) {
  auto found = options.values.find("seconds");
  if (found == options.values.end()) return renderTicks(module, pHertz, iHertz);
  char* end = nullptr;
  const double seconds = std::strtod(found->second.c_str(), &end);
  if (end == found->second.c_str() || *end != '\0' || !(seconds > 0) || seconds * pHertz > double(LONGEST_RENDER)) {
    err << "--seconds takes a number of seconds above 0 (at most six hours), not \"" << found->second << "\".\n";
    return std::nullopt;
  }
  return uint64_t(std::llround(seconds * pHertz));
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
  const Module& module = song->module;
  const ConfigBlock& config = song->config;
  const std::optional<OutputSelection> configured = outputSelectionFor(config.outputDevice(), config.sbPort());
  const DeviceKind kind = kindNumber ? DeviceKind(*kindNumber) : configured ? configured->kind : KIND_SPEAKER;
  if (kind == KIND_MIDI) {
    err << "The configured output plays on MIDI instruments and makes no audio to render: choose one with --kind.\n";
    return TOOL_EXIT_USAGE;
  }
  const uint16_t pHertz = song->pHertz;
  const std::optional<uint64_t> total = ticksToRender(*options, module, pHertz, config.iHertz(), err);
  if (!total) return TOOL_EXIT_USAGE;

  AudioDevices devices;
  SongRender rendering(module, kind, config.sbPort(), pHertz, config.iHertz(), *total, devices);
  ProgressBar progress(err, rendering.ticks());
  while (rendering.renderMore()) progress.update(rendering.ticksDone());
  progress.update(rendering.ticksDone());
  progress.finish();
  if (const Written written = writeFileReplacing(options->positional[1], rendering.wav()); !written) {
    err << toolCantCreateText(options->positional[1], written.reason) << "\n";
    return TOOL_EXIT_FAILED;
  }
  return exitCode;
}

}  // namespace

Subcommand renderCommand() { return {"render", "IN OUT.wav [--kind K] [--phertz N] [--seconds S]", render}; }

}  // namespace rux::tool
