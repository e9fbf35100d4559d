#include <gtest/gtest.h>

#include <cmath>

#include "files/mod_periods.h"
#include "files/mod_song.h"
#include "files/foreign_module.h"
#include "tests/support/foreign_files.h"

namespace rux {
namespace {

struct Imported {
  Module module;
  ImportResult result;
};

Imported importMod(const std::vector<uint8_t>& file) {
  Imported out{Module(), {}};
  out.result = convertMod(file, out.module);
  return out;
}

// The RUX cell of a row the song plays: rows are RUX's patterns in play order.
NoteEvent played(const Imported& in, int position, uint32_t row, int track) {
  return in.module.event(in.module.orderList[position], row, track);
}

// Samples are held at four times the Amiga's C-2 rate where they fit: each byte four times.
constexpr uint16_t FOUR_TIMES_C2 = 33148;
std::vector<uint8_t> fourTimes(std::vector<uint8_t> bytes) {
  std::vector<uint8_t> out;
  for (uint8_t b : bytes) out.insert(out.end(), 4, b);
  return out;
}

TEST(ModImport, SignatureChoosesTheLayout) {
  for (std::string signature : {"M.K.", "FLT4", "4CHN", "M!K!"}) {
    ModBuilder mod(1, "M.K.");
    std::vector<uint8_t> file = mod.instrument(1, "one", {1, 2}, 0, 1, 64)
                                    .instrument(31, "last", {3, 4}, 0, 1, 64)
                                    .event(0, 0, 0, 428, 1, 0, 0)
                                    .build();
    putText(file, 1080, signature);
    Imported in = importMod(file);
    ASSERT_TRUE(in.result.accepted()) << signature;
    EXPECT_EQ(in.module.samples[31].name.str(), "last        ") << signature;
    EXPECT_EQ(played(in, 1, 0, 0).note(), 0x40) << signature;
  }
  // Any other four bytes at 1080: 15 instruments, patterns from 600.
  ModBuilder old(1, "old");
  old.instrument(15, "fifteen", {5, 6}, 0, 1, 64).event(0, 0, 1, 428, 15, 0, 0);
  std::vector<uint8_t> file = old.build();
  putBytes(file, 1080, {0x4D, 0x21, 0x4B, 0x22});
  Imported in = importMod(file);
  EXPECT_EQ(in.module.samples[15].name.str(), "fifteen     ");
  EXPECT_EQ(in.module.samples[16].length, 0);
  EXPECT_EQ(played(in, 1, 0, 1).note(), 0x40);
  EXPECT_EQ(played(in, 1, 0, 1).sample(), 15);
}

// Files RUX cannot play are refused with what they are, the scratch module of no use.
TEST(ModImport, OtherFormatsAreRefusedByName) {
  struct Case {
    std::string signature;
    const char* message;
  };
  for (const Case& c : {Case{"6CHN", "Not a four-track MOD (6CHN)! Can't load."},
                        Case{"8CHN", "Not a four-track MOD (8CHN)! Can't load."},
                        Case{"FLT8", "Not a four-track MOD (FLT8)! Can't load."},
                        Case{"CD81", "Not a four-track MOD (CD81)! Can't load."},
                        Case{"OCTA", "Not a four-track MOD (OCTA)! Can't load."},
                        Case{"16CH", "Not a four-track MOD (16CH)! Can't load."}}) {
    std::vector<uint8_t> file = ModBuilder(1).build();
    putText(file, 1080, c.signature);
    Imported in = importMod(file);
    EXPECT_FALSE(in.result.accepted()) << c.signature;
    EXPECT_EQ(in.result.messages, std::vector<std::string>{c.message});
  }
  std::vector<uint8_t> xm = ModBuilder(1).build();
  putText(xm, 0, "Extended Module: song");
  EXPECT_EQ(importMod(xm).result.messages,
            std::vector<std::string>{"FastTracker 2 module (XM), not a MOD! Can't load."});
  std::vector<uint8_t> packed = ModBuilder(1).instrument(1, "a", std::vector<uint8_t>(40, 0), 0, 1, 64).build();
  putText(packed, 1084 + 1024, "ADPCM");
  EXPECT_EQ(importMod(packed).result.messages,
            std::vector<std::string>{"MOD with ModPlug's ADPCM-packed samples! Can't load."});
}

// Mod's Grave's eight-track "M.K." files: restart byte 0, samples at finetune 0 and volume
// 64, and the size of eight-track patterns. The same file with a sample at another volume,
// or of another size, is a four-track MOD.
TEST(ModImport, ModsGraveEightTrackFilesAreRefused) {
  auto grave = [](uint8_t volume, std::size_t extra) {
    ModBuilder mod(2);
    mod.songLength(1).position(0, 0).position(1, 1).instrument(1, "a", {1, 2, 3, 4}, 0, 1, volume);
    std::vector<uint8_t> file = mod.build();
    file.insert(file.begin() + 1084 + 2048, 2048 + extra, 0);
    file[951] = 0;
    return file;
  };
  Imported eight = importMod(grave(64, 0));
  EXPECT_FALSE(eight.result.accepted());
  EXPECT_EQ(eight.result.messages, std::vector<std::string>{"Mod's Grave MOD of eight tracks! Can't load."});
  EXPECT_TRUE(importMod(grave(40, 0)).result.accepted());
  EXPECT_TRUE(importMod(grave(64, 2)).result.accepted());
}

// A file without its whole header has no song, where before an empty file imported as an empty
// song; with the header whole, what follows imports as far as it goes.
// A MOD that ends inside its header or its patterns has no song: one with a signature was cut
// short, one without (15 instruments) is no MOD. Whole patterns without their sample data
// import, the song damaged.
TEST(ModImport, FileThatEndsBeforeItsSamplesIsRefused) {
  const std::vector<uint8_t> old = ModBuilder(1, "old").build();
  const std::vector<uint8_t> wide = ModBuilder(1).build();
  auto first = [](const std::vector<uint8_t>& file, std::size_t size) {
    return std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(size));
  };
  struct Case {
    const std::vector<uint8_t>* file;
    std::size_t size;
    const char* message;
  };
  for (const Case& c :
       {Case{&old, 0, "File is cut short! Can't load."}, Case{&old, 20, "File is cut short! Can't load."},
        Case{&old, 599, "File is cut short! Can't load."}, Case{&old, 600, "Not an Amiga MOD! Can't load."},
        Case{&old, 1623, "Not an Amiga MOD! Can't load."}, Case{&wide, 1084, "File is cut short! Can't load."},
        Case{&wide, 2107, "File is cut short! Can't load."}}) {
    Imported in = importMod(first(*c.file, c.size));
    EXPECT_FALSE(in.result.accepted()) << c.size;
    EXPECT_EQ(in.result.messages, std::vector<std::string>{c.message}) << c.size;
  }
  Imported whole = importMod(old);
  EXPECT_EQ(whole.result.code, ImportCode::CLEAN);
  EXPECT_EQ(whole.module.patterns[1].rows, 64);
  const std::vector<uint8_t> sounding =
      ModBuilder(1).instrument(1, "S", std::vector<uint8_t>(400, 9), 0, 1, 64).build();
  Imported damaged = importMod(first(sounding, sounding.size() - 100));
  EXPECT_EQ(damaged.result.code, ImportCode::DAMAGED);
  EXPECT_EQ(damaged.result.messages, std::vector<std::string>{"Error while converting. (I:01, O:00100)"});
  EXPECT_EQ(damaged.module.patterns[1].rows, 64);
}

TEST(ModImport, HeaderValues) {
  Imported in = importMod(ModBuilder().build());
  EXPECT_EQ(in.module.header.name.str(), "Amiga song" + std::string(22, ' '));
  // Speed 6 at 125 bpm: rows of 0.12 s, RUX's tempo 125 at 16/16.
  EXPECT_EQ(in.module.header.tempoWhole, 125);
  EXPECT_EQ(in.module.header.tempoThousandths, 0);
  EXPECT_EQ(in.module.header.signatureBottom, 16);
  EXPECT_EQ(in.module.header.masterVolume, 100);
  EXPECT_EQ(in.module.header.amigaPeriods, SONG_TICKS_PROTRACKER) << "the song plays on its own ticks";
  EXPECT_EQ(in.module.header.firstSpeed, 6);
  EXPECT_EQ(in.module.header.firstBpm, 125);
  EXPECT_EQ(in.result.iHertz, FOUR_TIMES_C2);
  EXPECT_EQ(in.module.samples[0].length, 0);
  EXPECT_EQ(in.module.samples[0].midiFlags, 0);
  EXPECT_EQ(in.module.samples[17].midiFlags, 1);
}

// Every position names a pattern the file holds, in the song or not; the song plays its
// positions in turn, each pattern as often as the song names it.
TEST(ModImport, PatternsAreCountedOverAllPositions) {
  ModBuilder mod(7);
  mod.songLength(3).position(0, 0).position(1, 1).position(2, 0).position(100, 6);
  mod.instrument(1, "a", {1, 2}, 0, 1, 64).instrument(2, "after the patterns", {0x10, 0x11}, 0, 1, 64);
  mod.event(0, 0, 0, 428, 1, 0, 0).event(1, 0, 0, 214, 1, 0, 0).event(6, 0, 0, 856, 1, 0, 0);
  Imported in = importMod(mod.build());
  ASSERT_TRUE(in.result.accepted());
  EXPECT_EQ(played(in, 1, 0, 0).note(), 0x40);
  EXPECT_EQ(played(in, 2, 0, 0).note(), 0x50);
  EXPECT_EQ(played(in, 3, 0, 0).note(), 0x40);
  EXPECT_EQ(in.module.orderList[4], 0);
  EXPECT_EQ(in.module.orderList[1], in.module.orderList[3]) << "a pattern played alike is kept once";
  // The samples are read after pattern 6.
  EXPECT_EQ(test::sampleData(in.module, 2), fourTimes({0x90, 0x91}));
  expectSoundLayout(in.module);
}

TEST(ModImport, PeriodsBecomeNotesAlsoBeyondTheAmigasOctaves) {
  struct Case {
    uint16_t period;
    uint8_t note;
  };
  for (Case c : {Case{428, 0x40}, Case{430, 0x40}, Case{113, 0x5B}, Case{856, 0x30}, Case{1140, 0x27}, Case{1712, 0x20},
                 Case{57, 0x6B}, Case{0, NOTE_NONE}})
    EXPECT_EQ(ruxNoteForPeriod(c.period), c.note) << c.period;
  Imported in = importMod(ModBuilder().event(0, 0, 0, 1140, 1, 0, 0).build());
  EXPECT_EQ(played(in, 1, 0, 0).note(), 0x27);
  EXPECT_TRUE(in.result.messages.empty());
}

// A cell names its instrument (sample 0: none, the track keeps the one it has) and carries
// that instrument's volume, which the engine takes where the cell names one; Cxx is O.
TEST(ModImport, CellsKeepTheirInstrumentsAndVolumes) {
  ModBuilder mod;
  mod.instrument(1, "a", {1, 2}, 0, 1, 40).instrument(2, "b", {1, 2}, 0, 1, 64);
  mod.event(0, 0, 0, 428, 1, 0, 0)
      .event(0, 2, 0, 0, 0, 0xC, 0x10)
      .event(0, 4, 0, 428, 0, 0, 0)  // a note without an instrument
      .event(0, 8, 0, 0, 2, 0, 0)    // an instrument alone
      .event(0, 10, 0, 0, 0, 0xC, 0x50)
      .event(0, 0, 1, 428, 0x25, 0, 0);  // no instrument 37: none
  Imported in = importMod(mod.build());
  struct Cell {
    uint32_t row;
    uint8_t sample, volume, effect, parameter;
  };
  for (Cell c : {Cell{0, 1, 40, 0, 0}, Cell{2, 0, 64, EFFECT_O, 0x10}, Cell{4, 0, 64, 0, 0}, Cell{8, 2, 64, 0, 0},
                 Cell{10, 0, 64, EFFECT_O, 0x50}}) {
    const NoteEvent e = played(in, 1, c.row, 0);
    EXPECT_EQ(e.sample(), c.sample) << "row " << c.row;
    EXPECT_EQ(e.volume(), c.volume) << "row " << c.row;
    EXPECT_EQ(e.effect(), c.effect) << "row " << c.row;
    EXPECT_EQ(e.parameter(), c.parameter) << "row " << c.row;
  }
  EXPECT_EQ(played(in, 1, 0, 1).sample(), 0);
  EXPECT_EQ(in.module.samples[1].volume, 100) << "the sample keeps its own level";
}

// Each ProTracker command under its RUX letter, its parameter as it is but for B (positions from
// 1) and D (the row's decimal digits as a number, one beyond the pattern its first).
TEST(ModImport, CommandsBecomeTheLettersOfASongOnItsTicks) {
  struct Case {
    uint8_t command, parameter, letter, value;
  };
  const Case cases[] = {{0x0, 0x37, EFFECT_L, 0x37}, {0x0, 0x00, EFFECT_NONE, 0}, {0x1, 0x05, EFFECT_F, 0x05},
                        {0x2, 0x06, EFFECT_E, 0x06}, {0x3, 0x20, EFFECT_G, 0x20}, {0x4, 0x46, EFFECT_H, 0x46},
                        {0x5, 0x02, EFFECT_J, 0x02}, {0x6, 0x30, EFFECT_K, 0x30}, {0x7, 0x24, EFFECT_M, 0x24},
                        {0x8, 0x80, EFFECT_NONE, 0}, {0x9, 0x10, EFFECT_I, 0x10}, {0xA, 0x0F, EFFECT_D, 0x0F},
                        {0xB, 0x03, EFFECT_B, 0x04}, {0xC, 0x20, EFFECT_O, 0x20}, {0xD, 0x15, EFFECT_C, 15},
                        {0xD, 0x64, EFFECT_C, 0},    {0xE, 0x93, EFFECT_N, 0x93}, {0xF, 0x7D, EFFECT_A, 0x7D}};
  for (const Case& c : cases) {
    Imported in = importMod(ModBuilder().event(0, 5, 2, 0, 0, c.command, c.parameter).build());
    const NoteEvent e = played(in, 1, 5, 2);
    EXPECT_EQ(e.effect(), c.letter) << int(c.command) << " " << int(c.parameter);
    EXPECT_EQ(e.parameter(), c.value) << int(c.command) << " " << int(c.parameter);
  }
}

TEST(ModImport, Instruments) {
  ModBuilder mod;
  std::string prefixed = std::string("st-01:kick drum") + std::string(7, '\0');
  mod.instrument(1, prefixed, {0x00, 0x7F, 0x80, 0xFF}, 0, 1, 64)
      .instrument(2, "samples:x\x01y", {1, 2}, 0, 1, 63)
      .instrument(3, "loop", std::vector<uint8_t>(40, 0), 1, 1, 64)
      .instrument(4, "from start", std::vector<uint8_t>(40, 0), 0, 10, 64)
      .instrument(5, "past end", std::vector<uint8_t>(40, 0), 10, 20, 64);
  Imported in = importMod(mod.build());
  const auto& s = in.module.samples;
  EXPECT_EQ(s[1].name.str(), "kick drum   ");
  EXPECT_EQ(s[2].name.str(), "samples:x y ");  // a colon from position 8 on stays
  EXPECT_EQ(s[1].volume, 100);
  EXPECT_EQ(s[2].volume, 100);
  EXPECT_EQ(s[1].appliedVolume, 100);
  EXPECT_EQ(test::sampleData(in.module, 1), fourTimes({0x80, 0xFF, 0x00, 0x7F}));
  EXPECT_FALSE(s[1].hasLoop());  // start 0, length 1 word: no loop
  EXPECT_EQ(s[1].loopEnd, NO_LOOP);
  // Loop points at IHertz, four times the file's; a loop shorter than 1024 bytes in the file
  // is repeated up to that length.
  EXPECT_EQ(s[3].loopStart, 8);
  EXPECT_EQ(s[3].loopEnd, 4 * (2 + 1024));
  EXPECT_EQ(s[4].loopStart, 0);
  EXPECT_EQ(s[4].loopEnd, 4 * 52 * 20);
  EXPECT_EQ(s[5].loopStart, 80);
  EXPECT_EQ(s[5].loopEnd, 240);  // beyond the length: the end of the sample
  expectSoundLayout(in.module);
}

// A short loop is repeated after itself, over what followed it in the file, so that RUX's voices
// pass its end seldom; a loop of 1024 bytes or more stays as it is.
TEST(ModImport, ShortLoopsAreRepeated) {
  std::vector<uint8_t> shortLoop(40), longLoop(1100);
  for (std::size_t i = 0; i < shortLoop.size(); ++i) shortLoop[i] = uint8_t(i);
  ModBuilder mod;
  mod.instrument(1, "short", shortLoop, 5, 10, 64).instrument(2, "long", longLoop, 0, 550, 64);
  Imported in = importMod(mod.build());
  const auto& s = in.module.samples;
  const std::vector<uint8_t> data = test::sampleData(in.module, 1);
  ASSERT_EQ(s[1].loopStart, 4 * 10);
  ASSERT_EQ(s[1].loopEnd, 4 * (10 + 52 * 20));
  EXPECT_EQ(s[1].length, s[1].loopEnd);
  for (std::size_t i = s[1].loopStart + 4 * 20; i < data.size(); ++i) ASSERT_EQ(data[i], data[i - 4 * 20]) << i;
  EXPECT_EQ(s[2].loopEnd, 4 * 1100);
}

// A finetune picks the row of ProTracker's period table the instrument's notes play at: the
// samples all keep the Amiga's C-2 rate.
TEST(ModImport, FinetunesAreKeptForProTrackersTable) {
  ModBuilder mod;
  mod.instrument(1, "plain", std::vector<uint8_t>(960, 1), 0, 1, 64)
      .instrument(2, "up", std::vector<uint8_t>(960, 1), 0, 1, 64)
      .finetune(2, 7)
      .instrument(3, "down", std::vector<uint8_t>(960, 1), 0, 1, 64)
      .finetune(3, -8);
  Imported in = importMod(mod.build());
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(in.module.samples[n].length, 3840) << n;
  EXPECT_EQ(in.module.header.finetunes[1], 0);
  EXPECT_EQ(in.module.header.finetunes[2], 7);
  EXPECT_EQ(in.module.header.finetunes[3], 8) << "−8 as the MOD holds it";
}

// IHertz is the Amiga's C-2 rate times the largest of 4, 2 and 1 that RUX's 16-bit lengths and
// the memory hold: the rate conversion is exact for those, both ways.
TEST(ModImport, IHertzIsChosenForTheLongestSample) {
  ModBuilder mod;
  mod.instrument(1, "long", std::vector<uint8_t>(30000, 1), 0, 1, 64);
  Imported in = importMod(mod.build());
  EXPECT_EQ(in.result.iHertz, 2 * 8287);
  EXPECT_EQ(in.module.samples[1].length, 60000);
  EXPECT_TRUE(in.result.messages.empty());
}

TEST(ModImport, MissingSampleData) {
  ModBuilder mod;
  mod.instrument(1, "a", std::vector<uint8_t>(8, 0x01), 0, 1, 64)
      .instrument(2, "b", std::vector<uint8_t>(8, 0x02), 0, 1, 64);
  std::vector<uint8_t> file = mod.build();
  // The last sample four bytes short: silent, without a message.
  file.resize(file.size() - 4);
  Imported quiet = importMod(file);
  EXPECT_TRUE(quiet.result.messages.empty());
  EXPECT_EQ(test::sampleData(quiet.module, 2), fourTimes({0x82, 0x82, 0x82, 0x82, 0x80, 0x80, 0x80, 0x80}));
  file.resize(file.size() - 6);
  Imported shorter = importMod(file);
  EXPECT_EQ(shorter.result.messages, std::vector<std::string>{"Error while converting. (I:01, O:00002)"});
  EXPECT_EQ(test::sampleData(shorter.module, 2), fourTimes(std::vector<uint8_t>(8, 0x80)));
}

TEST(ModImport, SamplesOfThirtyTwoThousandWordsAndMore) {
  ModBuilder mod;
  std::vector<uint8_t> big(70000, 0x10);
  mod.instrument(1, "big", big, 0, 35000, 64, 35000).instrument(2, "after", {0x20, 0x21}, 1, 1, 64);
  std::vector<uint8_t> file = mod.build();
  Imported in = importMod(file);
  ASSERT_TRUE(in.result.accepted());
  const auto& s = in.module.samples;
  EXPECT_EQ(in.result.iHertz, 8287);  // the longest sample fills the 16 bits already
  EXPECT_EQ(s[1].length, 65534);
  EXPECT_EQ(s[1].loopStart, 0);
  EXPECT_EQ(s[1].loopEnd, 65534);  // the loop covers what is kept
  // The next sample is found where the file has it.
  EXPECT_EQ(test::sampleData(in.module, 2), (std::vector<uint8_t>{0xA0, 0xA1}));
  EXPECT_EQ(s[2].loopStart, 2);  // an uncut sample keeps its loop as read
  expectSoundLayout(in.module);
}

TEST(ModImport, PositionsBeyondTheTableAreNotRead) {
  ModBuilder mod(2);
  mod.songLength(200).position(0, 1).position(127, 0).event(1, 0, 0, 428, 1, 0, 0);
  Imported in = importMod(mod.build());
  // 128 positions, pattern 1 first: the song comes round to a row it played when position 127
  // plays pattern 0 after 126 of the empty pattern 0... each position a visit of its own.
  EXPECT_EQ(played(in, 1, 0, 0).note(), 0x40);
  int positions = 0;
  while (positions < ORDER_POSITIONS && in.module.orderList[positions + 1] != 0) ++positions;
  EXPECT_EQ(positions, 128);
}

}  // namespace
}  // namespace rux
