// The question before a changed song is lost ("Song changed. Save it first? (Y/N)"), what
// counts as changed, and the name the save prompts offer.
#include <gtest/gtest.h>

#include <string>

#include "editor/unsaved_work.h"
#include "file_session.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

constexpr int SAVE_SONG_ITEM = 8, SAVE_MOD_ITEM = 10, EXIT_ITEM = 13, CLEAR_ALL_ITEM = 8;

bool asks(const FileSession& f) { return f.messageRow().find(SONG_CHANGED_QUESTION) != std::string::npos; }

// A file prompt given up: Esc cancels it (an empty line with Enter would show the list).
void cancelFilePrompt(FileSession& f) { f.esc(); }

// A few rows to change and a sample (not in slot 0, which a MOD has no instrument for).
void composeSong(Module& m) {
  test::layoutPatterns(m, [](int p) { return p == 1 ? 4 : 0; });
  test::placeSample(m, 1, std::vector<uint8_t>(64, 0x70));
  m.header.tempoWhole = 125;
}

struct Leaving {
  bool asked = false;
  bool left = false;
};

// A song changed (or not) by typed keys, then Alt-X and the answer. A step after the answer
// runs only when RUX did not leave.
Leaving leaveAfter(const std::string& typed, const std::function<void(FileSession&)>& answer) {
  FileSession s(testName());
  composeSong(s.module);
  Leaving result;
  bool stayed = false;
  s.then([&](FileSession& f) {
    f.keys(typed);
    f.scan(SCAN_ALT_X);
  });
  s.then([&](FileSession& f) {
    result.asked = asks(f);
    answer(f);
  });
  s.then([&](FileSession&) { stayed = true; });
  s.run();
  result.left = !stayed;
  return result;
}

TEST(UnsavedWork, LeavingAChangedSongAsksFirst) {
  auto no = [](FileSession& f) { f.keys("n"); };
  auto esc = [](FileSession& f) { f.esc(); };
  Leaving unchanged = leaveAfter("", no);
  EXPECT_FALSE(unchanged.asked);
  EXPECT_TRUE(unchanged.left);
  Leaving movedOnly = leaveAfter("\r\r", no);  // cursor keys change nothing
  EXPECT_FALSE(movedOnly.asked);
  EXPECT_TRUE(movedOnly.left);
  Leaving dropped = leaveAfter("c", no);
  EXPECT_TRUE(dropped.asked);
  EXPECT_TRUE(dropped.left);
  Leaving kept = leaveAfter("c", esc);
  EXPECT_TRUE(kept.asked);
  EXPECT_FALSE(kept.left);
  // Typed and undone: the song is as it was.
  Leaving undone = leaveAfter(std::string("c") + char(KEY_CTRL_Z), no);
  EXPECT_FALSE(undone.asked);
  EXPECT_TRUE(undone.left);
}

TEST(UnsavedWork, YesSavesTheModuleFirst) {
  FileSession s(testName());
  composeSong(s.module);
  bool stayed = false;
  s.then([](FileSession& f) {
    f.keys("c");
    f.menuItem(SCAN_F4, EXIT_ITEM);  // File/Exit asks as Alt-X does
    f.keys("y");
    f.answer("KEPT");
    f.enter();  // "File ... saved."
  });
  s.then([&](FileSession&) { stayed = true; });
  s.run();
  EXPECT_FALSE(stayed);
  auto saved = readWholeFile(s.folder / "KEPT.RXM");
  ASSERT_TRUE(saved);
  Module back;
  uint16_t iHertz = 0;
  ASSERT_EQ(readModuleBytes(*saved, back, iHertz), ReadOutcome::READ);
  EXPECT_EQ(back.event(1, 0, 0).note(), 0x40);  // the typed C 4
}

TEST(UnsavedWork, ACancelledSaveKeepsTheSong) {
  FileSession s(testName());
  composeSong(s.module);
  bool stayed = false;
  s.then([](FileSession& f) {
    f.keys("c");
    f.scan(SCAN_ALT_X);
    f.keys("y");
    cancelFilePrompt(f);
  });
  s.then([&](FileSession&) { stayed = true; });
  s.run();
  EXPECT_TRUE(stayed);
}

// Loads, imports and Clear all ask too; N goes ahead, Esc keeps the song.
TEST(UnsavedWork, ReplacingTheSongAsksFirst) {
  struct Replace {
    const char* what;
    std::function<void(FileSession&)> keys;
  };
  const Replace replacing[] = {
      {"Load module", [](FileSession& f) { f.scan(SCAN_ALT_L); }},
      {"Load song", [](FileSession& f) { f.menuItem(SCAN_F4, 2); }},
      {"Load Amiga's MOD", [](FileSession& f) { f.menuItem(SCAN_F4, 6); }},
      {"Clear all", [](FileSession& f) { f.menuItem(SCAN_F6, CLEAR_ALL_ITEM); }},
  };
  for (const Replace& r : replacing) {
    SCOPED_TRACE(r.what);
    FileSession s(testName());
    composeSong(s.module);
    bool asked = false, keptAfterEsc = false, goesOnAfterNo = false;
    s.then([&](FileSession& f) {
      f.keys("c");
      r.keys(f);
    });
    s.then([&](FileSession& f) {
      asked = asks(f);
      f.esc();
    });
    s.then([&](FileSession& f) {
      keptAfterEsc = f.module.patterns[1].rows == 4 && !asks(f);
      r.keys(f);
      f.keys("n");
    });
    // After N the command goes on: its own prompt is up.
    s.then([&](FileSession& f) {
      std::string row = f.messageRow();
      goesOnAfterNo = row.find("Filename:") != std::string::npos || row.find("Are you sure:") != std::string::npos;
      f.esc();
    });
    s.run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(keptAfterEsc);
    EXPECT_TRUE(goesOnAfterNo);
  }
}

// A song save counts for all but the sample data: with the samples as they were loaded it
// leaves nothing to ask; with changed sample data it does. A MOD export counts for nothing.
TEST(UnsavedWork, WhatTheSavesCountFor) {
  struct Save {
    const char* what;
    bool changeSampleData;
    int item;
    bool asksAfter;
  };
  const Save saves[] = {{"song save", false, SAVE_SONG_ITEM, false},
                        {"song save, sample data changed", true, SAVE_SONG_ITEM, true},
                        {"MOD export", false, SAVE_MOD_ITEM, true}};
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    FileSession s(testName());
    composeSong(s.module);
    bool asked = false;
    s.then([](FileSession& f) { f.keys("c"); });
    s.then([&](FileSession& f) {
      if (save.changeSampleData) f.module.arena.setByte(f.module.samples[1].dataLinear(), 0x11);
      f.menuItem(SCAN_F4, save.item);
      f.answer("SAVED");
    });
    s.then([&](FileSession& f) {
      // "File ... saved." and what a MOD cannot hold; a key more only moves the cursor.
      for (int i = 0; i < 4; ++i) f.enter();
      f.scan(SCAN_ALT_X);
    });
    s.then([&](FileSession& f) {
      asked = asks(f);
      f.keys("n");
    });
    s.run();
    EXPECT_EQ(asked, save.asksAfter);
  }
}

// The save prompt offers the name the module was loaded under, and after a save the name it
// was saved under; another kind of file gets that name with its own extension.
TEST(UnsavedWork, SavePromptsOfferTheModulesName) {
  FileSession s(testName());
  Module other;
  test::layoutPatterns(other, [](int p) { return p == 1 ? 2 : 0; });
  ASSERT_TRUE(writeFileReplacing(s.folder / "OTHER.RXM", moduleFileBytes(other, 8448, ModuleFileKind::MODULE)));
  std::string fresh, loaded, song, saved;
  s.then([](FileSession& f) { f.scan(SCAN_ALT_W); });
  s.then([&](FileSession& f) {
    fresh = f.messageRow();
    cancelFilePrompt(f);
    f.scan(SCAN_ALT_L);
    f.answer("OTHER");
    f.scan(SCAN_ALT_W);
  });
  s.then([&](FileSession& f) {
    loaded = f.messageRow();
    cancelFilePrompt(f);
    f.menuItem(SCAN_F4, SAVE_SONG_ITEM);
  });
  s.then([&](FileSession& f) {
    song = f.messageRow();
    cancelFilePrompt(f);
    f.scan(SCAN_ALT_W);
    f.answer("NEW");
    f.enter();  // "File ... saved."
    f.scan(SCAN_ALT_W);
  });
  s.then([&](FileSession& f) {
    saved = f.messageRow();
    f.esc();
  });
  s.run();
  EXPECT_NE(fresh.find("Filename:    "), std::string::npos) << fresh;
  EXPECT_NE(loaded.find("Filename: OTHER.RXM "), std::string::npos) << loaded;
  EXPECT_NE(song.find("Filename: OTHER.RXS "), std::string::npos) << song;
  EXPECT_NE(saved.find("Filename: NEW.RXM "), std::string::npos) << saved;
}

TEST(UnsavedWork, OfferedNamesFollowTheDirectorySlots) {
  FileSession s(testName());
  s.editor.history.filed = {s.path("SONG.RXM"), DIR_MODULES};
  EXPECT_EQ(offeredName(s.editor, DIR_MODULES), "SONG.RXM");  // the slot's directory is its own
  EXPECT_EQ(offeredName(s.editor, DIR_MOD), "SONG.MOD");
  s.editor.history.filed = {"\\TMP\\SONG.RXM", DIR_MODULES};
  EXPECT_EQ(offeredName(s.editor, DIR_MODULES), "\\TMP\\SONG.RXM");  // elsewhere: the whole path
  EXPECT_EQ(offeredName(s.editor, DIR_SONGS), "SONG.RXS");
  s.editor.history.filed = {s.path("blue-damage.mod"), DIR_MOD};
  EXPECT_EQ(offeredName(s.editor, DIR_MODULES), "blue-damage.RXM");
}

}  // namespace
}  // namespace rux
