#include <gtest/gtest.h>

#include "file_session.h"
#include "files/file_io.h"
#include "files/pattern_file.h"
#include "model/arena_layout.h"
#include "module_snapshot.h"

namespace rux {
namespace {

constexpr int LOAD_SONG_ITEM = 2;
constexpr int SAVE_SONG_ITEM = 8;

// A module with rows in a few patterns, two samples with data, orders and programs.
void composeModule(Module& module) {
  module.header.name.assign("ROUND TRIP");
  module.header.tempoWhole = 133;
  module.header.tempoThousandths = 250;
  for (int p : {1, 2, 7}) {
    PatternFile rows;
    rows.name.assign("PAT" + std::to_string(p));
    rows.rows = uint16_t(4 * p);
    for (uint32_t i = 0; i < rows.rows * 16u; ++i) rows.rowBytes.push_back(uint8_t(0x10 + (i * 7 + p) % 0xE0));
    ASSERT_TRUE(placePattern(module, p, rows));
  }
  module.orderList[1] = 2;
  module.orderList[2] = 7;
  module.orderList[3] = 1;
  module.midiPrograms[4] = 33;
  for (int i : {0, 5}) {
    SampleSlot& slot = module.samples[i];
    slot.name.assign('S' + std::to_string(i) + ".SMP");
    slot.length = uint16_t(100 + 37 * i);
    slot.volume = uint8_t(60 + i);
    slot.appliedVolume = slot.volume;
    slot.loopStart = 10;
    slot.loopEnd = 90;
    slot.midiNote = 0x45;
  }
  packSampleBlocks(module);
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    for (uint32_t b = 0; b < slot.length; ++b) module.arena.setByte(slot.dataLinear() + b, uint8_t(b * 3 + i));
  }
}

TEST(ModuleFileWindow, SaveWithAltWAndLoadWithAltL) {
  FileSession s(testName());
  composeModule(s.module);
  ModuleSnapshot before = snapshotOf(s.module);
  std::string notice;
  s.then([](FileSession& f) {
    f.scan(SCAN_ALT_W);
    f.keys("TRIP");
    f.enter();
  });
  std::string report;
  s.then([&](FileSession& f) {
    report = f.messageRow();
    f.enter();
    f.clearAll();  // the song was saved: nothing is asked but "Are you sure"
    f.scan(SCAN_ALT_L);
    f.keys("TRIP");
    f.enter();
  });
  s.run();
  EXPECT_TRUE(fs::is_regular_file(s.folder / "TRIP.RXM"));
  EXPECT_NE(report.find(savedText(s.path("TRIP.RXM"))), std::string::npos) << report;
  EXPECT_EQ(snapshotOf(s.module), before);
  EXPECT_EQ(s.state.currentPattern, 1);
}

// Alt-W over a file the user keeps private leaves it private, and over a link writes the file
// the link names, which is where the user keeps the song.
TEST(ModuleFileWindow, SaveKeepsTheOldFilesModeAndWritesThroughLinks) {
  FileSession s(testName());
  composeModule(s.module);
  const fs::path kept = s.folder / "elsewhere" / "REAL.RXM";
  fs::create_directories(kept.parent_path());
  for (const fs::path& old : {s.folder / "TRIP.RXM", kept}) {
    ASSERT_TRUE(writeFileReplacing(old, std::vector<uint8_t>{1, 2, 3}));
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::create_symlink("elsewhere/REAL.RXM", s.folder / "LINK.RXM");
  for (const char* name : {"TRIP", "LINK"}) {
    s.then([name](FileSession& f) {
      f.scan(SCAN_ALT_W);
      f.keys(std::string(12, '\b') + name);  // over the name last saved under
      f.enter();
      f.enter();  // "Overwrite old file: Y"
      f.enter();  // "File ... saved."
    });
  }
  s.run();
  const std::vector<uint8_t> saved = *readWholeFile(s.folder / "TRIP.RXM");
  EXPECT_GT(saved.size(), 3u);
  EXPECT_EQ(*readWholeFile(kept), saved);
  EXPECT_TRUE(fs::is_symlink(s.folder / "LINK.RXM"));
  for (const fs::path& file : {s.folder / "TRIP.RXM", kept})
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
}

TEST(ModuleFileWindow, SongKeepsNamesWithoutData) {
  FileSession s(testName());
  composeModule(s.module);
  ModuleSnapshot before = snapshotOf(s.module);
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, SAVE_SONG_ITEM);
    f.keys("TUNE");
    f.enter();
    f.enter();  // "File ... saved."
    f.clearAll();
  });
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_SONG_ITEM);
    f.enter();  // the list: TUNE.RXS is the only song
    f.enter();
  });
  s.run();
  ModuleSnapshot after = snapshotOf(s.module);
  EXPECT_EQ(after.patterns, before.patterns);
  EXPECT_EQ(after.orders, before.orders);
  EXPECT_EQ(after.samples[5].name, "S5.SMP      ");
  EXPECT_EQ(after.samples[5].length, 0);
  EXPECT_EQ(after.samples[5].volume, 65);
}

// Every refusal says why and changes nothing: not the module, and not the IHertz that Save
// config would store (an empty module or a song that ends inside its header once replaced
// the song and set IHertz 0).
TEST(ModuleFileWindow, RefusalsAndMessages) {
  FileSession s(testName());
  std::vector<uint8_t> tooNew(1200, 0);
  tooNew[32] = 0x82;  // version 2, tempo 120, 16/16
  tooNew[41] = 120;
  tooNew[47] = tooNew[48] = 16;
  ASSERT_TRUE(writeFileReplacing(s.folder / "NEW.RXM", tooNew));
  ASSERT_TRUE(writeFileReplacing(s.folder / "EMPTY.RXM", {}));
  std::vector<uint8_t> header(700, 0);
  header[32] = 0x01;  // a song, version 1, tempo 120, 16/16
  header[41] = 120;
  header[47] = header[48] = 16;
  ASSERT_TRUE(writeFileReplacing(s.folder / "HEAD.RXS", header));
  composeModule(s.module);
  s.config.setIHertz(11025);
  ModuleSnapshot before = snapshotOf(s.module);
  std::vector<std::string> seen;
  auto loadModule = [](const char* name) {
    return [name](FileSession& f) {
      f.scan(SCAN_ALT_L);
      f.keys(name);
      f.enter();
    };
  };
  auto thenSee = [&](const FileSession::Step& next) {
    return [&seen, next](FileSession& f) {
      seen.push_back(f.messageRow());
      f.enter();
      if (next) next(f);
    };
  };
  s.then(loadModule("NEW"));
  s.then(thenSee(loadModule("GONE")));
  s.then(thenSee(loadModule("EMPTY")));
  s.then(thenSee([](FileSession& f) {
    f.menuItem(SCAN_F4, LOAD_SONG_ITEM);
    f.keys("HEAD");
    f.enter();
  }));
  s.then(thenSee({}));
  s.run();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[0].find("Can't load. Update your RUX!"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("File \"" + (s.folder / "GONE.RXM").string() + "\" not found!"), std::string::npos) << seen[1];
  EXPECT_NE(seen[2].find("File is cut short! Can't load."), std::string::npos) << seen[2];
  EXPECT_NE(seen[3].find("File is cut short! Can't load."), std::string::npos) << seen[3];
  EXPECT_EQ(snapshotOf(s.module), before);
  EXPECT_EQ(s.config.iHertz(), 11025);
}

}  // namespace
}  // namespace rux
