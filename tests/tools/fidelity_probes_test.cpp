// Probe MODs, one effect each, imported and rendered by ruxtool as a user renders them, and
// scored against openmpt123's rendering by the shared compare-renders: the loudness envelopes
// must correlate by 0.85 at least, 75 % of the pitch windows lie within 15 cents and the
// playing time within 1 %. The probes are a few seconds long.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/foreign_files.h"
#include "tests/temp_folder.h"
#include "probe_renders.h"

namespace rux {
namespace {

namespace fs = std::filesystem;
using test::beatSample;
using test::drumSample;
using test::ProbeScore;
using test::toneSample;

// Periods of the MOD's notes.
constexpr uint16_t C1 = 856, C2 = 428, E2 = 339, G2 = 285, A2 = 254, C3 = 214;
// MOD effects.
constexpr uint8_t ARPEGGIO = 0x0, PORTA_UP = 0x1, PORTA_DOWN = 0x2, TONE_PORTA = 0x3, VIBRATO = 0x4, VOLUME_SLIDE = 0xA,
                  JUMP = 0xB, SET_VOLUME = 0xC, BREAK = 0xD, EXTENDED = 0xE, SPEED = 0xF;

// Instrument 1 the tone, 2 the drum, 3 the beat; the song is positions 0..patterns − 1. The
// beat on track 4, on irregular rows, gives the loudness envelope a shape to compare and to
// align the renderings by (a held tone has none, a regular beat many); its EA0 (a fine volume
// slide of 0) marks the file as ProTracker's.
constexpr int BEAT_ROWS[] = {0, 3, 4, 10, 13, 17, 24, 26, 31, 36, 38, 45, 50, 51, 58, 61};
ModBuilder probe(int patterns) {
  ModBuilder b(patterns);
  b.instrument(1, "tone", toneSample(), 0, 16, 64).instrument(2, "drum", drumSample(), 0, 1, 64);
  b.instrument(3, "beat", beatSample(), 0, 1, 64);
  b.songLength(uint8_t(patterns));
  for (int p = 0; p < patterns; ++p) {
    b.position(p, uint8_t(p));
    for (int r : BEAT_ROWS) b.event(p, (r + 5 * p) % 64, 3, r % 2 ? 404 : 428, 3, EXTENDED, 0xA0);
  }
  return b;
}

class FidelityProbes : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-probes");
  test::ProbeRenders renders{dir};
  void SetUp() override {
    const std::string missing = test::ProbeRenders::missingTools(false);
    if (!missing.empty()) GTEST_SKIP() << missing;
    fs::create_directories(dir);
  }
  // RUX_KEEP_PROBES keeps the probe files and renderings in the temporary folder.
  void TearDown() override {
    if (!std::getenv("RUX_KEEP_PROBES")) fs::remove_all(dir);
  }

  ProbeScore measure(const std::string& name, const std::vector<uint8_t>& mod) {
    const ProbeScore s = renders.measure(name, mod);
    std::printf("probe %-16s envelope %.3f  pitch %s (%d windows)  %.2f s against %.2f s\n", name.c_str(), s.envelope,
                s.pitch < 0 ? "  -  " : std::to_string(s.pitch).substr(0, 5).c_str(), s.windows, s.ours, s.reference);
    return s;
  }

  // pitchShare: the share of pitch windows within 15 cents asked for; a share of fewer than
  // three windows says nothing of the pitch.
  void expectAsInOpenmpt(const std::string& name, const ModBuilder& mod, double pitchShare = 0.75) {
    const ProbeScore s = measure(name, mod.build());
    EXPECT_GE(s.envelope, 0.85) << name;
    if (s.windows >= 3) {
      EXPECT_GE(s.pitch, pitchShare) << name;
    }
    EXPECT_NEAR(s.ours, s.reference, 0.01 * s.reference) << name;
  }
};

TEST_F(FidelityProbes, PitchOfC2AndOfEveryFinetune) {
  // Instruments 4..19 the tone with finetune −8..7, each playing C-2 for three rows of speed 10.
  ModBuilder b = probe(1);
  for (int n = 0; n < 16; ++n) b.instrument(n + 4, "tone", toneSample(), 0, 16, 64).finetune(n + 4, n - 8);
  b.event(0, 0, 1, 0, 0, SPEED, 10);
  for (int n = 0; n < 16; ++n) b.event(0, 3 * n, 0, C2, uint8_t(n + 4), 0, 0);
  b.event(0, 47, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("finetunes", b);
}

TEST_F(FidelityProbes, TonesASemitoneApartBeatAsTheirPeriodsMake) {
  // C-2 and C#2 held together beat some 15 times a second: the beat comes and goes with the
  // loudness as often as the two pitches are apart, which a few cents off either pitch change
  // by several beats over the song. The periods of the Amiga's table, at their exact steps.
  constexpr uint16_t C_SHARP2 = 404, D2 = 381;
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, 0, 0).event(0, 0, 1, C_SHARP2, 1, 0, 0);
  b.event(0, 24, 0, C_SHARP2, 1, 0, 0).event(0, 24, 1, D2, 1, 0, 0);
  b.event(0, 47, 2, 0, 0, BREAK, 0);
  expectAsInOpenmpt("beating", b);
}

TEST_F(FidelityProbes, SetVolumeLastsOverEmptyRows) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, SET_VOLUME, 0x40).event(0, 8, 0, C2, 1, SET_VOLUME, 0x10);
  b.event(0, 16, 0, 0, 0, SET_VOLUME, 0x30).event(0, 24, 0, E2, 1, SET_VOLUME, 0x08);
  b.event(0, 31, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("set-volume", b);
}

TEST_F(FidelityProbes, VolumeSlideOnItsRowsOnly) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, 0, 0);
  for (int r = 1; r < 8; ++r) b.event(0, r, 0, 0, 0, VOLUME_SLIDE, 0x02);
  for (int r = 16; r < 22; ++r) b.event(0, r, 0, 0, 0, VOLUME_SLIDE, 0x30);
  b.event(0, 40, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("volume-slide", b);
}

TEST_F(FidelityProbes, PortamentoUpDownAndToANote) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, 0, 0);
  for (int r = 2; r < 10; ++r) b.event(0, r, 0, 0, 0, PORTA_UP, 0x02);
  b.event(0, 14, 0, A2, 1, 0, 0);
  for (int r = 16; r < 24; ++r) b.event(0, r, 0, 0, 0, PORTA_DOWN, 0x03);
  b.event(0, 28, 0, C2, 1, 0, 0).event(0, 32, 0, G2, 0, TONE_PORTA, 0x04);
  for (int r = 33; r < 44; ++r) b.event(0, r, 0, 0, 0, TONE_PORTA, 0x00);
  b.event(0, 51, 1, 0, 0, BREAK, 0);
  // The imported song moves the Amiga's periods, a quarter period a tick at RUX's slowest.
  expectAsInOpenmpt("portamento", b);
}

TEST_F(FidelityProbes, FinePortamentoOnHighNotesOfAShortLoop) {
  // The tone's loop is 32 bytes: at C-3 and B-3 a voice passes its end every few output ticks.
  constexpr uint16_t B3 = 113;
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C3, 1, 0, 0);
  for (int r = 4; r < 16; r += 2) b.event(0, r, 0, 0, 0, EXTENDED, 0x23);
  b.event(0, 20, 0, B3, 1, 0, 0);
  for (int r = 24; r < 36; r += 2) b.event(0, r, 0, 0, 0, EXTENDED, 0x24);
  b.event(0, 43, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("fine-portamento", b);
}

TEST_F(FidelityProbes, VibratoHeldOverRows) {
  ModBuilder b = probe(1);
  // Speed 6 on five ticks of six: five positions a tick, as RUX's vibrato moves.
  b.event(0, 0, 0, C2, 1, VIBRATO, 0x66);
  for (int r = 1; r < 32; ++r) b.event(0, r, 0, 0, 0, VIBRATO, 0x00);
  b.event(0, 47, 1, 0, 0, BREAK, 0);
  // The imported song swings the Amiga's period as ProTracker does, down first.
  expectAsInOpenmpt("vibrato", b);
}

TEST_F(FidelityProbes, Arpeggio) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, ARPEGGIO, 0x47);
  for (int r = 1; r < 16; ++r) b.event(0, r, 0, 0, 0, ARPEGGIO, 0x47);
  for (int r = 16; r < 32; ++r) b.event(0, r, 0, 0, 0, ARPEGGIO, 0x37);
  b.event(0, 39, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("arpeggio", b);
}

TEST_F(FidelityProbes, RetriggerNoteCutAndNoteDelay) {
  struct Case {
    const char* name;
    uint8_t first, second;  // E-command parameters of the notes, alternately
  };
  for (Case c : {Case{"retrigger", 0x93, 0x92}, Case{"note-cut", 0xC2, 0xC4}, Case{"note-delay", 0xD3, 0xD0}}) {
    ModBuilder b = probe(1);
    for (int r = 0; r < 32; r += 4) b.event(0, r, 0, r % 8 ? G2 : C2, 2, EXTENDED, r % 8 ? c.second : c.first);
    // The tone at A2, not in unison with the drum's G2 (two voices of one pitch add up or
    // cancel as their phases fall, which no two players get alike).
    for (int r = 0; r < 32; r += 8) b.event(0, r + 2, 1, A2, 1, EXTENDED, c.first);
    b.event(0, 31, 2, 0, 0, BREAK, 0);
    expectAsInOpenmpt(c.name, b);
  }
}

TEST_F(FidelityProbes, PatternDelay) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, 0, 0).event(0, 4, 0, E2, 1, EXTENDED, 0xE3).event(0, 8, 0, G2, 1, EXTENDED, 0xE7);
  b.event(0, 12, 0, C3, 1, 0, 0).event(0, 15, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("pattern-delay", b);
}

TEST_F(FidelityProbes, PatternLoop) {
  ModBuilder b = probe(1);
  b.event(0, 0, 0, C2, 1, 0, 0).event(0, 2, 0, E2, 1, EXTENDED, 0x60).event(0, 4, 0, G2, 1, 0, 0);
  b.event(0, 7, 0, 0, 0, EXTENDED, 0x63).event(0, 8, 0, C3, 1, 0, 0).event(0, 11, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("pattern-loop", b);
}

TEST_F(FidelityProbes, BreakToARowAndJumpWithBreakOnOneRow) {
  // Position 0 breaks to row 10 of position 1; there a jump and a break on one row go to row 5
  // of position 3, skipping position 2.
  ModBuilder b = probe(4);
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < 64; r += 4) b.event(p, r, 0, uint16_t(C2 - 20 * p), 1, 0, 0);
  b.event(0, 11, 1, 0, 0, BREAK, 0x10);
  b.event(1, 21, 1, 0, 0, JUMP, 3).event(1, 21, 2, 0, 0, BREAK, 0x05);
  b.event(3, 30, 1, 0, 0, BREAK, 0);
  expectAsInOpenmpt("break-and-jump", b);
}

TEST_F(FidelityProbes, SpeedAndBpmOnTheFirstRow) {
  ModBuilder b = probe(1);
  // The speed acts on its own row; a bpm from the row's second tick on.
  b.event(0, 0, 0, C2, 1, SPEED, 3).event(0, 6, 1, 0, 0, SPEED, 80);
  for (int r = 4; r < 64; r += 4) b.event(0, r, 0, r % 8 ? E2 : C2, 1, 0, 0);
  expectAsInOpenmpt("first-row-speed", b);
}

TEST_F(FidelityProbes, SongEndingOnABreakPlaysItsLastRow) {
  ModBuilder b = probe(2);
  b.event(0, 0, 0, C2, 1, 0, 0).event(1, 0, 0, E2, 1, 0, 0).event(1, 7, 0, C1, 2, BREAK, 0);
  expectAsInOpenmpt("ends-on-break", b);
}

// A real MOD imported and saved again as a MOD by ruxtool plays in openmpt123 as the original
// does: RUX's rows, row lengths, volumes and effects back in the MOD's own terms.
TEST_F(FidelityProbes, ExportedMODsPlayInOpenmptAsTheOriginals) {
  for (const char* name : {"real/blue-damage.mod", "fidelity/reborning.mod"}) {
    const fs::path original = fs::path(RUX_CORPUS_DIR) / name;
    if (!fs::exists(original)) GTEST_SKIP() << original << " is absent";
    const fs::path saved = dir / "saved.mod", before = dir / "before.wav", after = dir / "after.wav";
    ASSERT_EQ(renders.ruxtool("convert " + original.string() + " " + saved.string()), 0) << name;
    ASSERT_EQ(renders.renderInOpenmpt(original, before), 0);
    ASSERT_EQ(renders.renderInOpenmpt(saved, after), 0);
    const ProbeScore s = renders.compare("export", after, before);
    std::printf("export %-22s envelope %.3f  pitch %.3f (%d windows)  %.2f s against %.2f s\n", name, s.envelope,
                s.pitch, s.windows, s.ours, s.reference);
    EXPECT_GE(s.envelope, 0.85) << name;
    EXPECT_GE(s.pitch, 0.75) << name;
    EXPECT_NEAR(s.ours, s.reference, 0.01 * s.reference) << name;
  }
}

}  // namespace
}  // namespace rux
