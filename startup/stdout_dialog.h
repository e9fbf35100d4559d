#pragma once
// The user as play-only mode has one: messages are lines on standard output, nothing is asked
// and no notice is shown.
#include <ostream>

#include "model/cp437.h"
#include "model/user_dialog.h"

namespace rux {

class StdoutDialog : public UserDialog {
 public:
  explicit StdoutDialog(std::ostream& out) : out_(out) {}
  std::string askFileName(int) override { return {}; }
  bool confirmOverwrite(const std::string&) override { return false; }
  void messageAndWait(const std::string& text) override { out_ << cp437ToUtf8(text) << "\n" << std::flush; }
  void showNotice(const std::string&) override {}
  void closeNotice() override {}

 private:
  std::ostream& out_;
};

}  // namespace rux
