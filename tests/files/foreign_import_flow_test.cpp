/*
 * Takes foreign modules through the whole import as the user meets it: the prompt for a name, the
 * loading notice, the conversion and the changes to module, configuration and editor state. The
 * scripted dialog supplies the file names and records slots, notices and messages, which the tests
 * compare with what should have been asked and said. Refused imports must leave the earlier song
 * in place, and no notice may stay open. The last test checks that a playing song blocks loading
 * altogether.
 */
#include <gtest/gtest.h>

#include "files/foreign_module.h"
#include "model/arena_layout.h"
#include "engine/song_setup.h"
#include "files/pattern_file.h"
#include "files/sample_file.h"
#include "tests/support/foreign_files.h"
#include "files_session.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// Gives the module, editor state and configuration recognisable values before each test, so that a
// later check can tell what an import replaced, reset or left alone.
class ImportFlow : public FilesSession {
 protected:
  void SetUp() override {
    FilesSession::SetUp();
    module.header.name.assign("Before");
    module.midiPrograms[3] = 42;
    state.currentPattern = 7;
    state.akaiLoaded = true;
    config.setIHertz(11025);
  }
  // A test scripts its answer by adding to dialog.fileNames first; with none added the prompt
  // counts as cancelled.
  ImportOutcome outcome(ForeignFormat format) {
    return importForeignModuleFile(format, module, engine, config, state, dialog);
  }
  bool run(ForeignFormat format) { return outcome(format) == ImportOutcome::IMPORTED; }
};

TEST_F(ImportFlow, StmReplacesTheModuleAndResetsTheEditor) {
  StmBuilder stm;
  stm.instrument(1, "HALF", std::vector<uint8_t>(32, 0x40), 0, 0xFFFF, 32, 11025);
  dialog.fileNames.push_back(write("song.stm", stm.build()));
  ASSERT_TRUE(run(ForeignFormat::STM));
  EXPECT_EQ(dialog.askedSlots, std::vector<int>{DIR_STM});
  EXPECT_EQ(dialog.notices, std::vector<std::string>{loadingText((dir / "song.stm").string())});
  EXPECT_EQ(dialog.openNotices, 0);
  EXPECT_TRUE(dialog.messages.empty());
  // Song names are padded with spaces to 32 characters: four letters and 28 spaces. The "Before"
  // checks further down count 26 for the same reason.
  EXPECT_EQ(module.header.name.str(), "Song" + std::string(28, ' '));
  EXPECT_EQ(module.midiPrograms[3], 42);  // an STM leaves the MIDI programs alone
  // Still the value from SetUp: an STM does not set IHertz, as a MOD does in the next test.
  EXPECT_EQ(config.iHertz(), 11025);
  EXPECT_EQ(state.currentPattern, 1);
  EXPECT_FALSE(state.akaiLoaded);
  // The instrument's volume goes into the song's cells; the sample keeps its level.
  const SampleSlot& s = module.samples[1];
  EXPECT_EQ(s.appliedVolume, 100);
  // STM data is signed and the arena holds it unsigned, so 0x40 becomes 0xC0.
  EXPECT_EQ(module.arena.byte(s.dataLinear()), 0x80 + 0x40);
  EXPECT_EQ(engine.voice(1).state, VOICE_SILENT);
}

TEST_F(ImportFlow, ModSetsIHertz) {
  dialog.fileNames.push_back(write("tune.mod", ModBuilder().build()));
  ASSERT_TRUE(run(ForeignFormat::MOD));
  EXPECT_EQ(dialog.askedSlots, std::vector<int>{DIR_MOD});
  EXPECT_EQ(config.iHertz(), 33148);  // four times the Amiga's C-2 rate
  EXPECT_EQ(module.header.tempoWhole, 125);
}

TEST_F(ImportFlow, MtmAsksItsOwnDirectory) {
  dialog.fileNames.push_back(write("tune.mtm", StmBuilder().build(false)));
  ASSERT_TRUE(run(ForeignFormat::MTM));
  EXPECT_EQ(dialog.askedSlots, std::vector<int>{DIR_MTM});
}

// Goes through the refusals one after another on the same module, from a cancelled prompt to a
// file that is cut short. The song and editor state are checked after each, so a refusal that
// changed them shows up at its own step.
TEST_F(ImportFlow, RefusalsLeaveTheModuleAsItWas) {
  Module before;
  auto unchanged = [&] {
    EXPECT_EQ(module.header.name.str(), "Before" + std::string(26, ' '));
    EXPECT_EQ(state.currentPattern, 7);
    EXPECT_EQ(dialog.openNotices, 0);
  };
  // Cancelled prompt: nothing said.
  EXPECT_EQ(outcome(ForeignFormat::STM), ImportOutcome::NOTHING);
  EXPECT_TRUE(dialog.messages.empty());
  unchanged();

  std::string missing = (dir / "NONE.STM").string();
  dialog.fileNames.push_back(missing);
  EXPECT_EQ(outcome(ForeignFormat::STM), ImportOutcome::NOT_FOUND);
  // Messages pile up over the steps of this test, so the newest is the one to compare.
  EXPECT_EQ(dialog.messages.back(), "File \"" + missing + "\" not found!");
  unchanged();

  // Not an STM: the song name stays too.
  dialog.fileNames.push_back(write("bad.stm", StmBuilder().header(28, 0).build()));
  EXPECT_EQ(outcome(ForeignFormat::STM), ImportOutcome::REFUSED);
  EXPECT_EQ(dialog.messages.back(), "Not a STM-file! Can't load.");
  unchanged();

  // A MOD that ends inside its header.
  dialog.fileNames.push_back(write("short.mod", std::vector<uint8_t>(100, 0)));
  // A MOD's header takes 1084 bytes, so 100 bytes end among the instruments.
  EXPECT_EQ(outcome(ForeignFormat::MOD), ImportOutcome::CUT_SHORT);
  EXPECT_EQ(dialog.messages.back(), "File is cut short! Can't load.");
  unchanged();
}

// The song the file declares must fit the memory: a pattern of 64 rows and the empty song's
// 289 paragraphs are more than 300 paragraphs hold, and a file larger than any song that fits
// is not even read.
TEST_F(ImportFlow, TheSongMustFitTheMemory) {
  // The arena is given its first paragraph and its end, 300 paragraphs further on. A row takes 16
  // bytes, one paragraph, so a single pattern of 64 rows already needs 289 + 64 = 353.
  Module small(MemoryArena::DEFAULT_FIRST, Paragraph(MemoryArena::DEFAULT_FIRST + 300));
  small.header.name.assign("Kept");
  Engine smallEngine{small.arena};
  dialog.fileNames.push_back(write("big.mod", ModBuilder(4).build()));
  EXPECT_EQ(importForeignModuleFile(ForeignFormat::MOD, small, smallEngine, config, state, dialog),
            ImportOutcome::OUT_OF_MEMORY);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"Out of memory! Can't load."});
  EXPECT_EQ(dialog.openNotices, 0);
  std::vector<uint8_t> huge = ModBuilder(1).build();
  // One byte more than the whole arena and a song file header together, so the size alone is
  // enough to refuse it.
  huge.resize(300 * PARAGRAPH_BYTES + SONG_FILE_HEADER_BYTES + 1);
  dialog.fileNames.push_back(write("huge.mod", huge));
  // Cleared because the first file did get as far as its loading notice; the check below can then
  // show that the huge one is refused before any notice.
  dialog.notices.clear();
  EXPECT_EQ(importForeignModuleFile(ForeignFormat::MOD, small, smallEngine, config, state, dialog),
            ImportOutcome::OUT_OF_MEMORY);
  EXPECT_TRUE(dialog.notices.empty());
  EXPECT_EQ(small.header.name.str(), SongName("Kept").str());
}

// Only the file's own name changes case here. On a file system that tells case apart, the import
// finds it through the DOS path rules.
TEST_F(ImportFlow, UppercaseNamesFindLowercaseFiles) {
  write("tune.mod", ModBuilder().build());
  dialog.fileNames.push_back((dir / "TUNE.MOD").string());
  EXPECT_TRUE(run(ForeignFormat::MOD));
}

}  // namespace
}  // namespace rux

namespace rux {
namespace {

// The refusal must come before the prompt. A valid file name is waiting in the dialog, so an
// importer that asked first would get an answer and leave a slot in askedSlots.
TEST_F(ImportFlow, NothingLoadsWhilePlaying) {
  PatternFile rows;
  rows.rows = 4;
  // Four rows of four tracks at four bytes an event make 64 bytes.
  rows.rowBytes.assign(64, 0x31);
  ASSERT_TRUE(placePattern(module, 1, rows));
  // Repeat keeps the song from ending by itself while the loads are tried.
  startSong(module, engine, {.pHertz = 16000, .iHertz = 16000, .repeat = 1, .timing = PlayTiming{100, 0, 0, 320, 1}});
  ASSERT_TRUE(engine.isPlaying());
  dialog.fileNames.push_back(write("tune.mod", ModBuilder().build()));
  for (ForeignFormat format : {ForeignFormat::STM, ForeignFormat::MTM, ForeignFormat::MOD})
    EXPECT_EQ(importForeignModuleFile(format, module, engine, config, state, dialog), ImportOutcome::PLAYING);
  // Sample loading has the same guard, with its own wording in the last message below.
  loadSamples(module, engine, config, state, dialog, sounds);
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{"Can't load while playing!", "Can't load while playing!",
                                      "Can't load while playing!", "Can't load samples while playing!"}));
  EXPECT_TRUE(dialog.askedSlots.empty());
  EXPECT_EQ(module.header.name.str(), "Before" + std::string(26, ' '));
  engine.engineStop();
}

}  // namespace
}  // namespace rux
