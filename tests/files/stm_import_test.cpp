#include <gtest/gtest.h>

#include <cmath>

#include "files/foreign_module.h"
#include "tests/support/foreign_files.h"

namespace rux {
namespace {

struct Imported {
  Module module;
  ImportResult result;
};

Imported importStm(const std::vector<uint8_t>& file, ForeignFormat format = ForeignFormat::STM, uint16_t iHertz = 8448,
                   Paragraph top = MemoryArena::DEFAULT_TOP) {
  Imported out{Module(MemoryArena::DEFAULT_FIRST, top), {}};
  out.result = convertStm(file, format, iHertz, out.module);
  return out;
}

// Scream Tracker 2's tempo byte: the high nibble is the speed, ticks a row, at ST2's tick
// rate (the low nibble slows it). 0x60 is speed 6 at 50 ticks a second (125 bpm): rows of
// 0.12 s. A byte with speed 0 plays 0x60. The song plays on its own ticks from that speed and
// bpm.
TEST(StmImport, TempoByteGivesTheRowLength) {
  struct Case {
    uint8_t tempo;
    double rowSeconds;
  };
  for (Case c : {Case{0x60, 0.12}, Case{0x10, 0.02}, Case{0x80, 0.16}, Case{0x00, 0.12}, Case{0x05, 0.12}}) {
    Imported in = importStm(StmBuilder().order(0, 0).header(32, c.tempo).build());
    const SongHeader& h = in.module.header;
    EXPECT_NEAR(h.firstSpeed * 2.5 / h.firstBpm, c.rowSeconds, 0.0005) << int(c.tempo);
  }
  // ST2's effect A is the tempo byte anew, speed and tick rate.
  Imported in = importStm(StmBuilder().order(0, 0).event(0, 1, 0, {0xFF, 0x01, 0x81, 0x30}).build());
  const NoteEvent a = in.module.event(in.module.orderList[1], 1, 0);
  EXPECT_EQ(a.effect(), EFFECT_A);
  EXPECT_EQ(a.parameter(), 0x30);
}

TEST(StmImport, HeaderValues) {
  Imported in = importStm(StmBuilder().header(34, 64).build());
  ASSERT_TRUE(in.result.accepted());
  EXPECT_EQ(in.module.header.name.str(), "Song" + std::string(28, ' '));
  EXPECT_EQ(in.module.header.masterVolume, 100);
  EXPECT_EQ(in.module.header.signatureTop, 16);
  EXPECT_EQ(in.module.header.signatureBottom, 16);
  EXPECT_EQ(in.module.header.amigaPeriods, SONG_TICKS_SCREAM_TRACKER_2) << "the song plays on its own ticks";
  EXPECT_EQ(in.result.iHertz, 8448);
  EXPECT_EQ(in.module.patterns[0].name.str(), "End       ");
  EXPECT_TRUE(in.result.messages.empty());
}

// A cell's volume column (0..64, 65 none) is its event's volume, the instrument's volume where
// the cell names an instrument and no volume; the samples keep their level. MTM files, RUX's
// other format, keep volumes as percentages of their samples.
TEST(StmImport, CellsKeepTheirVolumeColumn) {
  StmBuilder stm;
  stm.instrument(1, "A", {1, 2}, 0, 0xFFFF, 32, 8448).instrument(2, "B", {1, 2}, 0, 0xFFFF, 200, 8448).order(0, 0);
  stm.event(0, 0, 0, {0x24, 0x09, 0x80, 0x00})    // instrument 1, no volume: 32
      .event(0, 2, 0, {0xFF, 0x04, 0x20, 0x00})   // volume 0x20 / 2 + 4 = 20
      .event(0, 4, 0, {0x24, 0x11, 0x80, 0x00});  // instrument 2: 64 (200 taken as 64)
  Imported in = importStm(stm.header(34, 32).build());
  EXPECT_EQ(in.module.header.masterVolume, 50);
  EXPECT_EQ(in.module.samples[1].volume, 100);
  const int pattern = in.module.orderList[1];
  const uint8_t expected[] = {32, 65, 20, 65, 64, 65};
  for (uint32_t r = 0; r < 6; ++r) EXPECT_EQ(in.module.event(pattern, r, 0).volume(), expected[r]) << r;

  StmBuilder mtm;
  mtm.instrument(1, "A", {1, 2}, 0, 0xFFFF, 128, 8448).instrument(2, "B", {1, 2}, 0, 0xFFFF, 64, 8448);
  Imported m = importStm(mtm.header(34, 128).build(false), ForeignFormat::MTM);
  EXPECT_EQ(m.module.header.masterVolume, 100);
  EXPECT_EQ(m.module.samples[1].volume, 100);
  EXPECT_EQ(m.module.samples[2].volume, 50);
  EXPECT_EQ(importStm(StmBuilder().header(34, 64).build(false), ForeignFormat::MTM).module.header.masterVolume, 50);
}

// The song plays its orders up to the first 99 or the first pattern the file does not hold;
// STM pattern p is RUX's p + 1.
TEST(StmImport, OrdersPlayInTurn) {
  StmBuilder stm(2);
  stm.order(0, 0).order(1, 1).order(2, 0).order(3, 99).order(4, 1);
  stm.event(0, 0, 0, {0x24, 0x09, 0x80, 0x00}).event(1, 0, 0, {0x30, 0x09, 0x80, 0x00});
  Imported in = importStm(stm.build());
  EXPECT_NE(in.module.orderList[1], in.module.orderList[2]);
  EXPECT_EQ(in.module.orderList[1], in.module.orderList[3]);
  EXPECT_EQ(in.module.orderList[4], 0);
  EXPECT_EQ(in.module.event(in.module.orderList[2], 0, 0).note(), 0x50);
  Imported missing = importStm(StmBuilder(1).order(0, 0).order(1, 5).order(2, 0).build());
  EXPECT_EQ(missing.module.orderList[2], 0);
  expectSoundLayout(in.module);
}

TEST(StmImport, CellsBecomeRuxEvents) {
  StmBuilder stm;
  stm.order(0, 0)
      .event(0, 0, 0, {0xFF, 0x01, 0x80, 0x00})   // nothing: the track keeps no sample
      .event(0, 1, 0, {0x24, 0x01, 0x80, 0x00})   // note without instrument: two octaves up
      .event(0, 0, 1, {0x30, 0x19, 0x80, 0x00})   // note with instrument 3
      .event(0, 1, 1, {0x31, 0x01, 0x80, 0x00})   // note without instrument: none
      .event(0, 2, 2, {0xFE, 0x09, 0x80, 0x00})   // note off stays
      .event(0, 3, 2, {230, 0x09, 0x80, 0x00})    // would leave RUX's octaves: no note
      .event(0, 0, 3, {0x24, 0x09, 0x8A, 0x37});  // ST2's J is the arpeggio
  Imported in = importStm(stm.build());
  const int p = in.module.orderList[1];
  EXPECT_EQ(in.module.event(p, 1, 0).note(), 0x44);
  EXPECT_EQ(in.module.event(p, 0, 1).note(), 0x50);
  EXPECT_EQ(in.module.event(p, 0, 1).sample(), 3);
  EXPECT_EQ(in.module.event(p, 1, 1).sample(), 0);
  EXPECT_EQ(in.module.event(p, 2, 2).note(), NOTE_OFF);
  EXPECT_EQ(in.module.event(p, 3, 2).note(), NOTE_NONE);
  EXPECT_EQ(in.module.event(p, 0, 3).effect(), 12);
  EXPECT_EQ(in.module.event(p, 0, 3).parameter(), 0x37);
}

TEST(StmImport, SamplesAtIHertzKeepLengthAndLoops) {
  std::vector<uint8_t> data{0x00, 0x7F, 0x80, 0xFF, 0x10};
  StmBuilder stm;
  stm.instrument(1, "KICK.SMP", data, 1, 4, 64, 8448)
      .instrument(2, "NOLOOP", {1}, 0, 0xFFFF, 64, 8448)
      .instrument(3, "FROMSTART", {1, 2, 3}, 0, 2, 64, 8448);
  Imported in = importStm(stm.build());
  const SampleSlot& s = in.module.samples[1];
  EXPECT_EQ(s.name.str(), "KICK.SMP    ");
  EXPECT_EQ(s.length, 5);
  EXPECT_EQ(s.loopStart, 1);
  EXPECT_EQ(s.loopEnd, 4);
  EXPECT_EQ(s.midiFlags, 1);
  EXPECT_EQ(test::sampleData(in.module, 1), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F, 0x90}));
  EXPECT_FALSE(in.module.samples[2].hasLoop());
  EXPECT_EQ(in.module.samples[2].loopEnd, NO_LOOP);
  EXPECT_EQ(in.module.samples[3].loopStart, 0);
  EXPECT_EQ(in.module.samples[3].loopEnd, 2);
  EXPECT_EQ(in.module.samples[0].length, 0);
  EXPECT_EQ(in.module.samples[0].segment, in.module.arena.top() - 1);
  EXPECT_EQ(in.module.samples[0].midiFlags, 0);
  expectSoundLayout(in.module);
}

TEST(StmImport, SamplesAreConvertedToIHertz) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 40; ++i) data.push_back(uint8_t(i));
  StmBuilder stm;
  stm.instrument(1, "FAST", data, 10, 20, 64, 16896)
      .instrument(2, "SLOW", data, 10, 20, 64, 4224)
      .instrument(3, "ZERO", data, 10, 20, 64, 0);
  Imported in = importStm(stm.build());
  const SampleSlot& fast = in.module.samples[1];
  EXPECT_EQ(fast.length, 20);
  EXPECT_EQ(fast.loopStart, 5);
  EXPECT_EQ(fast.loopEnd, 10);
  std::vector<uint8_t> halved;
  for (int i = 1; i < 40; i += 2) halved.push_back(uint8_t(i ^ 0x80));
  EXPECT_EQ(test::sampleData(in.module, 1), halved);
  const SampleSlot& slow = in.module.samples[2];
  EXPECT_EQ(slow.length, 80);
  EXPECT_EQ(slow.loopStart, 20);
  EXPECT_EQ(slow.loopEnd, 40);
  std::vector<uint8_t> doubled;
  for (int i = 0; i < 40; ++i) doubled.insert(doubled.end(), 2, uint8_t(i ^ 0x80));
  EXPECT_EQ(test::sampleData(in.module, 2), doubled);
  // C2 speed 0 reads as Scream Tracker's standard 8448.
  EXPECT_EQ(in.module.samples[3].length, 40);
  expectSoundLayout(in.module);
}

TEST(StmImport, GrowingSamplesAreCutToTheRoomAndSayItOnce) {
  // An arena with room for the patterns and little more: the samples cannot double.
  std::vector<uint8_t> data(1600, 0x11);
  StmBuilder stm;
  stm.order(0, 0);  // the song's one pattern of 64 rows
  for (int n = 1; n <= 3; ++n) stm.instrument(n, "S", data, 1000, 1500, 64, 4224);
  Paragraph top = Paragraph(MemoryArena::DEFAULT_FIRST + 257 + 64 + 32 + 3 * 101 + 150);
  Imported in = importStm(stm.build(), ForeignFormat::STM, 8448, top);
  ASSERT_TRUE(in.result.accepted());
  EXPECT_EQ(in.result.messages, std::vector<std::string>{MESSAGE_CUT_SAMPLES});
  EXPECT_GT(in.module.samples[1].length, 1600);
  EXPECT_LT(in.module.samples[1].length, 3200);
  EXPECT_GT(in.module.samples[3].length, 0);
  expectSoundLayout(in.module);
  int cutBeforeLoop = 0;
  for (int n = 1; n <= 3; ++n) {
    const SampleSlot& s = in.module.samples[n];
    // A loop that would start past the cut end is dropped; one that starts inside stays.
    EXPECT_EQ(s.hasLoop(), s.length > 2000) << n;
    if (s.hasLoop()) {
      EXPECT_EQ(s.loopStart, 2000) << n;
    }
    cutBeforeLoop += s.length <= 2000;
  }
  EXPECT_GT(cutBeforeLoop, 0);
}

TEST(StmImport, SongFilesHaveNoSampleData) {
  StmBuilder stm(1, 1);
  stm.instrument(1, "KICK", {1, 2, 3, 4}, 0, 2, 64, 8448);
  std::vector<uint8_t> file = stm.build();
  Imported in = importStm(file);
  EXPECT_EQ(in.module.samples[1].length, 0);
  EXPECT_EQ(in.module.samples[1].name.str(), "KICK        ");
  EXPECT_FALSE(in.module.samples[1].hasLoop());
  EXPECT_EQ(in.module.samples[1].loopEnd, NO_LOOP);
  // A file of another type is none of these files.
  for (const int type : {0, 3, 4, 7, 16, int('a')}) {
    file[29] = uint8_t(type);
    EXPECT_EQ(importStm(file).result.messages, std::vector<std::string>{"Not a STM-file! Can't load."}) << int(type);
    EXPECT_EQ(importStm(file, ForeignFormat::MTM).result.messages,
              std::vector<std::string>{"Not a MTM-file! Can't load."})
        << int(type);
  }
}

// Scream Tracker 3's modules ("SCRM" at 44) are sometimes named as STMs; the module stays as
// it was.
TEST(StmImport, ScreamTracker3ModulesAreRefusedByName) {
  std::vector<uint8_t> file = StmBuilder().order(0, 0).build();
  putText(file, 44, "SCRM");
  Imported in = importStm(file);
  EXPECT_FALSE(in.result.accepted());
  EXPECT_EQ(in.result.messages, std::vector<std::string>{"Scream Tracker 3 module (S3M), not an STM! Can't load."});
}

TEST(StmImport, WithoutEndOfTextMarkTheFileIsRefused) {
  Imported in = importStm(StmBuilder().header(28, 0).build());
  EXPECT_FALSE(in.result.accepted());
  EXPECT_EQ(in.result.messages, std::vector<std::string>{"Not a STM-file! Can't load."});
  // An MTM does not test the mark.
  EXPECT_TRUE(importStm(StmBuilder().header(28, 0).build(false), ForeignFormat::MTM).result.accepted());
}

TEST(StmImport, DeclaredSamplesTooLargeForTheArenaAreRefused) {
  StmBuilder stm;
  std::vector<uint8_t> big(60000, 0);
  for (int n = 1; n <= 31; ++n) stm.instrument(n, "BIG", big, 0, 0xFFFF, 64, 8448);
  Imported in = importStm(stm.build());
  EXPECT_FALSE(in.result.accepted());
  EXPECT_EQ(in.result.messages.back(), REFUSAL_OUT_OF_MEMORY);
}

// Without its 48-byte header a file holds no song: refused (an STM without its mark first
// says it is none), where before an empty MTM replaced the song with a silent empty one.
// A file that ends before its patterns do has no song; one whose sample data are missing
// imports (ShortFileReadsAsZero).
TEST(StmImport, FileThatEndsBeforeItsSamplesIsRefused) {
  const std::vector<uint8_t> whole = StmBuilder().build();
  struct Case {
    ForeignFormat format;
    std::size_t size;
    const char* message;  // nullptr: imported
  };
  for (const Case& c :
       {Case{ForeignFormat::STM, 0, "Not a STM-file! Can't load."},
        Case{ForeignFormat::STM, 28, "Not a STM-file! Can't load."},
        Case{ForeignFormat::STM, 29, "File is cut short! Can't load."},
        Case{ForeignFormat::STM, 47, "File is cut short! Can't load."},
        Case{ForeignFormat::STM, 48, "File is cut short! Can't load."},
        Case{ForeignFormat::STM, 1084, "File is cut short! Can't load."},
        Case{ForeignFormat::STM, 2191, "File is cut short! Can't load."}, Case{ForeignFormat::STM, 2192, nullptr},
        Case{ForeignFormat::MTM, 0, "File is cut short! Can't load."},
        Case{ForeignFormat::MTM, 47, "File is cut short! Can't load."},
        Case{ForeignFormat::MTM, 1167, "File is cut short! Can't load."}, Case{ForeignFormat::MTM, 2192, nullptr}}) {
    Imported in = importStm(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(c.size)), c.format);
    const std::string what = std::to_string(int(c.format)) + " of " + std::to_string(c.size) + " bytes";
    EXPECT_EQ(in.result.accepted(), c.message == nullptr) << what;
    if (c.message) {
      EXPECT_EQ(in.result.messages, std::vector<std::string>{c.message}) << what;
    } else {
      expectSoundLayout(in.module);
    }
  }
}

TEST(StmImport, ShortFileReadsAsZero) {
  StmBuilder stm(2);
  stm.instrument(1, "S", std::vector<uint8_t>(64, 0x05), 0, 0xFFFF, 64, 8448);
  std::vector<uint8_t> file = stm.build();
  file.resize(file.size() - 32);
  Imported in = importStm(file);
  ASSERT_TRUE(in.result.accepted());
  EXPECT_EQ(in.result.code, ImportCode::DAMAGED);
  EXPECT_EQ(in.result.messages, std::vector<std::string>{"Error while converting. (I:01, O:00032)"});
  std::vector<uint8_t> data = test::sampleData(in.module, 1);
  EXPECT_EQ(data[0], 0x85);
  EXPECT_EQ(data[63], 0x80);  // missing: silence
  expectSoundLayout(in.module);
}

TEST(MtmImport, MidiSettings) {
  struct Case {
    uint8_t channel, program;
    uint8_t flags;
    int programIndex;  // -1: no entry changes
    uint8_t programValue;
  };
  for (Case c : {Case{1, 5, 0, 0, 5}, Case{10, 0, 9, 9, 0}, Case{3, 135, 66, 2, 5}, Case{0, 7, 128, -1, 0},
                 Case{2, 129, 1, 1, 1}, Case{2, 130, 0x41, -1, 0}, Case{20, 4, 19, 3, 4}}) {
    StmBuilder mtm;
    mtm.instrument(1, "S", {1, 2}, 0, 0xFFFF, 128, 8448, c.channel, c.program);
    Module module;
    module.midiPrograms.fill(77);
    ImportResult result = convertStm(mtm.build(false), ForeignFormat::MTM, 8448, module);
    ASSERT_TRUE(result.accepted());
    EXPECT_EQ(module.samples[1].midiFlags, c.flags) << int(c.channel) << " " << int(c.program);
    for (int k = 0; k < 16; ++k)
      EXPECT_EQ(module.midiPrograms[k], k == c.programIndex ? c.programValue : 77)
          << int(c.channel) << " " << int(c.program) << " entry " << k;
  }
}

TEST(MtmImport, MidiNotes) {
  struct Case {
    uint8_t note, midiNote;
  };
  for (Case c : {Case{60, 0x50}, Case{200, 0}, Case{0, 0}, Case{13, 0x11}}) {
    StmBuilder mtm;
    mtm.instrument(1, "S", {1, 2}, 0, 0xFFFF, 128, 8448, 1, 0, c.note);
    Imported in = importStm(mtm.build(false), ForeignFormat::MTM);
    EXPECT_EQ(in.module.samples[1].midiNote, c.midiNote) << int(c.note);
  }
}

TEST(MtmImport, SampleDataIsUnpaddedButBlocksAreRounded) {
  std::vector<uint8_t> a(100, 1), b(37, 2), c(16, 3);
  StmBuilder mtm;
  mtm.instrument(1, "A", a, 0, 0xFFFF, 128, 8448)
      .instrument(2, "B", b, 0, 0xFFFF, 128, 8448)
      .instrument(3, "C", c, 0, 0xFFFF, 128, 8448);
  Imported in = importStm(mtm.build(false), ForeignFormat::MTM);
  const auto& s = in.module.samples;
  EXPECT_EQ(s[0].segment - s[1].segment, 8);
  EXPECT_EQ(s[1].segment - s[2].segment, 4);
  EXPECT_EQ(s[2].segment - s[3].segment, 2);
  EXPECT_EQ(test::sampleData(in.module, 2), std::vector<uint8_t>(37, 0x82));
  EXPECT_EQ(test::sampleData(in.module, 3), std::vector<uint8_t>(16, 0x83));
}

}  // namespace
}  // namespace rux
