// Importing a 200 KB MOD: 103 patterns full of notes and effects, 31 samples.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/mod_periods.h"
#include "files/foreign_module.h"

namespace {

// Every call builds the same bytes, since the seed starts at 1 and its uint32_t arithmetic wraps
// in a defined way. The size is 1084 + 103 * 1024 + 31 * 3200 = 205756 bytes, about 201 KB.
std::vector<uint8_t> twoHundredKilobyteMod() {
  constexpr int PATTERNS_IN_FILE = 103;
  constexpr uint32_t SAMPLE_WORDS = 1600;
  std::vector<uint8_t> file(1084 + PATTERNS_IN_FILE * 1024, 0);
  for (int n = 0; n < 31; ++n) {
    uint8_t* record = file.data() + 20 + 30 * n;
    // MOD lengths are big-endian counts of 16-bit words: 1600 is stored as 6 and 64, for 3200
    // bytes.
    record[22] = uint8_t(SAMPLE_WORDS >> 8);
    record[23] = uint8_t(SAMPLE_WORDS);
    record[25] = 48;
    // A repeat length of one word marks a sample that does not loop.
    record[29] = 1;
  }
  file[950] = PATTERNS_IN_FILE;
  for (int i = 0; i < PATTERNS_IN_FILE; ++i) file[952 + i] = uint8_t(i);
  file[1080] = 'M', file[1081] = '.', file[1082] = 'K', file[1083] = '.';
  uint32_t seed = 1;
  for (int e = 0; e < PATTERNS_IN_FILE * 256; ++e) {
    seed = seed * 1103515245 + 12345;
    // Adding 0 to 2 takes many periods off the exact table values, so the import also meets
    // periods that match no entry.
    uint16_t period = rux::AMIGA_PERIODS[(seed >> 8) % 3][(seed >> 12) % 12] + uint16_t((seed >> 20) % 3);
    uint8_t instrument = uint8_t((seed >> 16) % 32);
    uint8_t* event = file.data() + 1084 + e * 4;
    // The instrument number is split: 18 (0x12) with period 0x1AC gives 0x11, 0xAC, then 2 in the
    // high half of the third byte, beside the effect.
    event[0] = uint8_t((instrument & 0xF0) | (period >> 8));
    event[1] = uint8_t(period);
    event[2] = uint8_t(((instrument & 15) << 4) | ((seed >> 24) & 15));
    event[3] = uint8_t(seed >> 4);
  }
  for (uint32_t i = 0; i < 31 * SAMPLE_WORDS * 2; ++i) file.push_back(uint8_t(i * 7));
  return file;
}

void ImportMod200K(benchmark::State& state) {
  std::vector<uint8_t> file = twoHundredKilobyteMod();
  rux::Module module;
  for (auto _ : state) {
    // Emptying the reused module is part of the measured time.
    rux::makeEmptyModule(module);
    benchmark::DoNotOptimize(rux::convertMod(file, module));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
  state.counters["file_kB"] = double(file.size()) / 1024;
}
BENCHMARK(ImportMod200K)->Unit(benchmark::kMicrosecond);

// As the File menu runs it: a fresh scratch module for every import.
void ImportMod200KIntoScratch(benchmark::State& state) {
  std::vector<uint8_t> file = twoHundredKilobyteMod();
  rux::Module live;
  for (auto _ : state) {
    // Building and destroying the scratch module both fall inside the timed loop.
    rux::Module scratch = rux::scratchModuleFor(live);
    benchmark::DoNotOptimize(rux::convertMod(file, scratch));
  }
}
BENCHMARK(ImportMod200KIntoScratch)->Unit(benchmark::kMicrosecond);

}  // namespace
