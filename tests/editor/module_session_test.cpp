// A whole session through the real main loop: a MOD from the corpus imported, saved as a
// module, Clear all, loaded back; the same as a song with its samples.
#include <gtest/gtest.h>

#include <tuple>

#include "file_session.h"
#include "module_snapshot.h"
#include "tests/support/corpus.h"

namespace rux {
namespace {

constexpr int IMPORT_MOD_ITEM = 6;
constexpr int SAVE_MOD_ITEM = 10;
constexpr int CLEAR_ALL_ITEM = 8;
constexpr int LOAD_SONG_ITEM = 2;
constexpr int SAVE_SONG_ITEM = 8;
constexpr int LOAD_SAMPLES_ITEM = 2;
constexpr int SAVE_SAMPLES_ITEM = 3;

fs::path corpusFile(const std::string& name) { return test::corpusPath("real/" + name); }

// A save's prompt offers the name the module came with: Ctrl+X empties the line first.
void typeName(FileSession& f, const std::string& name) {
  f.keys(std::string(1, char(KEY_CTRL_X)) + name);
  f.enter();
}

// The same, and the key that takes away the report that the file was saved.
void saveAs(FileSession& f, const std::string& name) {
  typeName(f, name);
  f.enter();
}

void clearAll(FileSession& f) {
  f.menuItem(SCAN_F6, CLEAR_ALL_ITEM);
  f.enter();  // "Are you sure: " Y
}

TEST(ModuleSession, ImportedModSavedClearedAndLoadedBack) {
  fs::path mod = corpusFile("blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(mod);
  FileSession s(testName());
  fs::copy_file(mod, s.folder / "BLUE.MOD");
  ModuleSnapshot imported;
  bool cleared = false;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, IMPORT_MOD_ITEM);
    typeName(f, "BLUE");
  });
  s.then([&](FileSession& f) {
    imported = snapshotOf(f.module);
    f.scan(SCAN_ALT_W);
    saveAs(f, "BLUE");
    clearAll(f);
  });
  s.then([&](FileSession& f) {
    cleared = f.module.patterns[1].rows == 0 && f.module.samples[1].length == 0;
    f.config.setIHertz(10000);  // the module brings its own
    f.scan(SCAN_ALT_L);
    typeName(f, "BLUE");
  });
  s.run();
  EXPECT_TRUE(cleared);
  EXPECT_GT(imported.patterns[1].rows.size(), 16u);
  EXPECT_GT(imported.samples[1].data.size(), 1000u);
  EXPECT_EQ(snapshotOf(s.module), imported);
  EXPECT_EQ(s.config.iHertz(), 33148);
}

TEST(ModuleSession, SongAndSamplesSavedAndLoadedBack) {
  fs::path mod = corpusFile("blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(mod);
  FileSession s(testName());
  fs::copy_file(mod, s.folder / "BLUE.MOD");
  ModuleSnapshot imported;
  std::vector<std::string> sampleFiles;
  bool songWithoutData = false;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, IMPORT_MOD_ITEM);
    typeName(f, "BLUE");
  });
  s.then([&](FileSession& f) {
    imported = snapshotOf(f.module);
    f.menuItem(SCAN_F4, SAVE_SONG_ITEM);
    saveAs(f, "BLUE");
    f.menuItem(SCAN_F7, SAVE_SAMPLES_ITEM);
    f.enter();  // "3 sample files saved."
  });
  s.then([&](FileSession& f) {
    for (int i = 0; i < SAMPLE_SLOTS; ++i)
      if (fs::is_regular_file(f.folder / f.module.samples[i].name.trimmed()))
        sampleFiles.push_back(f.module.samples[i].name.trimmed());
    clearAll(f);
    f.menuItem(SCAN_F4, LOAD_SONG_ITEM);
    typeName(f, "BLUE");
  });
  s.then([&](FileSession& f) {
    songWithoutData = f.module.samples[1].length == 0 && f.module.samples[1].name.str() == imported.samples[1].name;
    f.menuItem(SCAN_F7, LOAD_SAMPLES_ITEM);
  });
  s.run();
  EXPECT_EQ(sampleFiles, (std::vector<std::string>{"by mahoney a", "this is a sh", "but still ve"}));
  EXPECT_TRUE(songWithoutData);
  ModuleSnapshot back = snapshotOf(s.module);
  EXPECT_EQ(back.patterns, imported.patterns);
  EXPECT_EQ(back.orders, imported.orders);
  EXPECT_EQ(back.songName, imported.songName);
  // The sample files hold the data as scaled; Load samples gives every slot 100 %.
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSnapshot& a = back.samples[std::size_t(i)];
    const SampleSnapshot& b = imported.samples[std::size_t(i)];
    EXPECT_EQ(std::tie(a.name, a.length, a.loopStart, a.loopEnd, a.midiFlags, a.midiNote, a.data),
              std::tie(b.name, b.length, b.loopStart, b.loopEnd, b.midiFlags, b.midiNote, b.data))
        << "slot " << i;
    EXPECT_EQ(a.volume, 100) << "slot " << i;
  }
}

TEST(ModuleSession, ModSavedAndImportedAgain) {
  fs::path mod = corpusFile("blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(mod);
  FileSession s(testName());
  fs::copy_file(mod, s.folder / "BLUE.MOD");
  ModuleSnapshot imported;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, IMPORT_MOD_ITEM);
    typeName(f, "BLUE");
  });
  s.then([&](FileSession& f) {
    imported = snapshotOf(f.module);
    f.menuItem(SCAN_F4, SAVE_MOD_ITEM);
    saveAs(f, "AGAIN");
  });
  s.then([](FileSession& f) {
    clearAll(f);
    f.menuItem(SCAN_F4, IMPORT_MOD_ITEM);
    typeName(f, "AGAIN");
  });
  s.run();
  ASSERT_TRUE(fs::is_regular_file(s.folder / "AGAIN.MOD"));
  ModuleSnapshot again = snapshotOf(s.module);
  // The MOD holds RUX's effects in its own units, which come back as near as RUX's steps
  // allow: the song's patterns, their lengths and notes, come back as they were.
  EXPECT_EQ(again.orders, imported.orders);
  ASSERT_EQ(again.patterns.size(), imported.patterns.size());
  for (std::size_t p = 0; p < again.patterns.size(); ++p) {
    ASSERT_EQ(again.patterns[p].rows.size(), imported.patterns[p].rows.size()) << "pattern " << p;
    for (std::size_t at = 0; at < again.patterns[p].rows.size(); at += EVENT_BYTES)
      EXPECT_EQ(again.patterns[p].rows[at], imported.patterns[p].rows[at]) << "pattern " << p << " at " << at;
  }
  // A MOD holds the data as it sounds, at the MOD's full volume: names, loops and the data
  // come back, the volumes as 100 %.
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSnapshot& a = again.samples[std::size_t(i)];
    const SampleSnapshot& b = imported.samples[std::size_t(i)];
    EXPECT_EQ(std::tie(a.name, a.length, a.loopStart, a.loopEnd, a.data),
              std::tie(b.name, b.length, b.loopStart, b.loopEnd, b.data))
        << "slot " << i;
  }
}

}  // namespace
}  // namespace rux
