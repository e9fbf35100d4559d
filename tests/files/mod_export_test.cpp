#include "files/mod_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/pattern_file.h"
#include "foreign_files.h"
#include "scripted_dialog.h"
#include "tests/support/corpus.h"
#include "tests/support/song_builder.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

Module imported(const std::vector<uint8_t>& file) {
  Module module;
  EXPECT_TRUE(convertMod(file, module).accepted);
  return module;
}

std::vector<uint8_t> rowBytes(const Module& module, int p) {
  auto span = module.arena.span(module.rowLinear(p, 0), uint32_t(module.patterns[p].rows) * PARAGRAPH_BYTES);
  return {span.begin(), span.end()};
}

// Everything a MOD round trip must give back.
void expectSameSong(const Module& a, const Module& b) {
  EXPECT_EQ(a.header.name, b.header.name);
  EXPECT_EQ(a.orderList, b.orderList);
  for (int p = 0; p < PATTERNS; ++p) {
    ASSERT_EQ(a.patterns[p].rows, b.patterns[p].rows) << "pattern " << p;
    EXPECT_EQ(rowBytes(a, p), rowBytes(b, p)) << "pattern " << p;
  }
  for (int s = 0; s < SAMPLE_SLOTS; ++s) {
    EXPECT_EQ(a.samples[s].name, b.samples[s].name) << "slot " << s;
    EXPECT_EQ(a.samples[s].loopStart, b.samples[s].loopStart) << "slot " << s;
    EXPECT_EQ(a.samples[s].loopEnd, b.samples[s].loopEnd) << "slot " << s;
    EXPECT_EQ(test::sampleData(a, s), test::sampleData(b, s)) << "slot " << s;
  }
}

TEST(ModExport, CorpusModsComeBackTheSame) {
  const fs::path real = test::corpusPath("real");
  RUX_SKIP_WITHOUT_CORPUS(real);
  for (const char* name : {"blue-damage.mod", "crystals.mod", "zob-the-zob.mod"}) {
    SCOPED_TRACE(name);
    auto file = readWholeFile(real / name);
    ASSERT_TRUE(file);
    Module first = imported(*file);
    ModExport mod = encodeMod(first, 8448);
    EXPECT_TRUE(mod.messages.empty()) << mod.messages.front();
    Module second = imported(mod.bytes);
    expectSameSong(first, second);
  }
}

TEST(ModExport, BuiltModComesBackTheSame) {
  ModBuilder mod(3);
  mod.songLength(4).position(0, 0).position(1, 2).position(2, 1).position(3, 0).position(4, 2)
      .instrument(1, "st-01:kick", {0x00, 0x7F, 0x80, 0xFF, 1, 2}, 1, 1, 40)
      .instrument(2, "loop", std::vector<uint8_t>(64, 0x20), 4, 8, 64)
      .instrument(31, "last", {9, 9}, 0, 1, 64);
  int row = 0;
  for (uint8_t effect = 0; effect < 16; ++effect)
    for (uint8_t parameter : {0x00, 0x01, 0x12, 0x40, 0x7F}) {
      mod.event(row / 64, row % 64, row % 4, row % 3 ? 428 : 0, uint8_t(row % 5 == 0 ? 2 : 0), effect, parameter);
      ++row;
    }
  mod.event(2, 0, 0, 1000, 31, 0, 0);  // a period without a note: gone in both
  Module first = imported(mod.build());
  ModExport out = encodeMod(first, 8448);
  Module second = imported(out.bytes);
  expectSameSong(first, second);
}

TEST(ModExport, HeaderAndPositions) {
  Module module;
  module.header.name.assign("My song");
  module.orderList[1] = 1;
  module.orderList[2] = 3;
  module.orderList[3] = 0;
  module.orderList[4] = 9;  // after the end: not part of the song
  PatternFile rows;
  rows.rows = 64;
  rows.rowBytes.assign(64 * 16, 0);
  for (int i = 0; i < 64 * 4; ++i) EMPTY_EVENT.toBytes(rows.rowBytes.data() + i * 4);
  ASSERT_TRUE(placePattern(module, 5, rows));
  std::vector<uint8_t> bytes = encodeMod(module, 8448).bytes;
  ASSERT_EQ(bytes.size(), 1084u + 5 * 1024);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("My song\0", 8));
  EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
  EXPECT_EQ(bytes[950], 2);
  EXPECT_EQ(bytes[952], 0);
  EXPECT_EQ(bytes[953], 2);
  EXPECT_EQ(bytes[954], 4);  // the highest pattern, so that every pattern is read back
  Module back = imported(bytes);
  EXPECT_EQ(back.patterns[5].rows, 64);
  EXPECT_EQ(back.orderList[2], 3);
  EXPECT_EQ(back.orderList[3], 0);
}

class ExportOneEvent : public ::testing::Test {
 protected:
  Module module;
  void SetUp() override {
    module.header.tempoWhole = 125;
    PatternFile rows;
    rows.rows = 64;
    rows.rowBytes.assign(64 * 16, 0);
    for (int i = 0; i < 64 * 4; ++i) EMPTY_EVENT.toBytes(rows.rowBytes.data() + i * 4);
    ASSERT_TRUE(placePattern(module, 1, rows));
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
  EXPECT_EQ(cell(event(0x40, 1, 0, 0)), (B{0x01, 0xAC, 0x10, 0x00}));  // 428, instrument 1
  EXPECT_EQ(cell(event(0x5B, 17, 0, 0)), (B{0x10, 0x71, 0x10, 0x00}));  // 113, instrument 17
  ModExport out;
  EXPECT_EQ(cell(event(0x20, 1, 0, 0), &out), (B{0x00, 0x00, 0x00, 0x00}));  // octave 2: none
  EXPECT_EQ(out.messages, std::vector<std::string>{"Notes outside the MOD's range are left out."});
  // A note off silences the track with set-volume 0.
  EXPECT_EQ(cell(event(NOTE_OFF, 1, 0, 0)), (B{0x00, 0x00, 0x0C, 0x00}));
}

TEST_F(ExportOneEvent, EffectsGoBackThroughTheTable) {
  struct Case {
    uint8_t effect, parameter;
    uint8_t modEffect, modParameter;
  };
  for (Case c : {Case{1, 92, 0xF, 6}, Case{2, 6, 0xB, 5}, Case{2, 1, 0xB, 0}, Case{2, 0, 0xD, 0}, Case{3, 0x10, 0xD, 0x10},
                 Case{4, 0x0F, 0xA, 0x0F}, Case{5, 3, 2, 3}, Case{6, 3, 1, 3}, Case{7, 9, 3, 9}, Case{8, 0x44, 4, 0x44},
                 Case{9, 8, 9, 8}, Case{10, 1, 5, 1}, Case{11, 1, 6, 1}, Case{12, 0x37, 0, 0x37}, Case{13, 2, 7, 2},
                 Case{14, 0x12, 0xE, 0x12}, Case{1, 144, 0xF, 0x50}}) {
    auto bytes = cell(event(NOTE_NONE, 1, c.effect, c.parameter));
    EXPECT_EQ(bytes[2] & 15, c.modEffect) << int(c.effect) << " " << int(c.parameter);
    EXPECT_EQ(bytes[3], c.modParameter) << int(c.effect) << " " << int(c.parameter);
  }
  for (auto [effect, parameter] : {std::pair{15, 1}, std::pair{1, 0}, std::pair{1, 5}}) {
    ModExport out;
    cell(event(NOTE_NONE, 1, uint8_t(effect), uint8_t(parameter)), &out);
    EXPECT_EQ(out.messages, std::vector<std::string>{"Effects a MOD cannot hold are left out."}) << effect << " " << parameter;
  }
}

TEST_F(ExportOneEvent, VolumesBecomeSetVolume) {
  using B = std::array<uint8_t, 4>;
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 0, 0, 32)), (B{0, 0, 0x0C, 0x20}));
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 0, 0, 1)), (B{0, 0, 0x0C, 0x00}));
  ModExport out;
  EXPECT_EQ(cell(event(NOTE_NONE, 1, 4, 0x01, 32), &out), (B{0, 0, 0x0A, 0x01}));
  EXPECT_EQ(out.messages, std::vector<std::string>{"Event volumes a MOD cannot hold are left out."});
}

TEST(ModExport, PatternLengths) {
  Module module;
  module.header.tempoWhole = 125;
  PatternFile rows;
  for (uint16_t length : {16, 70}) {
    rows.rows = length;
    rows.rowBytes.assign(length * 16u, 0);
    for (int i = 0; i < length * 4; ++i) EMPTY_EVENT.toBytes(rows.rowBytes.data() + i * 4);
    ASSERT_TRUE(placePattern(module, length == 16 ? 1 : 2, rows));
  }
  ModExport mod = encodeMod(module, 8448);
  EXPECT_EQ(mod.messages, std::vector<std::string>{"Patterns longer than 64 rows are cut."});
  Module back = imported(mod.bytes);
  // Sixteen rows end with a break on the last of them.
  EXPECT_EQ(back.event(1, 15, 0).effect(), 3);
  EXPECT_EQ(back.event(1, 14, 0).effect(), 0);
  EXPECT_EQ(back.event(2, 63, 0).effect(), 0);
}

TEST(ModExport, TheTempoGoesIntoTheFirstRow) {
  Module module;
  // Without a first row to carry it, the tempo is lost.
  EXPECT_EQ(encodeMod(module, 8448).messages,
            std::vector<std::string>{"The song's tempo is not saved: the MOD plays at tempo 125."});
  PatternFile rows;
  rows.rows = 64;
  rows.rowBytes.assign(64 * 16, 0);
  for (int i = 0; i < 64 * 4; ++i) EMPTY_EVENT.toBytes(rows.rowBytes.data() + i * 4);
  ASSERT_TRUE(placePattern(module, 1, rows));
  NoteEvent volume = EMPTY_EVENT;
  volume.setVolume(20);
  module.setEvent(1, 0, 0, volume);
  NoteEvent speed = EMPTY_EVENT;
  speed.setEffect(1);
  speed.setParameter(77);
  module.setEvent(1, 0, 2, speed);
  ModExport mod = encodeMod(module, 8448);
  EXPECT_TRUE(mod.messages.empty()) << mod.messages.front();
  // Tempo 120 is 120 bpm at speed 6, on the first free track.
  EXPECT_EQ(mod.bytes[1084 + 4 + 2], 0x0F);
  EXPECT_EQ(mod.bytes[1084 + 4 + 3], 120);
  Module back = imported(mod.bytes);
  EXPECT_EQ(back.event(1, 0, 1).effect(), 1);
  EXPECT_EQ(back.event(1, 0, 1).parameter(), 96);   // 96 / 768 s a row: tempo 120
  EXPECT_EQ(back.event(1, 0, 2).parameter(), 77);   // and A 77 comes back as it was
  module.header.tempoWhole = 125;
  std::vector<uint8_t> at125 = encodeMod(module, 8448).bytes;
  EXPECT_EQ(at125[1084 + 2], 0x0C);  // track 1 has its volume
  EXPECT_EQ(at125[1084 + 4 + 2], 0);  // and no tempo is needed
}

TEST(ModExport, SamplesAtAnotherIHertzAreConverted) {
  Module module;
  module.header.tempoWhole = 125;
  std::vector<uint8_t> data(40);
  for (uint32_t i = 0; i < 40; ++i) data[i] = uint8_t(0x80 + i);
  test::placeSample(module, 1, data, 10, 30);
  ModExport mod = encodeMod(module, 16896);
  EXPECT_EQ(mod.messages, std::vector<std::string>{"Samples converted from IHertz to 8448 Hz."});
  Module back = imported(mod.bytes);
  EXPECT_EQ(back.samples[1].length, 20);
  // 5..15 at 8448 Hz, held in whole words.
  EXPECT_EQ(back.samples[1].loopStart, 4);
  EXPECT_EQ(back.samples[1].loopEnd, 14);
  EXPECT_EQ(test::sampleData(back, 1)[0], 0x81);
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
  EXPECT_EQ(dialog.openNotices, 0);
  auto bytes = readWholeFile(dir / "OUT.MOD");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(imported(*bytes).header.name.str().substr(0, 5), "Saved");
  // A directory that is not there: the message, and nothing written.
  std::string bad = (dir / "missing" / "OUT.MOD").string();
  dialog.fileNames.push_back(bad);
  saveModFile(module, engine, config, dialog);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"Can't create file \"" + bad + "\"!"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rux
