/*
 * Runs the importers over a corpus of module files on disk, and skips when that corpus is not
 * there. Real songs must convert without complaint into a module that can play, apart from two
 * named exceptions, and two of them are compared with known values. Malformed files may be
 * accepted or refused, but an accepted one must leave a sound module and a refused one must give a
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_io.h"
#include "files/foreign_module.h"
#include "tests/support/foreign_files.h"
#include "tests/support/corpus.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// Returns an empty list when the folder cannot be opened, because the error goes into ec instead
// of being thrown; callers therefore assert that the list is not empty. In "malformed" every entry
// is taken, whatever its extension. Sorting gives a fixed order, which directory iteration does
// not promise.
std::vector<fs::path> corpusFiles(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // Only the modules: anything else a tool may have left there is not a song.
  for (const auto& entry : fs::directory_iterator(test::corpusPath(folder), ec))
    if (folder == "malformed" || foreignFormatFor(entry.path().extension().string())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Names with an unknown extension count as MOD. Files from "real" have passed the extension filter
// already, so for them the fallback is not reached.
ForeignFormat formatOf(const fs::path& file) {
  return foreignFormatFor(file.extension().string()).value_or(ForeignFormat::MOD);
}

int patternsWithRows(const Module& module) {
  int count = 0;
  for (const PatternSlot& p : module.patterns) count += p.rows > 0;
  return count;
}

int samplesWithData(const Module& module) {
  int count = 0;
  for (const SampleSlot& s : module.samples) count += s.length > 0;
  return count;
}

TEST(ForeignCorpus, RealFilesImport) {
  RUX_SKIP_WITHOUT_CORPUS(test::corpusPath("real"));
  auto files = corpusFiles("real");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    auto bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    Module module;
    ImportResult result = convertForeignModule(formatOf(file), *bytes, 8448, module);
    // crystals.mod carries "M.K." but holds eight tracks a row, as Mod's Grave writes them.
    if (file.filename() == "crystals.mod") {
      EXPECT_FALSE(result.accepted());
      EXPECT_EQ(result.messages, std::vector<std::string>{"Mod's Grave MOD of eight tracks! Can't load."});
      continue;
    }
    ASSERT_TRUE(result.accepted());
    // zob-the-zob is a Startrekker chip song: its synthetic sounds have no sample data, and
    // some of its periods lie outside the Amiga table.
    bool chipSong = file.filename() == "zob-the-zob.mod";
    if (!chipSong) {
      // The message is evaluated just when the check fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(result.messages.empty()) << result.messages.front();
    }
    expectSoundLayout(module);
    // Positions count from 1 and a zero ends the song, so a zero here would mean a song without
    // any positions.
    EXPECT_NE(module.orderList[1], 0);
    EXPECT_GT(patternsWithRows(module), 0);
    // The song as it plays: patterns of at most 64 rows, none empty.
    for (int i = 1; i <= ORDER_POSITIONS && module.orderList[i]; ++i) {
      EXPECT_GT(module.patterns[module.orderList[i]].rows, 0) << "position " << i;
      EXPECT_LE(module.patterns[module.orderList[i]].rows, 64) << "position " << i;
    }
    if (!chipSong) {
      EXPECT_GT(samplesWithData(module), 0);
    }
  }
}

// Calls convertMod directly, so the result does not depend on choosing a format by extension.
TEST(ForeignCorpus, RealFilesHoldWhatOtherPlayersFind) {
  RUX_SKIP_WITHOUT_CORPUS(test::corpusPath("real"));
  struct Expect {
    const char* name;
    int songLength;
    const char* firstSample;
  };
  for (Expect e : {Expect{"blue-damage.mod", 4, "by mahoney a"}, Expect{"zob-the-zob.mod", 29, "mad phantom "}}) {
    auto bytes = readWholeFile(test::corpusPath("real") / e.name);
    ASSERT_TRUE(bytes);
    Module module;
    convertMod(*bytes, module);
    // Counts the positions before the first zero. Testing length first keeps the index length + 1
    // within ORDER_POSITIONS when the list is full and has no zero.
    int length = 0;
    while (length < ORDER_POSITIONS && module.orderList[length + 1]) ++length;
    EXPECT_EQ(length, e.songLength) << e.name;
    // Sample names are held in twelve characters: the first is cut in mid-word, the second is
    // filled with a space.
    EXPECT_EQ(module.samples[1].name.str(), e.firstSample) << e.name;
  }
}

// Each file goes through all three importers whatever its extension, so each importer also meets
// data meant for another format.
TEST(ForeignCorpus, MalformedFilesImportOrAreRefused) {
  RUX_SKIP_WITHOUT_CORPUS(test::corpusPath("malformed"));
  auto files = corpusFiles("malformed");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    auto bytes = readWholeFile(file);
    ASSERT_TRUE(bytes);
    for (ForeignFormat format : {ForeignFormat::STM, ForeignFormat::MTM, ForeignFormat::MOD}) {
      SCOPED_TRACE(file.filename().string() + " as format " + std::to_string(int(format)));
      // A new module for each attempt, so nothing left by an earlier import can affect the layout
      // check.
      Module module;
      ImportResult result = convertForeignModule(format, *bytes, 8448, module);
      if (result.accepted()) {
        expectSoundLayout(module);
      } else {
        EXPECT_FALSE(result.messages.empty());
      }
    }
  }
}

}  // namespace
}  // namespace rux
