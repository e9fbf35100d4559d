/*
 * Releases the editor's screen for the scope, then sets it up again and marks everything for
 * repainting.
 */
#include "editor/play_view.h"

#include "editor/video.h"

namespace rux {

void EditorScopeView::enterScope() { releaseScreen(editor_); }

void EditorScopeView::runScope() { rux::runScope(editor_, editor_.scopeTrace); }

void EditorScopeView::leaveScope() {
  editorScreenSetUp(editor_);
  editor_.state.refreshMask = REFRESH_ALL;
}

}  // namespace rux
