/*
 * Runs two modal windows that edit sample settings and MIDI program numbers directly in the
 * module. Both loop in the same way: keyAtCell marks the cursor cell and waits for a key, the key
 * moves the cursor or changes a value, and the edited line is painted again. Esc ends the loop but
 * takes nothing back.
 */
#include "editor/sample_views.h"

#include <mutex>

#include "editor/input_wait.h"
#include "editor/memory_view_fields.h"
#include "editor/programs_fields.h"
#include "editor/windows.h"
#include "engine/sample_table.h"

namespace rux {

namespace {

// Memory view: slot i on row 7 + i; the cursor cell of line r, column k is (6 + r, 20 + k).
constexpr int MEMORY_FIRST_ROW = 7;
constexpr int MEMORY_CURSOR_BASE = 20;
// Programs window: channel k + 1 on row 10 + k from column 36.
constexpr int PROGRAMS_FIRST_ROW = 10;
// The number starts four cells into the line, at column 40, which is ProgramsCursor::HUNDREDS.
constexpr int PROGRAMS_COLUMN = 36;

void paintSlotLine(Editor& e, int slot) {
  e.screen.putText(MEMORY_FIRST_ROW + slot, MEMORY_VIEW_FIRST_COLUMN, memoryViewLine(e.module.samples[slot], slot));
}

void paintProgramLine(Editor& e, int channel) {
  e.screen.putText(PROGRAMS_FIRST_ROW + channel - 1, PROGRAMS_COLUMN, programLine(e.module.midiPrograms, channel));
}

// Shows the window cursor on a cell (in view on a screen lower than the window) while one key
// is awaited.
PcKey keyAtCell(Editor& e, int row, int column) {
  e.screen.keepWindowRowInView(row);
  e.screen.setAttribute(row, column, e.screen.colour(COLOUR_WINDOW_CURSOR));
  PcKey key = waitKey(e);
  // The cell gets its background back before the key is handled, so no highlight stays behind when
  // the cursor moves.
  e.screen.setAttribute(row, column, e.screen.colour(COLOUR_WINDOW_BACKGROUND));
  return key;
}

bool isPlainKey(PcKey key) {
  return key.character != 0 && key.character != MOUSE_EVENT && key.character != TRACE_EVENT;
}

}  // namespace

void showMemoryView(Editor& e) {
  openWindow(e, 14, 5, 73, 40);
  for (int slot = 0; slot < SAMPLE_SLOTS; ++slot) paintSlotLine(e, slot);
  MemoryViewCursor cursor;
  for (;;) {
    PcKey key = keyAtCell(e, MEMORY_FIRST_ROW - 1 + cursor.line, MEMORY_CURSOR_BASE + cursor.column);
    if (key.character == KEY_ESC) break;
    // A character of 0 marks a key known by its scan code, such as the arrows.
    if (key.character == 0) {
      if (key.scan == SCAN_UP) memoryViewUp(cursor);
      if (key.scan == SCAN_DOWN) memoryViewDown(cursor);
      if (key.scan == SCAN_LEFT) memoryViewLeft(cursor);
      if (key.scan == SCAN_RIGHT) memoryViewRight(cursor);
    } else if (key.character == KEY_ENTER) {
      memoryViewEnter(cursor);
    } else if (isPlainKey(key)) {
      // The slot is taken before typing, since memoryViewType may move the cursor and the line to
      // repaint is the one edited.
      int slot = cursor.line - 1;
      memoryViewType(e.module.samples[slot], cursor, key.character);
      paintSlotLine(e, slot);
    }
  }
  e.state.refreshMask |= REFRESH_SAMPLE_NAMES;
  {
    std::lock_guard lock(e.engine.mutex());
    // Rescaling comes before the table is sent, and both run under one lock so that the engine
    // does not work between them.
    rescaleSamples(e.module, e.engine.volumes);
    sendSampleTable(e.module, e.engine);
  }
  closeWindow(e);
}

void showPrograms(Editor& e) {
  openWindow(e, 33, 8, 45, 27);
  for (int channel = 1; channel <= MIDI_CHANNELS; ++channel) paintProgramLine(e, channel);
  ProgramsCursor cursor;
  for (;;) {
    // cursor.column is already a screen column, so unlike in the memory view no base is added.
    PcKey key = keyAtCell(e, PROGRAMS_FIRST_ROW - 1 + cursor.line, cursor.column);
    if (key.character == KEY_ESC) break;
    if (key.character == 0) {
      if (key.scan == SCAN_UP) programsUp(cursor);
      if (key.scan == SCAN_DOWN) programsDown(cursor);
      if (key.scan == SCAN_LEFT) programsLeft(cursor);
      if (key.scan == SCAN_RIGHT) programsRight(cursor);
    } else if (key.character == KEY_ENTER) {
      programsEnter(cursor);
    } else if (isPlainKey(key)) {
      int channel = cursor.line;
      programsType(e.module.midiPrograms, cursor, key.character);
      paintProgramLine(e, channel);
    }
  }
  closeWindow(e);
}

}  // namespace rux
