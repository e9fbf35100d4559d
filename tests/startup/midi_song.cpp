#include "midi_song.h"

namespace rux::test {

namespace {

NoteEvent event(uint8_t note, uint8_t sample, uint8_t volume) {
  NoteEvent e = EMPTY_EVENT;
  e.setNote(note);
  e.setSample(sample);
  e.setVolume(volume);
  return e;
}

}  // namespace

Module midiSong() {
  Module m;
  Paragraph running = Paragraph(m.patterns[0].segment + 1);
  for (int p = 1; p < PATTERNS; ++p) {
    PatternSlot& slot = m.patterns[p];
    slot.segment = running;
    slot.rows = uint16_t(p == 1 ? 4 : 0);
    for (int r = 0; r < slot.rows; ++r)
      for (int t = 0; t < 4; ++t) m.setEvent(p, r, t, EMPTY_EVENT);
    m.writeEndRow(Paragraph(running + slot.rows));
    running = Paragraph(running + slot.rows + 1);
  }
  for (SampleSlot& s : m.samples) s.midiFlags = MIDI_NO_CHANNEL;
  m.samples[0].midiFlags = 0x00;
  m.samples[0].volume = 100;
  m.samples[1].midiFlags = 0x02;
  m.samples[1].volume = 80;
  m.samples[1].midiNote = 0x30;
  m.midiPrograms[0] = 5;
  m.midiPrograms[2] = 33;
  m.setEvent(1, 0, 0, event(0x40, 0, 64));    // C4 on channel 0: MIDI note 60, velocity 127
  m.setEvent(1, 1, 1, event(0x47, 1, 40));    // the fixed note C3 on channel 2: 36, velocity 79
  m.setEvent(1, 2, 0, event(NOTE_OFF, 0, 0));  // track 1's note off
  m.setEvent(1, 3, 2, event(0x34, 0, 1));     // E3 on channel 0 from track 3: 52, velocity 1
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
  // Each note-on first switches off the last note of its channel (at first 0x90, 64).
  m.push_back({0x90, 64, 0});
  m.push_back({0x90, 60, 127});
  m.push_back({0x90, 64, 0});
  m.push_back({0x92, 36, 79});
  m.push_back({0x90, 60, 0});
  m.push_back({0x90, 60, 0});
  m.push_back({0x90, 52, 1});
  // The song's end: every channel's last note off, then that of the voice that ended it.
  m.push_back({0x90, 52, 0});
  m.push_back({0x90, 64, 0});
  m.push_back({0x92, 36, 0});
  for (int ch = 3; ch < 16; ++ch) m.push_back({0x90, 64, 0});
  m.push_back({0x90, 60, 0});
  return m;
}

}  // namespace rux::test
