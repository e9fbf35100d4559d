// Piano keys in the note column: the key of each note, the current octave, sample and edit
// step, the fields that show them, and a song typed with them that plays the notes typed.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/input_wait.h"
#include "editor/pattern_editor.h"
#include "editor_harness.h"
#include "file_session.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "files/song_render.h"
#include "files/wav_file.h"
#include "tests/support/measured_pitch.h"
#include "tests/support/song_builder.h"
#include "tests/support/rendered_wav.h"

namespace rux {
namespace {

NoteKeyboard piano(int octave = 4, int editStep = 1, uint8_t sample = 3) { return {true, octave, editStep, sample}; }

// Every note key, from the current octave 4: the lower row, the upper row one octave up, and
// I 9 O 0 P in the octave above.
TEST(PianoKeys, EachKeyIsItsNoteFromTheCurrentOctave) {
  const std::string_view keys[] = {"zsxdcvgbhnjm", "q2w3er5t6y7u", "i9o0p"};
  for (int row = 0; row < 3; ++row)
    for (std::size_t k = 0; k < keys[row].size(); ++k) {
      const uint8_t key = uint8_t(keys[row][k]);
      const NoteKeyEffect effect = noteKeyEffect(END_EVENT, COLUMN_NOTE, key, piano());
      SCOPED_TRACE(std::string(1, char(key)));
      ASSERT_TRUE(effect.accepted);
      EXPECT_EQ(effect.event.note(), noteOf(uint8_t(4 + row), uint8_t(k)));
      EXPECT_EQ(effect.event.sample(), 3);
      EXPECT_EQ(effect.column, COLUMN_NOTE);
      EXPECT_TRUE(effect.grow);
      EXPECT_TRUE(effect.heard);
      EXPECT_FALSE(effect.down);
      EXPECT_EQ(effect.steps, 1);
    }
}

TEST(PianoKeys, TheCellTheOctaveTheMarksAndTheRefusedKeys) {
  const NoteEvent loud = test::note(0x25, 7, 0x0C, 0x12, 0x30);  // C#2, sample 07, C12, volume 30
  struct Case {
    const char* what;
    NoteEvent before;
    int column;
    uint8_t key;
    NoteKeyboard keyboard;
    bool accepted;
    NoteEvent after;
    int steps;
  };
  const Case cases[] = {
      {"the volume and effect stay, sample and note are new", loud, COLUMN_NOTE, 'e', piano(), true,
       test::note(0x54, 3, 0x0C, 0x12, 0x30), 1},
      {"upper case is the same key", END_EVENT, COLUMN_NOTE, 'Z', piano(), true, test::note(0x40, 3, 0, 0, 64), 1},
      {"the sharp and octave cells take piano keys too", loud, COLUMN_OCTAVE, 'q', piano(2), true,
       test::note(0x30, 3, 0x0C, 0x12, 0x30), 1},
      {"a cell '*' emptied gets volume 64", NoteEvent::of({NOTE_END, 0, 0, 0, 0}), COLUMN_NOTE, 'c', piano(), true,
       test::note(0x44, 3, 0, 0, 64), 1},
      {"octave 1", END_EVENT, COLUMN_NOTE, 'z', piano(1), true, test::note(0x10, 3), 1},
      {"octave 8, upper row: octave 9", END_EVENT, COLUMN_NOTE, 'u', piano(8), true, test::note(0x9B, 3), 1},
      {"octave 8, I is beyond octave 9", END_EVENT, COLUMN_NOTE, 'i', piano(8), false, END_EVENT, 0},
      {"the edit step comes with the note", END_EVENT, COLUMN_NOTE, 'z', piano(4, 16), true, test::note(0x40, 3), 16},
      {"edit step 0", END_EVENT, COLUMN_NOTE, 'z', piano(4, 0), true, test::note(0x40, 3), 0},
      {". is no note, then the step", loud, COLUMN_NOTE, '.', piano(4, 2), true,
       test::note(NOTE_NONE, 7, 0x0C, 0x12, 0x30), 2},
      {"- is note off, then the step", loud, COLUMN_NOTE, '-', piano(4, 2), true,
       test::note(NOTE_OFF, 7, 0x0C, 0x12, 0x30), 2},
      {"* ends the pattern, then the step", loud, COLUMN_NOTE, '*', piano(4, 2), true,
       NoteEvent::of({NOTE_END, 0, 0, 0, 0}), 2},
      {"a letter that is no piano key", END_EVENT, COLUMN_NOTE, 'a', piano(), false, END_EVENT, 0},
      {"a digit that is no piano key", loud, COLUMN_NOTE, '1', piano(), false, loud, 0},
      {"no sharp sign", loud, COLUMN_SHARP, '#', piano(), false, loud, 0},
      {"no space", loud, COLUMN_SHARP, ' ', piano(), false, loud, 0},
      {"the sample cell keeps its hex digits", loud, COLUMN_SAMPLE_LOW, 'a', piano(), true,
       test::note(0x25, 0x0A, 0x0C, 0x12, 0x30), 0},
      {"the volume cell keeps its hex digits", loud, COLUMN_VOLUME_HIGH, '2', piano(), true,
       test::note(0x25, 7, 0x0C, 0x12, 0x20), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NoteKeyEffect effect = noteKeyEffect(c.before, c.column, c.key, c.keyboard);
    ASSERT_EQ(effect.accepted, c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(effect.event, c.after);
    EXPECT_EQ(effect.steps, c.steps);
    EXPECT_FALSE(effect.down);
  }
}

// The note cells of track 1 on a pattern line, and the piano-key fields of the info box.
std::string trackCell(const Screen& s, int line) { return s.text(22 + line, 7, 14); }
std::string pianoFields(const Screen& s) {
  std::string fields;
  for (int row = 9; row <= 12; ++row) fields += s.text(row, 45, 10) + "|";
  return fields;
}
const std::string NO_FIELDS = "          |          |          |          |";

TEST(PianoKeys, AltKThenZAndQTypeC4AndC5WithTheSampleAndLettersComeBack) {
  EditorHarness h;
  std::vector<int> lines;
  auto line = [&] { lines.push_back(h.state.cursorLine); };
  const std::vector<Screen> screens = h.runSteps({
      [&] {
        h.scan(SCAN_ALT_K);
        for (int i = 0; i < 3; ++i) h.scan(SCAN_ALT_PERIOD);  // sample 03
      },
      [&] { h.type("z"); },
      [&] {
        line();
        h.type("q");
      },
      [&] {
        line();
        h.scan(SCAN_ALT_K);
      },
      [&] { h.type("c"); },
      [&] { line(); },
  });
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_EQ(pianoFields(screens[0]), "Piano keys|Octave:  4|Step:   01|Sample: 03|");
  EXPECT_EQ(trackCell(screens[1], 0), "C 4  03 .00 40");
  EXPECT_EQ(trackCell(screens[2], 1), "C 5  03 .00 40");
  // Letters again: the fields go, 'c' is C 4 (the row was made with sample 03) and the cursor
  // stays on the row.
  EXPECT_EQ(pianoFields(screens[3]), NO_FIELDS);
  EXPECT_EQ(trackCell(screens[4], 2), "C 4  03 .00 40");
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(h.state.noteColumn, COLUMN_SHARP);
  EXPECT_FALSE(h.config.pianoKeys());
}

TEST(PianoKeys, OctaveEditStepAndSampleKeysChangeWhatIsShownAndTyped) {
  EditorHarness h;
  const std::vector<Screen> screens = h.runSteps({
      [&] {
        h.scan(SCAN_ALT_EQUALS);  // with letters: nothing
        h.scan(SCAN_ALT_0);
        h.scan(SCAN_ALT_PERIOD);
        h.scan(SCAN_ALT_K);
        for (int i = 0; i < 6; ++i) h.scan(SCAN_ALT_EQUALS);  // 4 → 8, and no further
        h.scan(SCAN_ALT_MINUS);                               // 7
        for (int i = 0; i < 20; ++i) h.scan(SCAN_ALT_0);      // 1 → 16, and no further
        h.scan(SCAN_ALT_COMMA);                               // sample 1F (round from 00)
      },
      [&] {
        for (int i = 0; i < 14; ++i) h.scan(SCAN_ALT_9);  // step 2
        h.type("x");                                      // D 7 on row 0, the pattern grows to 2 rows
      },
      [&] {
        for (int i = 0; i < 3; ++i) h.scan(SCAN_ALT_9);  // 0, and no lower
        h.type("w");                                     // D 8 on row 2, the cursor stays
      },
      [&] {},
  });
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(pianoFields(screens[0]), "Piano keys|Octave:  7|Step:   16|Sample: 1F|");
  EXPECT_EQ(trackCell(screens[1], 0), "D 7  1F .00 40");
  EXPECT_EQ(trackCell(screens[1], 1), "...  1F .00 40");
  EXPECT_EQ(trackCell(screens[1], 2).substr(0, 3), "***");
  EXPECT_EQ(screens[1].text(7, 41, 3), "002");  // Length
  EXPECT_EQ(trackCell(screens[3], 2), "D 8  1F .00 40");
  EXPECT_EQ(pianoFields(screens[3]), "Piano keys|Octave:  7|Step:   00|Sample: 1F|");
  EXPECT_EQ(h.state.cursorLine, 3);
  // The sample-name cursor stands on the current sample.
  EXPECT_EQ(h.state.nameColumn, 3);
  EXPECT_EQ(h.state.nameRow, 8);
}

// The current sample is the slot the sample-name cursor stands on: moved there, it is shown.
TEST(PianoKeys, TheSampleNameCursorChoosesTheSample) {
  EditorHarness h;
  const std::vector<Screen> screens = h.runSteps({
      [&] {
        h.scan(SCAN_ALT_K);
        h.scan(SCAN_F3);
        h.scan(SCAN_DOWN);
        h.scan(SCAN_DOWN);
        h.key(KEY_TAB);  // slot 0A
      },
      [&] {
        h.scan(SCAN_F1);
        h.type("b");
      },
  });
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(pianoFields(screens[0]), "Piano keys|Octave:  4|Step:   01|Sample: 0A|");
  EXPECT_EQ(trackCell(screens[1], 0), "G 4  0A .00 40");
}

// With the letters nothing of the piano keys shows: the screen after Alt-K twice is the screen
// before.
TEST(PianoKeys, TheLettersScreenIsAsBefore) {
  EditorHarness h;
  const std::vector<Screen> screens = h.runSteps({
      [] {},
      [&] {
        h.scan(SCAN_ALT_K);
        h.scan(SCAN_ALT_K);
      },
      [] {},
  });
  ASSERT_EQ(screens.size(), 3u);
  for (int row = 0; row < 50; ++row) EXPECT_EQ(screens[1].rowText(row), screens[0].rowText(row)) << row;
  EXPECT_EQ(pianoFields(screens[0]), NO_FIELDS);
}

// A song typed with piano keys, saved and rendered: each row sounds at its note's pitch, in
// the ratios of the equal-tempered semitones between the keys typed.
TEST(PianoKeys, ASongTypedWithPianoKeysPlaysTheNotesTyped) {
  FileSession s(testName());
  std::vector<uint8_t> square;
  for (int i = 0; i < 384; ++i) square.push_back(uint8_t(i % 32 < 16 ? 60 : 200));
  test::placeSample(s.module, 2, square, 0, 384);
  struct Typed {
    char key;
    int semitones;  // above C 4
  };
  const Typed typed[] = {{'z', 0}, {'e', 16}, {'q', 12}, {'v', 5}, {'i', 24}, {'j', 10}};
  s.then([&](FileSession& f) {
    f.scan(SCAN_ALT_K);
    f.scan(SCAN_ALT_PERIOD);
    f.scan(SCAN_ALT_PERIOD);  // sample 02
    for (const Typed& t : typed) f.keys(std::string(1, t.key));
    f.keys("-");
    f.scan(SCAN_ALT_W);
    f.answer("PIANO");
  });
  s.then([](FileSession& f) { f.enter(); });  // "File ... saved."
  s.run();

  const auto file = readWholeFile(s.folder / "PIANO.RXM");
  ASSERT_TRUE(file);
  Module saved;
  uint16_t iHertz = 0;
  ASSERT_EQ(readModuleBytes(*file, saved, iHertz), ReadOutcome::READ);
  const int rows = saved.patterns[1].rows;
  ASSERT_EQ(rows, 7);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(saved.event(1, uint32_t(r), 0).sample(), 2) << r;
  constexpr uint16_t PHERTZ = 10026;
  AudioDevices devices;
  Engine engine(saved.arena);
  SongRender render(saved, engine, KIND_JDAC, s.config.sbPort(), PHERTZ, iHertz, devices);
  const std::vector<uint8_t> wav = test::renderedWav(render);
  const std::span<const uint8_t> frames(wav.data() + WAV_HEADER_BYTES, wav.size() - WAV_HEADER_BYTES);
  const std::size_t rowFrames = frames.size() / std::size_t(rows);
  auto pitchOfRow = [&](int r) {
    return test::measuredPitch(frames.subspan(std::size_t(r) * rowFrames, rowFrames), PHERTZ);
  };
  const double c4 = pitchOfRow(0);
  ASSERT_GT(c4, 0);
  for (int r = 1; r < 6; ++r) {
    const double cents = 1200 * std::log2(pitchOfRow(r) / c4) - 100 * typed[r].semitones;
    EXPECT_LT(std::abs(cents), 15.0) << typed[r].key << ": " << cents << " cents";
  }
}

}  // namespace
}  // namespace rux
