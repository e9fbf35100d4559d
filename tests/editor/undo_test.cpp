// Undo and redo through the real main loop: every kind of change a musician makes, undone
// with Ctrl+Z back to the module as it was, byte for byte, with the cursor where the change
// was made, and done again with Ctrl+Y.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/message_line.h"
#include "editor/undo_commands.h"
#include "file_session.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "files/pattern_file.h"
#include "model/arena_layout.h"
#include "model/undo_history.h"
#include "tests/support/arena_checks.h"
#include "tests/support/corpus.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

using test::holdsModuleBytes;
using test::ModuleBytes;
using test::moduleBytes;

// Edit menu items.
constexpr int COPY_ITEM = 5, DELETE_ITEM = 6, CLEAR_ITEM = 7, CLEAR_ALL_ITEM = 8;
// Options menu items.
constexpr int LINK_ITEM = 2, SIGNATURE_ITEM = 3, SONG_NAME_ITEM = 4;

// A song with something everywhere: pattern 1 of 8 rows of notes, pattern 2 empty, pattern
// 3 of 2 rows; two samples (slot 0 named TONE.SMP), an order list and names.
void composeSong(Module& m) {
  // Gives pattern 1 eight rows, pattern 3 two and the others none. The cases depend on these
  // sizes: pattern 2 must be empty for a typed note to grow it, and pattern 3 must be shorter than
  // the four rows the Copy form puts there.
  test::layoutPatterns(m, [](int p) { return p == 1 ? 8 : p == 3 ? 2 : 0; });
  // The last value is different in each cell, r * 16 + t, so row 5 of track 2, counted from 0,
  // holds 0x52. A row or track put back in the wrong place then shows up in the byte comparison.
  for (uint32_t r = 0; r < 8; ++r)
    for (int t = 0; t < 4; ++t) m.setEvent(1, r, t, test::note(uint8_t(0x40 + r), uint8_t(t), 3, uint8_t(r * 16 + t)));
  m.setEvent(3, 1, 2, test::effectOnly(0xC, 0x10));
  m.patterns[1].name.assign("VERSE");
  m.patterns[3].name.assign("CHORUS");
  m.orderList[1] = 1;
  m.orderList[2] = 3;
  m.header.name.assign("Undo me");
  m.samples[0].name.assign("TONE.SMP");
  test::placeSample(m, 0, std::vector<uint8_t>(300, 0x90), 10, 200);
  // The ramp runs from 0 to 207 without repeating a value, so sample data restored even one byte
  // out of place differs from the original.
  std::vector<uint8_t> ramp(70);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 3);
  test::placeSample(m, 1, ramp);
}

// Another song, written as OTHER.RXM and OTHER.RXS, held at another IHertz.
void writeOtherSong(const FileSession& s) {
  // Patterns 0 to 4 get 0, 5, 10, 15 and 20 rows, and the only sample goes to slot 2, which
  // composeSong leaves alone. Loading this song thus changes pattern sizes, samples and names
  // together.
  Module other;
  test::layoutPatterns(other, [](int p) { return p <= 4 ? 5 * p : 0; });
  other.header.name.assign("Other");
  test::placeSample(other, 2, std::vector<uint8_t>(500, 0x20));
  // ASSERT_TRUE returns from the enclosing function when it fails, so it compiles only in a
  // function returning void, as this one does.
  ASSERT_TRUE(writeFileReplacing(s.folder / "OTHER.RXM", moduleFileBytes(other, 11025, ModuleFileKind::MODULE)));
  ASSERT_TRUE(writeFileReplacing(s.folder / "OTHER.RXS", moduleFileBytes(other, 11025, ModuleFileKind::SONG)));
  // Pattern 4 is the 20-row one, longer than either pattern composeSong fills, so the pattern load
  // has a change of length to undo and not just other notes.
  ASSERT_TRUE(writeFileReplacing(s.folder / "LONG.RXP", encodePatternFile(other, 4)));
}

// TONE.SMP: a sample file at another rate than IHertz, so that loading converts it.
void writeToneSample(const FileSession& s) {
  // The rate is twice the 8448 that a session holds before any load, so the two cannot match by
  // chance.
  std::vector<uint8_t> file = {'B', 'J', 'H', 0x00, 0x42, 0x00, 0x00};  // 16896 Hz, no loop
  for (int i = 0; i < 400; ++i) file.push_back(uint8_t(i % 2 ? 0x30 : 0xD0));
  ASSERT_TRUE(writeFileReplacing(s.folder / "TONE.SMP", file));
}

// Only queues the character. The main loop acts on it after the step that pushed it has returned,
// which is why results are read in the next step.
void ctrl(FileSession& f, uint8_t key) { f.display.pushCharacter(key); }

// A form's or a prompt's field: emptied, the value typed and taken.
void field(FileSession& f, const std::string& value) { f.answer(value); }

// One row of the undo table. The change has to alter the module or the settings as composeSong and
// place left them, or the case stops at the check of run.changed, and it has to be a single
// command, because runUndoCase presses Ctrl+Z just once.
struct UndoCase {
  const char* action;
  // Keys that bring the cursor where the change is made; no step of their own.
  std::function<void(FileSession&)> place;
  // The keys of the change: one command.
  std::function<void(FileSession&)> change;
  std::string name;  // what "Undo: " and "Redo: " say
};

// Builds the table afresh on each call. The names are compared whole with the message line, so
// they fix the numbering too: rows count from 1, and pattern, order and sample numbers are
// zero-padded.
std::vector<UndoCase> everyKindOfChange() {
  auto none = [](FileSession&) {};
  return {
      {"a character typed in a cell",
       [](FileSession& f) {
         // The cursor starts in row 1, so two steps down give the row 3 of the expected name.
         f.scan(SCAN_DOWN);
         f.scan(SCAN_DOWN);
       },
       [](FileSession& f) { f.keys("e"); }, "Typing in row 3 of pattern 001"},
      {"a note that grew the pattern", [](FileSession& f) { f.scan(SCAN_INSERT); }, [](FileSession& f) { f.keys("c"); },
       "Typing in row 1 of pattern 002"},
      {"a note typed with piano keys",
       [](FileSession& f) {
         f.scan(SCAN_ALT_K);
         f.scan(SCAN_ALT_PERIOD);  // sample 01
         f.scan(SCAN_DOWN);
         f.scan(SCAN_DOWN);
       },
       [](FileSession& f) { f.keys("w"); }, "Typing in row 3 of pattern 001"},
      {"a piano-keys note that grew the pattern by its edit step",
       [](FileSession& f) {
         f.scan(SCAN_ALT_K);
         f.scan(SCAN_ALT_0);  // edit step 2
         // Insert goes on to pattern 002, which has no rows in this song, so the note in row 1 has
         // to make rows before it can be stored.
         f.scan(SCAN_INSERT);
       },
       [](FileSession& f) { f.keys("z"); }, "Typing in row 1 of pattern 002"},
      {"Ctrl+Backspace", [](FileSession& f) { f.scan(SCAN_DOWN); }, [](FileSession& f) { ctrl(f, KEY_CTRL_BACKSPACE); },
       "Delete row 2 of pattern 001"},
      {"the Clear form", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F6, CLEAR_ITEM);
         f.enter();  // all tracks
         // Pattern 1, rows 2 to 5, and row 5 is cleared as well. In the Copy and Delete forms the
         // second row number is instead the first row left out.
         field(f, "1");
         field(f, "2");
         field(f, "5");
       },
       "Clear rows 2..5 of pattern 001"},
      {"the Copy form growing its destination", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F6, COPY_ITEM);
         f.enter();
         // From pattern 1, row 1 up to but not including row 5, to pattern 3 at row 1. Four rows
         // go into a pattern of two, so the undo has to shrink it again.
         field(f, "1");
         field(f, "1");
         field(f, "5");
         field(f, "3");
         field(f, "1");
       },
       "Copy rows 1..4 of pattern 001 to row 1 of pattern 003"},
      {"the Delete form", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F6, DELETE_ITEM);
         // Pattern 1, from row 2 up to but not including row 4, so rows 2 and 3 go, as the
         // expected name says.
         field(f, "1");
         field(f, "2");
         field(f, "4");
       },
       "Delete rows 2..3 of pattern 001"},
      {"Clear all", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F6, CLEAR_ALL_ITEM);
         // Nothing has been edited in this session, so the y answers the command's own question.
         // On a changed song the question about saving would come first and take it.
         f.keys("y");
       },
       "Clear all"},
      {"an order position",
       [](FileSession& f) {
         f.scan(SCAN_F2);
         f.scan(SCAN_RIGHT);
         f.scan(SCAN_RIGHT);
       },
       [](FileSession& f) { f.keys("2"); }, "Order position 001"},
      {"a pattern name",
       [](FileSession& f) {
         f.scan(SCAN_F2);
         for (int i = 0; i < 3; ++i) f.scan(SCAN_RIGHT);
       },
       [](FileSession& f) { f.keys("X"); }, "Name of pattern 001"},
      {"a sample name",
       [](FileSession& f) {
         // F3 starts at slot 0, so one step down reaches the slot that the message calls 01.
         f.scan(SCAN_F3);
         f.scan(SCAN_DOWN);
       },
       [](FileSession& f) { f.keys("K"); }, "Name of sample 01"},
      {"the tempo", none,
       [](FileSession& f) {
         f.scan(SCAN_ALT_T);
         field(f, "125.5");
       },
       "Tempo"},
      {"the master volume", none,
       [](FileSession& f) {
         f.scan(SCAN_ALT_V);
         field(f, "50");
       },
       "Volume"},
      {"the signature", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F8, SIGNATURE_ITEM);
         field(f, "3/4");
       },
       "Signature"},
      {"the song name", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F8, SONG_NAME_ITEM);
         field(f, "Tune");
       },
       "Song name"},
      {"Arrange", none, [](FileSession& f) { f.scan(SCAN_ALT_A); }, "Arrange"},
      {"Link", none, [](FileSession& f) { f.menuItem(SCAN_F8, LINK_ITEM); }, "Link patterns"},
      {"Load samples", none, [](FileSession& f) { f.menuItem(SCAN_F7, 2); }, "Load samples"},
      {"Load module", none,
       [](FileSession& f) {
         f.scan(SCAN_ALT_L);
         // Typed without an extension. The module and song loads can share the name OTHER because
         // writeOtherSong writes it both as .RXM and as .RXS.
         field(f, "OTHER");
       },
       "Load module"},
      {"Load song", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F4, 2);
         field(f, "OTHER");
       },
       "Load song"},
      {"Load pattern", none,
       [](FileSession& f) {
         f.menuItem(SCAN_F4, 3);
         field(f, "LONG");
       },
       "Load pattern"},
  };
}

// What the editor showed and held at each point of one undo and redo.
struct UndoRun {
  // Filled step by step by runUndoCase and judged afterwards by expectUndoneAndRedone, so a failed
  // comparison does not cut the session short and the later points are still recorded.
  ModuleBytes before, after;
  EditCursors placeBefore, placeAfter, placeUndone, placeRedone;
  SongSettings settingsBefore, settingsAfter, settingsUndone, settingsRedone;
  bool changed = false, undone = false, redone = false;
  ::testing::AssertionResult undoneBytes = ::testing::AssertionSuccess();
  ::testing::AssertionResult redoneBytes = ::testing::AssertionSuccess();
  // These lines start empty and the sound flags below start false, while the two byte results
  // start as success. A session that ends before its last steps is therefore caught by the lines
  // and flags.
  std::string undoLine, redoLine;
  bool soundAfterUndo = false, soundAfterRedo = false;
};

// The braces fill SongSettings by position, so the order here has to follow its fields. These
// values come from the config and the editor state, not from the module, so the module bytes alone
// would not cover them.
SongSettings settingsOf(const FileSession& f) { return {f.config.iHertz(), f.state.arrangeOn, f.state.linkPatterns}; }

// Cuts the padding at the end of the line. On a blank line find_last_not_of gives npos, and npos +
// 1 wraps to 0, so the result is the empty string that a cleared message is compared with.
std::string messageLine(const FileSession& f) {
  std::string line = f.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Plays one case in a session of its own: place, change, undo, redo, then a last look. The steps
// hold references to run and c, which is sound because s.run() plays them all before this function
// returns.
UndoRun runUndoCase(const UndoCase& c, const std::string& folder) {
  FileSession s(folder);
  // Written straight into the module before the main loop runs, so it leaves no undo step and the
  // first Ctrl+Z can only meet the case's own change.
  composeSong(s.module);
  writeOtherSong(s);
  writeToneSample(s);
  UndoRun run;
  // A step of its own, so the cursor has arrived by the time the next step records placeBefore.
  s.then(c.place);
  // The records come first and the keys last. This is the state that the undo has to bring back,
  // cursor included.
  s.then([&](FileSession& f) {
    run.before = moduleBytes(f.module);
    run.placeBefore = f.state.cursors();
    run.settingsBefore = settingsOf(f);
    c.change(f);
  });
  s.then([&](FileSession& f) {
    run.after = moduleBytes(f.module);
    run.placeAfter = f.state.cursors();
    run.settingsAfter = settingsOf(f);
    // Arrange and Link may leave the module bytes alone and show only in the settings, so a
    // difference in either counts as a change.
    run.changed = !holdsModuleBytes(f.module, run.before) || run.settingsAfter != run.settingsBefore;
    ctrl(f, KEY_CTRL_Z);
  });
  s.then([&](FileSession& f) {
    run.undoneBytes = holdsModuleBytes(f.module, run.before);
    run.placeUndone = f.state.cursors();
    run.settingsUndone = settingsOf(f);
    // Read before Ctrl+Y goes in, because the next command replaces the message.
    run.undoLine = messageLine(f);
    run.soundAfterUndo = test::layoutSound(f.module);
    ctrl(f, KEY_CTRL_Y);
  });
  s.then([&](FileSession& f) {
    // Redo is compared with the bytes recorded after the change, not with a second run of the
    // command, so a load does not need to read its file again to be judged.
    run.redoneBytes = holdsModuleBytes(f.module, run.after);
    run.placeRedone = f.state.cursors();
    run.settingsRedone = settingsOf(f);
    run.redoLine = messageLine(f);
    run.soundAfterRedo = test::layoutSound(f.module);
  });
  s.run();
  return run;
}

// The ASSERT_TRUE leaves this function only, so the loop in the calling test still goes on to the
// remaining cases. The trace names the action in each failure message.
void expectUndoneAndRedone(const UndoRun& run, const std::string& action, const std::string& name) {
  SCOPED_TRACE(action);
  ASSERT_TRUE(run.changed) << "the action changed nothing";
  EXPECT_TRUE(run.undoneBytes);
  EXPECT_EQ(run.placeUndone, run.placeBefore);
  EXPECT_EQ(run.settingsUndone, run.settingsBefore);
  EXPECT_EQ(run.undoLine, "Undo: " + name);
  EXPECT_TRUE(run.soundAfterUndo);
  EXPECT_TRUE(run.redoneBytes);
  EXPECT_EQ(run.placeRedone, run.placeAfter);
  EXPECT_EQ(run.settingsRedone, run.settingsAfter);
  EXPECT_EQ(run.redoLine, "Redo: " + name);
  EXPECT_TRUE(run.soundAfterRedo);
}

TEST(Undo, EveryKindOfChangeComesBackByteForByte) {
  int n = 0;
  for (const UndoCase& c : everyKindOfChange()) {
    // The counter gives each case its own folder, so files from one case are not there for the
    // next.
    UndoRun run = runUndoCase(c, testName() + std::to_string(n++));
    expectUndoneAndRedone(run, c.action, c.name);
  }
}

// The loads change IHertz with the module; undo gives both back.
TEST(Undo, LoadModuleGivesBackIHertz) {
  UndoCase load{"Load module", [](FileSession&) {},
                [](FileSession& f) {
                  f.scan(SCAN_ALT_L);
                  field(f, "OTHER");
                },
                "Load module"};
  UndoRun run = runUndoCase(load, testName());
  // writeOtherSong stores 11025 in OTHER.RXM, and 8448 is what the session held before the load.
  EXPECT_EQ(run.settingsAfter.iHertz, 11025);
  EXPECT_EQ(run.settingsUndone.iHertz, 8448);
  EXPECT_EQ(run.settingsRedone.iHertz, 11025);
}

TEST(Undo, ImportsComeBackByteForByte) {
  fs::path stm = test::corpusPath("real/jimmy.stm");
  fs::path mod = test::corpusPath("real/blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(stm);
  RUX_SKIP_WITHOUT_CORPUS(mod);
  struct Import {
    fs::path file;
    const char* copy;
    int item;
    const char* name;
  };
  int n = 0;
  for (const Import& i :
       {Import{stm, "JIMMY.STM", 4, "Load PC's STM"}, Import{mod, "BLUE.MOD", 6, "Load Amiga's MOD"}}) {
    // The copy is made in the place step because the session, and with it the folder, is created
    // inside runUndoCase. It also has to be there before the change step opens the file prompt.
    UndoCase c{i.name, [&](FileSession& f) { fs::copy_file(i.file, f.folder / i.copy); },
               [&](FileSession& f) {
                 f.menuItem(SCAN_F4, i.item);
                 // Types the part before the dot: JIMMY.STM becomes JIMMY.
                 field(f, std::string(i.copy).substr(0, std::string(i.copy).find('.')));
               },
               i.name};
    expectUndoneAndRedone(runUndoCase(c, testName() + std::to_string(n++)), c.action, c.name);
  }
}

// A MOD imported, a row with its effect deleted and undone: saved before and after, the two
// files are the same.
TEST(Undo, DeletedRowOfAnImportComesBackInTheSavedFile) {
  fs::path mod = test::corpusPath("real/blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(mod);
  FileSession s(testName());
  fs::copy_file(mod, s.folder / "BLUE.MOD");
  int rowsBefore = 0, rowsDeleted = 0;
  s.then([](FileSession& f) {
    f.menuItem(SCAN_F4, 6);
    field(f, "BLUE");
  });
  s.then([&](FileSession& f) {
    rowsBefore = f.module.patterns[1].rows;
    f.scan(SCAN_ALT_W);
    field(f, "A");
    f.enter();  // "File ... saved."
    // Moves off the first row, so the deletion has rows on both sides to close up and reopen.
    f.scan(SCAN_DOWN);
    ctrl(f, KEY_CTRL_BACKSPACE);
  });
  s.then([&](FileSession& f) {
    rowsDeleted = f.module.patterns[1].rows;
    ctrl(f, KEY_CTRL_Z);
    f.scan(SCAN_ALT_W);
    field(f, "B");
    f.enter();
  });
  s.run();
  // Proves that the row really went; otherwise two equal files would say nothing about undo.
  EXPECT_EQ(rowsDeleted, rowsBefore - 1);
  auto a = readWholeFile(s.folder / "A.RXM");
  auto b = readWholeFile(s.folder / "B.RXM");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(*a == *b);
}

// Typing c, Enter, d in an empty pattern grows it twice; two undos give the empty pattern back
// and one redo the first row again.
TEST(Undo, TypedNotesGoStepByStep) {
  FileSession s(testName());
  // No song is composed here, so this records the module as a new session holds it, with pattern 1
  // empty.
  ModuleBytes empty = moduleBytes(s.module);
  int afterTyping = 0, afterUndos = 0, afterRedo = 0;
  std::string firstNote;
  ::testing::AssertionResult emptyAgain = ::testing::AssertionSuccess();
  s.then([](FileSession& f) { f.keys("c\rd"); });
  s.then([&](FileSession& f) {
    afterTyping = f.module.patterns[1].rows;
    ctrl(f, KEY_CTRL_Z);
    ctrl(f, KEY_CTRL_Z);
  });
  s.then([&](FileSession& f) {
    afterUndos = f.module.patterns[1].rows;
    emptyAgain = holdsModuleBytes(f.module, empty);
    ctrl(f, KEY_CTRL_Y);
  });
  s.then([&](FileSession& f) {
    afterRedo = f.module.patterns[1].rows;
    // Three characters from the pattern display, to check that the redone row brings its note back
    // and not just an empty row.
    firstNote = f.text(22, 7, 3);
  });
  s.run();
  EXPECT_EQ(afterTyping, 2);
  EXPECT_EQ(afterUndos, 0);
  EXPECT_TRUE(emptyAgain);
  EXPECT_EQ(afterRedo, 1);
  EXPECT_EQ(firstNote, "C 4");
}

TEST(Undo, NothingLeftSaysSoAndChangesNothing) {
  FileSession s(testName());
  composeSong(s.module);
  ModuleBytes song = moduleBytes(s.module);
  std::string undoLine, redoLine, afterKey;
  s.then([](FileSession& f) { ctrl(f, KEY_CTRL_Z); });
  s.then([&](FileSession& f) {
    undoLine = messageLine(f);
    ctrl(f, KEY_CTRL_Y);
  });
  s.then([&](FileSession& f) {
    redoLine = messageLine(f);
    // Any command would do here; a cursor move is one that leaves the module alone, so the final
    // byte comparison still holds.
    f.scan(SCAN_DOWN);
  });
  s.then([&](FileSession& f) { afterKey = messageLine(f); });
  s.run();
  EXPECT_EQ(undoLine, NOTHING_TO_UNDO_TEXT);
  EXPECT_EQ(redoLine, NOTHING_TO_REDO_TEXT);
  EXPECT_EQ(afterKey, "");  // the message goes with the next command
  EXPECT_TRUE(holdsModuleBytes(s.module, song));
}

TEST(Undo, ANewChangeAfterUndosDropsTheRedoSteps) {
  FileSession s(testName());
  composeSong(s.module);
  std::string redoLine;
  s.then([](FileSession& f) {
    // The G replaces the undone A, so Ctrl+Y must find nothing. The cell tells the outcomes apart:
    // counted from C as 0, the composed note is 0, a wrongly redone A would be 9 and the G is 7.
    f.keys("a");  // row 1: A
    ctrl(f, KEY_CTRL_Z);
    f.keys("g");  // row 1: G instead
    ctrl(f, KEY_CTRL_Y);
  });
  s.then([&](FileSession& f) { redoLine = messageLine(f); });
  s.run();
  EXPECT_EQ(redoLine, NOTHING_TO_REDO_TEXT);
  EXPECT_EQ(noteSemitone(s.module.event(1, 0, 0).note()), 7);
}

// Far more steps than a session needs are kept: 250 changes undone one by one give the song
// back as it was.
TEST(Undo, TwoHundredFiftyStepsAllComeBack) {
  FileSession s(testName());
  composeSong(s.module);
  ModuleBytes song = moduleBytes(s.module);
  std::size_t kept = 0;
  ::testing::AssertionResult back = ::testing::AssertionSuccess();
  s.then([](FileSession& f) {
    f.scan(SCAN_F3);  // slot 0's name, over and over: every letter a change
    for (int i = 0; i < 250; ++i) f.keys(std::string(1, char('A' + i % 26)));
  });
  s.then([&](FileSession& f) {
    kept = f.editor.history.steps.undoSteps();
    for (int i = 0; i < 250; ++i) ctrl(f, KEY_CTRL_Z);
  });
  s.then([&](FileSession& f) { back = holdsModuleBytes(f.module, song); });
  s.run();
  // One step for each letter: typing in the same name field is not merged into one step, and none
  // of the 250 has been dropped.
  EXPECT_EQ(kept, 250u);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace rux
