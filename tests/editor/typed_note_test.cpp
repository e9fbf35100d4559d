// Notes heard as they are typed: which keys make a note to hear, and the editor handing it to
// play control while no song plays, on its track, with the track switches applied.
#include <gtest/gtest.h>

#include "editor/input_wait.h"
#include "editor/pattern_editor.h"
#include "editor_harness.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

NoteEvent cell(uint8_t note, uint8_t sample = 0) { return NoteEvent::of({note, sample, NORMAL_VOLUME, 0, 0}); }

// Each case hands noteKeyEffect the cell as it was before the key, and only the heard flag of the
// result is compared. A letter makes a sound whatever the cell held, while a sample digit needs a
// note in the cell to play: 0x40 with sample digit 3 is heard, NOTE_NONE or NOTE_OFF with the same
// digit is not.
TEST(TypedNotes, TheKeysThatMakeANoteToHear) {
  struct Case {
    const char* what;
    NoteEvent before;
    int column;
    uint8_t key;
    bool heard;
  };
  const Case cases[] = {
      {"a letter on the end row", END_EVENT, COLUMN_NOTE, 'c', true},
      {"a letter over a note", cell(0x31), COLUMN_NOTE, 'e', true},
      {"a letter in the octave cell", cell(0x92), COLUMN_OCTAVE, 'g', true},
      {"an octave of a note", cell(0x40), COLUMN_OCTAVE, '5', true},
      {"a sharp", cell(0x40), COLUMN_SHARP, '#', true},
      {"the sharp taken away", cell(0x41), COLUMN_SHARP, ' ', true},
      {"a space on a note without sharp", cell(0x40), COLUMN_SHARP, ' ', false},
      {"the sample's low digit of a note", cell(0x40), COLUMN_SAMPLE_LOW, '3', true},
      {"the sample's high digit of a note", cell(0x40), COLUMN_SAMPLE_HIGH, '1', true},
      {"the sample of an empty cell", cell(NOTE_NONE), COLUMN_SAMPLE_LOW, '3', false},
      {"the sample of a note off", cell(NOTE_OFF), COLUMN_SAMPLE_LOW, '3', false},
      {"no note", cell(0x40), COLUMN_NOTE, '.', false},
      {"a note off", cell(0x40), COLUMN_NOTE, '-', false},
      {"the end mark", cell(0x40), COLUMN_NOTE, '*', false},
      {"an effect", cell(0x40), COLUMN_EFFECT, 'A', false},
      {"a parameter", cell(0x40), COLUMN_PARAMETER_LOW, '7', false},
      {"a volume", cell(0x40), COLUMN_VOLUME_HIGH, '2', false},
      {"a key the column refuses", cell(0x40), COLUMN_SAMPLE_HIGH, '7', false},
  };
  // The cases share one expectation, so c.what is what tells a failing row from the others.
  for (const Case& c : cases) EXPECT_EQ(noteKeyEffect(c.before, c.column, c.key).heard, c.heard) << c.what;
}

// Slot 0 gets sample data before any key is typed, and the table is sent on to play control, which
// would otherwise not have been told of the new sample.
struct TypedNoteEditor : EditorHarness {
  TypedNoteEditor() {
    test::placeSample(module, 0, std::vector<uint8_t>(4000, 200));
    play.sendSampleTable();
  }
  bool heard() {
    std::lock_guard lock(engine.mutex());
    return engine.previewing();
  }
};

TEST(TypedNotes, ANoteTypedWhileNothingPlaysIsHeardOnItsTrackAndTheSongStaysAsItWas) {
  TypedNoteEditor e;
  std::vector<bool> heard;
  e.runSteps({
      [&] { e.type("c"); },
      [&] {
        // Read before endPreview(), and before the lock below, because heard() locks the same
        // mutex itself.
        heard.push_back(e.heard());
        std::lock_guard lock(e.engine.mutex());
        // The c must be silenced here, or its preview could still be running at the next reading
        // and pass for a sound made by the dot.
        e.engine.endPreview();
        e.key(KEY_ENTER);
        e.type(".");  // no note on row 1: not heard
      },
      [&] {
        heard.push_back(e.heard());
        e.scan(SCAN_ALT_2);  // track 2 off
        e.key(KEY_TAB);
        e.type("d");  // row 2 of track 2, switched off: not heard
      },
      [&] {
        heard.push_back(e.heard());
        e.scan(SCAN_ALT_2);
        e.type("e");  // on again
      },
      [&] { heard.push_back(e.heard()); },
  });
  // In order: the c, the dot, the d on the switched-off track, and the e after the track is on
  // again.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true}));
  EXPECT_FALSE(e.play.isPlaying());
  EXPECT_EQ(e.module.event(1, 0, 0).note(), 0x40);
  // The high digit is the octave and the low one the semitone from C, so E of octave 4 is 0x44.
  EXPECT_EQ(e.module.event(1, 2, 1).note(), 0x44);
}

TEST(TypedNotes, ANoteTypedWithPianoKeysIsHeardToo) {
  TypedNoteEditor e;
  bool heard = false;
  e.runSteps({
      [&] {
        e.scan(SCAN_ALT_K);
        e.type("z");
      },
      [&] { heard = e.heard(); },
  });
  EXPECT_TRUE(heard);
  EXPECT_EQ(e.module.event(1, 0, 0).note(), 0x40);
}

TEST(TypedNotes, NothingIsHeardOverAPlayingSong) {
  TypedNoteEditor e;
  // Starts as true, so the test fails if the last step never runs.
  bool heard = true;
  e.runSteps({
      [&] {
        // Typed before Alt-P, so a preview may already be under way when the song starts; the
        // final reading covers that one as well as the d.
        e.type("c");
        e.scan(SCAN_ALT_P);
        e.type("d");
      },
      [&] { heard = e.heard(); },
  });
  EXPECT_TRUE(e.play.isPlaying());
  EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace rux
