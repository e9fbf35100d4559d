#pragma once
// A UserDialog for the files tests: answers come from a script, everything RUX says is kept.
#include <deque>
#include <string>
#include <vector>

#include "model/user_dialog.h"

namespace rux {
namespace {

class ScriptedDialog : public UserDialog {
 public:
  std::deque<std::string> fileNames;  // answers of askFileName, in order ("" = cancelled)
  bool overwrite = true;
  int overwriteQuestions = 0;
  std::vector<int> askedSlots;
  std::vector<std::string> messages;
  std::vector<std::string> notices;
  int openNotices = 0;

  std::string askFileName(int dirSlot) override {
    askedSlots.push_back(dirSlot);
    if (fileNames.empty()) return {};
    std::string name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  bool confirmOverwrite(const std::string&) override {
    ++overwriteQuestions;
    return overwrite;
  }
  void messageAndWait(const std::string& text) override { messages.push_back(text); }
  void showNotice(const std::string& text) override {
    notices.push_back(text);
    ++openNotices;
  }
  void closeNotice() override { --openNotices; }
};

}  // namespace
}  // namespace rux
