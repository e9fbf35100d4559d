/*
 * Exercises starting, stopping, reading out and previewing through play control, with a real
 * engine and song but fakes for the driver, screen, dialogs and MIDI port. The fakes write into
 * one event list, so a test can compare the order of calls across interfaces, such as the driver
 * being halted before a message is shown. A rig is changed first, through its module, config,
 * editor or fakes, and then play control is called on it. Engine time passes only when a test runs
 * ticks or rows, and the preview tests hand in clock times themselves, so nothing waits in real
 * time.
 */
#include "engine/play_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/output_codes.h"
#include "song_fixture.h"

namespace rux::test {
namespace {

using Events = std::vector<std::string>;

// A MIDI port whose replies the test sets beforehand. It keeps the bytes sent and counts flushes
// and dumps.
class FakeMidi : public MidiControl {
 public:
  bool midiReady() const override { return ready; }
  bool makeMidiReady() override {
    // Once ready, the port stays ready even if answers is turned off later. A failed attempt
    // leaves it not ready, so the next start asks again.
    if (!ready) ready = answers;
    return ready;
  }
  void sendByte(uint8_t byte) override { bytes.push_back(byte); }
  void flushInput() override { ++flushes; }
  bool akaiDump(const Module&, uint16_t, bool, UserDialog&) override {
    // Counted before the answer is given, so a refused dump counts too.
    ++dumps;
    return akaiAnswers;
  }
  bool ready = false;
  bool answers = true;
  bool akaiAnswers = true;
  std::vector<uint8_t> bytes;
  int flushes = 0;
  int dumps = 0;
};

// Stands in for four interfaces at once, so that their calls share one list and their relative
// order can be checked.
class Log : public PlaybackDriver, public EditCursor, public ScopeView, public UserDialog {
 public:
  void prepare() override { events.push_back("prepare"); }
  void run() override { events.push_back("run"); }
  void halt() override { events.push_back("halt"); }
  void hideEditCursor() override { events.push_back("hide"); }
  void showEditCursor() override { events.push_back("show"); }
  void enterScope() override { events.push_back("enter scope"); }
  void runScope() override { events.push_back("scope"); }
  void leaveScope() override { events.push_back("leave scope"); }
  std::string askFileName(int) override { return {}; }
  bool confirmOverwrite(const std::string&) override { return false; }
  void messageAndWait(const std::string& text) override { events.push_back("message " + text); }
  // Notices leave no event, so tests that compare the whole list do not see them.
  void showNotice(const std::string&) override {}
  void closeNotice() override {}
  Events events;
};

// A song of patterns 1 (64 rows), 2 (10 rows) and 7 (20 rows), order 1, 2; the engine on
// the device of an output code; play control around it with fakes.
struct Rig {
  // The lambda set below keeps this rig's address, so a rig must stay where it was built and not
  // be copied or moved.
  explicit Rig(uint8_t outputDevice = 1) {
    song.layout({{1, 64}, {2, 10}, {7, 20}});
    // Order positions count from 1 and a zero ends the list. Pattern 7 is in the module but not in
    // the order, so it is heard only when a test asks for it.
    song.module.orderList[1] = 1;
    song.module.orderList[2] = 2;
    song.module.orderList[3] = 0;
    config.setPHertz(Song::RATE);
    select(outputDevice);
    // A Sound Blaster that answers its reset at 0x220.
    song.hardware.answer = [this](uint16_t port) -> uint8_t {
      // The flag is looked up at each read, so a test can plug the card in after the rig is built.
      if (!soundBlaster) return 0xFF;
      if (port == 0x22C) return 0x00;
      if (port == 0x22E) return 0x80;
      if (port == 0x22A) return 0xAA;
      return 0xFF;
    };
  }
  // Config and engine must change together: the config holds the configured device and port, the
  // engine the kind and ports derived from them. The code has to be one with a selection, as the
  // result is dereferenced at once.
  void select(uint8_t outputDevice) {
    config.setOutputDevice(outputDevice);
    const OutputSelection s = *outputSelectionFor(outputDevice, config.sbPort());
    song.engine.selectOutput(s.kind, s.port1, s.port2);
  }
  // Slot 0 holds a flat sound of 4000 bytes that the engine knows: what the previews play.
  void soundInSlot0() {
    song.flatSample(0, 4000, 200);
    // Sent after the slot is filled, so that the table includes the new sound.
    play.sendSampleTable();
  }
  // Runs the engine until `rows` rows have been read after the first.
  void playRows(int rows) {
    for (int i = 0; i < rows; ++i) song.runRow();
  }

  Song song;
  ConfigBlock config = ConfigBlock::shipped();
  EditorState editor;
  FakeMidi midi;
  Log log;
  bool soundBlaster = false;
  // Declared last because it is built from the members above, which must exist by then.
  PlayControl play{{song.module, song.engine, config, editor, log, log, midi, log}};
};

// An order position holds the segment of its pattern. The zero at position 3 marks the end of the
// song.
TEST(PlayControl, PlaySongStartsTheDriverAfterTheEngine) {
  Rig rig;
  EXPECT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  EXPECT_TRUE(rig.play.isPlaying());
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run"}));
  EXPECT_EQ(rig.song.engine.orderSegment(1), rig.song.module.patterns[1].segment);
  EXPECT_EQ(rig.song.engine.orderSegment(2), rig.song.module.patterns[2].segment);
  EXPECT_EQ(rig.song.engine.orderSegment(3), 0);
}

// A segment other than zero plays that pattern alone, by writing it at position 1 and zero at
// position 2. The second start, with no stop in between, shows that the order is rebuilt from the
// module and nothing of the single pattern remains.
TEST(PlayControl, PlayPatternPlaysOnlyThatPatternThenPlaySongTheOrderListAgain) {
  Rig rig;
  ASSERT_EQ(rig.play.startPlay(0, rig.song.module.patterns[7].segment), PlayStart::PLAYING);
  EXPECT_EQ(rig.song.engine.orderSegment(1), rig.song.module.patterns[7].segment);
  EXPECT_EQ(rig.song.engine.orderSegment(2), 0);
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  EXPECT_EQ(rig.song.engine.orderSegment(1), rig.song.module.patterns[1].segment);
  EXPECT_EQ(rig.song.engine.orderSegment(2), rig.song.module.patterns[2].segment);
}

// Segment 0 normally means the song, but in arrange mode it stands for the editor's current
// pattern.
TEST(PlayControl, ArrangeModePlaysTheCurrentPattern) {
  Rig rig;
  rig.editor.arrangeOn = true;
  rig.editor.currentPattern = 7;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  EXPECT_EQ(rig.song.engine.orderSegment(1), rig.song.module.patterns[7].segment);
  EXPECT_EQ(rig.song.engine.orderSegment(2), 0);
}

TEST(PlayControl, EmptyFirstPositionStartsNothingAndSaysNothing) {
  Rig rig;
  rig.song.module.orderList[1] = 0;
  EXPECT_EQ(rig.play.startPlay(0, 0), PlayStart::EMPTY_SONG);
  EXPECT_FALSE(rig.play.isPlaying());
  // The driver is prepared before the empty position is noticed, so it has to be halted again.
  // Unlike the refusals, this outcome shows no message.
  EXPECT_EQ(rig.log.events, (Events{"prepare", "halt"}));
}

TEST(PlayControl, RowsFollowTheSignatureOnSampledOutputsOnly) {
  for (uint8_t device : {uint8_t(1), OUTPUT_MPU}) {
    Rig sixteen(device), eight(device);
    sixteen.midi.ready = eight.midi.ready = true;
    eight.song.module.header.signatureBottom = 8;
    ASSERT_EQ(sixteen.play.startPlay(0, 0), PlayStart::PLAYING);
    ASSERT_EQ(eight.play.startPlay(0, 0), PlayStart::PLAYING);
    if (device == 1) {
      EXPECT_EQ(sixteen.song.engine.rowLength(), 2000) << "240 × 16000 / (120 × 16)";
      // With 8 at the bottom of the signature a row lasts twice as long: 240 × 16000 / (120 × 8) =
      // 4000 ticks.
      EXPECT_EQ(eight.song.engine.rowLength(), 4000);
    } else {
      EXPECT_EQ(sixteen.song.engine.rowLength(), 96) << "11520 / 120";
      EXPECT_EQ(eight.song.engine.rowLength(), 96);
    }
  }
}

// One reason for a start to fail, with what it must return and show. The arrange member is a plain
// function pointer, so its lambdas can capture nothing and get the rig as an argument.
struct Refusal {
  const char* what;
  uint8_t outputDevice;
  void (*arrange)(Rig&);
  PlayStart outcome;
  int exitCode;
  const char* message;
};

TEST(PlayControl, RefusalsSayWhyAndStartNothing) {
  const Refusal refusals[] = {
      {"MPU silent", OUTPUT_MPU, [](Rig& r) { r.midi.answers = false; }, PlayStart::MPU_SILENT, 9,
       "MPU does not respond."},
      {"MPU silent with Akai", OUTPUT_MPU_AKAI, [](Rig& r) { r.midi.answers = false; }, PlayStart::MPU_SILENT, 9,
       "MPU does not respond."},
      {"no Sound Blaster MIDI", OUTPUT_SB_MIDI, [](Rig&) {}, PlayStart::SB_MIDI_SILENT, 9,
       "Sound Blaster does not respond."},
      {"Akai refuses", OUTPUT_MPU_AKAI, [](Rig& r) { r.midi.akaiAnswers = false; }, PlayStart::AKAI_SILENT, 10,
       "Akai does not respond."},
      {"Akai refuses on the Sound Blaster", OUTPUT_SB_MIDI_AKAI,
       [](Rig& r) {
         // The card must answer here, or the start would already fail with SB_MIDI_SILENT and
         // never reach the Akai.
         r.soundBlaster = true;
         r.midi.akaiAnswers = false;
       },
       PlayStart::AKAI_SILENT, 10, "Akai does not respond."},
      {"no Sound Blaster", OUTPUT_SOUND_BLASTER, [](Rig&) {}, PlayStart::SB_SILENT, 11,
       "Sound Blaster does not respond."},
      {"no 80386 Sound Blaster", OUTPUT_SOUND_BLASTER_386, [](Rig&) {}, PlayStart::SB_SILENT, 11,
       "Sound Blaster does not respond."},
  };
  for (const Refusal& r : refusals) {
    Rig rig(r.outputDevice);
    r.arrange(rig);
    EXPECT_EQ(rig.play.startPlay(0, 0), r.outcome) << r.what;
    EXPECT_EQ(playOnlyExitCode(r.outcome), r.exitCode) << r.what;
    EXPECT_FALSE(rig.play.isPlaying()) << r.what;
    // The driver is halted before the message, which waits for the user; otherwise it would stay
    // prepared all that time.
    EXPECT_EQ(rig.log.events, (Events{"prepare", "halt", std::string("message ") + r.message})) << r.what;
    // Programs and volumes go out only after the checks have passed, the Akai dump included, so a
    // refused start sends nothing.
    EXPECT_TRUE(rig.midi.bytes.empty()) << r.what;
  }
}

TEST(PlayControl, SoundBlasterPlaysWhereItAnswers) {
  Rig rig(OUTPUT_SOUND_BLASTER);
  rig.soundBlaster = true;
  EXPECT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  rig.config.setSbPort(0x240);
  // Selecting again passes the new port to the engine. The fake card still answers only at 0x220,
  // so the search finds a card, but not at 0x240.
  rig.select(OUTPUT_SOUND_BLASTER);
  EXPECT_EQ(rig.play.startPlay(0, 0), PlayStart::SB_SILENT) << "the first card answering is not the configured one";
}

TEST(PlayControl, MidiStartSendsProgramsAndVolumesThenFlushes) {
  Rig rig(OUTPUT_MPU);
  for (int ch = 0; ch < 16; ++ch) rig.song.module.midiPrograms[ch] = uint8_t(ch + 20);
  // Slots without a channel send no volume, so only slots 0 and 5, set next, add to the expected
  // bytes.
  for (SampleSlot& s : rig.song.module.samples) s.midiFlags = MIDI_NO_CHANNEL;
  rig.song.module.samples[0].midiFlags = 0x03;
  rig.song.module.samples[0].volume = 200;
  rig.song.module.samples[5].midiFlags = 0x4A;
  rig.song.module.samples[5].volume = 64;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  std::vector<uint8_t> expected;
  for (int ch = 0; ch < 16; ++ch) {
    expected.push_back(uint8_t(0xC0 + ch));
    expected.push_back(uint8_t(ch + 20));
  }
  // The low four bits of midiFlags give the channel: 0x03 leads to 0xB3 and 0x4A to 0xBA.
  // Controller 7 is the channel volume; 200 is cut to the MIDI maximum of 127, while 64 passes
  // unchanged.
  for (uint8_t b : {0xB3, 7, 127, 0xBA, 7, 64}) expected.push_back(b);
  EXPECT_EQ(rig.midi.bytes, expected);
  EXPECT_EQ(rig.midi.flushes, 1);
  EXPECT_EQ(rig.midi.dumps, 0);
}

TEST(PlayControl, AkaiDumpRunsOnceUntilTheSamplesChange) {
  Rig rig(OUTPUT_MPU_AKAI);
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  // The first start sets akaiLoaded after its dump, and the second finds it set and skips the
  // dump.
  EXPECT_EQ(rig.midi.dumps, 1);
  EXPECT_TRUE(rig.editor.akaiLoaded);
  rig.editor.akaiLoaded = false;  // as a load clears it
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  EXPECT_EQ(rig.midi.dumps, 2);
}

struct CursorCase {
  int rowsPlayed;  // rows read after the first, in pattern 1 (64 rows) or 2 (10 rows)
  int pattern;
  int topRow;
  int cursorLine;
};

TEST(PlayControl, StopPutsTheCursorOnTheNextRowToPlay) {
  for (const CursorCase& c :
       {CursorCase{0, 1, 0, 2}, CursorCase{5, 1, 0, 7}, CursorCase{8, 1, 2, 8}, CursorCase{40, 1, 34, 8},
        CursorCase{60, 1, 49, 13}, CursorCase{62, 1, 49, 15}, CursorCase{64 + 6, 2, 0, 8}}) {
    Rig rig;
    ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
    rig.playRows(c.rowsPlayed);
    rig.log.events.clear();
    rig.play.stopPlay();
    EXPECT_FALSE(rig.play.isPlaying());
    EXPECT_EQ(rig.editor.currentPattern, c.pattern) << c.rowsPlayed;
    // The order view follows the position, not the pattern. The two are equal here only because
    // positions 1 and 2 hold patterns 1 and 2.
    EXPECT_EQ(rig.editor.orderTop, c.pattern) << c.rowsPlayed;
    EXPECT_EQ(rig.editor.topRow, c.topRow) << c.rowsPlayed;
    EXPECT_EQ(rig.editor.cursorLine, c.cursorLine) << c.rowsPlayed;
    EXPECT_EQ(rig.editor.refreshMask, 0x17FFFu);
    EXPECT_EQ(rig.log.events, (Events{"hide", "halt", "show"}));
  }
}

// Outside arrange mode both the order position and the pattern return to the song's start. In
// arrange mode they stay where they are, and only the row and the cursor line go back.
TEST(PlayControl, StopWhenNothingPlaysGoesBackToTheStart) {
  for (bool arrange : {false, true}) {
    Rig rig;
    rig.editor.arrangeOn = arrange;
    rig.editor.currentPattern = 7;
    rig.editor.orderTop = 5;
    rig.editor.topRow = 3;
    rig.editor.cursorLine = 9;
    rig.play.stopPlay();
    EXPECT_EQ(rig.editor.currentPattern, arrange ? 7 : 1);
    EXPECT_EQ(rig.editor.orderTop, arrange ? 5 : 1);
    EXPECT_EQ(rig.editor.topRow, 0);
    EXPECT_EQ(rig.editor.cursorLine, 1);
  }
}

// Stopping without a start is enough to show the rule. The flush depends on the selected output as
// well as on readiness: with Sound Blaster MIDI a ready port is still not flushed.
TEST(PlayControl, StopFlushesMpuInputOnlyWhenTheMpuIsReady) {
  Rig mpu(OUTPUT_MPU);
  mpu.play.stopPlay();
  EXPECT_EQ(mpu.midi.flushes, 0);
  mpu.midi.ready = true;
  mpu.play.stopPlay();
  EXPECT_EQ(mpu.midi.flushes, 1);
  Rig soundBlaster(OUTPUT_SB_MIDI);
  soundBlaster.midi.ready = true;
  soundBlaster.play.stopPlay();
  EXPECT_EQ(soundBlaster.midi.flushes, 0);
}

TEST(PlayControl, TheDriverIsLetGoWhenTheSongEndsByItself) {
  Rig rig;
  rig.song.module.orderList[2] = 0;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  // While the song plays this call does nothing, so it can be made at any time.
  rig.play.noticeEnd();
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run"}));
  rig.playRows(64);
  ASSERT_FALSE(rig.play.isPlaying());
  rig.play.noticeEnd();
  // The second call finds the driver already released and must not halt it again.
  rig.play.noticeEnd();
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "halt"}));
}

TEST(PlayControl, PlayScopeStopsPlaysOnceAndComesBack) {
  Rig rig;
  ASSERT_EQ(rig.play.startPlay(1, 0), PlayStart::PLAYING);
  rig.log.events.clear();
  rig.play.playScope(rig.log);
  // The first hide, halt and show belong to the song that was playing, the second to the one
  // started for the scope. The scope is entered only after the old song has stopped and left only
  // after its own has.
  EXPECT_EQ(rig.log.events, (Events{"hide", "halt", "show", "enter scope", "prepare", "run", "scope", "hide", "halt",
                                    "show", "leave scope"}));
}

TEST(PlayControl, ReadoutsAddTheCountsIntoTheTotals) {
  Rig rig;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  // Rows last 2000 ticks, so this reads three rows after the first and stops 5 ticks into the
  // fourth. The readout's row is 5, the next one to play.
  rig.song.run(2000 * 3 + 5);
  PlayReadouts r = rig.play.readouts();
  EXPECT_TRUE(r.playing);
  EXPECT_EQ(r.elapsedTicks, 6005u);
  EXPECT_EQ(r.rowsPlayed, 3u);
  EXPECT_EQ(r.position, 1);
  EXPECT_EQ(r.row, 5);
  // The total becomes 22005 ticks: 22005 / 2000 gives 11 whole rows and 22005 / 16000 one whole
  // second.
  rig.song.run(16000);
  r = rig.play.readouts();
  EXPECT_EQ(r.elapsedTicks, 22005u) << "taken and cleared, so nothing is counted twice";
  EXPECT_EQ(r.rowsPlayed, 11u);
  EXPECT_EQ(r.seconds, 1u);
  EXPECT_EQ(rig.play.readouts().elapsedTicks, 22005u);
}

TEST(PlayControl, TrackSwitchWorksWhilePlaying) {
  Rig rig;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  rig.play.setTrackEnabled(3, false);
  EXPECT_EQ(rig.song.voice(3).state, VOICE_MUTED);
  rig.play.setTrackEnabled(3, true);
  // Switched on again, the track is silent rather than muted.
  EXPECT_EQ(rig.song.voice(3).state, VOICE_SILENT);
}

}  // namespace
}  // namespace rux::test

namespace rux::test {
namespace {

using namespace std::chrono_literals;

// A cell with a note of sample 0 for the previews.
const NoteEvent TYPED = note(0x40, 0);

// closeIdlePreview returns how long the caller may sleep before asking again, or nullopt when no
// preview output is open any more.
TEST(PlayControlPreview, TheOutputOpensAtTheFirstNoteAndClosesTwoSecondsAfterTheLast) {
  Rig rig;
  rig.soundInSlot0();
  const auto t0 = PlayControl::Clock::now();
  EXPECT_EQ(rig.play.closeIdlePreview(t0), std::nullopt) << "nothing open: nothing to wake for";
  rig.play.previewNote(1, TYPED, t0);
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run"}));
  EXPECT_TRUE(rig.song.engine.previewing());
  EXPECT_FALSE(rig.play.isPlaying());
  // A row at the song's tempo: 240 × 16000 / (120 × 16) ticks.
  EXPECT_EQ(rig.song.engine.runTicks(5000), 2000u);
  // The next note within the two seconds: the output is open already.
  rig.play.previewNote(2, TYPED, t0 + 500ms);
  // The driver is run again for the new note but not prepared again.
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "run"}));
  // Lets the second note finish. While it sounded, the two seconds would keep starting afresh.
  rig.song.engine.runTicks(5000);
  // The last note came at 500 ms, so the output closes at 2500 ms; at 1500 ms that leaves 1000 ms.
  // Reaching the limit exactly is enough to close it.
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 1500ms), 1000ms);
  EXPECT_EQ(rig.log.events.size(), 3u);
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 2500ms), std::nullopt);
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "run", "halt"}));
  // Asking again after the close must not halt the driver a second time.
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 9000ms), std::nullopt);
  EXPECT_EQ(rig.log.events.size(), 4u);
}

TEST(PlayControlPreview, ANoteStillSoundingKeepsTheOutputOpen) {
  Rig rig;
  rig.soundInSlot0();
  const auto t0 = PlayControl::Clock::now();
  rig.play.previewNote(1, TYPED, t0);
  // No ticks ran: the note sounds on; two seconds are counted from when it was last heard.
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 3000ms), 2000ms);
  // The note ends here, but it was last seen sounding at 3000 ms, so the output stays open until
  // 5000 ms.
  rig.song.engine.runTicks(5000);
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 4000ms), 1000ms);
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 5000ms), std::nullopt);
  EXPECT_EQ(rig.log.events.back(), "halt");
}

TEST(PlayControlPreview, StartingASongEndsThePreviewAndAPlayingSongIsNotPreviewedOver) {
  Rig rig;
  rig.soundInSlot0();
  const auto t0 = PlayControl::Clock::now();
  rig.play.previewNote(1, TYPED, t0);
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  // The preview's driver is halted before the song's is prepared, so the two never hold the output
  // together.
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "halt", "prepare", "run"}));
  EXPECT_FALSE(rig.song.engine.previewing());
  rig.play.previewNote(1, TYPED, t0);
  EXPECT_FALSE(rig.song.engine.previewing());
  EXPECT_EQ(rig.log.events.size(), 5u);
  // Starting the song ended the preview, so its idle limit no longer applies and must not halt the
  // song's driver.
  EXPECT_EQ(rig.play.closeIdlePreview(t0 + 9000ms), std::nullopt);
  EXPECT_TRUE(rig.play.isPlaying());
}

TEST(PlayControlPreview, ANewOutputOpensAgain) {
  Rig rig;
  rig.soundInSlot0();
  const auto t0 = PlayControl::Clock::now();
  rig.play.previewNote(1, TYPED, t0);
  // Both notes carry the same time, so the halt that follows comes from the changed output and not
  // from the idle limit.
  rig.select(6);  // the converter pair
  rig.play.previewNote(1, TYPED, t0);
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "halt", "prepare", "run"}));
}

TEST(PlayControlPreview, AnMpuThatDoesNotAnswerIsNotHeardAndSaysNothing) {
  Rig rig(OUTPUT_MPU);
  rig.midi.answers = false;
  rig.play.previewNote(1, TYPED, PlayControl::Clock::now());
  // The driver is released as in a refused start, but no message is shown, so typing notes is not
  // interrupted.
  EXPECT_EQ(rig.log.events, (Events{"prepare", "halt"}));
  EXPECT_FALSE(rig.song.engine.previewing());
}

}  // namespace
}  // namespace rux::test

namespace rux::test {
namespace {

TEST(PlayControlPreview, ASongThatEndedByItselfLetsItsOutputGoBeforeThePreviewOpensOne) {
  Rig rig;
  rig.soundInSlot0();
  rig.song.module.orderList[2] = 0;
  ASSERT_EQ(rig.play.startPlay(0, 0), PlayStart::PLAYING);
  // The one pattern left needs 64 × 2000 = 128000 ticks, so 200000 are enough to reach the end.
  // Nobody calls noticeEnd before the preview, which therefore has to release the song's driver
  // itself.
  rig.song.engine.runTicks(200000);
  ASSERT_FALSE(rig.play.isPlaying());
  rig.play.previewNote(1, TYPED, PlayControl::Clock::now());
  // The song's driver halted, then the preview's prepared; a later look for the song's end
  // finds nothing to let go.
  EXPECT_EQ(rig.log.events, (Events{"prepare", "run", "halt", "prepare", "run"}));
  // A song's end still marked as unnoticed would make this call halt the driver the preview is now
  // using.
  rig.play.noticeEnd();
  EXPECT_EQ(rig.log.events.size(), 5u);
  EXPECT_TRUE(rig.song.engine.previewing());
}

}  // namespace
}  // namespace rux::test
