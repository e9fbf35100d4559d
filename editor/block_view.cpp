#include "editor/block_view.h"

#include <algorithm>

#include "editor/order_editor.h"
#include "editor/pattern_view.h"
#include "editor/screen_layout.h"

namespace rux {

namespace {

// The cells of a track's field where each of its four fields begins and ends.
constexpr int FIELD_FIRST_CELL[TRACK_FIELDS] = {0, 5, 8, 12};
constexpr int FIELD_LAST_CELL[TRACK_FIELDS] = {2, 6, 10, 13};
// The order list's lines in the top boxes: the cells of a line; the compact screen's order
// strip: the three digits of a pattern number.
constexpr int ORDER_LAST_COLUMN = 78;
constexpr int ORDER_STRIP_DIGITS = 3;

// The screen cells a block covers: lines of a window (0-based) and a run of columns.
struct CellSpan {
  int firstRow, lastRow;  // screen rows
  int firstColumn, lastColumn;
  bool holds(int row, int column) const {
    return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
  }
};

int fieldColumn(int field, const int (&cells)[TRACK_FIELDS]) {
  return trackFieldColumn(field / TRACK_FIELDS) + cells[field % TRACK_FIELDS];
}

// Where the order list stands: its first line's row, its lines, the columns of a line; nothing
// when no part of the screen shows it.
struct OrderPlace {
  int firstRow, lines, firstColumn, lastColumn;
};
std::optional<OrderPlace> orderPlace(const ScreenLayout& layout) {
  if (layout.topBoxes) return OrderPlace{ORDER_LIST_ROW, ORDER_LINES, ORDER_LIST_COLUMN, ORDER_LAST_COLUMN};
  if (layout.orderStrip)
    return OrderPlace{layout.patternRow(1), layout.patternLines, ORDER_STRIP_COLUMN,
                      ORDER_STRIP_COLUMN + ORDER_STRIP_DIGITS - 1};
  return std::nullopt;
}

// The part of the shown pattern's block that the window shows.
std::optional<CellSpan> patternSpan(const Editor& e) {
  if (e.mark.pattern != e.state.currentPattern) return std::nullopt;
  const std::optional<PatternBlock> block = markedRows(e.mark, e.module);
  if (!block) return std::nullopt;
  const ScreenLayout& layout = e.screen.layout();
  const int first = std::max(block->firstRow, e.state.topRow);
  const int last = std::min(block->lastRow, e.state.topRow + layout.patternLines - 1);
  if (first > last) return std::nullopt;
  return CellSpan{layout.patternRow(1 + first - e.state.topRow), layout.patternRow(1 + last - e.state.topRow),
                  fieldColumn(block->firstField, FIELD_FIRST_CELL), fieldColumn(block->lastField, FIELD_LAST_CELL)};
}

std::optional<CellSpan> orderSpan(const Editor& e) {
  const std::optional<PositionBlock> block = markedPositions(e.mark);
  const std::optional<OrderPlace> place = orderPlace(e.screen.layout());
  if (!block || !place) return std::nullopt;
  const int first = std::max(block->first, e.state.orderTop);
  const int last = std::min(block->last, e.state.orderTop + place->lines - 1);
  if (first > last) return std::nullopt;
  return CellSpan{place->firstRow + first - e.state.orderTop, place->firstRow + last - e.state.orderTop,
                  place->firstColumn, place->lastColumn};
}

void colourSpan(Editor& e, const CellSpan& span) {
  const uint8_t colour = e.screen.colour(COLOUR_BLOCK);
  for (int row = span.firstRow; row <= span.lastRow; ++row)
    for (int column = span.firstColumn; column <= span.lastColumn; ++column) e.screen.setAttribute(row, column, colour);
}

// A window's lines in the template's colours, then the block's cells.
void recolour(Editor& e, int firstRow, int lines, int firstColumn, int lastColumn,
              const std::optional<CellSpan>& span) {
  for (int line = 0; line < lines; ++line) e.screen.paintTemplateColours(firstRow + line, firstColumn, lastColumn);
  if (span) colourSpan(e, *span);
}

}  // namespace

void paintBlock(Editor& e) {
  if (e.state.screenState != SCREEN_NORMAL) return;
  const std::optional<CellSpan> pattern = patternSpan(e);
  const std::optional<CellSpan> orders = orderSpan(e);
  if (!pattern && !orders && !e.blockView.patternColoured && !e.blockView.ordersColoured) return;
  const ScreenLayout& layout = e.screen.layout();
  if (pattern || e.blockView.patternColoured) {
    recolour(e, layout.patternRow(1), layout.patternLines, PATTERN_INNER_FIRST_COLUMN, PATTERN_INNER_LAST_COLUMN,
             pattern);
    if (e.state.traceBarLine) drawTraceBar(e, e.state.traceBarLine);
  }
  const std::optional<OrderPlace> place = orderPlace(layout);
  if (place && (orders || e.blockView.ordersColoured))
    recolour(e, place->firstRow, place->lines, place->firstColumn, place->lastColumn, orders);
  e.blockView = {pattern.has_value(), orders.has_value()};
  e.run(Operation::SHOW_EDIT_CURSOR);
}

std::optional<uint8_t> blockAttributeAt(const Editor& e, int row, int column) {
  for (const std::optional<CellSpan>& span : {patternSpan(e), orderSpan(e)})
    if (span && span->holds(row, column)) return e.screen.colour(COLOUR_BLOCK);
  return std::nullopt;
}

}  // namespace rux
