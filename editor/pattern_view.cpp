/*
 * Turns pattern events into text and puts them on the screen, and moves the bar that marks the
 * played row. paintPatternRows formats whole fields through eventFieldText but copies only
 * WRITTEN_CELLS, so the template's own cells stay untouched. The bar changes colours alone, and
 * state.traceBarLine remembers its line, with 0 for no bar.
 */
#include "editor/pattern_view.h"

#include <algorithm>

#include "engine/number_text.h"

namespace rux {

namespace {

constexpr const char* NOTE_NAMES[16] = {"C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ",
                                        "G#", "A ", "A#", "B ", "??", "??", "??", "??"};
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
// The cells of a field that paintPatternRows writes (the others are template blanks).
constexpr int WRITTEN_CELLS[] = {0, 1, 2, 5, 6, 8, 9, 10, 12, 13};

std::string noteText(uint8_t note) {
  if (note == NOTE_NONE) return "...";
  if (note == NOTE_OFF) return "---";
  if (note == NOTE_END) return "***";
  return std::string(NOTE_NAMES[noteSemitone(note)]) + char('0' + noteOctave(note));
}

}  // namespace

std::string eventFieldText(const NoteEvent& event) {
  std::string field(14, ' ');
  field.replace(0, 3, noteText(event.note()));
  // Sample 31 (hex 1F) puts "1" in cell 5 and "F" in cell 6.
  field[5] = HEX_DIGITS[event.sample() >> 4];
  field[6] = HEX_DIGITS[event.sample() & 15];
  field[8] = EFFECT_LETTERS[event.effect()];
  field[9] = HEX_DIGITS[event.parameter() >> 4];
  field[10] = HEX_DIGITS[event.parameter() & 15];
  field[12] = HEX_DIGITS[(event.volume() >> 4) & 15];
  field[13] = HEX_DIGITS[event.volume() & 15];
  return field;
}

void paintPatternRows(Screen& screen, const Module& module, int pattern, int firstRow, int count) {
  const ScreenLayout& layout = screen.layout();
  if (count < layout.patternLines) {
    for (int line = 1; line <= layout.patternLines; ++line) {
      for (int t = 0; t < int(TRACKS); ++t)
        for (int cell : WRITTEN_CELLS) screen.setCharacter(layout.patternRow(line), trackFieldColumn(t) + cell, ' ');
      screen.putText(layout.patternRow(line), ROW_NUMBER_COLUMN, std::string(ROW_NUMBER_DIGITS, ' '));
    }
  }
  int lines = std::min(count, layout.patternLines);
  for (int line = 1; line <= lines; ++line) {
    const int row = firstRow + line - 1;
    screen.putText(layout.patternRow(line), ROW_NUMBER_COLUMN, decimalText(uint16_t(row + 1), ROW_NUMBER_DIGITS));
    for (int t = 0; t < int(TRACKS); ++t) {
      std::string field = eventFieldText(module.event(pattern, uint32_t(row), t));
      for (int cell : WRITTEN_CELLS)
        screen.setCharacter(layout.patternRow(line), trackFieldColumn(t) + cell, uint8_t(field[cell]));
    }
  }
}

void drawTraceBar(Editor& e, int line) {
  // The old bar goes before the range test, so a line outside the window simply removes it.
  clearTraceBar(e);
  if (line < 1 || line > e.screen.layout().patternLines) return;
  const uint8_t bar = e.screen.colour(COLOUR_EDIT_CURSOR);
  for (int c = PATTERN_INNER_FIRST_COLUMN; c <= PATTERN_INNER_LAST_COLUMN; ++c)
    e.screen.setAttribute(e.screen.layout().patternRow(line), c, bar);
  e.state.traceBarLine = line;
}

void clearTraceBar(Editor& e) {
  if (e.state.traceBarLine == 0) return;
  e.screen.paintTemplateColours(e.screen.layout().patternRow(e.state.traceBarLine), PATTERN_INNER_FIRST_COLUMN,
                                PATTERN_INNER_LAST_COLUMN);
  e.state.traceBarLine = 0;
  // The template colours may have covered the edit cursor's highlight, so it is drawn again last.
  e.run(Operation::SHOW_EDIT_CURSOR);
}

}  // namespace rux
