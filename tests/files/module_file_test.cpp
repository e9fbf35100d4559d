#include "files/module_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_io.h"
#include "model/arena_layout.h"
#include "scripted_dialog.h"
#include "tests/support/arena_checks.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/song_builder.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr Paragraph FIRST = 1;
// The tests' arena runs from paragraph 1 to 30000, small enough for a file's 16-bit size fields to
// declare more than it holds.
constexpr Paragraph TOP = 30000;

// A module with something in every field: patterns with rows and names, samples with data,
// loops and MIDI settings, programs and an order list.
std::vector<uint8_t> richModuleFile() {
  Module m(FIRST, TOP);
  // The two bytes above 0x7F show whether a name passes through as raw bytes instead of being
  // treated as plain ASCII.
  m.header.name.assign("Test song \x81\x94");
  m.header.tempoWhole = 133;
  m.header.tempoThousandths = 250;
  m.header.signatureTop = 3;
  m.header.signatureBottom = 8;
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& slot = m.patterns[p];
    // Patterns 1 to 5 get 3, 6, 9, 12 and 15 rows; the others stay empty but still get a place and
    // an end row.
    slot.rows = p <= 5 ? uint16_t(p * 3) : 0;
    // Patterns must be placed in rising order, after their own row count is set, because each
    // position follows from the pattern before it and the end row goes at segment + rows.
    placeAfterPrevious(m, p);
    if (p == 9) slot.name.assign("named");
    // The value depends on pattern, row and byte, so data that lands in the wrong place shows up:
    // pattern 2, row 1, byte 3 holds 62 + 7 + 3 = 72.
    for (uint32_t r = 0; r < slot.rows; ++r)
      for (uint32_t b = 0; b < PARAGRAPH_BYTES; ++b)
        m.arena.setByte(m.rowLinear(p, r) + b, uint8_t(p * 31 + r * 7 + b));
    m.writeEndRow(Paragraph(slot.segment + slot.rows));
  }
  m.patterns[2].name.assign("second");
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    SampleSlot& s = m.samples[i];
    // Every third slot has data: slot 0 has 100 bytes, slot 3 has 151 and slot 6 has 202. The
    // slots between are empty, so used and unused slots alternate in the file.
    s.length = i % 3 == 0 ? uint16_t(100 + i * 17) : 0;
    s.name.assign("SAMP" + std::to_string(i) + ".SMP");
    s.volume = uint8_t(40 + i);
    // Equal volumes mean the data already carries its volume, so a save has nothing to rescale and
    // the bytes stay comparable.
    s.appliedVolume = s.volume;
    // Slot 3 is the only one with a loop, and 10 to 90 lies within its 151 bytes.
    s.loopStart = i == 3 ? 10 : NO_LOOP;
    s.loopEnd = i == 3 ? 90 : NO_LOOP;
    s.midiFlags = uint8_t(i == 6 ? 0xB5 : i & 15);
    s.midiNote = uint8_t(i == 6 ? 0x40 : 0);
  }
  // Packing needs the final lengths and gives the blocks their segments, so the sample bytes can
  // only be written after it, through dataLinear().
  packSampleBlocks(m);
  for (int i = 0; i < SAMPLE_SLOTS; ++i)
    for (uint32_t b = 0; b < m.samples[i].length; ++b)
      m.arena.setByte(m.samples[i].dataLinear() + b, uint8_t(b * 13 + i));
  for (int c = 0; c < MIDI_CHANNELS; ++c) m.midiPrograms[c] = uint8_t(c * 5);
  // Entries 1 to 7 become 2, 3, 4, 5, 1, 2, 3. Entry 12 stands apart from them and names pattern
  // 9, which has a name but no rows.
  for (int i = 1; i <= 7; ++i) m.orderList[i] = uint8_t(i % 5 + 1);
  m.orderList[12] = 9;
  return moduleFileBytes(m, 11025, ModuleFileKind::MODULE);
}

// Segments are compared as well as contents, so both modules must have been built with the same
// arena bounds. The master volume is compared too, although loading does not set it; callers have
// to make it equal first.
void expectSameModule(const Module& a, const Module& b) {
  EXPECT_EQ(a.header.name, b.header.name);
  EXPECT_EQ(a.header.tempoWhole, b.header.tempoWhole);
  EXPECT_EQ(a.header.tempoThousandths, b.header.tempoThousandths);
  EXPECT_EQ(a.header.signatureTop, b.header.signatureTop);
  EXPECT_EQ(a.header.signatureBottom, b.header.signatureBottom);
  EXPECT_EQ(a.header.masterVolume, b.header.masterVolume);
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot &x = a.samples[i], &y = b.samples[i];
    EXPECT_EQ(x.segment, y.segment) << i;
    EXPECT_EQ(x.name, y.name) << i;
    EXPECT_EQ(x.length, y.length) << i;
    EXPECT_EQ(x.volume, y.volume) << i;
    EXPECT_EQ(x.loopStart, y.loopStart) << i;
    EXPECT_EQ(x.loopEnd, y.loopEnd) << i;
    EXPECT_EQ(x.midiFlags, y.midiFlags) << i;
    EXPECT_EQ(x.midiNote, y.midiNote) << i;
    EXPECT_EQ(x.appliedVolume, y.appliedVolume) << i;
    // The spans may differ in length if the check above failed; the four-iterator std::equal then
    // returns false and does not read past the shorter one.
    auto dx = a.arena.span(x.dataLinear(), x.length), dy = b.arena.span(y.dataLinear(), y.length);
    EXPECT_TRUE(std::equal(dx.begin(), dx.end(), dy.begin(), dy.end())) << "sample data " << i;
  }
  EXPECT_EQ(a.orderList, b.orderList);
  EXPECT_EQ(a.midiPrograms, b.midiPrograms);
  for (int p = 0; p < PATTERNS; ++p) {
    const PatternSlot &x = a.patterns[p], &y = b.patterns[p];
    EXPECT_EQ(x.segment, y.segment) << p;
    EXPECT_EQ(x.rows, y.rows) << p;
    EXPECT_EQ(x.name, y.name) << p;
    // One paragraph more than the rows takes in the end row, so even an empty pattern has
    // something to compare.
    auto rx = a.arena.span(a.rowLinear(p, 0), (x.rows + 1u) * PARAGRAPH_BYTES);
    auto ry = b.arena.span(b.rowLinear(p, 0), (y.rows + 1u) * PARAGRAPH_BYTES);
    EXPECT_TRUE(std::equal(rx.begin(), rx.end(), ry.begin(), ry.end())) << "rows of pattern " << p;
  }
}

// Patterns packed from arenaFirst with their endRows, samples packed below arenaTop.
void expectWellFormed(const Module& m) {
  EXPECT_TRUE(test::arenaPacked(m));
  EXPECT_TRUE(test::endRowsAsWritten(m));
}

// A module whose pattern 1 declares more rows than the whole arena of the tests holds.
std::vector<uint8_t> tooLargeModuleFile() {
  // The larger arena is needed only to build the file. Pattern 1 takes 30000 rows of one paragraph
  // each, while the tests' own arena has 29999 paragraphs between its bounds.
  Module large(FIRST, 60000);
  test::layoutPatterns(large, [](int p) { return p == 1 ? int(TOP) : 0; });
  return moduleFileBytes(large, 8448, ModuleFileKind::MODULE);
}

// Gives each test an empty folder, a fresh module and a dialog that answers from a script. The
// helpers nest, as in load(file(name, bytes)), because file() returns the full path of what it
// wrote.
class ModuleFiles : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-module");
  Module module{FIRST, TOP};
  ConfigBlock config = ConfigBlock::shipped();
  VolumeTables tables;
  ScriptedDialog dialog;
  // Counts calls of editorReset, which lets a test tell a load that replaced the module from one
  // that was refused.
  int resets = 0;
  std::function<void()> editorReset = [this] { ++resets; };

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    buildVolumeTables(tables, 100);
  }
  void TearDown() override {
    // The owner's rights come back first, since a folder without them could not be emptied and
    // would be left behind.
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  std::string path(const std::string& name) { return (dir / name).string(); }
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(writeFileReplacing(path(name), bytes));
    return path(name);
  }
  LoadOutcome load(const std::string& name, ModuleFileKind kind = ModuleFileKind::MODULE, bool playing = false) {
    // No name is queued for a load during playback, which is refused without needing one; a
    // leftover name would answer the next question instead.
    if (!playing) dialog.fileNames.push_back(name);
    return loadModuleFile(module, config, playing, kind, dialog, editorReset);
  }
};

TEST_F(ModuleFiles, SavedAndLoadedBackIsIdenticalInEveryField) {
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  module.header.masterVolume = 77;
  dialog.fileNames.push_back(path("again.rxm"));
  ASSERT_TRUE(saveModuleFile(module, config.iHertz(), tables, ModuleFileKind::MODULE, dialog));
  Module back(FIRST, TOP);
  // A load keeps the master volume the receiving module already has, so it is set to the same 77
  // on both sides for the comparison below.
  back.header.masterVolume = 77;
  ConfigBlock other = ConfigBlock::shipped();
  ASSERT_EQ(loadModulePath(path("again.rxm"), back, other), LoadOutcome::LOADED);
  expectSameModule(module, back);
  EXPECT_EQ(other.iHertz(), 11025);
  // Saving what was loaded must reproduce the first file byte for byte, which also covers fields
  // that expectSameModule does not look at.
  EXPECT_EQ(*readWholeFile(path("again.rxm")), richModuleFile());
}

// The header byte after the format, which the DOS program's files leave 0, says that the song
// moves the Amiga's periods, as imported MODs and STMs do; it goes with the song both ways.
TEST_F(ModuleFiles, TheAmigaPeriodsByteTravelsWithTheSong) {
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  EXPECT_EQ(module.header.amigaPeriods, 0);
  module.header.amigaPeriods = 1;
  dialog.fileNames.push_back(path("imported.rxm"));
  ASSERT_TRUE(saveModuleFile(module, config.iHertz(), tables, ModuleFileKind::MODULE, dialog));
  EXPECT_EQ((*readWholeFile(path("imported.rxm")))[33], 1);
  Module back(FIRST, TOP);
  ConfigBlock other = ConfigBlock::shipped();
  ASSERT_EQ(loadModulePath(path("imported.rxm"), back, other), LoadOutcome::LOADED);
  EXPECT_EQ(back.header.amigaPeriods, 1);
}

TEST_F(ModuleFiles, LoadingReplacesTheModuleButKeepsTheMasterVolume) {
  module.header.masterVolume = 150;
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  EXPECT_EQ(module.header.masterVolume, 150);
  EXPECT_EQ(module.header.tempoWhole, 133);
  EXPECT_EQ(config.iHertz(), 11025);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(dialog.notices, (std::vector<std::string>{loadingText(path("rich.rxm"))}));
  // The loading notice was shown once and must also have been closed again.
  EXPECT_EQ(dialog.openNotices, 0);
  EXPECT_TRUE(dialog.messages.empty());
  EXPECT_EQ(dialog.askedSlots, (std::vector<int>{DIR_MODULES}));
  expectWellFormed(module);
}

TEST_F(ModuleFiles, AnIHertzTheDialogWouldRefuseLoadsAtTheShippedRate) {
  // The limits themselves are refused: 1001 to 49999 are taken as stored, and everything from 1000
  // down or 50000 up becomes 8448.
  const struct {
    uint16_t stored;
    uint16_t taken;
  } cases[] = {{0, 8448}, {1000, 8448}, {1001, 1001}, {49999, 49999}, {50000, 8448}, {65535, 8448}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = richModuleFile();
    // The rate is stored low byte first: 1001 is 0x03E9, so byte 45 gets 0xE9 and byte 46 gets
    // 0x03.
    bytes[45] = uint8_t(c.stored);
    bytes[46] = uint8_t(c.stored >> 8);
    ASSERT_EQ(load(file("rate.rxm", bytes)), LoadOutcome::LOADED) << c.stored;
    EXPECT_EQ(config.iHertz(), c.taken) << c.stored;
  }
}

TEST_F(ModuleFiles, SongFileKeepsSampleSettingsWithoutData) {
  // The sample data stays in these bytes although the format byte will say there is none, so the
  // loader has to go by that byte and not by what follows the patterns.
  auto bytes = richModuleFile();
  bytes[32] = MODULE_FORMAT_VERSION;  // bit 7 clear: a song
  ASSERT_EQ(load(file("song.rxs", bytes), ModuleFileKind::SONG), LoadOutcome::LOADED);
  EXPECT_EQ(dialog.askedSlots, (std::vector<int>{DIR_SONGS}));
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    EXPECT_EQ(module.samples[i].length, 0);
    // A sample without data still keeps one paragraph of its own below the arena's top: slot 0 is
    // at 29999, slot 1 at 29998.
    EXPECT_EQ(module.samples[i].segment, TOP - 1 - i);
  }
  EXPECT_EQ(module.samples[3].loopStart, 10);
  EXPECT_EQ(module.samples[6].midiFlags, 0xB5);
  EXPECT_EQ(module.samples[5].volume, 45);
  EXPECT_EQ(module.samples[0].name.str(), "SAMP0.SMP   ");
  expectWellFormed(module);
}

TEST_F(ModuleFiles, FormatByteDecidesVersionAndSampleData) {
  struct Case {
    uint8_t format;
    LoadOutcome outcome;
    uint16_t sample0Length;
  };
  // Bit 7 says whether sample data follows, and the low bits hold the version. 0x80 is version 0
  // with data and loads; 0x41 loads without data, so bit 6 does not count towards the version;
  // 0x82 and 0xBF have versions above 1 and are refused.
  for (const Case& c :
       {Case{0x81, LoadOutcome::LOADED, 100}, Case{0x80, LoadOutcome::LOADED, 100}, Case{0x41, LoadOutcome::LOADED, 0},
        Case{0x82, LoadOutcome::TOO_NEW, 0}, Case{0xBF, LoadOutcome::TOO_NEW, 0}}) {
    // Each case starts from an untouched module, so after a refusal the length 0 and the name
    // "Noname" prove that nothing was taken from the file or left by the case before.
    Module fresh(FIRST, TOP);
    module = std::move(fresh);
    auto bytes = richModuleFile();
    bytes[32] = c.format;
    dialog.messages.clear();
    EXPECT_EQ(load(file("f.rxm", bytes)), c.outcome) << int(c.format);
    EXPECT_EQ(module.samples[0].length, c.sample0Length) << int(c.format);
    if (c.outcome == LoadOutcome::TOO_NEW) {
      EXPECT_EQ(dialog.messages, (std::vector<std::string>{"Can't load. Update your RUX!"}));
      EXPECT_EQ(module.header.name.str(), SongName("Noname").str());
    }
  }
}

TEST_F(ModuleFiles, TextListIsSkipped) {
  Module m(FIRST, TOP);
  m.patterns[1].rows = 0;
  m.orderList[1] = 1;
  auto bytes = moduleFileBytes(m, 8448, ModuleFileKind::SONG);
  // Each entry is a byte n followed by n + 1 characters: 3 is followed by four and 1 by two. A
  // zero byte ends the list.
  const std::vector<uint8_t> list = {3, 'a', 'b', 'c', 'd', 1, 'x', 'y'};
  bytes.insert(bytes.begin() + 993, list.begin(), list.end());
  bytes[993 + list.size() + 0] = 0;  // the list's end is the byte the empty list had
  ASSERT_EQ(load(file("t.rxs", bytes)), LoadOutcome::LOADED);
  // Pattern 0's name comes after the list, so a skip that is one byte off would shift it.
  EXPECT_EQ(module.patterns[0].name.str(), "End       ");
}

TEST_F(ModuleFiles, NoStoredPatternsGiveEmptyPatternsAndKeepTheOrderList) {
  Module m(FIRST, TOP);
  m.orderList[1] = 4;
  // Pattern 200 has no rows, yet the order entry must come back as it was and not be cleared.
  m.orderList[2] = 200;
  ASSERT_EQ(load(file("n0.rxm", moduleFileBytes(m, 8448, ModuleFileKind::MODULE))), LoadOutcome::LOADED);
  EXPECT_EQ(module.orderList[2], 200);
  for (int p = 1; p < PATTERNS; ++p) EXPECT_EQ(module.patterns[p].rows, 0);
  expectWellFormed(module);
}

TEST_F(ModuleFiles, EditorRefusalsLeaveTheModuleAsItWas) {
  module.header.name.assign("Kept");
  EXPECT_EQ(load(file("x.rxm", richModuleFile()), ModuleFileKind::MODULE, true), LoadOutcome::PLAYING);
  EXPECT_EQ(load(""), LoadOutcome::NOTHING);
  EXPECT_EQ(load(path("missing.rxm")), LoadOutcome::NOT_FOUND);
  EXPECT_EQ(load(file("big.rxm", tooLargeModuleFile())), LoadOutcome::OUT_OF_MEMORY);
  // Four refusals give three messages, because an empty file name counts as a cancelled dialog and
  // says nothing.
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"Can't load while playing!", "File \"" + path("missing.rxm") + "\" not found!",
                                      "Out of memory! Can't load."}));
  EXPECT_EQ(module.header.name.str(), SongName("Kept").str());
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(dialog.openNotices, 0);
}

TEST_F(ModuleFiles, DeclaredSizesBeyondTheArenaAreRefusedAsTooLarge) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Sample 0's length (at 49 + 12) and pattern 1's row count (after the header of pattern 1).
  const std::size_t rowsOfPattern1 = 993 + 1 + 10 + 10;
  // The files are far shorter than the sizes they declare, yet the answer is OUT_OF_MEMORY and not
  // CUT_SHORT: the declared sizes are judged before the data is missed.
  for (const Case& c : {Case{"sample lengths", 61, {0xFF, 0xFF}}, Case{"row count", rowsOfPattern1, {0xFF, 0xFF}}}) {
    module.header.name.assign("Kept");
    auto bytes = richModuleFile();
    for (std::size_t i = 0; i < c.bytes.size(); ++i) bytes[c.offset + i] = c.bytes[i];
    // A single sample of 65535 bytes would fit, so every slot's length is raised, at steps of 21
    // bytes, the size of a sample record. One pattern of 65535 rows is already too large by
    // itself.
    if (std::string(c.what) == "sample lengths")
      for (int slot = 0; slot < SAMPLE_SLOTS; ++slot) bytes[61 + 21 * slot] = bytes[62 + 21 * slot] = 0xFF;
    EXPECT_EQ(load(file("d.rxm", bytes)), LoadOutcome::OUT_OF_MEMORY) << c.what;
    EXPECT_EQ(module.header.name.str(), SongName("Kept").str()) << c.what;
  }
}

// Every cut of a file, from the empty file through the header, the text list, the patterns'
// rows and the sample data to one byte short, is refused; the module it reads into is whole
// all the same, so that nothing that plays it can leave the arena.
TEST_F(ModuleFiles, EveryFileThatEndsEarlyIsCutShort) {
  auto whole = richModuleFile();
  const std::vector<uint8_t> list = {3, 'a', 'b', 'c', 'd'};
  whole.insert(whole.begin() + 993, list.begin(), list.end());
  // These cuts fall on both sides of the boundaries: the format byte at 32, the end of the header
  // at 49, the end of the sample records at 721 and the list at 993. The inserted entry fills 993
  // to 997, so 998 leaves it whole but without the list's end.
  std::vector<std::size_t> cuts = {0, 1, 32, 33, 48, 49, 720, 721, 992, 993, 997, 998, 1003, whole.size() - 1};
  // Steps of 37 share no factor with a 16-byte row, so the cuts fall at changing places within the
  // rows.
  for (std::size_t size = 0; size < whole.size(); size += 37) cuts.push_back(size);
  for (std::size_t size : cuts) {
    Module m(FIRST, TOP);
    uint16_t iHertz = 1;
    ASSERT_EQ(readModuleBytes(std::span<const uint8_t>(whole.data(), size), m, iHertz), ReadOutcome::CUT_SHORT) << size;
    expectWellFormed(m);
  }
  Module m(FIRST, TOP);
  uint16_t iHertz = 0;
  EXPECT_EQ(readModuleBytes(whole, m, iHertz), ReadOutcome::READ);
  whole.push_back(0);  // bytes after the last one the file declares are not read
  EXPECT_EQ(readModuleBytes(whole, m, iHertz), ReadOutcome::READ);
  auto song = moduleFileBytes(m, 8448, ModuleFileKind::SONG);
  EXPECT_EQ(readModuleBytes(song, m, iHertz), ReadOutcome::READ);
  // A song has no sample data at its end, so this cut tests the last byte of the pattern part
  // instead.
  song.pop_back();
  EXPECT_EQ(readModuleBytes(song, m, iHertz), ReadOutcome::CUT_SHORT);
}

// An empty file, or one with a plausible format byte that ends inside its header, changes
// neither the module nor the configuration's IHertz (which a Save config would store).
TEST_F(ModuleFiles, FileCutShortLeavesModuleAndConfigurationAsTheyWere) {
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  // The snapshot holds the whole module and the rate as file bytes, so one comparison after each
  // refusal covers them all.
  const auto kept = moduleFileBytes(module, config.iHertz(), ModuleFileKind::MODULE);
  auto header = richModuleFile();
  // 600 bytes end inside sample 26's record, which begins at 49 + 26 * 21 = 595; the format byte
  // and the rate have already been read by then.
  header.resize(600);
  for (const auto& [name, kind] : {std::pair{file("EMPTY.RXM", {}), ModuleFileKind::MODULE},
                                   std::pair{file("HEAD.RXM", header), ModuleFileKind::MODULE},
                                   std::pair{file("HEAD.RXS", header), ModuleFileKind::SONG}}) {
    dialog.messages.clear();
    EXPECT_EQ(load(name, kind), LoadOutcome::CUT_SHORT) << name;
    EXPECT_EQ(dialog.messages, std::vector<std::string>{"File is cut short! Can't load."}) << name;
    EXPECT_EQ(moduleFileBytes(module, config.iHertz(), ModuleFileKind::MODULE), kept) << name;
    EXPECT_EQ(config.iHertz(), 11025) << name;
    EXPECT_EQ(dialog.openNotices, 0) << name;
  }
  // Only the first load, the one that succeeded, may have reset the editor.
  EXPECT_EQ(resets, 1);
}

TEST_F(ModuleFiles, PlayOnlyRefusalsWriteTheirLineAndExitCode) {
  auto tooNew = richModuleFile();
  tooNew[32] = 0x82;
  const std::vector<uint8_t> big = tooLargeModuleFile();
  struct Case {
    std::string name;
    int code;
    std::string line;
  };
  // Each refusal has its own exit code and a line for the terminal in place of a dialog message.
  // An empty name is no error: it returns 0 and writes nothing.
  for (const Case& c :
       {Case{path("none.rxm"), 5, "File not found!\n"}, Case{file("big.rxm", big), 6, "Out of memory! Can't play.\n"},
        Case{file("new.rxm", tooNew), 7, "Can't load. Update your RUX!\n"},
        Case{file("empty.rxm", {}), 12, "File is cut short! Can't play.\n"},
        Case{file("ok.rxm", richModuleFile()), 0, ""}, Case{"", 0, ""}}) {
    std::ostringstream out;
    EXPECT_EQ(loadModuleForPlayOnly(c.name, module, config, out, editorReset), c.code) << c.name;
    EXPECT_EQ(out.str(), c.line) << c.name;
  }
  // Of the six cases only ok.rxm loads a module, so only that one resets.
  EXPECT_EQ(resets, 1);
}

TEST_F(ModuleFiles, SaveRescalesFirstSoTheStoredDataCarriesTheStoredVolume) {
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  SampleSlot& s = module.samples[0];
  module.arena.setByte(s.dataLinear(), 255);
  module.arena.setByte(s.dataLinear() + 1, 0);
  // Volumes that differ mean the data still sounds at 100 and has yet to be scaled to 50.
  s.appliedVolume = 100;
  s.volume = 50;
  ASSERT_TRUE(writeModuleFile(path("scaled.rxm"), module, 8448, tables, ModuleFileKind::MODULE));
  // The save rescales the module in memory too, not just a copy, so appliedVolume has caught up
  // afterwards.
  EXPECT_EQ(s.appliedVolume, 50);
  Module back(FIRST, TOP);
  ASSERT_EQ(loadModulePath(path("scaled.rxm"), back, config), LoadOutcome::LOADED);
  // Scaling works around the middle of the unsigned range, not from zero: at half volume 255 comes
  // down to 192 and 0 comes up to 63.
  EXPECT_EQ(back.arena.byte(back.samples[0].dataLinear()), 192);
  EXPECT_EQ(back.arena.byte(back.samples[0].dataLinear() + 1), 63);
  EXPECT_EQ(back.samples[0].volume, 50);
}

TEST_F(ModuleFiles, SongSaveHasNoSampleData) {
  ASSERT_EQ(load(file("rich.rxm", richModuleFile())), LoadOutcome::LOADED);
  auto module_ = moduleFileBytes(module, 8448, ModuleFileKind::MODULE);
  auto song = moduleFileBytes(module, 8448, ModuleFileKind::SONG);
  uint32_t data = 0;
  for (const SampleSlot& s : module.samples) data += s.length;
  // Without the sample bytes the two files have the same length: the song keeps the sample
  // records, patterns and order list, and differs in its format byte.
  EXPECT_EQ(module_.size(), song.size() + data);
  EXPECT_EQ(song[32], 0x01);
  EXPECT_EQ(module_[32], 0x81);
}

// A song that fills memory to its last paragraph saves and loads back, into the same full
// song and into an empty one: what the file declares is what must fit, not its size.
TEST_F(ModuleFiles, FullMemorySavesAndLoadsBack) {
  for (const int patterns : {1, 40, 200}) {
    SCOPED_TRACE(patterns);
    Module full;
    test::fillToTheLastParagraph(full, patterns);
    ASSERT_EQ(full.freeParagraphs(), 0);
    const std::string path = file("full.rxm", moduleFileBytes(full, 8448, ModuleFileKind::MODULE));
    Module empty;
    // The full module comes first and is overwritten by its own file, so its old contents must not
    // count against the space the new ones need.
    for (Module* into : {&full, &empty}) {
      ConfigBlock config = ConfigBlock::shipped();
      ASSERT_EQ(loadModulePath(path, *into, config), LoadOutcome::LOADED);
      EXPECT_EQ(into->freeParagraphs(), 0);
      EXPECT_EQ(packedLayoutFault(*into), "");
    }
    // Turning the second module back into bytes checks its contents, where the free space and the
    // layout check only its shape.
    EXPECT_EQ(moduleFileBytes(empty, 8448, ModuleFileKind::MODULE), *readWholeFile(path));
  }
}

TEST_F(ModuleFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
  const std::string target = file("old.rxm", {1, 2, 3});
  // The disk fills before the module is written, even for root.
  dialog.fileNames.push_back(target);
  {
    const FileSizeLimit fullDisk(64);
    EXPECT_FALSE(saveModuleFile(module, 8448, tables, ModuleFileKind::MODULE, dialog));
  }
  EXPECT_EQ(*readWholeFile(target), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(dialog.messages, (std::vector<std::string>{"Can't create file \"" + target + "\": file too large."}));
  EXPECT_EQ(dialog.openNotices, 0);
}

TEST_F(ModuleFiles, SaveAnsweredNoToTheOverwriteWritesNothing) {
  const std::string target = file("old.rxm", {1, 2, 3});
  dialog.overwrite = false;
  dialog.fileNames.push_back(target);
  EXPECT_FALSE(saveModuleFile(module, 8448, tables, ModuleFileKind::MODULE, dialog));
  EXPECT_EQ(*readWholeFile(target), (std::vector<uint8_t>{1, 2, 3}));
  // The question comes before the saving notice, so a refusal must leave no notice at all.
  EXPECT_TRUE(dialog.notices.empty());
}

}  // namespace
}  // namespace rux
