#pragma once
// The song's undo and redo: every state the song was in after a command, kept as the changes
// from one state to the next (model/module_image.h), with the cursor where each change was
// made and the settings beside the module that the change moved (IHertz, Arrange, Link). It
// also keeps what was last loaded or saved, so that the editor knows whether leaving or
// replacing the song would lose work. The oldest steps go first when the history would hold
// more steps or more memory than its limits.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "model/editor_state.h"
#include "model/module.h"
#include "model/module_image.h"

namespace rux {

// The song's settings that live beside the module: the rate its samples are held at (the
// configuration's IHertz) and the Arrange and Link options (the editor's).
struct SongSettings {
  uint16_t iHertz = 0;
  bool arrangeOn = false;
  bool linkPatterns = false;
  bool operator==(const SongSettings&) const = default;
};

struct UndoStep {
  std::string name;  // what the change was ("Clear rows 1..16 of pattern 003")
  // How the step may be undone and redone while a song plays: as the command itself may run
  // (a refusal text, or the song stopped first).
  std::string_view playingRefusal;
  bool stopsPlay = false;
  EditCursors placeBefore, placeAfter;
  SongSettings settingsBefore, settingsAfter;
  ImageChange change;
};

// What the module was last loaded from or saved to holds: a module file all of it, a song
// file all but the sample data, sample files the sample data.
enum class FiledPart : uint8_t { MODULE, SONG, SAMPLE_DATA };

struct HistoryLimits {
  std::size_t steps = 1000;
  std::size_t bytes = std::size_t(48) << 20;
};

class UndoHistory {
 public:
  explicit UndoHistory(HistoryLimits limits = {}) : limits_(limits) {}
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  bool started() const { return started_; }
  // The module as it is becomes the present state and what was last loaded or saved; no
  // steps yet.
  void start(const Module& module, const SongSettings& settings);

  // After a command: a step from the present state to the module and settings as they are
  // now, when they differ; label names it before the limits are kept. The redo steps go
  // first, and the oldest steps while the history holds more than its limits. Returns the
  // step, or nullptr when nothing changed.
  using StepLabel = std::function<void(UndoStep&)>;
  const UndoStep* record(const Module& module, const SongSettings& settings, const EditCursors& before,
                         const EditCursors& after, const StepLabel& label = {});

  // The step an undo or a redo would take (nullptr: none left).
  const UndoStep* undoable() const { return next_ > 0 ? &steps_[next_ - 1] : nullptr; }
  const UndoStep* redoable() const { return next_ < steps_.size() ? &steps_[next_] : nullptr; }

  struct Restored {
    RestoredParts parts;
    SongSettings settings;  // to be put back beside the module
    EditCursors place;      // where the step's change was made (undo) or left the cursor (redo)
  };
  // The module back as it was before the step undo takes, or as the step redo takes left it.
  // The module holds the present state (record() ran after the last change); the caller holds
  // the engine lock while music plays. Nothing happens without such a step.
  Restored undo(Module& module);
  Restored redo(Module& module);

  // The module as it is now is what a file holds (after a load or a save).
  void markFiled(const Module& module, FiledPart part);
  // True when leaving would lose what no file holds: the song or its sample data differ from
  // what was last loaded or saved.
  bool changedSinceFiled(const Module& module);

  std::size_t steps() const { return steps_.size(); }
  std::size_t undoSteps() const { return next_; }
  // The memory the history holds: the bytes of every state it keeps (the present one and the
  // filed ones included) and the steps' own tables.
  std::size_t heldBytes() const { return store_.heldBytes() + stepBytes_; }

 private:
  Restored move(Module& module, const UndoStep& step, bool undone);
  ModuleImage imageNow(const Module& module);
  void keepWithinLimits();
  static std::size_t costOf(const UndoStep& step);

  HistoryLimits limits_;
  ByteStore store_;
  bool started_ = false;
  ModuleImage present_;
  SongSettings settings_;
  // Oldest first; steps_[next_ - 1] is the one undo takes, steps_[next_] the one redo takes.
  std::deque<UndoStep> steps_;
  std::size_t next_ = 0;
  std::size_t stepBytes_ = 0;
  ModuleImage filedSong_, filedSamples_;
};

}  // namespace rux
