#include "midi_song.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/output_codes.h"
#include "engine/play_control.h"
#include "engine/sample_table.h"
#include "model/editor_state.h"
#include "song_files.h"
#include "startup/live_system.h"
#include "files/song_reader.h"

namespace rux::test {

Module midiSong() {
  Module m;
  layoutPatterns(m, [](int p) { return p == 1 ? 4 : 0; });
  for (SampleSlot& s : m.samples) s.midiFlags = MIDI_NO_CHANNEL;
  m.samples[0].midiFlags = 0x00;
  m.samples[0].volume = 100;
  m.samples[1].midiFlags = 0x02;
  m.samples[1].volume = 80;
  m.samples[1].midiNote = 0x30;
  m.midiPrograms[0] = 5;
  m.midiPrograms[2] = 33;
  m.setEvent(1, 0, 0, note(0x40, 0, 0, 0, 64));     // C4 on channel 0: MIDI note 60, velocity 127
  m.setEvent(1, 1, 1, note(0x47, 1, 0, 0, 40));     // the fixed note C3 on channel 2: 36, velocity 79
  m.setEvent(1, 2, 0, note(NOTE_OFF, 0, 0, 0, 0));  // track 1's note off
  m.setEvent(1, 3, 2, note(0x34, 0, 0, 0, 1));      // E3 on channel 0 from track 3: 52, velocity 1
  m.orderList[1] = 1;
  m.orderList[2] = 0;
  return m;
}

std::vector<MidiMessage> midiSongMessages() {
  std::vector<MidiMessage> m;
  const uint8_t programs[16] = {5, 0, 33};
  for (int ch = 0; ch < 16; ++ch) m.push_back({uint8_t(0xC0 + ch), programs[ch]});
  m.push_back({0xB0, 7, 100});
  m.push_back({0xB2, 7, 80});
  // Each note-on first switches off the last note of its channel (at first note 64 on that
  // channel).
  m.push_back({0x90, 64, 0});
  m.push_back({0x90, 60, 127});
  m.push_back({0x92, 64, 0});
  m.push_back({0x92, 36, 79});
  m.push_back({0x90, 60, 0});
  m.push_back({0x90, 60, 0});
  m.push_back({0x90, 52, 1});
  // The song's end: every channel's last note off, then that of the voice that ended it.
  m.push_back({0x90, 52, 0});
  m.push_back({0x91, 64, 0});
  m.push_back({0x92, 36, 0});
  for (int ch = 3; ch < 16; ++ch) m.push_back({uint8_t(0x90 + ch), 64, 0});
  m.push_back({0x90, 60, 0});
  return m;
}

LivePlayer::LivePlayer(Module& song, uint8_t outputDevice, HostMidiOpener openMidi)
    : module(song), engine(module.arena) {
  config.setOutputDevice(outputDevice);
  const OutputSelection s = *outputSelectionFor(outputDevice, config.sbPort());
  engine.selectOutput(s.kind, s.port1, s.port2);
  engine.buildVolumeTables(module.header.masterVolume);
  engine.buildStepTables(config.pHertz(), config.iHertz());
  live = std::make_unique<LiveSystem>(engine, config, std::move(openMidi));
  play = std::make_unique<PlayControl>(
      PlayControlParts{module, engine, config, editor, dialog, cursor, live->midi, live->playback});
  play->sendSampleTable();
}

LivePlayer::~LivePlayer() {
  play.reset();
  live.reset();
}

bool LivePlayer::playToTheEnd() {
  if (play->startPlay(0, 0) != PlayStart::PLAYING) return false;
  for (int i = 0; i < 1000 && play->isPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool ended = !play->isPlaying();
  play->noticeEnd();
  return ended;
}

}  // namespace rux::test
