/*
 * Turns a sample slot into one line of text and edits the slot through that line. The cursor's
 * column alone decides which field a key goes to: memoryViewType hands it to that field's
 * function, which changes the slot and moves the cursor to the next place to type. Refused keys
 * leave slot and cursor alone.
 */
#include "editor/memory_view_fields.h"

#include <cstring>

#include "engine/number_text.h"

namespace rux {

namespace {

// Column k is character k + 3 of memoryViewLine's text, counted from 0, as long as the name fills
// its 12 places. A change to that layout must be made here as well.
enum : int {
  NAME_FIRST = 1,
  NAME_LAST = 12,
  VOLUME_FIRST = 25,
  VOLUME_LAST = 27,
  AKAI_COLUMN = 43,
  CHANNEL_TENS = 44,
  CHANNEL_UNITS = 45,
  NOTE_NAME = 48,
  NOTE_SHARP = 49,
  NOTE_OCTAVE = 50,
};

// Two characters per semitone, so semitone 6 starts at offset 12, "F#".
constexpr char NOTE_NAMES[] = "C C#D D#E F F#G G#A A#B ";
// The seven letters come first because their index also picks the entry in LETTER_SEMITONES. There
// is no 0, so an octave is typed as 1..9.
constexpr char NOTE_KEYS[] = "CDEFGAB- #123456789";
constexpr uint8_t LETTER_SEMITONES[] = {0, 2, 4, 5, 7, 9, 11};
// A letter typed where there is no note gives a note of this octave.
constexpr uint8_t TYPED_OCTAVE = 4;

// Applies to every field: control codes, * + , and : ; < = > ? are refused before the column is
// looked at.
bool isViewKey(int key) { return (key >= 32 && key <= 41) || (key >= 45 && key <= 57) || (key >= 64 && key <= 126); }
bool isDigit(int key) { return key >= '0' && key <= '9'; }
int upperLetter(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// The flags hold 0..15 for channels 1..16.
int midiChannel(const SampleSlot& slot) { return (slot.midiFlags & MIDI_CHANNEL_BITS) + 1; }

void typeName(SampleSlot& slot, MemoryViewCursor& cursor, int key) {
  slot.name.set(std::size_t(cursor.column - 1), char(key));
  cursor.column = cursor.column == NAME_LAST ? VOLUME_FIRST : cursor.column + 1;
}

void typeVolume(SampleSlot& slot, MemoryViewCursor& cursor, int key) {
  if (!isDigit(key)) return;
  std::string digits = decimalText(slot.volume, 3);
  // Overwrites one digit of the three: at 064 a 1 in the first column gives 164, while a 3 would
  // give 364 and is refused.
  digits[std::size_t(cursor.column - VOLUME_FIRST)] = char(key);
  int volume = std::stoi(digits);
  if (volume > 255) return;
  slot.volume = uint8_t(volume);
  cursor.column = cursor.column == VOLUME_LAST ? AKAI_COLUMN : cursor.column + 1;
}

void toggleAkai(SampleSlot& slot, MemoryViewCursor& cursor) {
  slot.midiFlags ^= MIDI_AKAI_MARK;
  cursor.column = CHANNEL_TENS;
}

void typeChannel(SampleSlot& slot, MemoryViewCursor& cursor, int key) {
  if (key == '-') {
    // The channel bits stay, so a second '-' brings the old channel back.
    slot.midiFlags ^= MIDI_NO_CHANNEL;
  } else if (isDigit(key)) {
    int digit = key - '0';
    bool tens = cursor.column == CHANNEL_TENS;
    int channel;
    // With no channel the digit stands alone, so 1 in the tens column gives 10. Otherwise the
    // other digit is kept: channel 5 becomes 15, and 7 in the units column of channel 10 gives 17,
    // which is refused.
    if (slot.midiFlags & MIDI_NO_CHANNEL)
      channel = tens ? digit * 10 : digit;
    else
      channel = tens ? digit * 10 + midiChannel(slot) % 10 : midiChannel(slot) / 10 * 10 + digit;
    if (channel < 1 || channel > 16) return;
    slot.midiFlags = uint8_t((slot.midiFlags & ~(MIDI_NO_CHANNEL | MIDI_CHANNEL_BITS)) | (channel - 1));
  } else {
    return;
  }
  if (slot.midiFlags & MIDI_NO_CHANNEL)
    cursor.column = NOTE_NAME;
  else
    cursor.column = cursor.column == CHANNEL_UNITS ? NOTE_NAME : cursor.column + 1;
}

void typeNote(SampleSlot& slot, MemoryViewCursor& cursor, int key) {
  // strchr would match the closing zero of NOTE_KEYS for key 0, hence the test before it.
  const char* found = key == 0 ? nullptr : std::strchr(NOTE_KEYS, upperLetter(key));
  if (found == nullptr) return;
  int index = int(found - NOTE_KEYS);
  uint8_t& note = slot.midiNote;
  int semitone = noteSemitone(note);
  if (index < 7) {
    // A letter gives the natural note, dropping a sharp, and keeps the octave if there was a note.
    note = noteOf(note == 0 ? TYPED_OCTAVE : noteOctave(note), LETTER_SEMITONES[index]);
    cursor.column = NOTE_SHARP;
  } else if (key == '-') {
    note = 0;
    cursor.column = NAME_FIRST;
  } else if (note == 0) {
    return;  // sharp, natural and octave need a note
  } else if (key == ' ') {
    // Sharps are the odd semitones below 5 and the even ones from 6 on: D#, 3, becomes 2 and G#,
    // 8, becomes 7. Naturals stay as they are.
    if (semitone < 5)
      semitone &= ~1;
    else if (semitone == 6 || semitone == 8 || semitone == 10)
      --semitone;
    note = noteOf(noteOctave(note), uint8_t(semitone));
    cursor.column = NOTE_OCTAVE;
  } else if (key == '#') {
    // Only C, D, F, G and A can be raised; E, B and notes already sharp are refused, so adding 1
    // never leaves the octave.
    if (semitone != 0 && semitone != 2 && semitone != 5 && semitone != 7 && semitone != 9) return;
    note = uint8_t(note + 1);
    cursor.column = NOTE_OCTAVE;
  } else {
    note = noteOf(uint8_t(key - '0'), uint8_t(semitone));
    cursor.column = NAME_FIRST;
  }
}

}  // namespace

std::string midiNoteText(uint8_t midiNote) {
  if (midiNote == 0) return "---";
  int semitone = noteSemitone(midiNote);
  std::string name = semitone < 12 ? std::string(NOTE_NAMES + 2 * semitone, 2) : std::string("??");
  return name + char('0' + noteOctave(midiNote));
}

std::string memoryViewLine(const SampleSlot& slot, int number) {
  std::string line = hexByteText(uint8_t(number)) + ": " + slot.name.str() + "    ";
  line += decimalText(slot.length, 5) + "B  " + decimalText(slot.volume, 3) + "%  ";
  // The dashes are as wide as two 5-digit numbers with a space, so the columns after them do not
  // shift.
  line += slot.hasLoop() ? decimalText(slot.loopStart, 5) + " " + decimalText(slot.loopEnd, 5) : "----- -----";
  line += ' ';
  line += (slot.midiFlags & MIDI_AKAI_MARK) ? '*' : ' ';
  line += (slot.midiFlags & MIDI_NO_CHANNEL) ? std::string("--") : decimalText(uint16_t(midiChannel(slot)), 2);
  line += "  " + midiNoteText(slot.midiNote);
  return line;
}

void memoryViewUp(MemoryViewCursor& cursor) {
  cursor.line = cursor.line == 1 ? MemoryViewCursor::LINES : cursor.line - 1;
}

void memoryViewDown(MemoryViewCursor& cursor) {
  cursor.line = cursor.line == MemoryViewCursor::LINES ? 1 : cursor.line + 1;
}

void memoryViewLeft(MemoryViewCursor& cursor) {
  // The cases jump the gaps between fields, such as 25 to 12 over the length; column 1 wraps to
  // the octave of the same line.
  switch (cursor.column) {
    case NAME_FIRST: cursor.column = NOTE_OCTAVE; break;
    case VOLUME_FIRST: cursor.column = NAME_LAST; break;
    case AKAI_COLUMN: cursor.column = VOLUME_LAST; break;
    case NOTE_NAME: cursor.column = CHANNEL_UNITS; break;
    default: --cursor.column;
  }
}

void memoryViewRight(MemoryViewCursor& cursor) {
  switch (cursor.column) {
    case NAME_LAST: cursor.column = VOLUME_FIRST; break;
    case VOLUME_LAST: cursor.column = AKAI_COLUMN; break;
    case CHANNEL_UNITS: cursor.column = NOTE_NAME; break;
    case NOTE_OCTAVE: cursor.column = NAME_FIRST; break;
    default: ++cursor.column;
  }
}

void memoryViewEnter(MemoryViewCursor& cursor) {
  cursor.column = NAME_FIRST;
  memoryViewDown(cursor);
}

void memoryViewType(SampleSlot& slot, MemoryViewCursor& cursor, int key) {
  if (!isViewKey(key)) return;
  int k = cursor.column;
  if (k >= NAME_FIRST && k <= NAME_LAST)
    typeName(slot, cursor, key);
  else if (k >= VOLUME_FIRST && k <= VOLUME_LAST)
    typeVolume(slot, cursor, key);
  else if (k == AKAI_COLUMN)
    toggleAkai(slot, cursor);
  else if (k == CHANNEL_TENS || k == CHANNEL_UNITS)
    typeChannel(slot, cursor, key);
  else
    typeNote(slot, cursor, key);
}

}  // namespace rux
