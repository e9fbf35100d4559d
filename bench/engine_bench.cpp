// The engine's speed: the tick function with four sounding, looping voices (goal: 100 million
// ticks a second on one core), `ruxtool render` of a three-minute song at PHertz 44191 as a
// whole process (goal: 2000 times faster than real time), and the CPU time it takes for a
// three-minute MOD beside xmp's (goal: a third of xmp's, half of xmp -i nearest's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "files/module_file.h"
#include "model/arena_layout.h"

namespace rux {
namespace {

constexpr uint16_t PHERTZ = 44191;
constexpr uint16_t IHERTZ = 8448;

// Takes the writes as the device models do, one pass over them.
struct CountingPorts : PortHardware {
  void receive(std::span<const PortWrite> w) override {
    for (const PortWrite& x : w) sum += x.value;
  }
  uint8_t in(uint16_t) override { return 0; }
  uint64_t sum = 0;
};

// Effect and parameter of the notes: RUX's slides, portamento and vibrato; or the effects MOD
// imports bring, which run to the end of their row (arpeggio, tremolo, retrigger, note cut and
// delay, pattern delay and loop) among them, with portamentos and vibratos that move the
// Amiga's periods.
struct BenchEffect {
  uint8_t effect;
  uint8_t parameter;
};
constexpr BenchEffect RUX_EFFECTS[] = {{0, 0}, {4, 0x11},  {8, 0x12}, {6, 0x13},
                                       {0, 0}, {11, 0x14}, {5, 0x12}, {7, 0x13}};
constexpr BenchEffect MOD_EFFECTS[] = {{12, 0x37}, {4, 0x11}, {13, 0x44}, {14, 0x93}, {12, 0x47}, {14, 0xC9},
                                       {14, 0xD1}, {8, 0x34}, {14, 0xE1}, {13, 0x82}, {14, 0x60}, {14, 0x61},
                                       {5, 0x12},  {6, 0x13}, {14, 0x12}, {8, 0x48}};
// ProTracker's commands, as MOD imports now bring them to a song on its own ticks: arpeggio,
// portamentos, tone portamento, vibrato, both with a volume slide, tremolo, offset, volume slide,
// set volume, retrigger, cut, delay, pattern delay and loop, fine slides, speed.
constexpr BenchEffect TICK_EFFECTS[] = {{EFFECT_L, 0x37}, {EFFECT_F, 0x02}, {EFFECT_E, 0x03}, {EFFECT_G, 0x10},
                                        {EFFECT_H, 0x48}, {EFFECT_J, 0x02}, {EFFECT_K, 0x03}, {EFFECT_M, 0x44},
                                        {EFFECT_I, 0x04}, {EFFECT_D, 0x0F}, {EFFECT_O, 0x30}, {EFFECT_N, 0x93},
                                        {EFFECT_N, 0xC3}, {EFFECT_N, 0xD2}, {EFFECT_N, 0xE1}, {EFFECT_N, 0x60},
                                        {EFFECT_N, 0x61}, {EFFECT_N, 0xA2}, {EFFECT_N, 0x12}, {EFFECT_A, 0x06}};

// A song of three minutes and a little more at 120 bpm, 16/16: six patterns of 64 rows over 24
// order positions, four looping samples, notes every few rows with effects, so that all four
// voices sound all the time.
void buildThreeMinuteSong(Module& m, std::span<const BenchEffect> effects = RUX_EFFECTS) {
  m.header.name.assign("Bench song");
  for (int p = 1; p < PATTERNS; ++p) {
    m.patterns[p].rows = p <= 6 ? 64 : 0;
    placeAfterPrevious(m, p);
    for (uint32_t r = 0; r < m.patterns[p].rows; ++r)
      for (int t = 0; t < 4; ++t) {
        NoteEvent e = EMPTY_EVENT;
        if ((r + t) % 4 == 0) {
          e.setNote(uint8_t(0x30 + 0x10 * (t % 3) + (r * 5 + p + t) % 12));
          e.setSample(uint8_t(t));
          const BenchEffect& effect = effects[(r / 4 + t) % effects.size()];
          e.setEffect(effect.effect);
          e.setParameter(effect.parameter);
        }
        m.setEvent(p, r, t, e);
      }
    m.writeEndRow(Paragraph(m.patterns[p].segment + m.patterns[p].rows));
  }
  for (int s = 0; s < 4; ++s) {
    SampleSlot& slot = m.samples[s];
    slot.length = uint16_t(4000 + 1000 * s);
    slot.loopStart = uint16_t(500 * s);
    slot.loopEnd = slot.length;
  }
  packSampleBlocks(m);
  for (int s = 0; s < 4; ++s) {
    const SampleSlot& slot = m.samples[s];
    for (uint32_t i = 0; i < slot.length; ++i)
      m.arena.setByte(slot.dataLinear() + i, uint8_t(128 + 100 * ((i * (s + 3)) % 64 < 32 ? 1 : -1)));
  }
  for (int i = 1; i <= 24; ++i) m.orderList[i] = uint8_t((i - 1) % 6 + 1);
}

void startBenchSong(const Module& m, Engine& e) { startSong(m, e, {.pHertz = PHERTZ, .iHertz = IHERTZ, .repeat = 1}); }

// range(0) the device kind; range(1) 1 while Play scope watches (the engine keeps each tick's
// mix for it).
void tickFunction(benchmark::State& state, std::span<const BenchEffect> effects, uint8_t amigaPeriods = 0) {
  Module m;
  buildThreeMinuteSong(m, effects);
  m.header.amigaPeriods = amigaPeriods;
  Engine e(m.arena);
  CountingPorts ports;
  e.bus().attach(&ports);
  e.selectOutput(DeviceKind(state.range(0)), 0x378, 0x278);
  startBenchSong(m, e);
  e.keepMixHistory(state.range(1) != 0);
  const uint32_t chunk = 4096;
  uint64_t ticks = 0;
  for (auto _ : state) ticks += e.runTicks(chunk);
  state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(ports.sum);
}

void BM_TickFunction(benchmark::State& state) { tickFunction(state, RUX_EFFECTS); }
BENCHMARK(BM_TickFunction)
    ->Args({KIND_JDAC, 0})
    ->Args({KIND_SPEAKER, 0})
    ->Args({KIND_STEREO_JDAC, 0})
    ->Args({KIND_SOUND_BLASTER, 0})
    ->Args({KIND_FM, 0})
    ->Args({KIND_JDAC, 1})
    ->Args({KIND_STEREO_JDAC, 1});

// The same with the effects of MOD imports in play.
void BM_TickFunctionModEffects(benchmark::State& state) {
  tickFunction(state, MOD_EFFECTS, AMIGA_PERIODS_ON_RUX_TICKS);
}
BENCHMARK(BM_TickFunctionModEffects)->Args({KIND_JDAC, 0})->Args({KIND_SPEAKER, 0});

// A song on its own ticks (MOD imports) with ProTracker's commands.
void BM_TickFunctionSongTicks(benchmark::State& state) { tickFunction(state, TICK_EFFECTS, SONG_TICKS_PROTRACKER); }
BENCHMARK(BM_TickFunctionSongTicks)->Args({KIND_JDAC, 0})->Args({KIND_SPEAKER, 0});

void BM_SequencerOnly(benchmark::State& state) {
  Module m;
  buildThreeMinuteSong(m);
  Engine e(m.arena);
  e.selectOutput(KIND_JDAC, 0x378, 0);
  startBenchSong(m, e);
  uint64_t ticks = 0;
  for (auto _ : state) ticks += e.skipTicks(1 << 20);
  state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SequencerOnly);

// The folder of the benchmarks' files, and the three-minute song written there as a module
// (three.rxm, which scripts/run-bench also renders); false when it cannot be written.
const std::filesystem::path BENCH_FOLDER = std::filesystem::temp_directory_path() / "rux-bench";
bool writeThreeMinuteSong(std::span<const BenchEffect> effects = RUX_EFFECTS, uint8_t amigaPeriods = 0) {
  std::filesystem::create_directories(BENCH_FOLDER);
  Module m;
  buildThreeMinuteSong(m, effects);
  m.header.amigaPeriods = amigaPeriods;
  VolumeTables tables;
  buildVolumeTables(tables, 100);
  return writeModuleFile((BENCH_FOLDER / "three.rxm").string(), m, IHERTZ, tables, ModuleFileKind::MODULE);
}

// The whole `ruxtool render` process on the three-minute song, kind 1 at 44191 Hz.
void renderThreeMinutes(benchmark::State& state, std::span<const BenchEffect> effects, uint8_t amigaPeriods) {
  namespace fs = std::filesystem;
  const fs::path song = BENCH_FOLDER / "three.rxm";
  const fs::path wav = BENCH_FOLDER / "three.wav";
  if (!writeThreeMinuteSong(effects, amigaPeriods)) {
    state.SkipWithError("cannot write the bench song");
    return;
  }
  const std::string command = std::string(RUX_BUILD_DIR) + "/ruxtool render " + song.string() + " " + wav.string() +
                              " --kind 1 --phertz " + std::to_string(PHERTZ) + " 2>/dev/null";
  double songSeconds = 0;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("ruxtool render failed");
      return;
    }
    songSeconds = double(fs::file_size(wav) - 44) / PHERTZ;
  }
  state.counters["song_s"] = songSeconds;
  state.counters["x_realtime"] =
      benchmark::Counter(songSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
  fs::remove(wav);
}
void BM_RenderThreeMinutes(benchmark::State& state) { renderThreeMinutes(state, RUX_EFFECTS, 0); }
BENCHMARK(BM_RenderThreeMinutes)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same song on its own ticks with ProTracker's commands, as a MOD import plays.
void BM_RenderThreeMinutesSongTicks(benchmark::State& state) {
  renderThreeMinutes(state, TICK_EFFECTS, SONG_TICKS_PROTRACKER);
}
BENCHMARK(BM_RenderThreeMinutesSongTicks)->Unit(benchmark::kMillisecond)->UseRealTime();

double secondsOf(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// The CPU time (user and system) of one run of a program, what it says thrown away; negative
// when it cannot be run or fails.
double cpuSecondsOf(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
}

// A three-minute MOD (the three-minute song as ruxtool convert writes it) rendered at 44191 Hz
// by ruxtool on kind 1 and by xmp with its default spline interpolation and with nearest, one
// after the other in each iteration: the CPU time of each, and RUX's as a share of xmp's.
void BM_RenderBesideXmp(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = BENCH_FOLDER;
  const fs::path mod = dir / "three.mod";
  const std::string ruxtool = std::string(RUX_BUILD_DIR) + "/ruxtool";
  if (!writeThreeMinuteSong() || cpuSecondsOf({ruxtool, "convert", (dir / "three.rxm").string(), mod.string()}) < 0) {
    state.SkipWithError("cannot write the bench MOD");
    return;
  }
  const std::string rate = std::to_string(PHERTZ);
  const std::vector<std::string> rux = {ruxtool,  "render", mod.string(), (dir / "rux.wav").string(),
                                        "--kind", "1",      "--phertz",   rate};
  const std::vector<std::string> xmp = {"xmp", "-m", "-f", rate, "-o", (dir / "xmp.wav").string(), mod.string()};
  std::vector<std::string> nearest = xmp;
  nearest.insert(nearest.begin() + 1, {"-i", "nearest"});
  double ruxSeconds = 0, xmpSeconds = 0, nearestSeconds = 0;
  for (auto _ : state) {
    const double r = cpuSecondsOf(rux), x = cpuSecondsOf(xmp), n = cpuSecondsOf(nearest);
    if (r < 0 || x < 0 || n < 0) {
      state.SkipWithError(r < 0 ? "ruxtool render failed" : "xmp failed (make deps-measure installs it)");
      return;
    }
    ruxSeconds += r;
    xmpSeconds += x;
    nearestSeconds += n;
  }
  const double runs = double(state.iterations());
  state.counters["rux_cpu_ms"] = 1000 * ruxSeconds / runs;
  state.counters["xmp_cpu_ms"] = 1000 * xmpSeconds / runs;
  state.counters["xmp_nearest_cpu_ms"] = 1000 * nearestSeconds / runs;
  state.counters["of_xmp"] = ruxSeconds / xmpSeconds;
  state.counters["of_xmp_nearest"] = ruxSeconds / nearestSeconds;
  state.counters["rux_song_s"] = double(fs::file_size(dir / "rux.wav") - 44) / PHERTZ;
  state.counters["xmp_song_s"] = double(fs::file_size(dir / "xmp.wav") - 44) / (2.0 * PHERTZ);
  for (const char* name : {"rux.wav", "xmp.wav", "three.mod"}) fs::remove(dir / name);
}
BENCHMARK(BM_RenderBesideXmp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace rux
