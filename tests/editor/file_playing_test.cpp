// The File menu while a song plays: every load is refused, every save goes ahead.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/song_setup.h"
#include "file_session.h"
#include "files/pattern_file.h"
#include "module_snapshot.h"

namespace rux {
namespace {

// Starts the song; pattern 1 needs rows, or the song ends at once.
void play(FileSession& f) {
  if (f.module.patterns[1].rows == 0) {
    PatternFile rows;
    rows.rows = 4;
    // Four rows of 16 bytes (four tracks of 4 bytes each) make 64.
    rows.rowBytes.assign(64, 0x31);
    placePattern(f.module, 1, rows);
  }
  std::lock_guard lock(f.engine.mutex());
  startSong(
      f.module, f.engine,
      {.pHertz = f.config.pHertz(), .iHertz = f.config.iHertz(), .repeat = 1, .timing = PlayTiming{100, 0, 0, 320, 1}});
}

TEST(FilesWhilePlaying, LoadsAreRefused) {
  struct Item {
    uint8_t scan;
    int item;  // 0: the scan code is the key itself
  } items[] = {{SCAN_F4, 1}, {SCAN_F4, 2}, {SCAN_F4, 3}, {SCAN_F4, 4}, {SCAN_F4, 5}, {SCAN_F4, 6}, {SCAN_ALT_L, 0}};
  FileSession s(testName());
  // Pattern 1 gets its rows before the snapshot, so play() finds them and places none of its own;
  // rows added later would make the final comparison fail.
  PatternFile rows;
  rows.rows = 4;
  rows.rowBytes.assign(64, 0x31);
  ASSERT_TRUE(placePattern(s.module, 1, rows));
  ModuleSnapshot before = snapshotOf(s.module);
  std::vector<std::string> seen;
  s.then([](FileSession& f) { play(f); });
  for (const Item& item : items) {
    s.then([item](FileSession& f) {
      if (item.item == 0)
        f.scan(item.scan);
      else
        f.menuItem(item.scan, item.item);
    });
    // The message is read in a step of its own, because the screen shows it only once the editor
    // has used up the keys of the step before. Enter then closes it, so the next item starts from
    // the normal screen.
    s.then([&seen](FileSession& f) {
      seen.push_back(f.text(25, 27, 25));  // 25 characters from column 39 − 12
      f.enter();
    });
  }
  s.run();
  ASSERT_EQ(seen.size(), std::size(items));
  for (const std::string& text : seen) EXPECT_EQ(text, "Can't load while playing!");
  EXPECT_EQ(snapshotOf(s.module), before);
}

TEST(FilesWhilePlaying, LoadSamplesIsRefused) {
  FileSession s(testName());
  // A recognisable name that a load would be expected to replace; it reads back padded with blanks
  // to 12 characters.
  s.module.samples[0].name.assign("KICK.SMP");
  std::string seen;
  s.then([](FileSession& f) {
    play(f);
    f.menuItem(SCAN_F7, 2);
  });
  s.then([&](FileSession& f) {
    seen = f.text(25, 23, 33);  // 33 characters from column 39 − 16
    f.enter();
  });
  s.run();
  EXPECT_EQ(seen, "Can't load samples while playing!");
  EXPECT_EQ(s.module.samples[0].name.str(), "KICK.SMP    ");
}

TEST(FilesWhilePlaying, SavesGoAhead) {
  FileSession s(testName());
  PatternFile rows;
  rows.rows = 4;
  rows.rowBytes.assign(64, 0x31);
  ASSERT_TRUE(placePattern(s.module, 1, rows));
  bool playing = false;
  // All three saves are queued in one step, each with an Enter for its closing message.
  s.then([](FileSession& f) {
    play(f);
    f.menuItem(SCAN_F4, 9);  // Save pattern
    f.answer("P");
    f.enter();  // "File ... saved."
    f.scan(SCAN_ALT_W);
    f.answer("M");
    f.enter();
    f.menuItem(SCAN_F4, 8);  // Save song
    f.answer("S");
    f.enter();
  });
  // Playing is sampled in a second step, after the editor has worked through the saves and before
  // the loop ends.
  s.then([&](FileSession& f) { playing = f.engine.isPlaying(); });
  s.run();
  EXPECT_TRUE(playing);
  // A pattern file without rows is 13 bytes long; the four rows add 4 × 16 = 64.
  EXPECT_EQ(fs::file_size(s.folder / "P.RXP"), 13u + 64u);
  EXPECT_TRUE(fs::is_regular_file(s.folder / "M.RXM"));
  EXPECT_TRUE(fs::is_regular_file(s.folder / "S.RXS"));
}

}  // namespace
}  // namespace rux
