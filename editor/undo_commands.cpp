#include "editor/undo_commands.h"

#include <algorithm>
#include <mutex>

#include "editor/dispatch_table.h"
#include "editor/message_line.h"
#include "editor/screen_size.h"
#include "editor/unsaved_work.h"
#include "editor/windows.h"
#include "engine/number_text.h"
#include "engine/sample_table.h"

namespace rux {

namespace {

constexpr int MENU_COUNT = 6;

SongSettings settingsOf(const Editor& e) { return {e.config.iHertz(), e.state.arrangeOn, e.state.linkPatterns}; }

std::string patternText(int pattern) { return "pattern " + decimalText(uint16_t(pattern), 3); }

// The menu item that starts an operation, without its padding ("Load module"); empty when
// no menu has it.
std::string menuTitleOf(Operation op) {
  for (int menu = 1; menu <= MENU_COUNT; ++menu) {
    const auto& texts = menuItemTexts(menu);
    for (int item = 1; item <= int(texts.size()); ++item) {
      if (menuItemOperation(menu, item) != op) continue;
      std::string title = texts[std::size_t(item - 1)];
      title.erase(0, title.find_first_not_of(' '));
      title.erase(title.find_last_not_of(' ') + 1);
      return title;
    }
  }
  return {};
}

// A printable key changed what the cursor of its editing mode was on.
std::string typingName(const Editor& e, const EditCursors& at) {
  switch (at.editMode) {
    case EDIT_ORDERS: {
      int position = std::clamp(at.orderTop + at.orderLine - 1, 1, ORDER_POSITIONS);
      if (at.orderColumn <= 3) return "Order position " + decimalText(uint16_t(position), 3);
      return "Name of " + patternText(e.module.orderList[position]);
    }
    case EDIT_NAMES: return "Name of sample " + hexByteText(uint8_t(at.nameColumn * 8 + at.nameRow - 1));
    default:
      return "Typing in " + rowRangeText(at.topRow + at.cursorLine, at.topRow + at.cursorLine, at.currentPattern);
  }
}

// The step's name when its operation gave none: the typing keys by what they typed on, the
// others by their menu item; an operation in no menu by what it changed.
std::string changeName(const Editor& e, Operation op, const UndoStep& step) {
  const EditCursors& at = step.placeBefore;
  if (op == Operation::TYPE_CHARACTER) return typingName(e, at);
  if (op == Operation::DELETE_ROW_AT_CURSOR)
    return "Delete " + rowRangeText(at.topRow + at.cursorLine, at.topRow + at.cursorLine, at.currentPattern);
  if (std::string title = menuTitleOf(op); !title.empty()) return title;
  const ImageChange& c = step.change;
  if (c.patterns.size() == 1 && !c.song && !c.slots && !c.names && c.blocks.empty())
    return "Change in " + patternText(c.patterns.front().pattern);
  return "Change";
}

void recordCommand(Editor& e) {
  const RunningCommand& command = e.history.command;
  e.history.steps.record(e.module, settingsOf(e), command.before, e.state.cursors(), [&](UndoStep& step) {
    const OperationRules& rules = e.operations.rules(command.operation);
    step.name = command.name.empty() ? changeName(e, command.operation, step) : command.name;
    step.playingRefusal = rules.playingRefusal;
    step.stopsPlay = rules.stopsPlay;
  });
}

// A song that plays while the command would replace it: the command refuses by itself, and
// there is nothing to ask.
bool mayReplaceSong(Editor& e, const OperationRules& rules) {
  if (!rules.replacesSong) return true;
  if (!rules.playingRefusal.empty() && e.engine.isPlaying()) return true;
  return songMayGo(e);
}

// Where a paragraph of pattern rows lies once the patterns moved from `before` to `after`: the
// same row of the same pattern, or its endRow when the pattern no longer has that row.
Paragraph movedRow(const PatternPlaces& before, const PatternPlaces& after, Paragraph paragraph) {
  auto above = std::upper_bound(before.begin(), before.end(), paragraph,
                                [](Paragraph p, const PatternPlace& place) { return p < place.segment; });
  if (above == before.begin()) return paragraph;
  std::size_t pattern = std::size_t(above - before.begin()) - 1;
  uint32_t row = uint32_t(paragraph - before[pattern].segment);
  if (row > before[pattern].rows) return paragraph;  // past the patterns: nothing there moved
  return Paragraph(after[pattern].segment + std::min<uint32_t>(row, after[pattern].rows));
}

// The engine reads what the restore changed: its tables follow, under the engine lock.
void tellEngine(Editor& e, const UndoHistory::Restored& restored, uint16_t iHertzBefore) {
  const RestoredParts& parts = restored.parts;
  if (restored.settings.iHertz != iHertzBefore) e.engine.buildStepTables(e.config.pHertz(), e.config.iHertz());
  if (parts.samples) sendSampleTable(e.module, e.engine);
  if (parts.masterVolume) e.engine.buildVolumeTables(e.module.header.masterVolume);
  if (parts.placesAfter && e.engine.isPlaying())
    e.engine.followMovedRows([&](Paragraph p) { return movedRow(*parts.placesBefore, *parts.placesAfter, p); });
}

void stepThroughHistory(Editor& e, bool undo) {
  UndoHistory& history = e.history.steps;
  // A change made outside any command is the last change: it is a step of its own.
  EditCursors here = e.state.cursors();
  history.record(e.module, settingsOf(e), here, here, [](UndoStep& step) { step.name = "Change"; });
  const UndoStep* step = undo ? history.undoable() : history.redoable();
  if (!step) {
    showMessageLine(e, undo ? NOTHING_TO_UNDO_TEXT : NOTHING_TO_REDO_TEXT);
    return;
  }
  if (e.engine.isPlaying()) {
    if (!step->playingRefusal.empty()) {
      messageAndWait(e, step->playingRefusal);
      return;
    }
    if (step->stopsPlay) e.run(Operation::STOP_PLAY);
  }
  std::string report = (undo ? "Undo: " : "Redo: ") + step->name;
  const uint16_t iHertzBefore = e.config.iHertz();
  UndoHistory::Restored restored;
  {
    std::lock_guard lock(e.engine.mutex());
    restored = undo ? history.undo(e.module) : history.redo(e.module);
    e.config.setIHertz(restored.settings.iHertz);
    tellEngine(e, restored, iHertzBefore);
  }
  e.state.arrangeOn = restored.settings.arrangeOn;
  e.state.linkPatterns = restored.settings.linkPatterns;
  // The sampler holds the samples as they were: they go to it again at the next play.
  if (restored.parts.samples || restored.settings.iHertz != iHertzBefore) e.state.akaiLoaded = false;
  e.state.cursors() = restored.place;
  // The cursor was kept on a screen of its own size then: it comes back into this one.
  e.state.fitViewTo(e.module.patterns[std::clamp(e.state.currentPattern, 0, PATTERNS - 1)].rows);
  keepEditCursorInView(e);
  e.state.refreshMask = REFRESH_ALL;
  showMessageLine(e, report);
}

void undoLastStep(Editor& e) { stepThroughHistory(e, true); }
void redoNextStep(Editor& e) { stepThroughHistory(e, false); }

// Ends the running command however its operation returns.
struct CommandScope {
  explicit CommandScope(RunningCommand& command) : command(command) { command.running = true; }
  ~CommandScope() { command.running = false; }
  RunningCommand& command;
};

}  // namespace

void runCommand(Editor& e, Operation op) {
  RunningCommand& command = e.history.command;
  const OperationRules& rules = e.operations.rules(op);
  if (command.running) {
    if (!mayReplaceSong(e, rules)) return;
    command.operation = op;
    e.run(op);
    return;
  }
  if (!e.history.steps.started()) e.history.steps.start(e.module, settingsOf(e));
  clearMessageLine(e);
  if (!mayReplaceSong(e, rules)) return;
  command.operation = op;
  command.before = e.state.cursors();
  command.name.clear();
  {
    CommandScope scope(command);
    e.run(op);
  }
  recordCommand(e);
}

void nameChange(Editor& e, std::string name) {
  if (e.history.command.running) e.history.command.name = std::move(name);
}

std::string rowRangeText(int first, int last, int pattern) {
  std::string rows =
      first == last ? "row " + std::to_string(first) : "rows " + std::to_string(first) + ".." + std::to_string(last);
  return rows + " of " + patternText(pattern);
}

void registerUndoOperations(OperationTable& t) {
  t.define(Operation::UNDO, undoLastStep);
  t.define(Operation::REDO, redoNextStep);
}

}  // namespace rux
