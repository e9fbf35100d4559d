/*
 * Keeps an image of the module as last recorded and the changes between such states, with a
 * position that undo moves back and redo moves forward. Recording compares the module with the
 * image, drops the steps past the position, appends the change and trims the oldest steps. Undo
 * and redo work from that same image, so edits must be recorded before either runs.
 */
#include "model/undo_history.h"

namespace rux {

void UndoHistory::start(const Module& module, const SongSettings& settings) {
  steps_.clear();
  next_ = 0;
  stepBytes_ = 0;
  present_ = imageOf(module, store_);
  settings_ = settings;
  filedSong_ = filedSamples_ = present_;
  started_ = true;
}

const UndoStep* UndoHistory::record(const Module& module, const SongSettings& settings, const EditCursors& before,
                                    const EditCursors& after, const StepLabel& label) {
  // Without a start there is no earlier state to return to: this call only takes the baseline, and
  // its edit gets no step.
  if (!started_) {
    start(module, settings);
    return nullptr;
  }
  ImageChange change = takeChanges(module, present_, store_);
  if (change.empty() && settings == settings_) return nullptr;
  // A new change after undos: what was undone can no longer be redone.
  while (steps_.size() > next_) {
    stepBytes_ -= costOf(steps_.back());
    steps_.pop_back();
  }
  UndoStep& step = steps_.emplace_back();
  step.placeBefore = before;
  step.placeAfter = after;
  step.settingsBefore = settings_;
  step.settingsAfter = settings;
  step.change = std::move(change);
  // The label runs before the cost is taken: costOf counts the name's capacity, and the same
  // amount must come off stepBytes_ when the step goes.
  if (label) label(step);
  settings_ = settings;
  next_ = steps_.size();
  stepBytes_ += costOf(step);
  keepWithinLimits();
  return &steps_.back();
}

UndoHistory::Restored UndoHistory::undo(Module& module) {
  if (next_ == 0) return {{}, settings_, {}};
  --next_;
  return move(module, steps_[next_], true);
}

UndoHistory::Restored UndoHistory::redo(Module& module) {
  if (next_ >= steps_.size()) return {{}, settings_, {}};
  ++next_;
  return move(module, steps_[next_ - 1], false);
}

UndoHistory::Restored UndoHistory::move(Module& module, const UndoStep& step, bool undone) {
  Restored restored{restoreChange(module, present_, step.change, undone),
                    undone ? step.settingsBefore : step.settingsAfter, undone ? step.placeBefore : step.placeAfter};
  settings_ = restored.settings;
  return restored;
}

// Works on a copy of present_, so edits not yet recorded are still found by the next record().
ModuleImage UndoHistory::imageNow(const Module& module) {
  ModuleImage now = present_;
  takeChanges(module, now, store_);
  return now;
}

void UndoHistory::markFiled(const Module& module, FiledPart part) {
  // Before the start everything is as filed: the start takes the module as it then is.
  if (!started_) return;
  ModuleImage now = imageNow(module);
  if (part != FiledPart::SAMPLE_DATA) filedSong_ = now;
  if (part != FiledPart::SONG) filedSamples_ = now;
}

bool UndoHistory::changedSinceFiled(const Module& module) {
  if (!started_) return false;
  ModuleImage now = imageNow(module);
  return !sameSongPart(now, filedSong_) || !sameSampleData(now, filedSamples_);
}

std::size_t UndoHistory::costOf(const UndoStep& step) {
  return sizeof(UndoStep) + step.name.capacity() + step.change.ownBytes();
}

void UndoHistory::keepWithinLimits() {
  // The newest step always stays: it is the one the user would undo first.
  while (steps_.size() > 1 && (steps_.size() > limits_.steps || heldBytes() > limits_.bytes)) {
    stepBytes_ -= costOf(steps_.front());
    steps_.pop_front();
    // The remaining steps move down one index: with 1001 steps and a limit of 1000, next_ goes
    // from 1001 to 1000.
    --next_;
  }
}

}  // namespace rux
