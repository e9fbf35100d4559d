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

  // The name the file prompt offers (a save offers the module's own); none by default.
  void offerName(std::string name) { offered_ = std::move(name); }
  // The path the last file prompt gave (empty: none, or cancelled).
  const std::string& askedPath() const { return asked_; }

 private:
  Editor& editor_;
  std::string offered_;
  std::string asked_;
  bool noticeOpen_ = false;
};

}  // namespace rux
