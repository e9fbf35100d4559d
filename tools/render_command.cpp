// ruxtool render IN OUT.wav [--kind K] [--phertz N] [--seconds S]: the song through the
// engine and the device models of live playback, as fast as the machine allows, into a WAV
// file at PHertz.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "files/file_io.h"
#include "platform/audio_devices.h"
#include "platform/standard_streams.h"
#include "tools/song_source.h"
#include "tools/subcommands.h"
#include "tools/tool_options.h"
#include "tools/wav_file.h"

namespace rux::tool {

namespace {

constexpr uint32_t STRETCH_TICKS = 1u << 16;
constexpr int PROGRESS_CELLS = 40;
// Six hours of the fastest rate: far beyond any song, within what a WAV file can hold.
constexpr uint64_t LONGEST_RENDER = 6ull * 3600 * 50000;

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, uint64_t total) : err_(err), total_(std::max<uint64_t>(total, 1)), shown_(standardErrorIsTerminal()) {}
  void update(uint64_t done) {
    if (!shown_) return;
    const int cells = int(done * PROGRESS_CELLS / total_);
    if (cells == cells_) return;
    cells_ = cells;
    err_ << "\r[" << std::string(std::size_t(cells), '#') << std::string(std::size_t(PROGRESS_CELLS - cells), ' ') << "] "
         << done * 100 / total_ << "%" << std::flush;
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
  if (found == options.values.end()) return playingTime(module, pHertz, iHertz, LONGEST_RENDER);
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
  const DeviceKind kind = DeviceKind(kindNumber.value_or(KIND_JDAC));
  if (kind == KIND_MIDI) {
    err << "Kind 5 plays on MIDI instruments and makes no audio to render.\n";
    return TOOL_EXIT_USAGE;
  }
  int exitCode = TOOL_EXIT_OK;
  std::unique_ptr<ToolSong> song = loadToolSong(*options, err, exitCode);
  if (!song) return exitCode;
  const Module& module = song->module;
  const ConfigBlock& config = song->config;
  const uint16_t pHertz = song->pHertz;
  const std::optional<uint64_t> total = ticksToRender(*options, module, pHertz, config.iHertz(), err);
  if (!total) return TOOL_EXIT_USAGE;

  Engine engine(module.arena);
  selectKind(engine, kind, config.sbPort());
  AudioDevices devices;
  devices.configure(kind, engine.port1(), engine.port2(), pHertz);
  engine.bus().attach(&devices);
  startSong(module, engine, pHertz, config.iHertz());

  const std::size_t width = std::size_t(devices.channels());
  std::vector<uint8_t> wav = wavHeader(pHertz, int(width), uint32_t(*total * width));
  wav.resize(WAV_HEADER_BYTES + *total * width);
  ProgressBar progress(err, *total);
  for (uint64_t done = 0; done < *total;) {
    const uint32_t n = uint32_t(std::min<uint64_t>(STRETCH_TICKS, *total - done));
    engine.runTicks(n);
    // Past the song's end the device holds its last value.
    devices.pullFrames({wav.data() + WAV_HEADER_BYTES + done * width, n * width});
    done += n;
    progress.update(done);
  }
  engine.engineStop();
  progress.finish();
  if (!writeFileReplacing(options->positional[1], wav)) {
    err << "Can't create file \"" << options->positional[1] << "\"!\n";
    return TOOL_EXIT_FAILED;
  }
  return TOOL_EXIT_OK;
}

}  // namespace

Subcommand renderCommand() { return {"render", "IN OUT.wav [--kind K] [--phertz N] [--seconds S]", render}; }

}  // namespace rux::tool
