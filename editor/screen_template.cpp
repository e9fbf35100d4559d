// The editor screen as RUX paints it before any value is written: every label and frame, and
// the colour role of every cell. The 80 × 50 screen is the source of the parts; a screen of
// another size takes each part's rows from it to where its layout puts the part.
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/screen.h"
#include "model/cp437.h"

namespace rux {

namespace {

// The entries of ROWS cover screen rows 0 to 49 without a gap, and the constructor relies on that:
// a row that no entry covers would keep the zero bytes both arrays start with.
struct TemplateRow {
  int first;  // first screen row of the entry
  int last;   // last screen row (rows 15..18 and 22..37 repeat one entry)
  std::string_view text;
  // Colour runs: "first-last letter" or "column letter", separated by spaces.
  std::string_view colours;
};

// A letter is 'A' plus a colour role, so D is role 3 (COLOUR_INFO_TEXTS) and E is role 4
// (COLOUR_INFO_DATA). The run 12-16E is the five cells that the five-digit PHertz and IHertz
// values fill from column 12.
constexpr std::string_view INFO_ROW_COLOURS = "0C 1-11D 12-16E 17-40D 41-43E 44-55D 56C 57-58A 59H 60-78G 79H";
// Differs from INFO_ROW_COLOURS in the first value field, which is three cells wide (12-14E) for
// values such as the volume or On and Off.
constexpr std::string_view COUNT_ROW_COLOURS = "0C 1-11D 12-14E 15-40D 41-43E 44-55D 56C 57-58A 59H 60-78G 79H";
// The name fields start at columns 6, 26, 46 and 66, the step of 20 that paintSampleNames uses.
// The last field has 13 cells instead of 15 because the frame stands in column 79.
constexpr std::string_view SAMPLE_ROW_COLOURS = "0I 1-5P 6-20Q 21-25P 26-40Q 41-45P 46-60Q 61-65P 66-78Q 79I";
constexpr std::string_view BLANK_ROW =
    "                                                                                ";

// Text, colour runs and the columns used by the status area must agree, because putText leaves the
// attributes alone and a value takes the colour of the cells it lands on. The tempo, written at
// row 2 from column 48 as "120.000", fills 48-50E, the point at 51D and 52-54E. Moving a field
// therefore means changing the text, its runs and the call that writes it.
const TemplateRow ROWS[] = {
    {0, 0, "       File       Play       Edit       Samples       Options       SetUp       ", "0-79B"},
    {1, 1, "┌───────────────────┐ ┌──────────────┐ ┌────────────────┐  ┌───────────────────┐",
     "0-20C 21A 22-37C 38A 39-56C 57-58A 59-79H"},
    {2, 2, "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo:    .    │  │                   │",
     "0C 1-8D 9-11E 12D 13-14E 15D 16-18E 19D 20C 21A 22C 23-28D 29-32E 33D 34-35E 36D 37C 38A 39C "
     "40-47D 48-50E 51D 52-54E 55D 56C 57-58A 59H 60-78G 79H"},
    {3, 3, "└───────────────────┘ └──────────────┘ └────────────────┘  │                   │",
     "0-20C 21A 22-37C 38A 39-56C 57-58A 59H 60-78G 79H"},
    {4, 4, "┌───────────────────────────────────────────────────────┐  │                   │",
     "0-56C 57-58A 59H 60-78G 79H"},
    {5, 5, "│ PHertz:        Hz           Note:                     │  │                   │", INFO_ROW_COLOURS},
    {6, 6, "│ IHertz:        Hz           Pattern:                  │  │                   │", INFO_ROW_COLOURS},
    {7, 7, "│ Volume:      %              Length:                   │  │                   │", COUNT_ROW_COLOURS},
    {8, 8, "│ Free mem:       B           Signature:                │  │                   │",
     "0C 1-11D 12-17E 18-40D 41-42E 43D 44-45E 46-55D 56C 57-58A 59H 60-78G 79H"},
    {9, 9, "│ Arrange:                    Note:      001            │  │                   │", COUNT_ROW_COLOURS},
    {10, 10, "│ Link:                       Pattern:   001            │  │                   │", COUNT_ROW_COLOURS},
    {11, 11, "│ Trace:                      Order:     001            │  │                   │", COUNT_ROW_COLOURS},
    {12, 12, "│ Song:                                                 │  │                   │",
     "0C 1-7D 8-55E 56C 57-58A 59H 60-78G 79H"},
    {13, 13, "└───────────────────────────────────────────────────────┘  │                   │",
     "0-56C 57-58A 59H 60-78G 79H"},
    {14, 14, "┌───────────────────────────────────────────────────────┐  │                   │",
     "0-56I 57-58A 59H 60-78G 79H"},
    {15, 18, "│ Track #:                                      00      │  │                   │",
     "0I 1-9D 10-21K 22-24L 25-28M 29-55E 56I 57-58A 59H 60-78G 79H"},
    {19, 19, "└───────────────────────────────────────────────────────┘  └───────────────────┘", "0-56I 57-58A 59-79H"},
    {20, 20, BLANK_ROW, "0-79A"},
    {21, 21, "     ┌────────────────┬────────────────┬────────────────┬────────────────┐      ", "0-4A 5-73I 74-79A"},
    {22, 37, "     │                │                │                │                │      ",
     "0A 1-3F 4A "
     "5I 6J 7-9F 10-11J 12-13N 14J 15-17O 18J 19-20O 21J "
     "22I 23J 24-26F 27-28J 29-30N 31J 32-34O 35J 36-37O 38J "
     "39I 40J 41-43F 44-45J 46-47N 48J 49-51O 52J 53-54O 55J "
     "56I 57J 58-60F 61-62J 63-64N 65J 66-68O 69J 70-71O 72J "
     "73I 74-79A"},
    {38, 38, "     └────────────────┴────────────────┴────────────────┴────────────────┘      ", "0-4A 5-73I 74-79A"},
    {39, 39, BLANK_ROW, "0-79A"},
    {40, 40, "┌──────────────────────────────────────────────────────────────────────────────┐", "0-79I"},
    {41, 41, "│ 00:                 08:                 10:                 18:              │", SAMPLE_ROW_COLOURS},
    {42, 42, "│ 01:                 09:                 11:                 19:              │", SAMPLE_ROW_COLOURS},
    {43, 43, "│ 02:                 0A:                 12:                 1A:              │", SAMPLE_ROW_COLOURS},
    {44, 44, "│ 03:                 0B:                 13:                 1B:              │", SAMPLE_ROW_COLOURS},
    {45, 45, "│ 04:                 0C:                 14:                 1C:              │", SAMPLE_ROW_COLOURS},
    {46, 46, "│ 05:                 0D:                 15:                 1D:              │", SAMPLE_ROW_COLOURS},
    {47, 47, "│ 06:                 0E:                 16:                 1E:              │", SAMPLE_ROW_COLOURS},
    {48, 48, "│ 07:                 0F:                 17:                 1F:              │", SAMPLE_ROW_COLOURS},
    {49, 49, "└──────────────────────────────────────────────────────────────────────────────┘", "0-79I"},
};

// Applies "first-last letter" runs to one row of colour letters.
void applyColourRuns(std::string_view runs, char* letters) {
  std::size_t at = 0;
  while (at < runs.size()) {
    while (at < runs.size() && runs[at] == ' ') ++at;
    // With trailing spaces an empty run would parse as column 0 and store a zero letter in the
    // row's first cell.
    if (at >= runs.size()) break;
    char* end = nullptr;
    // The copy gives strtol a zero-terminated string that holds this run alone. For the last run
    // find returns npos, and substr then takes the rest of the text.
    std::string run(runs.substr(at, runs.find(' ', at) - at));
    long first = std::strtol(run.c_str(), &end, 10);
    long last = first;
    // For "12-16E" the first call stops at '-' and this one reads 16, leaving end on the letter E.
    // Starting at end + 1 matters, as strtol would otherwise take the '-' as a sign. For "56C" end
    // is already on the letter and last stays 56.
    if (*end == '-') last = std::strtol(end + 1, &end, 10);
    // The column limit keeps a run inside its row: letters points into one array shared by all
    // rows, so a longer run would recolour the next one.
    for (long c = first; c <= last && c < SCREEN_COLUMNS; ++c) letters[c] = *end;
    at += run.size();
  }
}

// One row of a template: its characters and colour letters.
struct TemplateLine {
  std::array<uint8_t, SCREEN_COLUMNS> characters{};
  std::array<char, SCREEN_COLUMNS> letters{};
};

TemplateLine lineOf(std::string_view utf8Text, std::string_view colours) {
  TemplateLine line;
  std::string text = utf8ToCp437(utf8Text);
  for (int c = 0; c < SCREEN_COLUMNS; ++c) line.characters[c] = c < int(text.size()) ? uint8_t(text[c]) : ' ';
  applyColourRuns(colours, line.letters.data());
  return line;
}

// The 80 × 50 screen, row by row.
const std::array<TemplateLine, SCREEN_ROWS>& classicLines() {
  static const std::array<TemplateLine, SCREEN_ROWS> lines = [] {
    std::array<TemplateLine, SCREEN_ROWS> all;
    for (const TemplateRow& entry : ROWS)
      for (int row = entry.first; row <= entry.last; ++row) {
        all[row] = lineOf(entry.text, entry.colours);
        // The track rows carry their number where the template text has '#'.
        for (uint8_t& ch : all[row].characters)
          if (ch == '#' && row >= 15 && row <= 18) ch = uint8_t('1' + row - 15);
      }
    return all;
  }();
  return lines;
}

// The compact screen's status line: clock, bar, tempo, the current pattern, free memory and,
// while piano keys are on, their octave, step and sample (the values are written where
// status_area.cpp and piano_keys.cpp say).
const TemplateLine& statusLine() {
  static const TemplateLine line =
      lineOf(" 000:00.000 Bar 0001 01 Tempo    .    Pat     Free                              ",
             "0-79D 1-3E 5-6E 8-10E 16-19E 21-22E 30-32E 34-36E 42-44E 51-56E 62E 69-70E 76-77E");
  return line;
}

// The order list's pattern numbers beside a compact screen's pattern window: a narrow box in
// the columns right of the window, its frames on the window's frame rows.
constexpr std::string_view STRIP_TOP = "┌───┐";
constexpr std::string_view STRIP_LINE = "│   │";
constexpr std::string_view STRIP_BOTTOM = "└───┘";
constexpr std::string_view STRIP_FRAME_COLOURS = "0-4H";
constexpr int STRIP_CELLS = 5;
constexpr std::string_view STRIP_LINE_COLOURS = "0H 1-3G 4H";

}  // namespace

ScreenTemplate::ScreenTemplate(const ScreenLayout& layout)
    : rows_(layout.rows),
      characters_(std::size_t(layout.rows) * SCREEN_COLUMNS, ' '),
      letters_(std::size_t(layout.rows) * SCREEN_COLUMNS, 'A') {
  // Cells of a template line to a row of this screen from a column on.
  auto put = [this](int row, const TemplateLine& line, int column = 0, int cells = SCREEN_COLUMNS) {
    if (row < 0 || row >= rows_) return;
    for (int c = 0; c < cells && column + c < SCREEN_COLUMNS; ++c) {
      characters_[std::size_t(row * SCREEN_COLUMNS + column + c)] = line.characters[c];
      letters_[std::size_t(row * SCREEN_COLUMNS + column + c)] = line.letters[c];
    }
  };
  const auto& classic = classicLines();
  put(0, classic[0]);
  if (layout.topBoxes)
    for (int row = TOP_BOXES_FIRST_ROW; row <= TOP_BOXES_LAST_ROW; ++row) put(row, classic[row]);
  if (layout.statusLine != NOT_SHOWN) put(layout.statusLine, statusLine());
  put(layout.patternTop, classic[CLASSIC_PATTERN_TOP]);
  for (int line = 1; line <= layout.patternLines; ++line)
    put(layout.patternRow(line), classic[CLASSIC_PATTERN_TOP + 1]);
  put(layout.patternBottom(), classic[CLASSIC_PATTERN_TOP + 1 + DEFAULT_PATTERN_LINES]);
  if (layout.orderStrip) {
    static const TemplateLine top = lineOf(STRIP_TOP, STRIP_FRAME_COLOURS);
    static const TemplateLine middle = lineOf(STRIP_LINE, STRIP_LINE_COLOURS);
    static const TemplateLine bottom = lineOf(STRIP_BOTTOM, STRIP_FRAME_COLOURS);
    put(layout.patternTop, top, ORDER_STRIP_LEFT, STRIP_CELLS);
    for (int line = 1; line <= layout.patternLines; ++line)
      put(layout.patternRow(line), middle, ORDER_STRIP_LEFT, STRIP_CELLS);
    put(layout.patternBottom(), bottom, ORDER_STRIP_LEFT, STRIP_CELLS);
  }
  put(layout.messageRow, classic[CLASSIC_MESSAGE_ROW]);
  if (layout.namesShown())
    for (int row = 0; row < NAMES_BOX_ROWS; ++row) put(layout.namesTop + row, classic[CLASSIC_NAMES_TOP + row]);
}

}  // namespace rux
