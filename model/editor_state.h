#pragma once
// The editor's state: editing mode, cursors, options and the repaint mask. The main loop owns
// it; play control places the cursor where playback stopped, the loaders reset it.
#include <algorithm>
#include <array>
#include <cstdint>

namespace rux {

// refreshMask bits: the status items the main loop repaints on its next pass.
enum RefreshBit : uint32_t {
  REFRESH_PATTERN = 1u << 0,
  REFRESH_ORDERS = 1u << 1,
  REFRESH_PATTERN_NUMBER = 1u << 2,
  REFRESH_LENGTH = 1u << 3,
  REFRESH_VOLUME = 1u << 4,
  REFRESH_PHERTZ = 1u << 5,
  REFRESH_ARRANGE = 1u << 6,
  REFRESH_TEMPO = 1u << 7,
  REFRESH_FREE_MEMORY = 1u << 8,
  REFRESH_IHERTZ = 1u << 9,
  REFRESH_SIGNATURE = 1u << 10,
  REFRESH_SONG_NAME = 1u << 11,
  REFRESH_TRACKS = 1u << 12,
  REFRESH_LINK = 1u << 13,
  REFRESH_SAMPLE_NAMES = 1u << 14,
  REFRESH_SCREEN = 1u << 15,
  REFRESH_ROW_NUMBER = 1u << 16,
  REFRESH_TRACE = 1u << 17,
  REFRESH_MESSAGE_LINE = 1u << 18,   // the message line under the pattern window (row 39)
  REFRESH_NOTE_KEYBOARD = 1u << 19,  // piano keys, octave, edit step and current sample
  REFRESH_BLOCK = 1u << 20,          // the marked block's colour in the pattern window and the order list
  REFRESH_RECORD = 1u << 21,         // the record switch's mark beside Trace
};
inline constexpr uint32_t REFRESH_ALL = 0x7FFFFFFFu;  // bits 0..30

// The pattern window's lines on the 80 × 50 screen.
inline constexpr int DEFAULT_PATTERN_LINES = 16;

enum EditMode : uint8_t { EDIT_NOTES = 0, EDIT_ORDERS = 1, EDIT_NAMES = 2 };
enum ScreenState : uint8_t { SCREEN_NORMAL = 0, SCREEN_WINDOW = 1, SCREEN_MENU = 2 };

// noteColumn: the cell of a track's field ("C#4  05 A10 40", counted from 1) that the note
// cursor is on. The cells between these stops are blank.
enum NoteColumn : int {
  COLUMN_NOTE = 1,
  COLUMN_SHARP = 2,
  COLUMN_OCTAVE = 3,
  COLUMN_SAMPLE_HIGH = 6,
  COLUMN_SAMPLE_LOW = 7,
  COLUMN_EFFECT = 9,
  COLUMN_PARAMETER_HIGH = 10,
  COLUMN_PARAMETER_LOW = 11,
  COLUMN_VOLUME_HIGH = 13,
  COLUMN_VOLUME_LOW = 14,
};

// Where the user works: the editing mode and the cursors of the three editors. Undo keeps them
// with every step, to put the cursor back where a change was made.
struct EditCursors {
  uint8_t editMode = EDIT_NOTES;
  int currentPattern = 1;
  int topRow = 0;
  int cursorLine = 1;
  int trackCursor = 0;
  int noteColumn = COLUMN_NOTE;
  int orderTop = 1;
  int orderLine = 1;
  int orderColumn = 1;
  int nameRow = 1;
  int nameColumn = 0;
  int namePos = 1;
  bool operator==(const EditCursors&) const = default;
};

struct EditorState : EditCursors {
  EditCursors& cursors() { return *this; }
  const EditCursors& cursors() const { return *this; }

  // The lines of the pattern window: 16 on the 80 × 50 screen, as many as fit on others (the
  // screen's layout sets it, setPatternLines). Cursor moves, PgUp/PgDn, Trace and the mouse
  // go by it.
  int patternLines = DEFAULT_PATTERN_LINES;
  bool linkPatterns = false;
  bool traceOn = false;
  // Record: with Trace on, notes typed while the song plays go into the played row.
  bool recordOn = false;
  // The pattern window's line (1..patternLines) Trace's bar is drawn on; 0: none.
  int traceBarLine = 0;
  bool arrangeOn = false;
  // The pattern Play pattern plays by itself; 0 while the order list plays.
  int soloPattern = 0;
  std::array<bool, 4> trackOn{true, true, true, true};
  int currentMenu = 1;
  int currentItem = 1;
  uint32_t refreshMask = REFRESH_ALL;
  uint8_t screenState = SCREEN_NORMAL;
  bool quitRequested = false;
  uint32_t elapsedTicks = 0;
  uint32_t rowsPlayed = 0;
  bool akaiLoaded = false;
  bool egaLayout = false;
  bool playOnly = false;

  // Brings the view and the note cursor back inside a pattern of rows rows (its endRow at
  // index rows) after the pattern or the window changed size: the cursor keeps its row when
  // that row still exists and goes to the endRow otherwise; all lines of the window show rows
  // of the pattern when it has that many, else the view starts at row 0.
  void fitViewTo(int rows) {
    const int lastTop = rows - (patternLines - 1);
    int cursorRow = std::min(topRow + cursorLine - 1, rows);
    topRow = lastTop >= 0 ? std::min(topRow, lastTop) : 0;
    if (topRow > cursorRow) topRow = cursorRow;
    if (cursorRow - topRow >= patternLines) topRow = cursorRow - (patternLines - 1);
    cursorLine = cursorRow - topRow + 1;
  }

  // Moves the window by a number of rows (the mouse wheel) within a pattern of rows rows: the
  // cursor keeps its row while that stays in view, else it goes along on the window's edge.
  void scrollView(int by, int rows) {
    const int cursorRow = topRow + cursorLine - 1;
    topRow = std::clamp(topRow + by, 0, std::max(0, rows - (patternLines - 1)));
    cursorLine = std::clamp(cursorRow, topRow, std::min(topRow + patternLines - 1, rows)) - topRow + 1;
  }

  // A window of another height (the screen's layout changed): the cursor keeps its row.
  void setPatternLines(int lines, int rows) {
    patternLines = std::max(lines, 1);
    fitViewTo(rows);
  }

  // Puts the window on the played row (counted from 1) of a pattern of rows rows, for Trace and
  // where playback stopped: the row stays on the middle line (8 of 16) while it can, and the
  // window never scrolls past the endRow.
  void showPlayedRow(int rows, int row) {
    const int middle = (patternLines + 1) / 2;
    if (row < middle || rows < patternLines) {
      topRow = 0;
      cursorLine = row;
    } else if (rows - row >= patternLines - middle - 1) {
      topRow = row - middle;
      cursorLine = middle;
    } else {
      topRow = rows - (patternLines - 1);
      cursorLine = row - topRow;
    }
  }

  // The pattern the status area, Trace and Stop show while the song stands at an order position
  // holding orderValue: the current pattern in Arrange mode (which plays it), the pattern Play
  // pattern plays, else the order list's.
  int playingPattern(int orderValue) const {
    if (arrangeOn) return currentPattern;
    return soloPattern ? soloPattern : orderValue;
  }

  // The cursor and view part of editorReset (the engine part is the caller's).
  void resetCursors() {
    orderTop = 1;
    currentPattern = 1;
    refreshMask = REFRESH_ALL;
    editMode = EDIT_NOTES;
    topRow = 0;
    noteColumn = COLUMN_NOTE;
    cursorLine = 1;
    orderColumn = 1;
    orderLine = 1;
    namePos = 1;
    nameColumn = 0;
    nameRow = 1;
    trackCursor = 0;
    akaiLoaded = false;
  }
};

}  // namespace rux
