// The key tables of the main loop and the item table of the pulldown menus: every key and
// every item names the operation it starts.
#include "editor/dispatch_table.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "editor/input_wait.h"

namespace rux {

namespace {

using enum Operation;

// Pairs one scan code with the operation it starts. Character codes have a table of their own,
// since the same number means different keys in the two sets.
struct ExtendedKey {
  uint8_t scan;
  Operation operation;
};

// Searched from the top, and the first row with the scan wins. The row order also sets the order
// in which operationKeys lists names. A shifted key with a row here keeps its own operation, as
// Shift+Up does with MARK_UP; without the row it would fall back to the plain key's.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {SCAN_ALT_A, TOGGLE_ARRANGE},
    {SCAN_ALT_G, TOGGLE_TRACE},
    {SCAN_ALT_B, BOSS_KEY},
    {SCAN_INSERT, NEXT_PATTERN},
    {SCAN_DELETE, PREVIOUS_PATTERN},
    {SCAN_F1, EDIT_NOTES},
    {SCAN_F2, EDIT_ORDERS},
    {SCAN_F3, EDIT_NAMES},
    {SCAN_F4, OPEN_FILE_MENU},
    {SCAN_F5, OPEN_PLAY_MENU},
    {SCAN_F6, OPEN_EDIT_MENU},
    {SCAN_F7, OPEN_SAMPLES_MENU},
    {SCAN_F8, OPEN_OPTIONS_MENU},
    {SCAN_F9, OPEN_SETUP_MENU},
    {SCAN_F10, OPEN_CURRENT_MENU},
    {SCAN_ALT_X, EXIT},
    {SCAN_ALT_C, COPY_ROWS},
    {SCAN_ALT_I, IHERTZ_DIALOG},
    {SCAN_ALT_L, LOAD_MODULE},
    {SCAN_ALT_M, SHOW_MEMORY_VIEW},
    {SCAN_ALT_O, OUTPUT_DIALOG},
    {SCAN_ALT_H, PHERTZ_DIALOG},
    {SCAN_ALT_P, PLAY_SONG},
    {SCAN_ALT_R, RENDER_SONG},
    {SCAN_ALT_W, SAVE_MODULE},
    {SCAN_ALT_S, STOP_PLAY},
    {SCAN_ALT_T, SET_TEMPO},
    {SCAN_ALT_V, SET_VOLUME},
    {SCAN_UP, CURSOR_UP},
    {SCAN_DOWN, CURSOR_DOWN},
    {SCAN_LEFT, CURSOR_LEFT},
    {SCAN_RIGHT, CURSOR_RIGHT},
    {SCAN_PGUP, CURSOR_PAGE_UP},
    {SCAN_PGDN, CURSOR_PAGE_DOWN},
    {SCAN_CTRL_PRTSC, EXPORT_CONFIG},
    {SCAN_ALT_1, TOGGLE_TRACK_1},
    {SCAN_ALT_2, TOGGLE_TRACK_2},
    {SCAN_ALT_3, TOGGLE_TRACK_3},
    {SCAN_ALT_4, TOGGLE_TRACK_4},
    {SCAN_ALT_SLASH, SHOW_KEY_HELP},
    {SCAN_ALT_Z, NEXT_LOWER_PART},
    {SCAN_ALT_K, TOGGLE_PIANO_KEYS},
    {SCAN_ALT_MINUS, OCTAVE_DOWN},
    {SCAN_ALT_EQUALS, OCTAVE_UP},
    {SCAN_ALT_9, EDIT_STEP_DOWN},
    {SCAN_ALT_0, EDIT_STEP_UP},
    {SCAN_ALT_COMMA, PREVIOUS_SAMPLE},
    {SCAN_ALT_PERIOD, NEXT_SAMPLE},
    {SCAN_HOME, CURSOR_HOME},
    {SCAN_END, CURSOR_END},
    {SCAN_SHIFT_UP, MARK_UP},
    {SCAN_SHIFT_DOWN, MARK_DOWN},
    {SCAN_SHIFT_LEFT, MARK_LEFT},
    {SCAN_SHIFT_RIGHT, MARK_RIGHT},
    {SCAN_SHIFT_PGUP, MARK_PAGE_UP},
    {SCAN_SHIFT_PGDN, MARK_PAGE_DOWN},
    {SCAN_SHIFT_HOME, MARK_HOME},
    {SCAN_SHIFT_END, MARK_END},
    {SCAN_ALT_D, MARK_BLOCK_START},
    {SCAN_ALT_E, MARK_BLOCK_END},
    {SCAN_ALT_F, MIX_PASTE_BLOCK},
    {SCAN_ALT_6, TRANSPOSE_OCTAVE_UP},
    {SCAN_ALT_5, TRANSPOSE_OCTAVE_DOWN},
    {SCAN_ALT_N, SET_BLOCK_SAMPLE},
    {SCAN_ALT_Q, SCALE_BLOCK_VOLUMES},
    {SCAN_ALT_7, PLAY_CURSOR_ROW},
};

// The characters that start an operation, the control keys among them (Ctrl with a letter gives
// the letter's place in the alphabet); every other printable character is typed.
struct CharacterKey {
  // The character code; by the alphabet rule Ctrl+C is 3 and Ctrl+Z is 26.
  uint8_t key;
  Operation operation;
};

// characterOperation looks here before it tests for printable characters, so a code listed here
// starts its operation and is not typed. Two keys may share an operation: Backspace moves left as
// the Left key does.
constexpr CharacterKey CHARACTER_KEYS[] = {
    {KEY_CTRL_BACKSPACE, DELETE_ROW_AT_CURSOR},
    {KEY_ENTER, CARRIAGE_RETURN},
    {KEY_BACKSPACE, CURSOR_LEFT},
    {KEY_TAB, NEXT_FIELD},
    {KEY_ESC, ESCAPE},
    {KEY_CTRL_Z, UNDO},
    {KEY_CTRL_Y, REDO},
    {KEY_CTRL_C, COPY_BLOCK},
    {KEY_CTRL_X, CUT_BLOCK},
    {KEY_CTRL_V, PASTE_BLOCK},
    {KEY_CTRL_K, CLEAR_BLOCK},
    {KEY_CTRL_U, TRANSPOSE_UP},
    {KEY_CTRL_D, TRANSPOSE_DOWN},
    {KEY_CTRL_T, INTERPOLATE_BLOCK},
    {KEY_CTRL_L, SET_PATTERN_LENGTH},
    {KEY_CTRL_P, PLAY_SONG_FROM_CURSOR},
    {KEY_CTRL_F, PLAY_PATTERN_FROM_CURSOR},
    {KEY_CTRL_R, TOGGLE_RECORD},
};

// The names of the keys, as the help and the menus show them. The Alt letters follow the PC
// keyboard's rows, whose scan codes count along them.
struct LetterRow {
  // Scan code of the row's first letter; the letter at index i has firstScan + i, so the letters
  // must stand in keyboard order without gaps.
  uint8_t firstScan;
  std::string_view letters;
};
// Alt-W, for example, is SCAN_ALT_Q + 1 and is found at index 1 of the first row.
constexpr LetterRow ALT_LETTER_ROWS[] = {
    {SCAN_ALT_Q, "QWERTYUIOP"}, {SCAN_ALT_A, "ASDFGHJKL"}, {SCAN_ALT_Z, "ZXCVBNM"}};

// Serves both name tables: code is a scan code in SCAN_NAMES and a character code in
// CHARACTER_NAMES, so a lookup must use the table of its own kind.
struct KeyName {
  uint8_t code;
  std::string_view name;
};
// Holds the keys that belong to none of the counted runs in scanName. A new key in EXTENDED_KEYS
// outside those runs needs a row here too, or operationKeys leaves it out of its list.
constexpr KeyName SCAN_NAMES[] = {
    {SCAN_HOME, "Home"},
    {SCAN_UP, "Up"},
    {SCAN_PGUP, "PgUp"},
    {SCAN_LEFT, "Left"},
    {SCAN_RIGHT, "Right"},
    {SCAN_END, "End"},
    {SCAN_DOWN, "Down"},
    {SCAN_PGDN, "PgDn"},
    {SCAN_INSERT, "Ins"},
    {SCAN_DELETE, "Del"},
    {SCAN_CTRL_PRTSC, "F12"},
    {SCAN_ALT_SLASH, "Alt-/"},
    {SCAN_ALT_MINUS, "Alt--"},
    {SCAN_ALT_EQUALS, "Alt-="},
    {SCAN_ALT_COMMA, "Alt-,"},
    {SCAN_ALT_PERIOD, "Alt-."},
    {SCAN_SHIFT_HOME, "Shift+Home"},
    {SCAN_SHIFT_UP, "Shift+Up"},
    {SCAN_SHIFT_PGUP, "Shift+PgUp"},
    {SCAN_SHIFT_LEFT, "Shift+Left"},
    {SCAN_SHIFT_RIGHT, "Shift+Right"},
    {SCAN_SHIFT_END, "Shift+End"},
    {SCAN_SHIFT_DOWN, "Shift+Down"},
    {SCAN_SHIFT_PGDN, "Shift+PgDn"},
};
// Alt with the digit row: the PC's scan codes count along it from Alt-1 to Alt-0.
constexpr std::string_view ALT_DIGITS = "1234567890";
// Read before the Ctrl-letter rule, which would otherwise name a key such as Tab, code 9, as
// Ctrl+I.
constexpr KeyName CHARACTER_NAMES[] = {
    {KEY_BACKSPACE, "Backspace"},           {KEY_TAB, "Tab"}, {KEY_ENTER, "Enter"}, {KEY_ESC, "Esc"},
    {KEY_CTRL_BACKSPACE, "Ctrl+Backspace"},
};
// The other control characters are Ctrl with the letter of their place in the alphabet.
constexpr uint8_t LAST_CTRL_LETTER = 26;

// Tries the letter rows, then the function keys and the digits, and last the table of single
// names. An empty result means that the key has no name, and operationKeys drops it.
std::string scanName(uint8_t scan) {
  // The upper bound is computed wider than a byte, so it cannot wrap. SCAN_ALT_A + 2 falls in the
  // second row at index 2 and gives Alt-D.
  for (const LetterRow& row : ALT_LETTER_ROWS)
    if (scan >= row.firstScan && scan < row.firstScan + row.letters.size())
      return std::string("Alt-") + row.letters[scan - row.firstScan];
  // The ten function keys are taken as consecutive: SCAN_F1 + 4 gives F5.
  if (scan >= SCAN_F1 && scan <= SCAN_F10) {
    std::string name = "F";
    name += std::to_string(scan - SCAN_F1 + 1);
    return name;
  }
  // Zero comes last on the digit row, so SCAN_ALT_1 + 9 reads index 9 and gives Alt-0. The range
  // must stay ten codes wide to keep the index inside ALT_DIGITS.
  if (scan >= SCAN_ALT_1 && scan <= SCAN_ALT_0) return std::string("Alt-") + ALT_DIGITS[scan - SCAN_ALT_1];
  for (const KeyName& k : SCAN_NAMES)
    if (k.code == scan) return std::string(k.name);
  return {};
}

// Names only the special keys and the control letters; a printable character gives an empty
// string.
std::string characterName(uint8_t key) {
  for (const KeyName& k : CHARACTER_NAMES)
    if (k.code == key) return std::string(k.name);
  // Code 1 is A, so 3 becomes 'A' + 2, which is Ctrl+C. Code 0 is kept out, as it would name the
  // character before A.
  if (key >= 1 && key <= LAST_CTRL_LETTER) return std::string("Ctrl+") + char('A' + key - 1);
  return {};
}

// Keeps the shown text and its operation in one row, so moving an item cannot part them. The text
// points to a string literal, which lasts as long as the program, so menuItemTexts can hand the
// pointer on.
struct MenuItem {
  const char* text;
  Operation operation;
};

// Position is meaning here: menu m is element m − 1 and its item i is element i − 1. Inserting an
// item renumbers those below it. The count of six menus is repeated in menuItemOperation and
// menuItemTexts and has to change with this one.
const std::array<std::vector<MenuItem>, 6> MENU_ITEMS = {{
    {
        {" Load module      ", LOAD_MODULE},
        {" Load song        ", LOAD_SONG},
        {" Load pattern     ", LOAD_PATTERN},
        {" Load PC's STM    ", IMPORT_STM},
        {" Load PC's MTM    ", IMPORT_MTM},
        {" Load Amiga's MOD ", IMPORT_MOD},
        {" Save module      ", SAVE_MODULE},
        {" Save song        ", SAVE_SONG},
        {" Save pattern     ", SAVE_PATTERN},
        {" Save Amiga's MOD ", SAVE_MOD},
        {" Shell            ", SHELL},
        {" Bosskey          ", BOSS_KEY},
        {" Exit             ", EXIT},
    },
    {
        {" Play song        ", PLAY_SONG},
        {" Play pattern     ", PLAY_PATTERN},
        {" Play repeat      ", PLAY_REPEAT},
        {" Play scope       ", PLAY_SCOPE},
        {" Toggle trace     ", TOGGLE_TRACE},
        {" Stop             ", STOP_PLAY},
        {" Song from row    ", PLAY_SONG_FROM_CURSOR},
        {" Pattern from row ", PLAY_PATTERN_FROM_CURSOR},
        {" Play the row     ", PLAY_CURSOR_ROW},
        {" Record           ", TOGGLE_RECORD},
    },
    {
        {" Next pattern     ", NEXT_PATTERN},        {" Previous pattern ", PREVIOUS_PATTERN},
        {" Edit notes       ", EDIT_NOTES},          {" Edit orders      ", EDIT_ORDERS},
        {" Copy             ", COPY_ROWS},           {" Delete           ", DELETE_ROW_RANGE},
        {" Clear            ", CLEAR_ROWS},          {" Clear all        ", CLEAR_ALL},
        {" Pattern length   ", SET_PATTERN_LENGTH},  {" Block start      ", MARK_BLOCK_START},
        {" Block end        ", MARK_BLOCK_END},      {" Copy block       ", COPY_BLOCK},
        {" Cut block        ", CUT_BLOCK},           {" Paste block      ", PASTE_BLOCK},
        {" Paste mixing     ", MIX_PASTE_BLOCK},     {" Clear block      ", CLEAR_BLOCK},
        {" Transpose up     ", TRANSPOSE_UP},        {" Transpose down   ", TRANSPOSE_DOWN},
        {" Octave up        ", TRANSPOSE_OCTAVE_UP}, {" Octave down      ", TRANSPOSE_OCTAVE_DOWN},
        {" Block's sample   ", SET_BLOCK_SAMPLE},    {" Scale volumes    ", SCALE_BLOCK_VOLUMES},
        {" Interpolate      ", INTERPOLATE_BLOCK},
    },
    {
        {" Edit names   ", EDIT_NAMES},
        {" Load samples ", LOAD_SAMPLES},
        {" Save samples ", SAVE_SAMPLES},
        {" Programs     ", SHOW_PROGRAMS},
        {" Memory       ", SHOW_MEMORY_VIEW},
    },
    {
        {" Arrange       ", TOGGLE_ARRANGE},
        {" Link patterns ", TOGGLE_LINK},
        {" Signature     ", SET_SIGNATURE},
        {" Song name     ", SET_SONG_NAME},
        {" Volume        ", SET_VOLUME},
        {" Tempo         ", SET_TEMPO},
    },
    {
        {" Directories   ", DIRECTORIES_DIALOG},
        {" Output        ", OUTPUT_DIALOG},
        {" SB IO-address ", SB_ADDRESS_DIALOG},
        {" PHertz        ", PHERTZ_DIALOG},
        {" IHertz        ", IHERTZ_DIALOG},
        {" Change colors ", COLOUR_DIALOG},
        {" Save config   ", SAVE_CONFIG},
    },
}};

}  // namespace

// The table comes first, and only a code it does not name is tested as a character to type.
std::optional<Operation> characterOperation(uint8_t key) {
  for (const CharacterKey& k : CHARACTER_KEYS)
    if (k.key == key) return k.operation;
  // Codes 0 to 31, 127, 254 and 255 lie outside both ranges, so without a table row they start
  // nothing.
  if ((key >= 32 && key <= 126) || (key >= 128 && key <= 253)) return TYPE_CHARACTER;
  return std::nullopt;
}

// The fallback calls this function again with the plain scan. It ends when a row matches or
// plainScan gives its argument back, so plainScan must settle on a code and not alternate between
// two.
std::optional<Operation> extendedKeyOperation(uint8_t scan) {
  for (const ExtendedKey& k : EXTENDED_KEYS)
    if (k.scan == scan) return k.operation;
  // Shift or Ctrl with a cursor key the tables do not name is the key alone.
  if (const uint8_t plain = plainScan(scan); plain != scan) return extendedKeyOperation(plain);
  return std::nullopt;
}

// Both numbers count from 1. A number out of range gives no operation, so a caller can pass a
// position that holds no item.
std::optional<Operation> menuItemOperation(int menu, int item) {
  // The menu has to be checked before it is used as an index on the next line.
  if (menu < 1 || menu > 6) return std::nullopt;
  const auto& items = MENU_ITEMS[menu - 1];
  // The size is turned into an int to keep the comparison signed. With 13 items, item 13 reads
  // index 12 and item 14 is refused.
  if (item < 1 || item > int(items.size())) return std::nullopt;
  return items[item - 1].operation;
}

// Searches the tables backwards, from operation to keys. CURSOR_LEFT gives Left and then
// Backspace. TYPE_CHARACTER matches every printable code not in the table, yet its list is empty
// because characterName has no name for them.
std::vector<std::string> operationKeys(Operation op) {
  std::vector<std::string> names;
  // Drops keys without a name and keeps a name once, at its first place.
  auto add = [&names](std::string name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  // Walks the table itself, not extendedKeyOperation, so keys that reach the operation only
  // through the plain-key fallback are not listed. The character codes after it come in numeric
  // order, not in table order.
  for (const ExtendedKey& k : EXTENDED_KEYS)
    if (k.operation == op) add(scanName(k.scan));
  // Typing is the editors' own, listed by mode; the named control keys are the table's.
  for (int key = 1; key < 256; ++key)
    if (characterOperation(uint8_t(key)) == op) add(characterName(uint8_t(key)));
  return names;
}

// The returned list stays valid for the rest of the program, so callers may keep the reference.
// Text i − 1 belongs to the item that menuItemOperation numbers i.
const std::vector<const char*>& menuItemTexts(int menu) {
  // Built once, at the first call, and only read afterwards. That call must come after MENU_ITEMS
  // has been initialised, so not from another source's static initialisation.
  static const std::array<std::vector<const char*>, 6> texts = [] {
    std::array<std::vector<const char*>, 6> t;
    for (int m = 0; m < 6; ++m)
      for (const MenuItem& item : MENU_ITEMS[m]) t[m].push_back(item.text);
    return t;
  }();
  // Out-of-range numbers wrap here instead of being refused as in menuItemOperation: 7 gives the
  // first menu's texts.
  return texts[std::size_t(menu - 1) % 6];
}

}  // namespace rux
