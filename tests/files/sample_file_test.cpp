/*
 * Loads and saves real files in a session directory and checks what reaches the sample slots, the
 * memory arena and the dialog. Files are built by bjh or typed out byte by byte, written to disk
 * and named in module.samples; loadSamples and saveSamples then work from those names. Dialog
 * messages are compared as whole lists, so their wording, number and order all count. The last
 * test hands bytes in memory straight to decodeSampleFile and needs no session.
 */
#include "files/sample_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "files/foreign_module.h"
#include "tests/support/foreign_files.h"
#include "files_session.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// The rate is stored low byte first: 8448 is 0x2100, so bytes 3 and 4 are 0x00 and 0x21. With bit
// 0 of flags set, four bytes of loop points follow at offset 7 and the data starts at 11. Without
// it the data starts at 7 and loopStart and loopEnd are ignored.
std::vector<uint8_t> bjh(uint16_t rate, uint8_t flags, std::vector<uint8_t> data, uint16_t loopStart = 0,
                         uint16_t loopEnd = 0) {
  std::vector<uint8_t> file{'B', 'J', 'H', uint8_t(rate), uint8_t(rate >> 8), flags, 0};
  if (flags & 1)
    putBytes(file, 7, {uint8_t(loopStart), uint8_t(loopStart >> 8), uint8_t(loopEnd), uint8_t(loopEnd >> 8)});
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Sets up a session whose samples directory is the test's own. Tests that need another module,
// such as a copy or a small one, call loadSamples themselves, since data and load work on the
// fixture's module.
class SampleFiles : public FilesSession {
 protected:
  void SetUp() override {
    FilesSession::SetUp();
    // The slash at the end is needed: the expected messages join this text and the file name with
    // nothing between.
    config.setDirectory(DIR_SAMPLES, dir.string() + "/");
    // Files at 8448 therefore load byte for byte, while 16896 halves the data and 4224 doubles it.
    config.setIHertz(8448);
  }
  std::vector<uint8_t> data(int slot) const { return test::sampleData(module, slot); }
  void load() { loadSamples(module, engine, config, state, dialog, sounds); }
};

TEST_F(SampleFiles, SavedAndLoadedAtTheSameRateComeBackExactly) {
  std::vector<uint8_t> bytes;
  // The values wrap within a byte: i = 19 gives 247 and i = 20 gives 260, stored as 4.
  for (int i = 0; i < 300; ++i) bytes.push_back(uint8_t(i * 13));
  write("A.SMP", bjh(8448, 0x01, bytes, 10, 250));
  write("B.SMP", bjh(8448, 0x00, {1, 2, 3}));
  module.samples[3].name.assign("A.SMP");
  module.samples[7].name.assign("B.SMP");
  load();
  EXPECT_TRUE(dialog.messages.empty());
  EXPECT_EQ(data(3), bytes);
  EXPECT_EQ(module.samples[3].loopStart, 10);
  EXPECT_EQ(module.samples[3].loopEnd, 250);
  EXPECT_EQ(module.samples[3].volume, 100);
  EXPECT_FALSE(module.samples[7].hasLoop());
  EXPECT_EQ(module.samples[7].loopEnd, NO_LOOP);
  // Each notice shown adds one and each closed takes one away, so zero means none was left on
  // screen.
  EXPECT_EQ(dialog.openNotices, 0);
  // Saved and loaded again: the same bytes, loops included.
  fs::remove(dir / "A.SMP");
  // With both files gone, what is read back below can only come from saveSamples.
  fs::remove(dir / "B.SMP");
  saveSamples(module, config, dialog);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"2 sample files saved."});  // one report for the run
  EXPECT_EQ(*readWholeFile(dir / "A.SMP"), bjh(8448, 0x01, bytes, 10, 250));
  EXPECT_EQ(*readWholeFile(dir / "B.SMP"), bjh(8448, 0x00, {1, 2, 3}));
  Module copy = scratchModuleFor(module);
  // Just the name is carried over, so the bytes found in the copy must have come from the saved
  // file.
  copy.samples[3].name = module.samples[3].name;
  Engine copyEngine{copy.arena};
  loadSamples(copy, copyEngine, config, state, dialog, sounds);
  auto again = copy.arena.span(copy.samples[3].dataLinear(), copy.samples[3].length);
  EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), bytes);
}

TEST_F(SampleFiles, EachLoadedSampleHasAnEmptyParagraphAboveIt) {
  write("A.SMP", bjh(8448, 0, std::vector<uint8_t>(40, 7)));
  module.samples[0].name.assign("A.SMP");
  module.samples[2].name.assign("A.SMP");
  load();
  const auto& s = module.samples;
  // Slots are laid out downwards from the top in slot order. 40 bytes take 3 paragraphs, so with
  // top T slot 0 starts at T - 4 and T - 1 stays empty.
  EXPECT_EQ(s[0].segment, module.arena.top() - 1 - 3);
  // An empty slot still takes its one empty paragraph: T - 5.
  EXPECT_EQ(s[1].segment, s[0].segment - 1);
  // One empty paragraph and three of data again: T - 9.
  EXPECT_EQ(s[2].segment, s[1].segment - 1 - 3);
  expectSoundLayout(module);
  EXPECT_FALSE(state.akaiLoaded);
  EXPECT_TRUE(state.refreshMask & REFRESH_FREE_MEMORY);
}

TEST_F(SampleFiles, RatesAreConvertedToIHertz) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 20; ++i) bytes.push_back(uint8_t(i));
  write("FAST", bjh(16896, 0x01, bytes, 4, 12));
  write("SLOW", bjh(4224, 0x01, bytes, 4, 12));
  // Flag 0x80 marks signed data. Loading adds 0x80 to each byte, so 0x00, 0x7F, 0x80 become 0x80,
  // 0xFF, 0x00.
  write("SIGNED", bjh(8448, 0x80, {0x00, 0x7F, 0x80}));
  module.samples[1].name.assign("FAST");
  module.samples[2].name.assign("SLOW");
  module.samples[3].name.assign("SIGNED");
  load();
  std::vector<uint8_t> halved, doubled;
  // Halving keeps the second byte of each pair, so 20 bytes become the 10 odd values 1 to 19.
  for (int i = 1; i < 20; i += 2) halved.push_back(uint8_t(i));
  for (int i = 0; i < 20; ++i) doubled.insert(doubled.end(), 2, uint8_t(i));
  EXPECT_EQ(data(1), halved);
  // Loop points scale with the data: 4 and 12 become 2 and 6 here, 8 and 24 in the doubled sample.
  EXPECT_EQ(module.samples[1].loopStart, 2);
  EXPECT_EQ(module.samples[1].loopEnd, 6);
  EXPECT_EQ(data(2), doubled);
  EXPECT_EQ(module.samples[2].loopStart, 8);
  EXPECT_EQ(module.samples[2].loopEnd, 24);
  EXPECT_EQ(data(3), (std::vector<uint8_t>{0x80, 0xFF, 0x00}));
  expectSoundLayout(module);
}

TEST_F(SampleFiles, NamesAreTrimmedAndFoundInAnyCase) {
  write("kick.smp", bjh(8448, 0, {5, 6}));
  module.samples[1].name.assign("  KICK.SMP  ");
  module.samples[2].name.assign("KICK.SMP");
  load();
  EXPECT_TRUE(dialog.messages.empty());
  EXPECT_EQ(data(1), (std::vector<uint8_t>{5, 6}));
  EXPECT_EQ(data(2), (std::vector<uint8_t>{5, 6}));
}

TEST_F(SampleFiles, Messages) {
  write("BAD.SMP", {'B', 'J', 'X', 0x00, 0x21, 0, 0, 1, 2});
  // A bare seven-byte header with no data after it is refused as no sample file at all, not as one
  // cut short.
  write("TINY.SMP", {'B', 'J', 'H', 0, 0, 0, 0});
  write("CUT.SMP", {'B', 'J', 'H', 0x00, 0x21, 0x01, 0, 9});  // the loop points cut short
  module.samples[0].name.assign("NONE.SMP");
  module.samples[1].name.assign("BAD.SMP");
  module.samples[2].name.assign("CUT.SMP");
  // The highest slot of the four, so its message comes last: messages follow slot order, not the
  // order of the files' creation.
  module.samples[0x1A].name.assign("TINY.SMP");
  module.samples[4].volume = 50;
  load();
  std::string d = config.directory(DIR_SAMPLES);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{
                "Sample number 00 (\"" + d + "NONE.SMP\") not found!",
                "\"" + d + "BAD.SMP\" is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file.",
                "\"" + d + "CUT.SMP\" is cut short! Can't load.",
                "\"" + d + "TINY.SMP\" is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file."}));
  EXPECT_EQ(module.samples[1].length, 0);
  EXPECT_EQ(module.samples[2].length, 0);
  EXPECT_EQ(module.samples[2].loopStart, NO_LOOP);
  EXPECT_EQ(module.samples[4].volume, 100);  // every slot is reset
  EXPECT_EQ(dialog.openNotices, 0);
}

// A directory typed the Linux way and ended the DOS way: messages show the path with '/'
// throughout, as Linux writes it.
TEST_F(SampleFiles, MessagesShowPathsWithTheSystemsSeparator) {
  config.setDirectory(DIR_SAMPLES, dir.string() + "/SMP\\");
  module.samples[0].name.assign("BEEP.WAV");
  load();
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"Sample number 00 (\"" + dir.string() + "/SMP/BEEP.WAV\") not found!"}));
}

TEST_F(SampleFiles, TooLittleRoom) {
  // BIG needs 63 paragraphs as stored and is refused. GROW needs 13 as stored but 50 once its 200
  // bytes become 800, so it is loaded and grows only as far as the room allows. The refusal of
  // slot 5 does not stop slot 6.
  Module small(MemoryArena::DEFAULT_FIRST, Paragraph(MemoryArena::DEFAULT_FIRST + 289 + 40));
  Engine smallEngine{small.arena};
  write("BIG", bjh(8448, 0, std::vector<uint8_t>(1000, 1)));
  write("GROW", bjh(2112, 0, std::vector<uint8_t>(200, 2)));
  small.samples[5].name.assign("BIG");
  small.samples[6].name.assign("GROW");
  loadSamples(small, smallEngine, config, state, dialog, sounds);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"Out of memory! Can't load sample number 05.", MESSAGE_CUT_SAMPLES}));
  EXPECT_EQ(small.samples[5].length, 0);
  EXPECT_GT(small.samples[6].length, 200);
  EXPECT_LT(small.samples[6].length, 800);
  expectSoundLayout(small);
}

// A slot keeps its sample when the file it was loaded from has become damaged or has gone:
// Load samples loads the others, and the kept sample is still the same bytes.
TEST_F(SampleFiles, ASlotKeepsItsSampleWhenItsFileCannotBeRead) {
  write("TONE.SMP", bjh(8448, SAMPLE_FILE_LOOP, std::vector<uint8_t>(300, 0x30), 10, 200));
  write("OTHER.SMP", bjh(8448, 0, std::vector<uint8_t>(40, 0x50)));
  module.samples[0].name.assign("OTHER.SMP");
  module.samples[3].name.assign("TONE.SMP");
  load();
  // The checks below mean nothing unless the first load filled the slot.
  ASSERT_EQ(module.samples[3].length, 300);
  module.samples[3].midiNote = 0x45;  // a setting Load samples resets in the slots it loads
  const std::vector<uint8_t> tone = data(3);
  const int freeBefore = module.freeParagraphs();
  const std::string d = config.directory(DIR_SAMPLES);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: the file is gone
    std::string message;
  };
  // The cases run one after another on the same module, so the sample has to survive three failed
  // loads in a row.
  for (const Case& c :
       {Case{"damaged", {'B', 'J', 'H', 0, 0x21, 1, 0, 9}, "\"" + d + "TONE.SMP\" is cut short! Can't load."},
        Case{"no longer a sample",
             {'t', 'e', 'x', 't', '.', '.', '.', '.', '\n'},
             "\"" + d + "TONE.SMP\" is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file."},
        Case{"gone", {}, "Sample number 03 (\"" + d + "TONE.SMP\") not found!"}}) {
    SCOPED_TRACE(c.what);
    // Messages pile up in the dialog, so those of the previous case must go first.
    dialog.messages.clear();
    if (c.bytes.empty())
      fs::remove(dir / "TONE.SMP");
    else
      write("TONE.SMP", c.bytes);
    load();
    EXPECT_EQ(dialog.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(data(3), tone);
    EXPECT_EQ(module.samples[3].loopStart, 10);
    EXPECT_EQ(module.samples[3].loopEnd, 200);
    EXPECT_EQ(module.samples[3].midiNote, 0x45);
    EXPECT_EQ(module.samples[0].length, 40);
    // An unchanged amount of free memory shows that keeping the sample neither leaves a second
    // copy behind nor loses paragraphs.
    EXPECT_EQ(module.freeParagraphs(), freeBefore);
    expectSoundLayout(module);
  }
}

// Slots of one name (an imported MOD's "MUSIC BY REG" twenty times) give one file: it is asked
// for once and written once, with the first slot's sound, and the report says so.
TEST_F(SampleFiles, SlotsOfOneNameSaveOneFile) {
  for (int i = 1; i <= 20; ++i) {
    // Each slot is filled with its own number, so the bytes in the written file tell which slot
    // was saved.
    test::placeSample(module, i, std::vector<uint8_t>(32, uint8_t(i)), NO_LOOP, NO_LOOP);
    module.samples[i].name.assign("MUSIC BY REG");
  }
  test::placeSample(module, 25, std::vector<uint8_t>(16, 0x77), NO_LOOP, NO_LOOP);
  module.samples[25].name.assign("OWN.SMP");
  saveSamples(module, config, dialog);
  // One question for each of the two distinct names, not one for each of the 21 slots.
  EXPECT_EQ(dialog.overwriteQuestions, 2);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"\"MUSIC BY REG\" holds sample 01; 19 more of that name not saved.",
                                      "2 sample files saved."}));
  SampleFile file;
  const std::vector<uint8_t> written = *readWholeFile(dir / "MUSIC BY REG");
  ASSERT_EQ(decodeSampleFile(written, file), SampleFileCheck::SAMPLE);
  EXPECT_EQ(std::vector<uint8_t>(file.data.begin(), file.data.end()), std::vector<uint8_t>(32, 1));
}

TEST_F(SampleFiles, SavingMessages) {
  // A length above zero is enough to make a slot due for saving; no data is placed because neither
  // slot gets as far as a written file.
  module.samples[2].length = 4;
  module.samples[3].length = 4;
  module.samples[3].name.assign("X.SMP");
  // This directory is never made, so creating the file fails. As nothing is saved, no closing
  // count is expected.
  config.setDirectory(DIR_SAMPLES, (dir / "missing").string() + "/");
  saveSamples(module, config, dialog);
  std::string d = config.directory(DIR_SAMPLES);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"No filename for sample number 02. Not saved.",
                                      "Can't create file \"" + d + "X.SMP\": no such file or directory."}));
  EXPECT_EQ(dialog.openNotices, 0);
}

TEST(SampleFileFormat, AFileMustHoldItsHeaderAndLoopPoints) {
  struct Case {
    std::vector<uint8_t> bytes;
    SampleFileCheck check;
    std::size_t dataBytes;
  };
  // The flags decide how much must follow the seven-byte header. With bit 0 set, one or three of
  // the four loop bytes is cut short, while all four with no data is accepted as an empty sample.
  // With it clear, the eighth byte is already data.
  for (const Case& c : {Case{{}, SampleFileCheck::NOT_A_SAMPLE_FILE, 0},
                        Case{{'B', 'J', 'H', 0, 0, 0, 0}, SampleFileCheck::NOT_A_SAMPLE_FILE, 0},
                        Case{{'B', 'J', 'H', 0x00, 0x21, 0x01, 0, 9}, SampleFileCheck::CUT_SHORT, 0},
                        Case{{'B', 'J', 'H', 0x00, 0x21, 0x01, 0, 9, 0, 2}, SampleFileCheck::CUT_SHORT, 0},
                        Case{{'B', 'J', 'H', 0x00, 0x21, 0x01, 0, 9, 0, 2, 0}, SampleFileCheck::SAMPLE, 0},
                        Case{{'B', 'J', 'H', 0x00, 0x21, 0x00, 0, 9}, SampleFileCheck::SAMPLE, 1}}) {
    SampleFile file;
    EXPECT_EQ(decodeSampleFile(c.bytes, file), c.check) << c.bytes.size();
    // The data size is compared just for accepted files; for the others dataBytes is a filler.
    if (c.check == SampleFileCheck::SAMPLE) {
      EXPECT_EQ(file.data.size(), c.dataBytes) << c.bytes.size();
    }
  }
}

}  // namespace
}  // namespace rux
