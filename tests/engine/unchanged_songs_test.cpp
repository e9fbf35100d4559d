// RUX's own songs play as they always have: songs generated from a fixed seed, using only the
// effects RUX has always played (no L, M or the N sub-commands 6, 9, C, D, E), no H on a track's
// consecutive rows and no jump or break that ends the song, are rendered on two device kinds
// and their playing time is measured; the digests of the port writes were taken from the
// engine before it learnt the MOD effects and the two mends, and must not change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr int SONGS = 48;
constexpr uint32_t TICKS = 60000;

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

constexpr uint8_t OLD_EXTENDED[] = {0x1, 0x2, 0x3, 0x4, 0x5, 0x7, 0x8, 0xA, 0xB, 0xF};

NoteEvent randomEvent(Dice& d, int row, bool jumps, int patterns) {
  NoteEvent e = EMPTY_EVENT;
  if (d.chance(45))
    e.setNote(uint8_t(0x10 * (2 + d.below(5)) + d.below(12)));
  else if (d.chance(5))
    e.setNote(NOTE_OFF);
  e.setSample(uint8_t(d.below(4)));
  if (d.chance(30)) e.setVolume(uint8_t(d.below(65)));
  uint8_t effect = 0;
  uint8_t p = uint8_t(d.next());
  switch (d.below(16)) {
    case 0:
      effect = EFFECT_A;
      p = uint8_t(d.below(40));
      break;
    case 1: effect = EFFECT_D; break;
    case 2: effect = EFFECT_E; break;
    case 3: effect = EFFECT_F; break;
    case 4: effect = EFFECT_G; break;
    // H only on even rows, jumps and breaks only on odd rows of patterns of even length: no
    // track has H on two rows in a row, whichever way the song goes on.
    case 5:
      if (row % 2 == 0) effect = EFFECT_H;
      break;
    case 6:
      effect = EFFECT_I;
      p = uint8_t(d.below(8));
      break;
    case 7: effect = EFFECT_J; break;
    case 8: effect = EFFECT_K; break;
    case 9:
      effect = EFFECT_N;
      p = uint8_t(OLD_EXTENDED[d.below(sizeof OLD_EXTENDED)] << 4 | d.below(16));
      break;
    case 10: effect = EFFECT_O; break;
    case 11:
      if (jumps && row % 2 == 1 && d.chance(30)) {
        effect = d.chance(50) ? EFFECT_B : EFFECT_C;
        p = effect == EFFECT_B ? uint8_t(1 + d.below(uint32_t(patterns + 1))) : p;
      }
      break;
    default: break;
  }
  e.setEffect(effect);
  e.setParameter(effect == 0 && d.chance(50) ? 0 : p);
  return e;
}

struct GeneratedSong : Song {
  GeneratedSong(Dice& d, uint16_t pHertz, uint16_t iHertz, bool repeat) : Song(pHertz, iHertz) {
    const int patterns = 1 + int(d.below(3));
    std::map<int, int> rows;
    for (int p = 1; p <= patterns; ++p) rows[p] = 2 * int(2 + d.below(12));
    layout(rows);
    // Jumps and breaks only where they cannot end the song: with repeat on.
    for (int p = 1; p <= patterns; ++p)
      for (int r = 0; r < rows[p]; ++r)
        for (int t = 1; t <= 4; ++t) set(p, r, t, randomEvent(d, r, repeat, patterns));
    for (int i = 1; i <= 2 * patterns; ++i) module.orderList[i] = uint8_t(1 + (i - 1) % patterns);
    for (int s = 0; s < 4; ++s) {
      std::vector<uint8_t> data(300 + d.below(3000));
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(128 + int((i * (s + 2) * 7) % 97) - 48);
      const bool loop = d.chance(60);
      sample(s, data, loop ? uint16_t(d.below(uint32_t(data.size()) / 2)) : NO_LOOP, NO_LOOP);
    }
  }
};

uint64_t fnv(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
  return h;
}

uint64_t digestOf(uint64_t seed) {
  Dice d{seed};
  const uint16_t pHertz = uint16_t(8000 + d.below(40000));
  const uint16_t iHertz = uint16_t(8000 + d.below(30000));
  const bool repeat = d.chance(50);
  const uint16_t rowLength = uint16_t(60 + d.below(900));
  uint64_t h = 14695981039346656037ull;
  for (DeviceKind kind : {KIND_JDAC, KIND_STEREO_JDAC}) {
    Dice again = d;
    GeneratedSong s(again, pHertz, iHertz, repeat);
    s.start(kind, repeat ? 1 : 0, rowLength, uint16_t(pHertz / 50));
    h = fnv(h, s.run(TICKS));
    for (const PortWrite& w : s.hardware.writes) h = fnv(h, uint64_t(w.port) << 8 | w.value);
    for (int t = 1; t <= 4; ++t) h = fnv(h, uint64_t(s.voice(t).step) << 8 | s.voice(t).volume);
    // The playing time of a song that comes round to a row it played is a later mend's; only
    // a song that ends by itself keeps its time.
    if (kind == KIND_STEREO_JDAC && !repeat) {
      GeneratedSong timed(d, pHertz, iHertz, repeat);
      timed.start(KIND_JDAC, repeat ? 1 : 0, rowLength, uint16_t(pHertz / 50));
      h = fnv(h, playUntilRepeat(timed.engine, 2000000, [&](uint32_t n) { return timed.engine.skipTicks(n); }));
    }
  }
  return h;
}

// Taken from the engine before the MOD effects and the two mends.
constexpr uint64_t DIGESTS[SONGS] = {
#include "unchanged_songs_digests.inc"
};

TEST(UnchangedSongs, RenderByteForByteAsBefore) {
  if (std::getenv("RUX_PRINT_DIGESTS")) {
    for (int i = 0; i < SONGS; ++i)
      std::printf("    0x%016llxull,\n", (unsigned long long)digestOf(uint64_t(i) * 7919 + 1));
    GTEST_SKIP() << "digests printed";
  }
  for (int i = 0; i < SONGS; ++i) EXPECT_EQ(digestOf(uint64_t(i) * 7919 + 1), DIGESTS[i]) << "song " << i;
}

}  // namespace
}  // namespace rux::test
