#include "editor/status_area.h"

#include <algorithm>

#include "editor/block_view.h"
#include "editor/level_meters.h"
#include "editor/message_line.h"
#include "editor/order_editor.h"
#include "editor/pattern_view.h"
#include "editor/piano_keys.h"
#include "editor/recording.h"
#include "engine/number_text.h"
#include "engine/output_codes.h"

namespace rux {

namespace {

constexpr uint32_t MIDI_CLOCK_RATE = 768;

std::string onOff(bool on) { return on ? "On " : "Off"; }

// Order positions count from 1. A position outside the list reads as pattern 0, so callers need
// not check the range.
uint8_t orderValue(const Module& module, int position) {
  return position >= 1 && position <= ORDER_POSITIONS ? module.orderList[position] : 0;
}

// A field that the top boxes and the compact screen's status line both show: its row and
// column in the boxes, its column in the status line (the template of each has its label).
struct SharedField {
  int boxRow, boxColumn, lineColumn;
};
constexpr SharedField CLOCK_MINUTES{2, 9, 1};
constexpr SharedField CLOCK_SECONDS{2, 13, 5};
constexpr SharedField CLOCK_MILLISECONDS{2, 16, 8};
constexpr SharedField BAR_NUMBER{2, 29, 16};
constexpr SharedField BAR_ROW{2, 34, 21};
constexpr SharedField TEMPO{2, 48, 30};
constexpr SharedField PATTERN_NUMBER{6, 41, 42};
constexpr SharedField FREE_MEMORY{8, 12, 51};

// Writes a shared field where the layout shows it, if it shows it.
void putField(Screen& s, const SharedField& field, std::string_view text) {
  const ScreenLayout& layout = s.layout();
  if (layout.topBoxes)
    s.putText(field.boxRow, field.boxColumn, text);
  else if (layout.statusLine != NOT_SHOWN)
    s.putText(layout.statusLine, field.lineColumn, text);
}

void paintSampleNames(Editor& e) {
  const ScreenLayout& layout = e.screen.layout();
  if (!layout.namesShown()) return;
  for (int i = 0; i < SAMPLE_SLOTS; ++i)
    e.screen.putText(layout.namesRow(1 + i % 8), 6 + 20 * (i / 8), e.module.samples[i].name.str());
}

// The order list in the top boxes (17 lines from orderTop), or its pattern numbers beside a
// compact screen's pattern window, as many as the window has lines.
void paintOrderWindow(Editor& e) {
  const ScreenLayout& layout = e.screen.layout();
  if (layout.topBoxes)
    for (int i = 0; i < ORDER_LINES; ++i) {
      int position = e.state.orderTop + i;
      uint8_t pattern = orderValue(e.module, position);
      e.screen.putText(ORDER_LIST_ROW + i, ORDER_LIST_COLUMN,
                       decimalText(uint16_t(position), 3) + ": " + decimalText(pattern, 3) + " " +
                           e.module.patterns[pattern].name.str());
    }
  if (layout.orderStrip)
    for (int line = 1; line <= layout.patternLines; ++line) {
      int position = e.state.orderTop + line - 1;
      e.screen.putText(layout.patternRow(line), ORDER_STRIP_COLUMN,
                       position <= ORDER_POSITIONS ? decimalText(orderValue(e.module, position), 3) : "   ");
    }
}

const PatternSlot& currentSlot(const Editor& e) {
  return e.module.patterns[std::clamp(e.state.currentPattern, 0, PATTERNS - 1)];
}

// The items of the top boxes alone (the info box and the track box).
void paintBoxItem(Editor& e, int bit) {
  const SongHeader& song = e.module.header;
  Screen& s = e.screen;
  switch (bit) {
    case 3: s.putText(7, 41, decimalText(currentSlot(e).rows, 3)); break;
    case 4: s.putText(7, 12, decimalText(song.masterVolume, 3)); break;
    case 5: s.putText(5, 12, decimalText(e.config.pHertz(), 5)); break;
    case 6: s.putText(9, 12, onOff(e.state.arrangeOn)); break;
    case 9: s.putText(6, 12, decimalText(e.config.iHertz(), 5)); break;
    case 10: s.putText(8, 41, decimalText(song.signatureTop, 2) + "/" + decimalText(song.signatureBottom, 2)); break;
    case 11: s.putText(12, 12, song.name.str()); break;
    case 12:
      for (int t = 0; t < 4; ++t) s.putText(15 + t, 52, onOff(e.state.trackOn[t]));
      break;
    case 13: s.putText(10, 12, onOff(e.state.linkPatterns)); break;
    case 16: s.putText(5, 41, decimalText(uint16_t(e.state.topRow + e.state.cursorLine), 3)); break;
    case 17: s.putText(11, 12, onOff(e.state.traceOn)); break;
    case 21: paintRecordMark(e); break;
    default: break;
  }
}

// One status item of refreshMask.
void paintItem(Editor& e, int bit) {
  const SongHeader& song = e.module.header;
  Screen& s = e.screen;
  switch (bit) {
    case 15:
      s.paintTemplate();
      e.blockView = {};
      e.run(Operation::SHOW_EDIT_CURSOR);
      break;
    case 14: paintSampleNames(e); break;
    case 0:
      paintPatternRows(s, e.module, std::clamp(e.state.currentPattern, 0, PATTERNS - 1), e.state.topRow,
                       currentSlot(e).rows + 1);
      break;
    case 1: paintOrderWindow(e); break;
    case 2: putField(s, PATTERN_NUMBER, decimalText(uint16_t(e.state.currentPattern), 3)); break;
    case 7: putField(s, TEMPO, decimalText(song.tempoWhole, 3) + "." + decimalText(song.tempoThousandths, 3)); break;
    case 8:
      putField(s, FREE_MEMORY,
               decimalTextLong(uint32_t(std::max<int32_t>(0, e.module.freeParagraphs())) * PARAGRAPH_BYTES, 6));
      break;
    case 18: paintMessageLine(e); break;
    case 19: paintPianoKeyFields(e); break;
    case 20: paintBlock(e); break;
    default:
      if (s.layout().topBoxes) paintBoxItem(e, bit);
      break;
  }
}

}  // namespace

void paintRefreshMask(Editor& editor) {
  static constexpr int ORDER[] = {15, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};
  uint32_t mask = editor.state.refreshMask;
  editor.state.refreshMask = 0;
  // The block's colour goes with the rows and positions painted under it.
  if (mask & (REFRESH_SCREEN | REFRESH_PATTERN | REFRESH_ORDERS)) mask |= REFRESH_BLOCK;
  for (int bit : ORDER)
    if (mask & (1u << bit)) paintItem(editor, bit);
}

ClockText clockText(uint32_t elapsedTicks, uint32_t ticksPerSecond) {
  // A rate of 0 counts as 1 to avoid dividing by zero. For 50,000 ticks at 768 a second, a minute
  // is 46,080 ticks, leaving 3,920; these hold 5 seconds, and the last 80 ticks make 104
  // milliseconds.
  uint32_t t = std::max<uint32_t>(ticksPerSecond, 1);
  uint32_t minutes = elapsedTicks / (t * 60);
  uint32_t rest = elapsedTicks - minutes * t * 60;
  uint32_t seconds = rest / t;
  rest -= seconds * t;
  // The product is formed in 64 bits because it passes the 32-bit range once rest exceeds
  // 4,294,967.
  uint32_t milliseconds = uint32_t(uint64_t(rest) * 1000 / t);
  return {decimalTextLong(minutes, 3), decimalTextLong(seconds, 2), decimalTextLong(milliseconds, 3)};
}

uint32_t clockRate(const ConfigBlock& config) {
  return isMidiOutput(config.outputDevice()) ? MIDI_CLOCK_RATE : config.pHertz();
}

BarText barText(uint32_t rowsPlayed, uint16_t signatureTop) {
  // A signature of 0 rows a bar (a damaged file) counts as 1 rather than dividing by zero.
  uint32_t rowsPerBar = std::max<uint16_t>(signatureTop, 1);
  uint32_t bar = rowsPlayed / rowsPerBar;
  // Bars and rows are shown from 1: with 16 rows a bar, 37 rows played give bar 3, row 6.
  return {decimalTextLong(bar + 1, 4), decimalTextLong(rowsPlayed % rowsPerBar + 1, 2)};
}

void paintPlayStatus(Editor& e) {
  Engine& engine = e.engine;
  Screen& s = e.screen;
  // The row that plays, not the one read next: row 001 shows while it plays.
  const PlayedRow played = engine.lastPlayedRow();
  const int position = played.position;
  if (s.layout().topBoxes) {
    s.putText(9, 41, decimalText(uint16_t(played.row + 1), 3));
    int pattern = e.state.playingPattern(orderValue(e.module, position));
    s.putText(10, 41, decimalText(uint16_t(pattern), 3));
    s.putText(11, 41, decimalText(uint16_t(position), 3));
    for (int t = 1; t <= 4; ++t) s.putText(14 + t, 34, e.module.samples[engine.trackSample(t) & 31].name.str());
  }
  drawLevelMeters(s, engine, e.module.arena);

  e.state.elapsedTicks += engine.takeTickCount();
  ClockText clock = clockText(e.state.elapsedTicks, clockRate(e.config));
  putField(s, CLOCK_MINUTES, clock.minutes);
  putField(s, CLOCK_SECONDS, clock.seconds);
  putField(s, CLOCK_MILLISECONDS, clock.milliseconds);

  e.state.rowsPlayed += engine.takeRowCount();
  BarText bar = barText(e.state.rowsPlayed, e.module.header.signatureTop);
  putField(s, BAR_NUMBER, bar.bar);
  putField(s, BAR_ROW, bar.row);
}

}  // namespace rux
