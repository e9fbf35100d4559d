// rux_generate_songs DIR [COUNT]: writes COUNT songs (24 unless told) made from fixed seeds as
// module files GEN-NN.RXM and song files GEN-NN.RXS, for scripts/output-digests. Unlike the
// songs of tests/engine/unchanged_songs_test.cpp they use every effect and sub-command, H on
// consecutive rows, jumps and breaks that end the song, note offs, volumes above 64, every
// vibrato waveform, the Amiga-periods mode of imported songs, and several tempos, signatures
// and master volumes, so that what any part of the engine plays shows in their renders.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/module_file.h"
#include "model/module.h"
#include "model/note_event.h"
#include "tests/support/song_builder.h"

namespace rux::test {
namespace {

constexpr uint16_t IHERTZ = 16574;

// A small fixed generator, so that the songs are the same on every machine and build.
struct Dice {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }
  bool chance(uint32_t percent) { return below(100) < percent; }
};

NoteEvent randomEvent(Dice& d, int patterns) {
  NoteEvent e = EMPTY_EVENT;
  if (d.chance(40))
    e.setNote(uint8_t(0x10 * (1 + d.below(8)) + d.below(12)));
  else if (d.chance(5))
    e.setNote(NOTE_OFF);
  e.setSample(uint8_t(d.below(6)));
  if (d.chance(30)) e.setVolume(uint8_t(d.below(80)));
  const uint8_t effect = uint8_t(d.below(18));  // 0 and O (15) and beyond: no effect
  uint8_t p = uint8_t(d.next());
  if (effect == EFFECT_A) p = uint8_t(d.chance(20) ? 0 : 8 + d.below(80));
  if (effect == EFFECT_B) p = uint8_t(d.below(uint32_t(patterns + 2)));
  if (effect == EFFECT_I) p = uint8_t(d.below(12));
  if (effect == EFFECT_N && (p >> 4) == 0xE) p = uint8_t(0xE0 | d.below(3));
  if (effect <= EFFECT_O) {
    // Jumps and breaks are rare, so that songs play a while before they end or come round.
    if ((effect == EFFECT_B || effect == EFFECT_C) && !d.chance(15)) return e;
    e.setEffect(effect);
    e.setParameter(p);
  }
  return e;
}

void generateSong(Module& m, uint64_t seed) {
  Dice d{seed};
  const int patterns = 1 + int(d.below(5));
  std::map<int, int> rows;
  for (int p = 1; p <= patterns; ++p) rows[p] = 4 + int(d.below(61));
  layoutPatterns(m, [&rows](int p) { return rows.count(p) ? rows[p] : 0; });
  for (int p = 1; p <= patterns; ++p)
    for (int r = 0; r < rows[p]; ++r)
      for (int t = 0; t < 4; ++t) m.setEvent(p, uint32_t(r), t, randomEvent(d, patterns));
  const int positions = patterns + int(d.below(4));
  for (int i = 1; i <= positions; ++i) m.orderList[i] = uint8_t(1 + d.below(uint32_t(patterns)));
  for (int s = 0; s < 6; ++s) {
    std::vector<uint8_t> data(200 + d.below(6000));
    const uint32_t shape = d.below(3);
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = shape == 0   ? uint8_t(i * (s + 3))
                : shape == 1 ? uint8_t((i / (4 + s)) % 2 ? 200 : 56)
                             : uint8_t(128 + int((i * (s + 2) * 7) % 97) - 48 + int(d.below(9)));
    const uint16_t loop = d.chance(60) ? uint16_t(d.below(uint32_t(data.size()))) : NO_LOOP;
    const uint16_t loopEnd = loop != NO_LOOP && d.chance(30) ? uint16_t(data.size() - d.below(100)) : NO_LOOP;
    placeSample(m, s, data, loop, loopEnd);
    m.samples[s].volume = m.samples[s].appliedVolume = uint8_t(d.chance(70) ? 100 : 40 + d.below(120));
    m.samples[s].name = SampleName("GEN" + std::to_string(s));
  }
  m.header.name = SongName("generated " + std::to_string(seed));
  m.header.tempoWhole = uint16_t(40 + d.below(400));
  m.header.tempoThousandths = uint16_t(d.below(1000));
  static constexpr uint16_t BOTTOMS[] = {4, 8, 16, 16, 3};
  m.header.signatureBottom = BOTTOMS[d.below(5)];
  m.header.masterVolume = uint8_t(d.chance(60) ? 100 : 30 + d.below(200));
  m.header.amigaPeriods = d.chance(40) ? 1 : 0;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace
}  // namespace rux::test

int main(int argc, char** argv) {
  using namespace rux;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [COUNT]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 24;
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    Module m;
    test::generateSong(m, uint64_t(i) * 104729 + 17);
    char name[16];
    std::snprintf(name, sizeof name, "GEN-%02d", i);
    for (auto [kind, ext] : {std::pair{ModuleFileKind::MODULE, ".RXM"}, std::pair{ModuleFileKind::SONG, ".RXS"}})
      if (!test::writeBytes(dir / (std::string(name) + ext), moduleFileBytes(m, test::IHERTZ, kind))) {
        std::fprintf(stderr, "cannot write %s%s\n", name, ext);
        return 1;
      }
  }
  return 0;
}
