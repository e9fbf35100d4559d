// The song's states as shared parts, and the history of them: what a change costs, that
// undo and redo give the states back byte for byte, the limits, and what counts as changed
// since the song was last loaded or saved.
#include "model/undo_history.h"

#include <gtest/gtest.h>

#include "model/arena_layout.h"
#include "model/pattern_storage.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

using test::holdsModuleBytes;
using test::moduleBytes;

constexpr SongSettings SETTINGS{8448, false, false};

void composeSong(Module& m) {
  test::layoutPatterns(m, [](int p) { return p == 1 ? 64 : p == 2 ? 40 : p == 3 ? 64 : 0; });
  for (uint32_t r = 0; r < 64; ++r) {
    m.setEvent(1, r, 0, test::note(uint8_t(0x30 + r % 12), 1));
    m.setEvent(3, r, 0, test::note(uint8_t(0x30 + r % 12), 1));  // the same rows as pattern 1
  }
  std::vector<uint8_t> data(5000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
  test::placeSample(m, 1, data);
}

TEST(ModuleImage, AChangeCostsThePartsItTouched) {
  Module m;
  composeSong(m);
  ByteStore store;
  ModuleImage image = imageOf(m, store);
  // Equal rows are held once: patterns 1 and 3 share their runs.
  EXPECT_EQ((*image.rows[1])[0], (*image.rows[3])[0]);
  std::size_t held = store.heldBytes();

  m.setEvent(1, 20, 2, test::note(0x45));  // row 21 lies in the second run of 16 rows
  ModuleImage before = image;
  ImageChange typed = takeChanges(m, image, store);
  ASSERT_EQ(typed.patterns.size(), 1u);
  EXPECT_FALSE(typed.song || typed.slots || typed.places || typed.names);
  EXPECT_TRUE(typed.blocks.empty());
  EXPECT_EQ(store.heldBytes() - held, ROW_RUN_PARAGRAPHS * PARAGRAPH_BYTES + ArenaBytes::OVERHEAD);
  for (std::size_t run : {0u, 2u, 3u, 4u}) EXPECT_EQ((*image.rows[1])[run], (*before.rows[1])[run]) << run;
  EXPECT_NE((*image.rows[1])[1], (*before.rows[1])[1]);

  // A row inserted at the top of pattern 2 moves every later pattern, whose rows stay shared.
  ASSERT_TRUE(insertRows(m, 2, 0, 1));
  ImageChange inserted = takeChanges(m, image, store);
  ASSERT_EQ(inserted.patterns.size(), 1u);
  EXPECT_EQ(inserted.patterns[0].pattern, 2);
  EXPECT_TRUE(inserted.places);
  EXPECT_TRUE(inserted.blocks.empty());
}

TEST(ModuleImage, RestoresEveryPartWhereTheStateHadIt) {
  Module m;
  composeSong(m);
  ByteStore store;
  ModuleImage image = imageOf(m, store);
  test::ModuleBytes start = moduleBytes(m);
  // Rows in, rows out, a sample moved and grown, names and tables changed.
  ASSERT_TRUE(insertRows(m, 1, 3, 7));
  ASSERT_TRUE(deleteRows(m, 2, 0, 30));
  test::placeSample(m, 0, std::vector<uint8_t>(900, 0x11));
  m.patterns[5].name.assign("FIVE");
  m.header.tempoWhole = 99;
  m.orderList[7] = 3;
  ModuleImage now = image;
  ImageChange change = takeChanges(m, now, store);
  test::ModuleBytes changed = moduleBytes(m);

  RestoredParts undone = restoreChange(m, now, change, true);
  EXPECT_TRUE(holdsModuleBytes(m, start));
  EXPECT_TRUE(undone.samples);
  ASSERT_TRUE(undone.placesBefore && undone.placesAfter);
  EXPECT_EQ(*undone.placesAfter, *image.places);
  EXPECT_TRUE(layoutFault(m).empty()) << layoutFault(m);
  restoreChange(m, now, change, false);
  EXPECT_TRUE(holdsModuleBytes(m, changed));
}

// Steps from typing one event after another, each at its own place.
void typeSteps(Module& m, UndoHistory& history, int count) {
  for (int i = 0; i < count; ++i) {
    m.setEvent(1, uint32_t(i % 64), i % 4, test::note(uint8_t(0x20 + i % 100)));
    EditCursors before, after;
    before.topRow = i;
    after.topRow = i + 1;
    ASSERT_TRUE(history.record(m, SETTINGS, before, after, [i](UndoStep& s) { s.name = std::to_string(i); }));
  }
}

TEST(UndoHistory, UndoAndRedoWalkTheStates) {
  Module m;
  composeSong(m);
  UndoHistory history;
  history.start(m, SETTINGS);
  test::ModuleBytes start = moduleBytes(m);
  EXPECT_FALSE(history.record(m, SETTINGS, {}, {}));  // nothing changed: no step
  typeSteps(m, history, 3);
  test::ModuleBytes end = moduleBytes(m);
  SongSettings arranged{8448, true, false};
  ASSERT_TRUE(history.record(m, arranged, {}, {}));  // a setting beside the module is a step too
  EXPECT_EQ(history.undo(m).settings, SETTINGS);
  UndoHistory::Restored back = history.undo(m);
  EXPECT_EQ(back.place.topRow, 2);  // where the last typing began
  history.undo(m);
  history.undo(m);
  EXPECT_TRUE(holdsModuleBytes(m, start));
  EXPECT_EQ(history.undoable(), nullptr);
  ASSERT_NE(history.redoable(), nullptr);
  EXPECT_EQ(history.redoable()->name, "0");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(history.redo(m).place.topRow, i + 1);
  EXPECT_TRUE(holdsModuleBytes(m, end));
  EXPECT_EQ(history.redo(m).settings, arranged);

  // A change after undos takes the place of what was undone.
  history.undo(m);
  history.undo(m);
  m.header.tempoWhole = 140;
  ASSERT_TRUE(history.record(m, SETTINGS, {}, {}));
  EXPECT_EQ(history.redoable(), nullptr);
  EXPECT_EQ(history.steps(), 3u);
}

TEST(UndoHistory, TheOldestStepsGoFirst) {
  Module m;
  composeSong(m);
  UndoHistory history(HistoryLimits{.steps = 5});
  history.start(m, SETTINGS);
  typeSteps(m, history, 12);
  EXPECT_EQ(history.steps(), 5u);
  std::string oldest;
  while (const UndoStep* step = history.undoable()) {
    oldest = step->name;
    history.undo(m);
  }
  EXPECT_EQ(oldest, "7");

  // Memory: sample steps of 60000 bytes each, under a limit of 1 MB, hold less than it.
  Module s;
  UndoHistory bounded(HistoryLimits{.bytes = 1 << 20});
  bounded.start(s, SETTINGS);
  for (int i = 0; i < 40; ++i) {
    test::placeSample(s, 0, std::vector<uint8_t>(60000, uint8_t(i)));
    ASSERT_TRUE(bounded.record(s, SETTINGS, {}, {}));
    EXPECT_LE(bounded.heldBytes(), std::size_t(1) << 20);
  }
  EXPECT_GE(bounded.steps(), 10u);
  EXPECT_LT(bounded.steps(), 40u);
}

TEST(UndoHistory, ChangedSinceFiledCountsWhatTheFilesHold) {
  Module m;
  composeSong(m);
  UndoHistory history;
  history.start(m, SETTINGS);
  EXPECT_FALSE(history.changedSinceFiled(m));
  m.header.masterVolume = 50;  // not in any file
  EXPECT_FALSE(history.changedSinceFiled(m));
  m.setEvent(2, 3, 1, test::note(0x50));
  EXPECT_TRUE(history.changedSinceFiled(m));
  history.markFiled(m, FiledPart::SONG);
  EXPECT_FALSE(history.changedSinceFiled(m));
  m.arena.setByte(m.samples[1].dataLinear() + 10, 0);
  EXPECT_TRUE(history.changedSinceFiled(m));
  history.markFiled(m, FiledPart::SONG);  // a song file holds no sample data
  EXPECT_TRUE(history.changedSinceFiled(m));
  history.markFiled(m, FiledPart::SAMPLE_DATA);
  EXPECT_FALSE(history.changedSinceFiled(m));
  m.setEvent(2, 3, 1, test::note(0x51));
  m.arena.setByte(m.samples[1].dataLinear() + 10, 1);
  history.markFiled(m, FiledPart::MODULE);
  EXPECT_FALSE(history.changedSinceFiled(m));
}

}  // namespace
}  // namespace rux
