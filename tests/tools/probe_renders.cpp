/*
 * Builds the probes' sample bytes and scores a MOD by running external programs through the shell,
 * with files in one folder passing data between the steps. A measurement writes the MOD, renders
 * it twice, has the comparison script score the two WAVs into a JSON file, and reads the figures
 * back by text search. The xmp measurement reuses the MOD and reference WAV left by the first, so
 * it has to come second. A render or comparison that exits non-zero yields a default score, with
 * pitch -1.
 */
#include "probe_renders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

#include "files/file_io.h"

namespace rux::test {

namespace fs = std::filesystem;

namespace {

const std::string COMPARE = std::string(RUX_CORPUS_DIR) + "/../tools/compare-renders";

// Takes the first match of the quoted key, a colon and exactly one space, whatever the nesting.
// The 4 skips both quotes, colon and space: "dur_a" found at 10 puts the number at 10 + 5 + 4 =
// 19. A null there gives nullopt, as strtod consumes nothing.
std::optional<double> jsonNumber(const std::string& json, const std::string& key) {
  std::size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return std::nullopt;
  const char* start = json.c_str() + at + key.size() + 4;
  char* end = nullptr;
  double v = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  return v;
}

bool available(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null").c_str()) == 0;
}

// A file that cannot be opened reads as empty text, so the searches made in it fall back to their
// defaults.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Signed 8-bit values stored as bytes: i = 8 gives 50, i = 24 gives -50, stored as 206.
std::vector<uint8_t> toneSample() {
  std::vector<uint8_t> d(32);
  for (int i = 0; i < 32; ++i)
    d[std::size_t(i)] = uint8_t(int8_t(std::lround(50 * std::sin(i * 2 * std::numbers::pi / 32))));
  return d;
}

std::vector<uint8_t> drumSample() {
  std::vector<uint8_t> d(3000);
  for (int i = 0; i < 3000; ++i)
    d[std::size_t(i)] =
        uint8_t(int8_t(std::lround(110 * std::exp(-i / 700.0) * std::sin(i * 2 * std::numbers::pi / 24))));
  return d;
}

std::vector<uint8_t> beatSample() {
  std::vector<uint8_t> d(1200);
  uint32_t seed = 12345;
  for (int i = 0; i < 1200; ++i) {
    // The fixed seed and the wrapping unsigned arithmetic give the same noise on every run, so
    // scores stay comparable.
    seed = seed * 1103515245u + 12345u;
    d[std::size_t(i)] = uint8_t(int8_t(std::lround(int((seed >> 16) & 0xFF) - 128) * std::exp(-i / 400.0)));
  }
  return d;
}

std::string ProbeRenders::missingTools(bool withXmp) {
  if (!available("openmpt123") || std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0)
    return "openmpt123 and python3-numpy are needed (scripts/install-deps measure)";
  if (withXmp && !available("xmp")) return "xmp is needed (scripts/install-deps measure)";
  if (!fs::exists(COMPARE)) return COMPARE + " is absent";
  return {};
}

// Standard output is dropped unless the command redirects it itself, as openmptDuration does. Each
// call overwrites NAME.err, so only the last command run under a name leaves its errors there.
int ProbeRenders::run(const std::string& command, const std::string& name) {
  const std::string out = command.find(" >") == std::string::npos ? " >/dev/null" : "";
  int status = std::system((command + out + " 2>" + (dir_ / (name + ".err")).string()).c_str());
  // system returns a wait status, not the exit code; anything but a normal exit becomes -1, which
  // callers testing for 0 count as failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ProbeRenders::ruxtool(const std::string& arguments) {
  fs::create_directories(dir_ / "config");
  return run("XDG_CONFIG_HOME=" + (dir_ / "config").string() + " " + RUX_BUILD_DIR + "/ruxtool " + arguments,
             "ruxtool");
}

double ProbeRenders::openmptDuration(const std::string& name) {
  const fs::path info = dir_ / (name + ".info");
  run("openmpt123 --info --subsong 0 " + (dir_ / (name + ".mod")).string() + " >" + info.string(), name);
  const std::string text = slurp(info);
  std::size_t at = text.find("Duration");
  if (at == std::string::npos) return 0;
  // The value follows the first colon after the label: "01:23.5" gives 1 × 60 + 23.5 = 83.5 s.
  // Text that does not parse gives 0.
  at = text.find(':', at);
  int minutes = 0;
  double seconds = 0;
  if (std::sscanf(text.c_str() + at + 1, " %d:%lf", &minutes, &seconds) != 2) return 0;
  return minutes * 60 + seconds;
}

int ProbeRenders::renderInOpenmpt(const fs::path& file, const fs::path& wav) {
  return run("openmpt123 --batch --force --subsong 0 --samplerate " + std::to_string(PROBE_RATE) + " --channels 1 -o " +
                 wav.string() + " " + file.string(),
             wav.stem().string());
}

ProbeScore ProbeRenders::measure(const std::string& name, const std::vector<uint8_t>& mod) {
  const fs::path file = dir_ / (name + ".mod"), ours = dir_ / (name + "-rux.wav"), ref = dir_ / (name + "-ref.wav");
  if (!writeFileReplacing(file.string(), mod)) return {};
  fs::create_directories(dir_ / "config");
  // Passing the probe's name keeps the errors of parallel probes apart; ruxtool() sends all of its
  // own to ruxtool.err.
  if (run("XDG_CONFIG_HOME=" + (dir_ / "config").string() + " " + RUX_BUILD_DIR + "/ruxtool render " + file.string() +
              " " + ours.string() + " --kind 1 --phertz " + std::to_string(PROBE_RATE),
          name) != 0 ||
      renderInOpenmpt(file, ref) != 0)
    return {};
  ProbeScore s = compare(name, ours, ref);
  // openmpt123's rendering runs on a little past the song's end.
  s.reference = openmptDuration(name);
  return s;
}

ProbeScore ProbeRenders::measureXmp(const std::string& name) {
  const fs::path file = dir_ / (name + ".mod"), theirs = dir_ / (name + "-xmp.wav");
  if (run("xmp -q --nocmd -m -f " + std::to_string(PROBE_RATE) + " -o " + theirs.string() + " " + file.string(),
          name) != 0)
    return {};
  // The suffix keeps this JSON from overwriting the one measure wrote. The reference time here
  // stays the WAV's length.
  return compare(name + "-xmp", theirs, dir_ / (name + "-ref.wav"));
}

ProbeScore ProbeRenders::compare(const std::string& name, const fs::path& ours, const fs::path& ref) {
  const fs::path json = dir_ / (name + ".json");
  if (run("/usr/bin/python3 " + COMPARE + " " + ours.string() + " " + ref.string() + " --json " + json.string(),
          name) != 0)
    return {};
  const std::string j = slurp(json);
  ProbeScore s;
  s.envelope = jsonNumber(j, "seg_corr_mean").value_or(0);
  // A missing figure gives -1, distinct from a true share of 0.
  s.pitch = jsonNumber(j, "pitch_within_15c").value_or(-1);
  s.windows = int(jsonNumber(j, "pitch_n").value_or(0));
  // dur_a and dur_b follow the order of the script's arguments, ours first.
  s.ours = jsonNumber(j, "dur_a").value_or(0);
  s.reference = jsonNumber(j, "dur_b").value_or(0);
  return s;
}

}  // namespace rux::test
