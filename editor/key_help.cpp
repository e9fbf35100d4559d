/*
 * Builds and shows the paged list of keys for one editing mode or for the menus. Two constant
 * tables feed it: one holds fixed lines of keys for a mode, the other describes operations, whose
 * key names are asked of operationKeys when the list is built. keyHelpLines joins both into lines,
 * and showKeyHelp pages through them until Esc. Painting works out the page size from the screen's
 * rows each time, so the same paint step serves page turns and a terminal that changes size while
 * the window is open.
 */
#include "editor/key_help.h"

#include <algorithm>
#include <string_view>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/windows.h"

namespace rux {

namespace {

using enum Operation;

// One bit per editing mode, so that a table row can name several modes at once. EditMode:: must be
// spelled out: the using enum above also brings in Operation's EDIT_NOTES, EDIT_ORDERS and
// EDIT_NAMES, which the operation table uses unqualified.
constexpr unsigned IN_NOTES = 1u << EditMode::EDIT_NOTES;
constexpr unsigned IN_ORDERS = 1u << EditMode::EDIT_ORDERS;
constexpr unsigned IN_NAMES = 1u << EditMode::EDIT_NAMES;
constexpr unsigned IN_EVERY_MODE = IN_NOTES | IN_ORDERS | IN_NAMES;

// What each operation a key starts does, in the help's words; modes: where its keys work.
struct OperationHelp {
  Operation operation;
  std::string_view text;
  // A row that leaves this out is listed for notes, orders and sample names alike.
  unsigned modes = IN_EVERY_MODE;
};
// The order here is the order in the window. An operation may have several rows when its keys do
// different things by mode: CURSOR_PAGE_UP has one for notes and one for orders. The modes of such
// rows must not overlap, or one mode would list the same keys twice.
constexpr OperationHelp OPERATION_HELP[] = {
    {CURSOR_UP, "cursor up"},
    {CURSOR_DOWN, "cursor down"},
    {CURSOR_LEFT, "cursor left"},
    {CURSOR_RIGHT, "cursor right"},
    {CURSOR_PAGE_UP, "the pattern window's lines up", IN_NOTES},
    {CURSOR_PAGE_DOWN, "the pattern window's lines down", IN_NOTES},
    {CURSOR_PAGE_UP, "16 rows up", IN_ORDERS},
    {CURSOR_PAGE_DOWN, "16 rows down", IN_ORDERS},
    {CURSOR_HOME, "the first row", IN_NOTES},
    {CURSOR_END, "the end row", IN_NOTES},
    {CURSOR_HOME, "position 1", IN_ORDERS},
    {CURSOR_END, "the song's end", IN_ORDERS},
    {MARK_UP, "mark the block up", IN_NOTES | IN_ORDERS},
    {MARK_DOWN, "mark the block down", IN_NOTES | IN_ORDERS},
    {MARK_LEFT, "mark the block left, across the tracks", IN_NOTES},
    {MARK_RIGHT, "mark the block right, across the tracks", IN_NOTES},
    {MARK_PAGE_UP, "mark the block the window's lines up", IN_NOTES},
    {MARK_PAGE_DOWN, "mark the block the window's lines down", IN_NOTES},
    {MARK_PAGE_UP, "mark the positions 16 up", IN_ORDERS},
    {MARK_PAGE_DOWN, "mark the positions 16 down", IN_ORDERS},
    {MARK_HOME, "mark the block up to the first row", IN_NOTES},
    {MARK_END, "mark the block down to the last row", IN_NOTES},
    {MARK_HOME, "mark the positions up to position 1", IN_ORDERS},
    {MARK_END, "mark the positions to the song's end", IN_ORDERS},
    {MARK_BLOCK_START, "the block's start here", IN_NOTES | IN_ORDERS},
    {MARK_BLOCK_END, "the block's end here", IN_NOTES | IN_ORDERS},
    {ESCAPE, "unmark the block; none: the menu used last"},
    {COPY_BLOCK, "copy the block", IN_NOTES},
    {CUT_BLOCK, "cut the block (its fields emptied)", IN_NOTES},
    {PASTE_BLOCK, "paste at the cursor, overwriting", IN_NOTES},
    {MIX_PASTE_BLOCK, "paste at the cursor into empty fields", IN_NOTES},
    {COPY_BLOCK, "copy the marked positions", IN_ORDERS},
    {CUT_BLOCK, "cut the marked positions", IN_ORDERS},
    {PASTE_BLOCK, "paste positions at the cursor", IN_ORDERS},
    {MIX_PASTE_BLOCK, "paste positions into empty ones", IN_ORDERS},
    {CLEAR_BLOCK, "clear the block", IN_NOTES},
    {TRANSPOSE_UP, "the block's notes a semitone up", IN_NOTES},
    {TRANSPOSE_DOWN, "the block's notes a semitone down", IN_NOTES},
    {TRANSPOSE_OCTAVE_UP, "the block's notes an octave up", IN_NOTES},
    {TRANSPOSE_OCTAVE_DOWN, "the block's notes an octave down", IN_NOTES},
    {SET_BLOCK_SAMPLE, "one sample for the block's notes", IN_NOTES},
    {SCALE_BLOCK_VOLUMES, "scale the block's volumes (%)", IN_NOTES},
    {INTERPOLATE_BLOCK, "volumes, effects from first to last row", IN_NOTES},
    {SET_PATTERN_LENGTH, "the pattern's length", IN_NOTES},
    {NEXT_FIELD, "next track", IN_NOTES},
    {NEXT_FIELD, "next column of names", IN_NAMES},
    {CARRIAGE_RETURN, "first column of the next row"},
    {DELETE_ROW_AT_CURSOR, "delete the row under the cursor", IN_NOTES},
    {UNDO, "undo the last change"},
    {REDO, "redo what was undone"},
    {EDIT_NOTES, "edit notes"},
    {EDIT_ORDERS, "edit orders"},
    {EDIT_NAMES, "edit sample names"},
    {NEXT_PATTERN, "next pattern"},
    {PREVIOUS_PATTERN, "previous pattern"},
    {OPEN_FILE_MENU, "the File menu"},
    {OPEN_PLAY_MENU, "the Play menu"},
    {OPEN_EDIT_MENU, "the Edit menu"},
    {OPEN_SAMPLES_MENU, "the Samples menu"},
    {OPEN_OPTIONS_MENU, "the Options menu"},
    {OPEN_SETUP_MENU, "the SetUp menu"},
    {OPEN_CURRENT_MENU, "the menu used last"},
    {PLAY_SONG, "play the song from the start"},
    {PLAY_SONG_FROM_CURSOR, "play the song from the cursor's row", IN_NOTES},
    {PLAY_PATTERN_FROM_CURSOR, "play the pattern from the cursor's row", IN_NOTES},
    {PLAY_CURSOR_ROW, "play the row under the cursor", IN_NOTES},
    {TOGGLE_RECORD, "record on/off (notes typed while Trace)", IN_NOTES},
    {STOP_PLAY, "stop"},
    {TOGGLE_TRACE, "Trace on/off (the window follows playback)"},
    {TOGGLE_ARRANGE, "Arrange on/off (play the pattern on screen)"},
    {TOGGLE_TRACK_1, "track 1 off/on"},
    {TOGGLE_TRACK_2, "track 2 off/on"},
    {TOGGLE_TRACK_3, "track 3 off/on"},
    {TOGGLE_TRACK_4, "track 4 off/on"},
    {SET_TEMPO, "tempo"},
    {SET_VOLUME, "master volume"},
    {COPY_ROWS, "copy rows"},
    {LOAD_MODULE, "load a module"},
    {SAVE_MODULE, "save the module"},
    {RENDER_SONG, "render the song into a WAV file"},
    {SHOW_MEMORY_VIEW, "memory view"},
    {IHERTZ_DIALOG, "IHertz"},
    {PHERTZ_DIALOG, "PHertz"},
    {OUTPUT_DIALOG, "output device"},
    {EXPORT_CONFIG, "write the configuration to RUX.CFG"},
    {BOSS_KEY, "boss key"},
    {TOGGLE_PIANO_KEYS, "piano keys on/off in the note column", IN_NOTES},
    {OCTAVE_DOWN, "piano keys: octave down", IN_NOTES},
    {OCTAVE_UP, "piano keys: octave up", IN_NOTES},
    {EDIT_STEP_DOWN, "piano keys: edit step down", IN_NOTES},
    {EDIT_STEP_UP, "piano keys: edit step up", IN_NOTES},
    {PREVIOUS_SAMPLE, "piano keys: previous sample", IN_NOTES},
    {NEXT_SAMPLE, "piano keys: next sample", IN_NOTES},
    {SHOW_KEY_HELP, "these keys"},
    {NEXT_LOWER_PART, "a low screen: pattern, boxes, sample names"},
    {EXIT, "leave RUX"},
};

// The keys each editor takes itself, and the keys of an open menu.
struct ModeKeys {
  // Exactly one mode, unlike the bit set of OperationHelp: keys that work in two modes need two
  // rows.
  HelpMode mode;
  std::string_view keys;
  std::string_view text;
};
// These key names are plain text tied to no operation, so a change to what an editor or a menu
// accepts has to be made here by hand.
constexpr ModeKeys MODE_KEYS[] = {
    {HELP_NOTES, "c d e f g a b", "a note (on the note)"},
    {HELP_NOTES, "z s x d c v g b h n j m", "piano keys: C .. B of the octave"},
    {HELP_NOTES, "q 2 w 3 e r 5 t 6 y 7 u", "piano keys: an octave up"},
    {HELP_NOTES, "i 9 o 0 p", "piano keys: two octaves up"},
    {HELP_NOTES, "#, space", "sharp, no sharp"},
    {HELP_NOTES, "1 .. 9", "the note's octave"},
    {HELP_NOTES, ".", "no note, and down (no effect on the effect)"},
    {HELP_NOTES, "-", "note off, and down"},
    {HELP_NOTES, "*", "the pattern ends here when played"},
    {HELP_NOTES, "0 .. 9, A .. F", "sample (00..1F), parameter, volume (01..40)"},
    {HELP_NOTES, "A .. O", "the effect letter"},
    {HELP_ORDERS, "0 .. 9", "the pattern number (up to 255)"},
    {HELP_ORDERS, "letters, digits", "the pattern's name, right of the number"},
    {HELP_NAMES, "letters, digits", "the sample's name (also its file name)"},
    {HELP_NAMES, "! # $ % & ' ( ) - . @ ...", "the signs a file name may hold"},
    {HELP_MENUS, "Up, Down", "choose an item"},
    {HELP_MENUS, "Home, End", "the first, the last item"},
    {HELP_MENUS, "Left, Right", "the next menu"},
    {HELP_MENUS, "Enter", "run the item"},
    {HELP_MENUS, "Esc", "close the menu"},
    {HELP_MENUS, "a click", "a title opens its menu, an item runs"},
    {HELP_MENUS, "Alt-/", "these keys"},
};

// Indexed by HelpMode, so the order must follow that enum.
constexpr std::string_view MODE_NAMES[] = {"notes", "orders", "sample names", "menus"};

// The window: columns 3..76, rows 2 to 3 above the screen's end; the title on its first inner
// row, the lines from its third, the page line on its last.
constexpr int LEFT = 3;
constexpr int RIGHT = 76;
constexpr int TOP = 2;
// The bottom frame row is the screen's row count less this: row 47 on a 50-row screen.
constexpr int BOTTOM_MARGIN = 3;
constexpr int KEYS_COLUMN = LEFT + 3;
// Column 32, which leaves 26 cells for the keys and 44 for the text before the right frame at 76.
// The text is written after the keys, so a longer list of keys would lose its end under it.
constexpr int TEXT_COLUMN = KEYS_COLUMN + 26;

// Puts a comma and a blank before each key but the first; no keys give an empty string.
std::string joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& k : keys) text += (text.empty() ? "" : ", ") + k;
  return text;
}

// Draws the whole window anew, frame included, for one page counted from 0. The caller must
// already have brought page into range and fitted perPage to the current rows.
void paintPage(Editor& e, HelpMode mode, const std::vector<HelpLine>& lines, int page, int pages, int perPage) {
  const int bottom = e.screen.rows() - BOTTOM_MARGIN;
  openWindow(e, LEFT, TOP, RIGHT, bottom);
  e.screen.putText(TOP + 1, KEYS_COLUMN, "Keys: " + std::string(MODE_NAMES[mode]));
  // With 40 lines a page, page 1 shows entries 40 to 79; the second condition ends a last page
  // that is not full.
  for (int i = 0; i < perPage && page * perPage + i < int(lines.size()); ++i) {
    const HelpLine& line = lines[std::size_t(page * perPage + i)];
    e.screen.putText(TOP + 3 + i, KEYS_COLUMN, line.keys);
    e.screen.putText(TOP + 3 + i, TEXT_COLUMN, line.text);
  }
  std::string footer = "Esc closes";
  if (pages > 1)
    footer = "Page " + std::to_string(page + 1) + " of " + std::to_string(pages) + ": PgDn, PgUp; " + footer;
  e.screen.putText(bottom - 1, KEYS_COLUMN, footer);
}

}  // namespace

// The mode's own keys come first, then the operations that work in it and have a key.
std::vector<HelpLine> keyHelpLines(HelpMode mode) {
  std::vector<HelpLine> lines;
  for (const ModeKeys& k : MODE_KEYS)
    if (k.mode == mode) lines.push_back({std::string(k.keys), std::string(k.text)});
  // The menus have no bit in the operations' mode sets, so their list ends with the fixed lines.
  if (mode == HELP_MENUS) return lines;
  for (const OperationHelp& h : OPERATION_HELP) {
    // HelpMode's values for the three editors must equal EditMode's, because the bit tested here
    // is made from one and the masks from the other.
    if (!(h.modes & (1u << mode))) continue;
    std::vector<std::string> keys = operationKeys(h.operation);
    // An operation without a key gets no line.
    if (!keys.empty()) lines.push_back({joined(keys), std::string(h.text)});
  }
  return lines;
}

void showKeyHelp(Editor& e, HelpMode mode) {
  const std::vector<HelpLine> lines = keyHelpLines(mode);
  int page = 0;
  // The pages fit the screen's rows; a terminal that changes size meanwhile gets them anew.
  auto paint = [&] {
    // Inner rows: the title, a blank, the lines, a blank, the page line.
    const int perPage = std::max(1, e.screen.rows() - BOTTOM_MARGIN - TOP - 5);
    // Rounds up: 45 lines at 40 a page make 2 pages. An empty list still counts as one page, which
    // keeps the clamp below valid.
    const int pages = std::max(1, (int(lines.size()) + perPage - 1) / perPage);
    // The key loop moves page without checking it; this brings it back, also when a taller screen
    // leaves fewer pages.
    page = std::clamp(page, 0, pages - 1);
    paintPage(e, mode, lines, page, pages, perPage);
  };
  // Called while waitKey is waiting. The old window layer is cleared first, since the bottom row
  // moves with the screen's height.
  e.windowRedraw = [&] {
    e.screen.clearWindowLayer();
    paint();
  };
  for (;;) {
    paint();
    // Once the input has ended this gives Esc, so the loop cannot hang.
    PcKey key = waitKey(e);
    if (key.character == KEY_ESC) break;
    if (key.scan == SCAN_PGDN || key.scan == SCAN_DOWN) ++page;
    if (key.scan == SCAN_PGUP || key.scan == SCAN_UP) --page;
  }
  // The callback refers to this function's locals and must not outlive them.
  e.windowRedraw = nullptr;
  closeWindow(e);
}

}  // namespace rux
