// One-effect probe MODs of ProTracker's commands, each played at speeds 1, 3, 6 and 12 and at 125
// and 150 bpm (eight sections, one pattern each, in that order at 125 bpm then at 150), rendered
// by ruxtool, openmpt123 and xmp and scored against openmpt123: RUX is at least as close as xmp,
// to the measure's resolution (the envelopes within 0.01, the pitch windows within one window of
// xmp's share: a half-second window that straddles a section's start or several short notes
// finds its strongest peak in one note or another, by a few milliseconds' difference), and its
// playing time within 1 %. The probes run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

#include "probe_renders.h"
#include "tests/support/foreign_files.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t A1 = 508, C2 = 428, E2 = 339, G2 = 285, A2 = 254, C3 = 214;
constexpr uint8_t TONE = 1, DRUM = 2, BEAT = 3, QUIET_TONE = 4, SQUARE = 5, FINETUNED = 6;  // FINETUNED..+15: −8..7
constexpr int SECTIONS = 8;
constexpr int SPEEDS[] = {1, 3, 6, 12};
constexpr int BPMS[] = {125, 150};

int speedOf(int section) { return SPEEDS[section % 4]; }
// Rows a section plays: about 1 to 2 s at any speed.
int rowsOf(int section) { return std::max(8, 48 / speedOf(section)); }

std::vector<uint8_t> squareSample() {
  std::vector<uint8_t> d(64);
  for (int i = 0; i < 64; ++i) d[std::size_t(i)] = uint8_t(int8_t(i < 32 ? 40 : -40));
  return d;
}

// The cells a probe writes into a section: pattern p, of rows rows.
using Cells = std::function<void(ModBuilder& b, int p, int rows)>;
struct Probe {
  const char* name;
  Cells cells;
};

// The eight sections: the speed (track 3) and bpm (track 4) on the first row, the beat on track 4
// (irregular rows, with EA0, which marks a ProTracker file), a break on the last row (track 3).
ModBuilder sections(const Cells& cells) {
  ModBuilder b(SECTIONS);
  b.instrument(TONE, "tone", test::toneSample(), 0, 16, 64).instrument(DRUM, "drum", test::drumSample(), 0, 1, 64);
  b.instrument(BEAT, "beat", test::beatSample(), 0, 1, 48)
      .instrument(QUIET_TONE, "quiet", test::toneSample(), 0, 16, 20);
  b.instrument(SQUARE, "square", squareSample(), 0, 32, 64);
  for (int f = 0; f < 16; ++f)
    b.instrument(FINETUNED + f, "tune", test::toneSample(), 0, 16, 64).finetune(FINETUNED + f, f - 8);
  b.songLength(SECTIONS);
  for (int p = 0; p < SECTIONS; ++p) {
    const int rows = rowsOf(p);
    b.position(p, uint8_t(p));
    b.event(p, 0, 2, 0, 0, 0xF, uint8_t(speedOf(p))).event(p, 0, 3, 0, 0, 0xF, uint8_t(BPMS[p / 4]));
    for (int r : {3, 4, 10, 13, 17, 24, 26, 31, 36, 38, 45})
      if (r < rows && (r + p) % rows != 0) b.event(p, (r + p) % rows, 3, r % 2 ? 404 : 428, BEAT, 0xE, 0xA0);
    b.event(p, rows - 1, 2, 0, 0, 0xD, 0);
    cells(b, p, rows);
  }
  return b;
}

// Notes on track 1 every `every` rows, with a command on the note and another on the rows after.
Cells notes(int every, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t parameter, uint8_t after,
            uint8_t afterParameter) {
  return [=](ModBuilder& b, int p, int rows) {
    for (int r = 0; r < rows; ++r)
      if (r % every == 0)
        b.event(p, r, 0, period, instrument, effect, parameter);
      else
        b.event(p, r, 0, 0, 0, after, afterParameter);
  };
}

const std::vector<Probe> PROBES = {
    {"finetunes",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, C2, uint8_t(FINETUNED + (r / 2 + 3 * p) % 16), 0, 0);
     }},
    {"arpeggio", notes(12, C2, TONE, 0x0, 0x47, 0x0, 0x37)},
    {"porta-up-to-B3", notes(8, C2, TONE, 0x1, 0x20, 0x1, 0x20)},
    {"porta-down-to-C1", notes(8, C2, TONE, 0x2, 0x30, 0x2, 0x30)},
    {"tone-portamento",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0, 0).event(p, 1, 0, C3, 0, 0x3, 0x10);
       for (int r = 2; r < rows / 2; ++r) b.event(p, r, 0, 0, 0, 0x3, 0);
       b.event(p, rows / 2, 0, A1, 0, 0x3, 0x30);  // down, the new speed
       for (int r = rows / 2 + 1; r < rows; ++r) b.event(p, r, 0, 0, 0, 0x3, 0);
     }},
    {"glissando",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0xE, 0x31).event(p, 1, 0, C3, 0, 0x3, 0x04);
       for (int r = 2; r < rows; ++r) b.event(p, r, 0, 0, 0, 0x3, 0);
     }},
    {"vibrato", notes(16, C2, TONE, 0x4, 0x48, 0x4, 0)},
    {"vibrato-waveforms",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0xE, uint8_t(0x40 | (p % 3) | (p & 4)));
       for (int r = 1; r < rows; ++r) b.event(p, r, 0, r % 6 == 0 ? E2 : 0, 0, 0x4, 0x6A);
     }},
    {"tone-porta-slide",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0, 0).event(p, 1, 0, G2, 0, 0x3, 0x08);
       for (int r = 2; r < rows; ++r) b.event(p, r, 0, 0, 0, 0x5, r < rows / 2 ? 0x02 : 0x10);
     }},
    {"vibrato-slide",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0x4, 0x46);
       for (int r = 1; r < rows; ++r) b.event(p, r, 0, 0, 0, 0x6, r < rows / 2 ? 0x03 : 0x20);
     }},
    {"tremolo",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0xE, uint8_t(0x70 | (p % 3)));
       for (int r = 1; r < rows; ++r) b.event(p, r, 0, 0, 0, 0x7, 0x88);
     }},
    {"sample-offset",
     [](ModBuilder& b, int p, int rows) {
       constexpr uint8_t OFFSETS[] = {0x02, 0x08, 0x0C, 0x20};  // 0x0C and 0x20 past the drum's end
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, G2, DRUM, 0x9, OFFSETS[(r / 2 + p) % 4]);
       for (int r = 1; r < rows; r += 4) b.event(p, r, 1, C2, TONE, 0x9, 0x04);  // past the tone's: its loop
     }},
    {"fast-volume-slide", notes(8, C2, TONE, 0, 0, 0xA, 0x0F)},
    {"volume-slide-up",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; ++r) b.event(p, r, 0, r % 8 ? 0 : C2, r % 8 ? 0 : QUIET_TONE, 0xA, r % 8 ? 0x30 : 0);
     }},
    {"slides-stop",
     [](ModBuilder& b, int p, int rows) {
       // After 1xx on two rows, rows without a note but with other commands: the slide stops.
       constexpr uint8_t OTHERS[][2] = {{0x4, 0x46}, {0x6, 0x01}, {0x0, 0x37}, {0x7, 0x44}, {0xA, 0x01},
                                        {0xE, 0x11}, {0xE, 0x21}, {0xE, 0x93}, {0xE, 0xC4}};
       for (int r = 0; r < rows; ++r) {
         const int k = r % 12;
         if (k == 0) b.event(p, r, 0, C2, TONE, 0, 0);
         if (k == 1 || k == 2) b.event(p, r, 0, 0, 0, 0x1, 0x20);
         if (k >= 3) b.event(p, r, 0, 0, 0, OTHERS[k - 3][0], OTHERS[k - 3][1]);
       }
     }},
    {"set-volume",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; ++r) b.event(p, r, 0, r % 6 ? 0 : C2, r % 6 ? 0 : TONE, 0xC, uint8_t((r * 11) % 80));
     }},
    {"fine-portamento",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; ++r) b.event(p, r, 0, r % 8 ? 0 : C3, r % 8 ? 0 : TONE, 0xE, r % 8 < 4 ? 0x13 : 0x24);
     }},
    {"finetune-command",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, E2, TONE, 0xE, uint8_t(0x50 | ((r + p) % 16)));
     }},
    {"pattern-loop",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, C2, TONE, 0, 0).event(p, 1, 0, E2, TONE, 0xE, 0x60).event(p, 2, 0, G2, TONE, 0, 0);
       b.event(p, 3, 0, 0, 0, 0xE, 0x62);
       for (int r = 4; r < rows; r += 2) b.event(p, r, 0, r % 4 ? C3 : C2, TONE, 0, 0);
     }},
    {"retrigger", notes(4, G2, DRUM, 0xE, 0x92, 0xE, 0x93)},
    {"fine-volume",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; ++r) b.event(p, r, 0, r % 8 ? 0 : C2, r % 8 ? 0 : TONE, 0xE, r % 8 < 4 ? 0xB6 : 0xA3);
     }},
    {"note-cut",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, C2, TONE, 0xE, uint8_t(0xC0 | (r / 2 % 4)));
     }},
    {"note-delay",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, r % 4 ? A2 : C2, TONE, 0xE, uint8_t(0xD0 | (r / 2 % 4)));
     }},
    {"pattern-delay",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, r % 4 ? E2 : C2, TONE, 0, 0);
       b.event(p, 2, 1, 0, 0, 0xE, 0xE2).event(p, 3, 0, 0, 0, 0xA, 0x04);
     }},
    {"speed-and-bpm",
     [](ModBuilder& b, int p, int rows) {
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, r % 4 ? E2 : C2, TONE, 0, 0);
       b.event(p, rows / 2, 1, 0, 0, 0xF, uint8_t(speedOf(p) + 1)).event(p, rows / 2 + 1, 1, 0, 0, 0xF, 0x90);
     }},
    {"jump-with-break",
     [](ModBuilder& b, int p, int rows) {
       // B then D: to the next position's row 1; D then B: to its row 0.
       for (int r = 0; r < rows; r += 2) b.event(p, r, 0, r % 4 ? G2 : C2, TONE, 0, 0);
       const bool jumpFirst = p % 2 == 0;
       b.event(p, rows - 1, jumpFirst ? 0 : 2, 0, 0, 0xB, uint8_t(p + 1));
       b.event(p, rows - 1, jumpFirst ? 2 : 0, 0, 0, 0xD, 0x01);
     }},
    {"notes-and-instruments",
     [](ModBuilder& b, int p, int rows) {
       b.event(p, 0, 0, p == 0 ? C2 : 0, 0, 0, 0);  // before any instrument: not heard
       b.event(p, 2, 0, C2, TONE, 0, 0).event(p, 3, 0, E2, 0, 0, 0);
       b.event(p, 4, 0, 0, QUIET_TONE, 0, 0);  // its volume at once
       b.event(p, 6, 0, 0, SQUARE, 0, 0);      // its sample at the end of the tone's loop
       if (rows > 8) b.event(p, 8, 0, G2, 0, 0, 0);
     }},
};

TEST(TickProbes, EachCommandAtLeastAsCloseToOpenmptAsXmp) {
  const std::string missing = test::ProbeRenders::missingTools(true);
  if (!missing.empty()) GTEST_SKIP() << missing;
  const fs::path dir = uniqueTempFolder("rux-tick-probes");
  fs::create_directories(dir);
  test::ProbeRenders renders(dir);
  struct Scores {
    test::ProbeScore rux, xmp;
  };
  // As many probes at once as there are cores, for the players' and the comparer's processes.
  const std::size_t lanes = std::max(2u, std::thread::hardware_concurrency());
  std::vector<Scores> scores(PROBES.size());
  for (std::size_t first = 0; first < PROBES.size(); first += lanes) {
    std::vector<std::future<void>> running;
    for (std::size_t i = first; i < std::min(PROBES.size(), first + lanes); ++i)
      running.push_back(std::async(std::launch::async, [&, i] {
        scores[i].rux = renders.measure(PROBES[i].name, sections(PROBES[i].cells).build());
        scores[i].xmp = renders.measureXmp(PROBES[i].name);
      }));
    for (auto& r : running) r.get();
  }
  for (std::size_t i = 0; i < PROBES.size(); ++i) {
    const auto& [rux, xmp] = scores[i];
    const char* name = PROBES[i].name;
    std::printf("tick probe %-22s RUX envelope %.3f pitch %6.3f (%2d)  xmp %.3f %6.3f  %.2f s against %.2f s\n", name,
                rux.envelope, rux.pitch, rux.windows, xmp.envelope, xmp.pitch, rux.ours, rux.reference);
    EXPECT_GE(rux.envelope, xmp.envelope - 0.01) << name;
    if (rux.windows >= 3) {
      EXPECT_GE(rux.pitch, xmp.pitch - 1.001 / rux.windows) << name;
    }
    EXPECT_NEAR(rux.ours, rux.reference, 0.01 * rux.reference) << name;
  }
  if (!std::getenv("RUX_KEEP_PROBES")) fs::remove_all(dir);
}

}  // namespace
}  // namespace rux
