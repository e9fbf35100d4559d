// Every operation that places or grows something in the arena, at the edge of its room: a
// module made just large enough must take the change, one paragraph less must refuse it (for
// a growing sample's length limit: one byte over). The operations belong to the readers, the
// editor and SetUp, so the table lives with the highest of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/block_rows.h"
#include "editor/pattern_editor.h"
#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/module_file.h"
#include "files/pattern_file.h"
#include "files/sample_file.h"
#include "files/sample_rate.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"
#include "setup/ihertz_change.h"
#include "tests/support/arena_checks.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

constexpr Paragraph FIRST = 1;
// An empty module's patterns take 256 endRows and the spare paragraph, its slots 32 blocks.
constexpr Paragraph EMPTY_MODULE = 1 + 256 + 1 + 32;

// A module with exactly `free` free paragraphs and nothing in it.
Module withFree(int32_t free) { return Module(FIRST, Paragraph(EMPTY_MODULE + free)); }

// One operation: `over` 0 makes the module just large enough, 1 one paragraph (or byte)
// short. The module it used comes back for the layout check; readers and imports fill a
// scratch module that replaces it only when they succeed, as their callers do.
struct RoomCase {
  const char* operation;
  std::function<bool(int over, Module& used)> attempt;
};

// A reader's or an import's scratch module takes the place of the module when it succeeded.
bool keepIf(bool succeeded, Module& scratch, Module& module) {
  if (succeeded) module = std::move(scratch);
  return succeeded;
}

std::vector<uint8_t> moduleWithRows(uint16_t rows) {
  Module m(FIRST, 60000);
  EXPECT_TRUE(growPattern(m, 1, 0, rows));
  return moduleFileBytes(m, 8448, ModuleFileKind::MODULE);
}

// An STM of the given patterns (64 rows each) and, for file type 2, one sample of 100 bytes
// at 100 Hz in slot 1.
std::vector<uint8_t> stmFile(uint8_t patterns, bool withSample) {
  std::vector<uint8_t> f(1168 + 1024 * patterns + (withSample ? 112 : 0), 0);
  f[28] = 26;
  f[29] = withSample ? 2 : 1;
  f[32] = 96;
  f[33] = patterns;
  f[34] = 64;
  if (withSample) {
    f[48 + 16] = 100;                // length
    f[48 + 20] = f[48 + 21] = 0xFF;  // no loop
    f[48 + 22] = 64;
    f[48 + 24] = 100;  // C2 speed
  }
  for (int i = 0; i < 128; ++i) f[1040 + i] = i < patterns ? uint8_t(i) : 99;
  return f;
}

// A MOD of one pattern with a sample of `words` words in slot 1 (its data left out).
std::vector<uint8_t> modFile(uint16_t words) {
  std::vector<uint8_t> f(1084 + 1024, 0);
  f[20 + 22] = uint8_t(words >> 8);
  f[20 + 23] = uint8_t(words);
  f[20 + 25] = 64;
  f[950] = 1;
  f[1080] = 'M', f[1081] = '.', f[1082] = 'K', f[1083] = '.';
  return f;
}

// The lowest slot, 100 bytes at 100 Hz, grown to `length` bytes with `room` paragraphs
// below it.
bool growsUncut(Module& m, int32_t room, uint16_t length) {
  m = Module(FIRST, 60000);
  SampleSlot& slot = m.samples[SAMPLE_SLOTS - 1];
  slot.length = 100;
  packSampleBlocks(m);
  return convertSlotRate(m.arena, slot, 100, length, room) == SampleCut::NONE;
}

// Load samples over every slot, slot 0 from the file.
SampleLoadRun::Placed loadIntoSlot0(Module& m, uint16_t iHertz, const SampleFile& file) {
  SampleLoadRun run(m, iHertz);
  run.resetSlot(0);
  SampleLoadRun::Placed placed = run.place(0, file);
  for (int i = 1; i < SAMPLE_SLOTS; ++i) run.resetSlot(i);
  return placed;
}

const std::vector<RoomCase>& roomCases() {
  static const std::vector<RoomCase> cases{
      {"module file: the patterns below the samples",
       [](int over, Module& m) {
         // Pattern 1's rows, the later endRows and the spare paragraph end right below the
         // 32 sample blocks.
         Module scratch = withFree(40);
         uint16_t iHertz = 0;
         return keepIf(readModuleBytes(moduleWithRows(uint16_t(40 + over)), scratch, iHertz) == ReadOutcome::READ,
                       scratch, m);
       }},
      {"module file: what it declares against the arena, whatever the song in memory takes",
       [](int over, Module& m) {
         // The song in memory fills the arena; the file's pattern 1 fills it as well.
         m = withFree(110);
         EXPECT_TRUE(growPattern(m, 1, 0, 110));
         fs::path dir = uniqueTempFolder("rux-room");
         fs::create_directories(dir);
         EXPECT_TRUE(writeFileReplacing(dir / "room.rxm", moduleWithRows(uint16_t(110 + over))));
         ConfigBlock config = ConfigBlock::shipped();
         bool loaded = loadModulePath((dir / "room.rxm").string(), m, config) == LoadOutcome::LOADED;
         fs::remove_all(dir);
         return loaded;
       }},
      {"insertRows",
       [](int over, Module& m) {
         m = withFree(110);
         return insertRows(m, 7, 0, uint32_t(110 + over));
       }},
      {"typing on the endRow",
       [](int over, Module& m) {
         // The new row and one paragraph to spare.
         m = withFree(2 - over);
         EditorState state;
         return growAtEndRow(m, state).empty() && m.patterns[1].rows == 1;
       }},
      {"block copy past the endRow",
       [](int over, Module& m) {
         m = withFree(10 + 11 - over);
         EXPECT_TRUE(insertRows(m, 1, 0, 10));
         return copyRowBlock(m, 1, 1, 11, 2, 1, ALL_TRACKS);
       }},
      {"pattern file",
       [](int over, Module& m) {
         m = withFree(110);
         PatternFile file;
         file.rows = uint16_t(109 + over);
         file.rowBytes.assign(file.rows * PARAGRAPH_BYTES, 0x31);
         return placePattern(m, 1, file);
       }},
      {"Load samples: a sample's block",
       [](int over, Module& m) {
         // Slot 0's block of 11 paragraphs, one more, and one for each later slot.
         m = withFree(12 - over);
         std::vector<uint8_t> data(160, 0x90);
         return loadIntoSlot0(m, 8448, SampleFile{8448, false, NO_LOOP, NO_LOOP, data}) == SampleLoadRun::Placed::FITS;
       }},
      {"Load samples: a growing sample",
       [](int over, Module& m) {
         // 100 bytes at 100 Hz in 7 paragraphs, then 10 paragraphs of room: 159 bytes.
         m = withFree(7 + 10);
         std::vector<uint8_t> data(100, 0x90);
         SampleFile file{100, false, NO_LOOP, NO_LOOP, data};
         return loadIntoSlot0(m, uint16_t(159 + over), file) == SampleLoadRun::Placed::FITS;
       }},
      {"rate conversion, 10 paragraphs of room",
       [](int over, Module& m) { return growsUncut(m, 10, uint16_t(10 * 16 - 1 + over)); }},
      {"rate conversion, 4095 paragraphs of room",
       [](int over, Module& m) { return growsUncut(m, 4095, uint16_t(4095 * 16 - 1 + over)); }},
      {"rate conversion, 4096 paragraphs of room",
       [](int over, Module& m) { return growsUncut(m, 4096, uint16_t(MAX_GROWN_LENGTH + over)); }},
      {"IHertz change",
       [](int over, Module& m) {
         // 1000 bytes double to 2000 in 126 paragraphs, packed from arenaTop − 1; an empty
         // module's slot 0 takes one.
         m = withFree(1 + 126 - 1 - over);
         m.samples[0].length = 1000;
         packSampleBlocks(m);
         return changeIHertz(m, 8448, 16896) == IHertzChange::CHANGED;
       }},
      {"STM import: patterns and blocks",
       [](int over, Module& m) {
         Module scratch = withFree(64 - over);
         return keepIf(convertStm(stmFile(1, false), ForeignFormat::STM, 8448, scratch).accepted(), scratch, m);
       }},
      {"STM import: a growing sample",
       [](int over, Module& m) {
         // Slot 1's 8 paragraphs as read, one for each later slot, then 10 of room: 159 bytes.
         Module scratch = withFree(64 + 7 + 10);
         ImportResult r = convertStm(stmFile(1, true), ForeignFormat::STM, uint16_t(159 + over), scratch);
         return keepIf(r.accepted(), scratch, m) && r.messages.empty();
       }},
      {"MOD import: patterns and blocks",
       [](int over, Module& m) {
         // 80 words take 11 paragraphs, 10 more than an empty slot.
         Module scratch = withFree(64 + 10 - over);
         return keepIf(convertMod(modFile(80), scratch).accepted(), scratch, m);
       }},
      {"song file: its size against the arena's bytes and the largest headers",
       [](int over, Module& m) {
         m = withFree(110);
         return songFileMayFit(m, (EMPTY_MODULE + 110 - FIRST) * PARAGRAPH_BYTES + SONG_FILE_HEADER_BYTES + over);
       }},
  };
  return cases;
}

TEST(RoomRules, EveryPlacementFitsExactlyAndRefusesOneParagraphMore) {
  for (const RoomCase& c : roomCases()) {
    Module fits(FIRST, EMPTY_MODULE), over(FIRST, EMPTY_MODULE);
    EXPECT_TRUE(c.attempt(0, fits)) << c.operation << ": refused what fits exactly";
    EXPECT_TRUE(test::layoutSound(fits)) << c.operation;
    EXPECT_FALSE(c.attempt(1, over)) << c.operation << ": took one paragraph more than there is";
    EXPECT_TRUE(test::layoutSound(over)) << c.operation;
  }
}

}  // namespace
}  // namespace rux
