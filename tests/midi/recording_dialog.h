/*
 * Answers dialogs at once, so tests need no user, and keeps the texts in order for checking
 * afterwards.
 */
#pragma once
// A UserDialog that keeps what RUX says.
#include <string>
#include <vector>

#include "model/user_dialog.h"

namespace rux::test {

class RecordingDialog : public UserDialog {
 public:
  std::string askFileName(int) override { return {}; }
  bool confirmOverwrite(const std::string&) override { return true; }
  void messageAndWait(const std::string& text) override { messages.push_back(text); }
  void showNotice(const std::string& text) override {
    notices.push_back(text);
    ++openNotices;
  }
  void closeNotice() override { --openNotices; }

  std::vector<std::string> messages;
  std::vector<std::string> notices;
  // Zero when each showNotice had its closeNotice; negative after one close too many.
  int openNotices = 0;
};

}  // namespace rux::test
