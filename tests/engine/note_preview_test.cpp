// Notes heard as they are typed: the preview's ticks through the device, the tracks' notes
// replacing each other, the track switches, MIDI's note-on and note-off, and the song's state
// untouched by all of it.
#include <gtest/gtest.h>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;
constexpr uint16_t LPT1 = 0x378;
constexpr uint16_t MPU_DATA = 0x330;

// A song of one pattern, a flat sample in slot 0 (level 200, 1000 bytes) and one in slot 1
// (level 60, 30 bytes), on the D/A converter.
struct PreviewSong : Song {
  PreviewSong() {
    layout({{1, 4}});
    flatSample(0, 1000, 200);
    flatSample(1, 30, 60);
    module.samples[1].midiFlags = 2;
    sendSampleTable(module, engine);
    engine.selectOutput(KIND_JDAC, LPT1, 0);
  }
  void preview(int track, const NoteEvent& event, uint32_t ticks) {
    engine.previewNote(track, event, ticks, uint16_t(PIT_CLOCK / pHertz));
  }
  // The converter's level for tracks sounding the given contributions (silence 128 else).
  uint8_t level(std::initializer_list<uint8_t> bytes, uint8_t volume = NORMAL_VOLUME) const {
    uint32_t sum = 128u * uint32_t(4 - bytes.size());
    for (uint8_t b : bytes) sum += engine.volumes.volume[volume][b];
    return uint8_t(sum >> 2);
  }
};

TEST(NotePreview, ANoteSoundsForItsTicksThenTheDeviceFallsQuiet) {
  PreviewSong s;
  s.preview(1, note(C4, 0), 50);
  EXPECT_TRUE(s.engine.previewing());
  EXPECT_FALSE(s.engine.isPlaying());
  EXPECT_EQ(s.engine.runTicks(200), 50u);
  EXPECT_FALSE(s.engine.previewing());
  EXPECT_EQ(s.hardware.valuesAt(LPT1), std::vector<uint8_t>(50, s.level({200})));
  EXPECT_EQ(s.hardware.ticks().size(), 50u);
  // Nothing runs until the next note.
  s.hardware.clear();
  EXPECT_EQ(s.engine.runTicks(200), 0u);
  EXPECT_TRUE(s.hardware.writes.empty());
}

TEST(NotePreview, TheCellsVolumeIsHeard) {
  PreviewSong s;
  s.preview(3, note(C4, 0, 0, 0, 20), 10);
  s.engine.runTicks(10);
  EXPECT_EQ(s.hardware.valuesAt(LPT1), std::vector<uint8_t>(10, s.level({200}, 20)));
}

TEST(NotePreview, ATracksNextNoteReplacesItsLastOtherTracksSoundTogether) {
  PreviewSong s;
  s.preview(1, note(C4, 0), 100);
  s.engine.runTicks(10);
  s.preview(1, note(C4, 1), 5);  // replaces track 1's note: slot 1 for 5 ticks
  s.preview(2, note(C4, 0), 8);  // alongside it
  s.hardware.clear();
  EXPECT_EQ(s.engine.runTicks(100), 8u);
  const uint8_t both = s.level({60, 200});
  const uint8_t second = s.level({200});
  EXPECT_EQ(s.hardware.valuesAt(LPT1), (std::vector<uint8_t>{both, both, both, both, both, second, second, second}));
}

TEST(NotePreview, ASampleShorterThanTheNoteEndsThePreview) {
  PreviewSong s;
  // Step 1.0 at the same rates: the 30 bytes of slot 1 last 29 ticks (the voice moves first),
  // then silence to the end of the stretch, and the preview is over.
  s.preview(1, note(C4, 1), 100000);
  s.engine.runTicks(2000);
  EXPECT_FALSE(s.engine.previewing());
  const std::vector<uint8_t> levels = s.hardware.valuesAt(LPT1);
  ASSERT_GT(levels.size(), 30u);
  EXPECT_EQ(levels[28], s.level({60}));
  EXPECT_EQ(levels[29], s.level({}));
  EXPECT_EQ(levels.back(), s.level({}));
  EXPECT_EQ(s.engine.runTicks(2000), 0u);
}

TEST(NotePreview, ASwitchedOffTrackIsNotHeard) {
  PreviewSong s;
  s.engine.setTrackEnabled(2, false);
  s.preview(2, note(C4, 0), 50);
  EXPECT_FALSE(s.engine.previewing());
  EXPECT_EQ(s.engine.runTicks(50), 0u);
  // Switching a track off silences its preview note.
  s.preview(1, note(C4, 0), 50);
  s.engine.runTicks(5);
  s.engine.setTrackEnabled(1, false);
  EXPECT_FALSE(s.engine.previewing());
}

TEST(NotePreview, MarksAndNothingIsNoNote) {
  PreviewSong s;
  for (uint8_t mark : {NOTE_END, NOTE_OFF, NOTE_NONE}) {
    s.preview(1, note(mark, 0), 50);
    EXPECT_FALSE(s.engine.previewing()) << int(mark);
  }
}

TEST(NotePreview, TheSongsVoicesPositionClockAndLastMidiNotesStayAsTheyWere) {
  // A song played, stopped; previews; then the same song again: the writes of its second
  // playing are those of an engine that never previewed.
  auto playTwice = [](bool previews) {
    PreviewSong s;
    s.set(1, 0, 1, note(0x4C, 0, 7, 0x20));  // a tone portamento: starts from the old step
    s.set(1, 2, 2, note(C4, 1));
    s.start(KIND_JDAC, 0, 40);
    s.run(170);
    s.engine.engineStop();
    const SongCursor cursor = s.engine.songCursor();
    const Voice before = s.voice(1);
    s.engine.takeTickCount();
    if (previews) {
      s.preview(1, note(0x30, 1), 300);
      s.preview(2, note(0x62, 0), 300);
      s.engine.runTicks(120);
      EXPECT_EQ(s.engine.songCursor(), cursor);
      EXPECT_EQ(s.voice(1).step, before.step);
      EXPECT_EQ(s.voice(1).position, before.position);
      EXPECT_EQ(s.voice(1).state, before.state);
      EXPECT_EQ(s.engine.takeTickCount(), 0u);
    }
    s.hardware.clear();
    s.start(KIND_JDAC, 0, 40);
    EXPECT_FALSE(s.engine.previewing());
    s.run(170);
    return s.hardware.writes;
  };
  EXPECT_EQ(playTwice(true), playTwice(false));
}

TEST(NotePreview, ASongCannotBePreviewedOver) {
  PreviewSong s;
  s.start(KIND_JDAC, 1, 40);
  s.preview(1, note(C4, 0), 50);
  EXPECT_FALSE(s.engine.previewing());
}

TEST(NotePreview, MidiSendsTheNoteOnAndItsNoteOffWithoutTouchingTheSongsLastNotes) {
  PreviewSong s;
  s.engine.selectOutput(KIND_MIDI, MPU_DATA, 0x331);
  const LastNote last = s.engine.lastNote(2);
  s.preview(1, note(C4, 1, 0, 0, 32), 20);
  EXPECT_EQ(s.hardware.valuesAt(MPU_DATA), (std::vector<uint8_t>{0x92, 60, 63}));
  s.hardware.clear();
  EXPECT_EQ(s.engine.runTicks(100), 20u);
  EXPECT_EQ(s.hardware.valuesAt(MPU_DATA), (std::vector<uint8_t>{0x92, 60, 0}));
  // The next note on the track switches the last one off first.
  s.preview(1, note(C4, 1), 20);
  s.hardware.clear();
  s.preview(1, note(0x42, 1), 20);
  EXPECT_EQ(s.hardware.valuesAt(MPU_DATA), (std::vector<uint8_t>{0x92, 60, 0, 0x92, 62, 127}));
  s.engine.endPreview();
  EXPECT_EQ(s.engine.lastNote(2).status, last.status);
  EXPECT_EQ(s.engine.lastNote(2).note, last.note);
}

}  // namespace
}  // namespace rux::test
