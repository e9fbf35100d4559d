#include <gtest/gtest.h>

#include "files/amiga_periods.h"
#include "files/foreign_module.h"
#include "foreign_files.h"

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

TEST(ModImport, SignatureChoosesTheLayout) {
  for (std::string signature : {"M.K.", "FLT4"}) {
    ModBuilder mod(1, signature);
    mod.instrument(1, "one", {1, 2}, 0, 1, 64).instrument(31, "last", {3, 4}, 0, 1, 64).event(0, 0, 0, 428, 1, 0, 0);
    Imported in = importMod(mod.build());
    ASSERT_TRUE(in.result.accepted);
    EXPECT_EQ(in.module.samples[31].name.str(), "last        ") << signature;
    EXPECT_EQ(in.module.event(1, 0, 0).note(), 0x40) << signature;
  }
  // Any other four bytes at 1080: 15 instruments, patterns from 600.
  ModBuilder old(1, "old");
  old.instrument(15, "fifteen", {5, 6}, 0, 1, 64).event(0, 0, 1, 428, 15, 0, 0);
  std::vector<uint8_t> file = old.build();
  putBytes(file, 1080, {0x4D, 0x21, 0x4B, 0x21});
  Imported in = importMod(file);
  EXPECT_EQ(in.module.samples[15].name.str(), "fifteen     ");
  EXPECT_EQ(in.module.samples[16].length, 0);
  EXPECT_EQ(in.module.event(1, 0, 1).note(), 0x40);
  EXPECT_EQ(in.module.event(1, 0, 1).sample(), 15);
}

// A file without its whole header has no song, where before an empty file imported as an empty
// song; with the header whole, what follows imports as far as it goes.
TEST(ModImport, FileThatEndsInsideItsHeaderIsRefused) {
  const std::vector<uint8_t> old = ModBuilder(1, "old").build();
  for (std::size_t size : {std::size_t(0), std::size_t(20), std::size_t(599)}) {
    Imported in = importMod(std::vector<uint8_t>(old.begin(), old.begin() + std::ptrdiff_t(size)));
    EXPECT_FALSE(in.result.accepted) << size;
    EXPECT_EQ(in.result.messages, std::vector<std::string>{"File is cut short! Can't load."}) << size;
  }
  Imported header = importMod(std::vector<uint8_t>(old.begin(), old.begin() + 600));
  EXPECT_TRUE(header.result.accepted);
  EXPECT_EQ(header.module.patterns[1].rows, 64);
  const std::vector<uint8_t> wide = ModBuilder(1).build();
  EXPECT_TRUE(importMod(std::vector<uint8_t>(wide.begin(), wide.begin() + 1084)).result.accepted);
}

TEST(ModImport, HeaderValues) {
  Imported in = importMod(ModBuilder().build());
  EXPECT_EQ(in.module.header.name.str(), "Amiga song" + std::string(22, ' '));
  EXPECT_EQ(in.module.header.tempoWhole, 125);
  EXPECT_EQ(in.module.header.masterVolume, 100);
  EXPECT_EQ(in.result.iHertz, 8448);
  EXPECT_EQ(in.module.samples[0].length, 0);
  EXPECT_EQ(in.module.samples[0].midiFlags, 0);
  EXPECT_EQ(in.module.samples[17].midiFlags, 1);
}

TEST(ModImport, PositionsBecomeOrders) {
  Imported in = importMod(ModBuilder(2).songLength(3).position(0, 0).position(1, 1).position(2, 0).build());
  std::vector<uint8_t> orders(in.module.orderList.begin() + 1, in.module.orderList.begin() + 6);
  EXPECT_EQ(orders, (std::vector<uint8_t>{1, 2, 1, 0, 0}));
  EXPECT_EQ(in.module.patterns[2].rows, 64);
  EXPECT_EQ(in.module.patterns[3].rows, 0);
}

TEST(ModImport, ThePositionAfterTheSongCounts) {
  Imported in = importMod(ModBuilder(6).songLength(2).position(0, 0).position(1, 1).position(2, 5).build());
  EXPECT_EQ(in.module.patterns[6].rows, 64);
  EXPECT_EQ(in.module.patterns[7].rows, 0);
  EXPECT_EQ(in.module.orderList[3], 0);
  expectSoundLayout(in.module);
}

TEST(ModImport, SixtyFourPatternsAndTheirSamples) {
  ModBuilder mod(64);
  mod.songLength(1).position(0, 63).instrument(1, "s", {0x01, 0x02}, 0, 1, 64).event(63, 0, 0, 214, 1, 0, 0);
  std::vector<uint8_t> file = mod.build();
  ASSERT_EQ(file.size(), 1084u + 64 * 1024 + 2);
  Imported in = importMod(file);
  EXPECT_EQ(in.module.event(64, 0, 0).note(), 0x50);
  EXPECT_EQ(test::sampleData(in.module, 1), (std::vector<uint8_t>{0x81, 0x82}));
}

TEST(ModImport, PeriodsBecomeNotes) {
  struct Case {
    uint16_t period;
    uint8_t note;
  };
  for (Case c : {Case{428, 0x40}, Case{430, 0x40}, Case{113, 0x5B}, Case{856, 0x30}, Case{0, NOTE_NONE},
                 Case{1000, NOTE_NONE}, Case{895, 0x30}, Case{896, NOTE_NONE}})
    EXPECT_EQ(c.period == 0 ? NOTE_NONE : noteForPeriod(c.period), c.note) << c.period;
  Imported in = importMod(ModBuilder().event(0, 0, 0, 1000, 1, 0, 0).event(0, 1, 0, 2000, 1, 0, 0).build());
  EXPECT_EQ(in.module.event(1, 0, 0).note(), NOTE_NONE);
  EXPECT_EQ(in.result.messages, std::vector<std::string>{"Error while converting. (P:1000)"});
}

TEST(ModImport, EffectsAndVolumes) {
  struct Case {
    uint8_t effect, parameter;
    uint8_t ruxEffect, ruxParameter, volume;
  };
  const Case cases[] = {
      {0x0, 0x00, 0, 0, 64},    {0x0, 0x37, 12, 0x37, 64}, {0x1, 0x05, 6, 0x05, 64}, {0x2, 0x05, 5, 0x05, 64},
      {0x3, 0x10, 7, 0x10, 64}, {0x4, 0x44, 8, 0x44, 64},  {0x5, 0x01, 10, 0x01, 64}, {0x6, 0x10, 11, 0x10, 64},
      {0x7, 0x21, 13, 0x21, 64}, {0x8, 0x21, 0, 0, 64},    {0x9, 0x08, 9, 0x08, 64},  {0xA, 0x0F, 4, 0x0F, 64},
      // The jump goes to MOD position xx, RUX's order position xx + 1; B 00 is the first one.
      {0xB, 0x05, 2, 0x06, 64}, {0xB, 0x00, 2, 0x01, 64},  {0xC, 0x50, 0, 0, 64},     {0xC, 0x00, 0, 0, 1},
      {0xC, 0x20, 0, 0, 32},    {0xD, 0x10, 3, 0x10, 64},  {0xE, 0x01, 0, 0, 64},     {0xE, 0x12, 14, 0x12, 64},
      {0xF, 0x06, 1, 92, 64},   {0xF, 0x00, 0, 0, 64},
      // Speeds from 17 on play as slowly as A can; from 32 on F sets the beats per minute.
      {0xF, 0x11, 1, 255, 64}, {0xF, 0x50, 1, 144, 64},  {0xF, 0x20, 1, 255, 64},
  };
  for (const Case& c : cases) {
    Imported in = importMod(ModBuilder().event(0, 0, 0, 428, 1, c.effect, c.parameter).build());
    NoteEvent e = in.module.event(1, 0, 0);
    EXPECT_EQ(e.effect(), c.ruxEffect) << int(c.effect) << " " << int(c.parameter);
    EXPECT_EQ(e.parameter(), c.ruxParameter) << int(c.effect) << " " << int(c.parameter);
    EXPECT_EQ(e.volume(), c.volume) << int(c.effect) << " " << int(c.parameter);
  }
}

TEST(ModImport, SpeedAndBeatsPerMinuteTogether) {
  // Speed 5 at 80 bpm: a row of 5 × 2.5 / 80 s, A 120; the track read later wins at the row.
  Imported in = importMod(ModBuilder().event(0, 0, 0, 0, 0, 0xF, 0x05).event(0, 0, 1, 0, 0, 0xF, 0x50)
                              .event(0, 8, 2, 0, 0, 0xF, 0x06).build());
  EXPECT_EQ(in.module.event(1, 0, 0).parameter(), 77);
  EXPECT_EQ(in.module.event(1, 0, 1).parameter(), 120);
  EXPECT_EQ(in.module.event(1, 8, 2).parameter(), 144);  // speed 6, still at 80 bpm
}

TEST(ModImport, InstrumentMemory) {
  ModBuilder mod;
  mod.event(0, 0, 0, 428, 0, 0, 0)    // at the start the last sample is 1
      .event(0, 1, 0, 0, 5, 0, 0)     // an instrument without a note is remembered
      .event(0, 2, 0, 428, 0, 0, 0)   // and used by the next note
      .event(0, 3, 0, 0, 0, 0xA, 1)   // an event with neither keeps it
      .event(0, 0, 1, 428, 0x25, 0, 0);  // no slot 37: the track keeps its sample
  Imported in = importMod(mod.build());
  EXPECT_EQ(in.module.event(1, 0, 0).sample(), 1);
  EXPECT_EQ(in.module.event(1, 1, 0).sample(), 5);
  EXPECT_EQ(in.module.event(1, 2, 0).sample(), 5);
  EXPECT_EQ(in.module.event(1, 3, 0).sample(), 5);
  EXPECT_EQ(in.module.event(1, 0, 1).sample(), 1);
  EXPECT_EQ(in.module.event(1, 0, 1).volume(), 64);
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
  EXPECT_EQ(s[2].volume, 98);
  EXPECT_EQ(s[1].appliedVolume, 100);
  EXPECT_EQ(test::sampleData(in.module, 1), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
  EXPECT_FALSE(s[1].hasLoop());  // start 0, length 1 word: no loop
  EXPECT_EQ(s[1].loopEnd, NO_LOOP);
  EXPECT_EQ(s[3].loopStart, 2);
  EXPECT_EQ(s[3].loopEnd, 4);
  EXPECT_EQ(s[4].loopStart, 0);
  EXPECT_EQ(s[4].loopEnd, 20);
  EXPECT_EQ(s[5].loopStart, 20);
  EXPECT_EQ(s[5].loopEnd, 60);  // beyond the length: the end of the sample
  expectSoundLayout(in.module);
}

TEST(ModImport, MissingSampleData) {
  ModBuilder mod;
  mod.instrument(1, "a", std::vector<uint8_t>(8, 0x01), 0, 1, 64).instrument(2, "b", std::vector<uint8_t>(8, 0x02), 0, 1, 64);
  std::vector<uint8_t> file = mod.build();
  // The last sample four bytes short: silent, without a message.
  file.resize(file.size() - 4);
  Imported quiet = importMod(file);
  EXPECT_TRUE(quiet.result.messages.empty());
  EXPECT_EQ(test::sampleData(quiet.module, 2), (std::vector<uint8_t>{0x82, 0x82, 0x82, 0x82, 0x80, 0x80, 0x80, 0x80}));
  file.resize(file.size() - 6);
  Imported shorter = importMod(file);
  EXPECT_EQ(shorter.result.messages, std::vector<std::string>{"Error while converting. (I:01, O:00002)"});
  EXPECT_EQ(test::sampleData(shorter.module, 2), std::vector<uint8_t>(8, 0x80));
}

TEST(ModImport, SamplesOfThirtyTwoThousandWordsAndMore) {
  ModBuilder mod;
  std::vector<uint8_t> big(70000, 0x10);
  mod.instrument(1, "big", big, 0, 35000, 64, 35000).instrument(2, "after", {0x20, 0x21}, 1, 1, 64);
  std::vector<uint8_t> file = mod.build();
  Imported in = importMod(file);
  ASSERT_TRUE(in.result.accepted);
  const auto& s = in.module.samples;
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
  mod.songLength(200).position(0, 1).position(127, 0);
  Imported in = importMod(mod.build());
  EXPECT_EQ(in.module.orderList[1], 2);
  EXPECT_EQ(in.module.orderList[128], 1);
  EXPECT_EQ(in.module.orderList[129], 0);
  EXPECT_EQ(in.module.patterns[2].rows, 64);
  EXPECT_EQ(in.module.patterns[3].rows, 0);
}

}  // namespace
}  // namespace rux
