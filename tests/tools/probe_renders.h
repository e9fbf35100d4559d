#pragma once
// Probe MODs rendered as users render them: by ruxtool (--kind 1 --phertz 44191), by openmpt123
// and by xmp at the same rate, mono, and scored against openmpt123's rendering by the shared
// compare-renders (loudness envelopes, pitch windows within 15 cents, playing time). Every file of
// a probe is named after it, so that probes can run side by side in one folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rux::test {

inline constexpr int PROBE_RATE = 44191;

// The probes' instruments: a looped sine of one cycle in 32 bytes (C-2 sounds at 259 Hz), a
// struck tone that dies away in a third of a second, a burst of noise of a tenth of a second.
std::vector<uint8_t> toneSample();
std::vector<uint8_t> drumSample();
std::vector<uint8_t> beatSample();

struct ProbeScore {
  double envelope = 0, pitch = -1, ours = 0, reference = 0;
  int windows = 0;
};

class ProbeRenders {
 public:
  explicit ProbeRenders(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // Why the probes cannot run here (openmpt123, xmp or numpy missing), empty when they can.
  static std::string missingTools(bool withXmp);

  // The probe written as NAME.mod, rendered by ruxtool (NAME-rux.wav) and openmpt123
  // (NAME-ref.wav) and scored; openmpt123's playing time is the one it reports.
  ProbeScore measure(const std::string& name, const std::vector<uint8_t>& mod);
  // The same probe (measure first) rendered by xmp and scored against openmpt123.
  ProbeScore measureXmp(const std::string& name);
  // compare-renders' figures for two renderings.
  ProbeScore compare(const std::string& name, const std::filesystem::path& ours, const std::filesystem::path& ref);
  int renderInOpenmpt(const std::filesystem::path& file, const std::filesystem::path& wav);
  int ruxtool(const std::string& arguments);
  const std::filesystem::path& dir() const { return dir_; }

 private:
  int run(const std::string& command, const std::string& name);
  double openmptDuration(const std::string& name);
  std::filesystem::path dir_;
};

}  // namespace rux::test
