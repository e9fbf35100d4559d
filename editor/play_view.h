#pragma once
// What play control needs from the editor: the edit cursor, and the screen side of Play scope.
#include "editor/editor.h"
#include "editor/scope.h"
#include "engine/play_control.h"

namespace rux {

class EditorCursor : public EditCursor {
 public:
  explicit EditorCursor(Editor& editor) : editor_(editor) {}
  void hideEditCursor() override { editor_.run(Operation::HIDE_EDIT_CURSOR); }
  void showEditCursor() override { editor_.run(Operation::SHOW_EDIT_CURSOR); }

 private:
  Editor& editor_;
};

class EditorScopeView : public ScopeView {
 public:
  explicit EditorScopeView(Editor& editor) : editor_(editor) {}
  void enterScope() override;
  void runScope() override;
  void leaveScope() override;

 private:
  Editor& editor_;
};

}  // namespace rux
