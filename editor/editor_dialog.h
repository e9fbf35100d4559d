#pragma once
// The editor's answer to what file operations need from the user: the file prompt, the
// overwrite question, messages that wait for a key, and notices in the message window. A
// message that comes while a notice is up takes the notice's place.
#include "editor/editor.h"
#include "model/user_dialog.h"

namespace rux {

class EditorDialog : public UserDialog {
 public:
  explicit EditorDialog(Editor& editor) : editor_(editor) {}
  std::string askFileName(int dirSlot) override;
  bool confirmOverwrite(const std::string& path) override;
  void messageAndWait(const std::string& text) override;
  void showNotice(const std::string& text) override;
  void closeNotice() override;

 private:
  Editor& editor_;
  bool noticeOpen_ = false;
};

}  // namespace rux
