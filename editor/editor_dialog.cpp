#include "editor/editor_dialog.h"

#include "editor/file_prompt_window.h"
#include "editor/input_wait.h"
#include "editor/windows.h"

namespace rux {

std::string EditorDialog::askFileName(int dirSlot) {
  asked_ = rux::askFileName(editor_, dirSlot, offered_);
  return asked_;
}

bool EditorDialog::confirmOverwrite(const std::string& path) { return rux::confirmOverwrite(editor_, path); }

void EditorDialog::messageAndWait(const std::string& text) {
  // One save buffer: drawn over the notice, the message would leave the notice's ends showing.
  closeNotice();
  rux::messageAndWait(editor_, text);
}

void EditorDialog::showNotice(const std::string& text) {
  closeNotice();
  showMessage(editor_, text);
  noticeOpen_ = true;
  // The notice must be seen while the file is read or written, before any key is awaited.
  presentScreen(editor_);
}

void EditorDialog::closeNotice() {
  if (noticeOpen_) closeWindow(editor_);
  noticeOpen_ = false;
}

}  // namespace rux
