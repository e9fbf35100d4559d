#include "files/mod_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files/foreign_module.h"
#include "engine/sample_table.h"
#include "engine/song_setup.h"
#include "files/pattern_file.h"
#include "tests/support/foreign_files.h"
#include "scripted_dialog.h"
#include "tests/support/corpus.h"
#include "tests/support/song_builder.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// A pattern of empty rows placed in the module.
bool placeEmptyPattern(Module& module, int pattern, uint16_t length) {
  PatternFile rows;
  rows.rows = length;
  rows.rowBytes.assign(length * 16u, 0);
  for (int i = 0; i < length * 4; ++i) EMPTY_EVENT.toBytes(rows.rowBytes.data() + i * 4);
  return placePattern(module, pattern, rows);
}

struct Imported {
  Module module;
  uint16_t iHertz = 0;
};

Imported importedWithRate(const std::vector<uint8_t>& file) {
  Imported in;
  ImportResult r = convertMod(file, in.module);
  EXPECT_TRUE(r.accepted());
  in.iHertz = r.iHertz;
  return in;
}

Module imported(const std::vector<uint8_t>& file) { return std::move(importedWithRate(file).module); }

// The song's playing time in seconds, as ruxtool measures it.
double playingSeconds(const Module& module, uint16_t iHertz) {
  constexpr uint16_t RATE = 16000;
  Engine engine(module.arena);
  startSong(module, engine, {.pHertz = RATE, .iHertz = iHertz});
  return double(playUntilRepeat(engine, 40000000, [&](uint32_t n) { return engine.skipTicks(n); })) / RATE;
}

std::vector<std::array<uint8_t, 8>> playedNotes(const Module& m) {
  std::vector<std::array<uint8_t, 8>> rows;
  for (int i = 1; i <= ORDER_POSITIONS && m.orderList[i] != 0; ++i)
    for (uint32_t r = 0; r < m.patterns[m.orderList[i]].rows; ++r) {
      std::array<uint8_t, 8> row{};
      for (int t = 0; t < 4; ++t) {
        const NoteEvent e = m.event(m.orderList[i], r, t);
        row[2 * t] = e.note();
        row[2 * t + 1] = e.note() == NOTE_NONE ? 0 : e.sample();
      }
      rows.push_back(row);
    }
  return rows;
}

// What a MOD round trip gives back: the same notes on the same rows, the same playing time,
// the samples and loops as the MOD holds them.
void expectSameSong(const Imported& a, const Imported& b) {
  EXPECT_EQ(a.module.header.name, b.module.header.name);
  const auto rowsA = playedNotes(a.module), rowsB = playedNotes(b.module);
  ASSERT_EQ(rowsA.size(), rowsB.size());
  for (std::size_t r = 0; r < rowsA.size(); ++r) ASSERT_EQ(rowsA[r], rowsB[r]) << "played row " << r;
  const double seconds = playingSeconds(a.module, a.iHertz);
  EXPECT_NEAR(playingSeconds(b.module, b.iHertz), seconds, 0.01 * seconds);
  EXPECT_EQ(a.iHertz, b.iHertz);
  for (int s = 1; s < SAMPLE_SLOTS; ++s) {
    EXPECT_EQ(a.module.samples[s].name, b.module.samples[s].name) << "slot " << s;
    EXPECT_EQ(a.module.samples[s].loopStart, b.module.samples[s].loopStart) << "slot " << s;
    EXPECT_EQ(a.module.samples[s].loopEnd, b.module.samples[s].loopEnd) << "slot " << s;
    EXPECT_EQ(test::sampleData(a.module, s), test::sampleData(b.module, s)) << "slot " << s;
  }
}

TEST(ModExport, CorpusModsComeBackTheSame) {
  const fs::path real = test::corpusPath("real");
  RUX_SKIP_WITHOUT_CORPUS(real);
  for (const char* name : {"blue-damage.mod", "zob-the-zob.mod"}) {
    SCOPED_TRACE(name);
    auto file = readWholeFile(real / name);
    ASSERT_TRUE(file);
    Imported first = importedWithRate(*file);
    ModExport mod = encodeMod(first.module, first.iHertz);
    Imported second = importedWithRate(mod.bytes);
    expectSameSong(first, second);
  }
}

TEST(ModExport, BuiltModComesBackTheSame) {
  ModBuilder mod(3);
  mod.songLength(4)
      .position(0, 0)
      .position(1, 2)
      .position(2, 1)
      .position(3, 0)
      .position(4, 2)
      .instrument(1, "st-01:kick", {0x00, 0x7F, 0x80, 0xFF, 1, 2}, 1, 1, 40)
      .instrument(2, "loop", std::vector<uint8_t>(64, 0x20), 4, 8, 64)
      .instrument(31, "last", {9, 9}, 0, 1, 64);
  for (int p = 0; p < 3; ++p)
    for (int row = 0; row < 64; row += 3)
      mod.event(p, row, row % 4, uint16_t(428 >> (row % 3)), uint8_t(row % 5 == 0 ? 2 : 1), 0, 0);
  mod.event(0, 4, 1, 0, 0, 0xF, 5).event(0, 4, 2, 0, 0, 0xF, 140).event(1, 9, 0, 0, 0, 0xC, 0x20);
  Imported first = importedWithRate(mod.build());
  ModExport out = encodeMod(first.module, first.iHertz);
  Imported second = importedWithRate(out.bytes);
  expectSameSong(first, second);
  // The instrument's volume is the one its notes start with.
  EXPECT_EQ(out.bytes[20 + 25], 40);
}

TEST(ModExport, HeaderAndPositions) {
  Module module;
  module.header.name.assign("My song");
  module.orderList[1] = 1;
  module.orderList[2] = 3;
  module.orderList[3] = 0;
  module.orderList[4] = 9;  // after the end: not part of the song
  ASSERT_TRUE(placeEmptyPattern(module, 5, 64));
  std::vector<uint8_t> bytes = encodeMod(module, 8448).bytes;
  ASSERT_EQ(bytes.size(), 1084u + 5 * 1024);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("My song\0", 8));
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  EXPECT_EQ(bytes[950], 2);
  EXPECT_EQ(bytes[952], 0);
  EXPECT_EQ(bytes[953], 2);
  EXPECT_EQ(bytes[954], 4);  // the highest pattern, so that every pattern is read back
  Module back = imported(bytes);
  EXPECT_EQ(back.orderList[1], 1) << "MOD pattern p is RUX's p + 1";
  EXPECT_EQ(back.orderList[2], 3);
  EXPECT_EQ(back.orderList[3], 0);
}

class ExportOneEvent : public ::testing::Test {
 protected:
  Module module;
  void SetUp() override {
    module.header.tempoWhole = 125;
    ASSERT_TRUE(placeEmptyPattern(module, 1, 64));
  }
  // The MOD bytes of pattern 0, row 0, track 1 after putting e there.
  std::array<uint8_t, 4> cell(NoteEvent e, ModExport* out = nullptr) {
    module.setEvent(1, 0, 0, e);
    ModExport mod = encodeMod(module, 8448);
    if (out) *out = mod;
    return {mod.bytes[1084], mod.bytes[1085], mod.bytes[1086], mod.bytes[1087]};
  }
  static NoteEvent event(uint8_t note, uint8_t sample, uint8_t effect, uint8_t parameter, uint8_t volume = 64) {
    NoteEvent e;
    e.setNote(note);
    e.setSample(sample);
    e.setEffect(effect);
    e.setParameter(parameter);
    e.setVolume(volume);
    return e;
  }
};

TEST_F(ExportOneEvent, NotesBecomePeriods) {
  using B = std::array<uint8_t, 4>;
  EXPECT_EQ(cell(event(0x40, 1, 0, 0)), (B{0x01, 0xAC, 0x10, 0x00}));   // 428, instrument 1
  EXPECT_EQ(cell(event(0x5B, 17, 0, 0)), (B{0x10, 0x71, 0x10, 0x00}));  // 113, instrument 17
  // Beyond the Amiga's three octaves the period goes on: C2 is 1712.
  ModExport out;
  EXPECT_EQ(cell(event(0x20, 1, 0, 0), &out), (B{0x06, 0xB0, 0x10, 0x00}));
  EXPECT_TRUE(out.messages.empty());
  // A note off silences the track with set-volume 0.
  EXPECT_EQ(cell(event(NOTE_OFF, 1, 0, 0)), (B{0x00, 0x00, 0x0C, 0x00}));
}

// RUX's effects in the MOD's units at C-2 (the track's pitch before any note), the MOD's ticks
// RUX's effect ticks at speed 6 and 125 bpm.
TEST_F(ExportOneEvent, EffectsInTheMODsUnits) {
  struct Case {
    uint8_t effect, parameter;
    uint8_t modEffect, modParameter;
  };
  for (Case c :
       {Case{2, 6, 0xB, 5}, Case{2, 1, 0xB, 0}, Case{2, 0, 0xD, 0}, Case{3, 0x10, 0xD, 0}, Case{4, 0x01, 0xA, 0x01},
        Case{4, 0x10, 0xA, 0x10}, Case{5, 3, 2, 21}, Case{6, 1, 1, 7}, Case{7, 9, 3, 63}, Case{8, 0x44, 4, 0x4F},
        Case{9, 8, 9, 8}, Case{12, 0x37, 0, 0x37}, Case{13, 0x02, 7, 0x02}, Case{14, 0x93, 0xE, 0x93},
        Case{14, 0x12, 0xE, 0x1E}, Case{14, 0xE2, 0xE, 0xE2}}) {
    auto bytes = cell(event(NOTE_NONE, 1, c.effect, c.parameter));
    EXPECT_EQ(bytes[2] & 15, c.modEffect) << int(c.effect) << " " << int(c.parameter);
    EXPECT_EQ(bytes[3], c.modParameter) << int(c.effect) << " " << int(c.parameter);
  }
  // A slide slower than one step a tick the MOD cannot hold.
  ModExport out;
  cell(event(NOTE_NONE, 1, 4, 0x0F), &out);
  EXPECT_EQ(out.messages, std::vector<std::string>{"Effects a MOD cannot hold are left out."});
}

// A song that moves the Amiga's periods (an imported one) counts its portamento in quarter
// periods an effect tick and its fine portamento in whole periods: the MOD's own units.
TEST_F(ExportOneEvent, AnImportedSongsPortamentoInQuarterPeriods) {
  module.header.amigaPeriods = 1;
  struct Case {
    uint8_t effect, parameter;
    uint8_t modEffect, modParameter;
  };
  for (Case c : {Case{EFFECT_E, 12, 2, 3}, Case{EFFECT_F, 40, 1, 10}, Case{EFFECT_F, 1, 1, 1}, Case{EFFECT_G, 8, 3, 2},
                 Case{EFFECT_N, 0x13, 0xE, 0x13}, Case{EFFECT_N, 0x25, 0xE, 0x25}}) {
    auto bytes = cell(event(NOTE_NONE, 1, c.effect, c.parameter));
    EXPECT_EQ(bytes[2] & 15, c.modEffect) << int(c.effect) << " " << int(c.parameter);
    EXPECT_EQ(bytes[3], c.modParameter) << int(c.effect) << " " << int(c.parameter);
  }
}

TEST_F(ExportOneEvent, VolumesBecomeSetVolume) {
  using B = std::array<uint8_t, 4>;
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 0, 0, 32)), (B{0, 0, 0x0C, 0x20}));
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 0, 0, 1)), (B{0, 0, 0x0C, 0x01}));
  ModExport out;
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 4, 0x01, 32), &out), (B{0, 0, 0x0A, 0x01}));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Event volumes a MOD cannot hold are left out."});
}

TEST(ModExport, PatternLengths) {
  Module module;
  module.header.tempoWhole = 125;
  for (uint16_t length : {16, 70}) ASSERT_TRUE(placeEmptyPattern(module, length == 16 ? 1 : 2, length));
  module.orderList[2] = 2;
  ModExport mod = encodeMod(module, 8448);
  EXPECT_EQ(mod.messages, std::vector<std::string>{"Patterns longer than 64 rows are cut."});
  // Sixteen rows end with a break on the last of them: the song plays 16 rows, then 64, of
  // 0.12 s each (speed 6 at 125 bpm).
  Imported back = importedWithRate(mod.bytes);
  EXPECT_NEAR(playingSeconds(back.module, back.iHertz), (16 + 64) * 0.12, 0.001);
}

// A MOD's row lasts speed × 2.5 / bpm seconds; RUX's row lengths become the speed and bpm that
// make its effect ticks the MOD's ticks, written where they change (both on the first row), and
// come back as RUX's own.
TEST(ModExport, TheTempoGoesIntoTheRows) {
  Module module;
  module.header.tempoWhole = 120;
  ASSERT_TRUE(placeEmptyPattern(module, 1, 64));
  NoteEvent speed = EMPTY_EVENT;
  speed.setEffect(1);
  speed.setParameter(64);  // 64 / 768 s: speed 4 at 120 bpm
  module.setEvent(1, 8, 2, speed);
  ModExport mod = encodeMod(module, 8448);
  // Tempo 120 at 16/16: rows of 0.125 s, speed 6 at 120 bpm, on the last free tracks.
  EXPECT_EQ(mod.bytes[1084 + 12 + 2], 0x0F);
  EXPECT_EQ(mod.bytes[1084 + 12 + 3], 6);
  EXPECT_EQ(mod.bytes[1084 + 8 + 2], 0x0F);
  EXPECT_EQ(mod.bytes[1084 + 8 + 3], 120);
  // Imported again, the song plays on its own ticks: the speeds and bpm are its A commands, and
  // its rows last as RUX's did.
  Imported back = importedWithRate(mod.bytes);
  bool found = false;
  for (int t = 0; t < 4; ++t) {
    const NoteEvent e = back.module.event(back.module.orderList[1], 8, t);
    if (e.effect() == EFFECT_A) found = e.parameter() == 4;
  }
  EXPECT_TRUE(found) << "A 64 comes back as speed 4";
  EXPECT_NEAR(playingSeconds(back.module, back.iHertz), playingSeconds(module, 8448), 0.01);
}

TEST(ModExport, SamplesAtAnotherIHertzAreConverted) {
  Module module;
  module.header.tempoWhole = 125;
  std::vector<uint8_t> data(40);
  for (uint32_t i = 0; i < 40; ++i) data[i] = uint8_t(0x80 + i);
  test::placeSample(module, 1, data, NO_LOOP, NO_LOOP);
  ModExport mod = encodeMod(module, 16896);
  EXPECT_EQ(mod.messages, std::vector<std::string>{"Samples converted from IHertz to 8287 Hz."});
  Imported back = importedWithRate(mod.bytes);
  // 40 bytes at 16896 Hz are 20 at the Amiga's rate, held at four times that again.
  EXPECT_EQ(back.iHertz, 33148);
  EXPECT_NEAR(back.module.samples[1].length, 80, 4);
  EXPECT_EQ(test::sampleData(back.module, 1)[0], 0x80 + 2) << "every other byte, as the conversion takes them";
}

// Slot 0, which a MOD has no instrument for, takes the first empty one and is saved.
TEST(ModExport, SlotZeroTakesAnEmptyInstrument) {
  Module module;
  module.header.tempoWhole = 125;
  test::placeSample(module, 0, std::vector<uint8_t>(32, 0xC0), NO_LOOP, NO_LOOP);
  test::placeSample(module, 1, std::vector<uint8_t>(32, 0x40), NO_LOOP, NO_LOOP);
  ASSERT_TRUE(placeEmptyPattern(module, 1, 4));
  NoteEvent e = EMPTY_EVENT;
  e.setNote(0x40);
  e.setSample(0);
  module.setEvent(1, 0, 0, e);
  ModExport mod = encodeMod(module, 8287);
  EXPECT_TRUE(mod.messages.empty()) << mod.messages.front();
  Module back = imported(mod.bytes);
  EXPECT_EQ(back.event(back.orderList[1], 0, 0).sample(), 2);
  EXPECT_GT(back.samples[2].length, 0);
}

TEST(ModExport, SaveThroughTheMenu) {
  fs::path dir = uniqueTempFolder("rux-mod-save");
  fs::remove_all(dir);
  fs::create_directories(dir);
  Module module;
  module.header.name.assign("Saved");
  module.header.tempoWhole = 125;
  Engine engine{module.arena};
  ConfigBlock config = ConfigBlock::shipped();
  ScriptedDialog dialog;
  dialog.fileNames.push_back((dir / "OUT.MOD").string());
  saveModFile(module, engine, config, dialog);
  EXPECT_EQ(dialog.askedSlots, std::vector<int>{DIR_MOD});
  EXPECT_EQ(dialog.notices, std::vector<std::string>{savingText((dir / "OUT.MOD").string())});
  EXPECT_EQ(dialog.messages, std::vector<std::string>{savedText((dir / "OUT.MOD").string())});
  EXPECT_EQ(dialog.openNotices, 0);
  auto bytes = readWholeFile(dir / "OUT.MOD");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(imported(*bytes).header.name.str().substr(0, 5), "Saved");
  // A directory that is not there: the message, and nothing written.
  std::string bad = (dir / "missing" / "OUT.MOD").string();
  dialog.fileNames.push_back(bad);
  dialog.messages.clear();
  saveModFile(module, engine, config, dialog);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"Can't create file \"" + bad + "\": no such file or directory."});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rux
