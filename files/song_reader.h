#pragma once
// A song named on a command line, in play-only mode and by ruxtool: the name's extension (in
// any case) chooses the reader, RUX's own module loader for .RXM and .RXS, the STM, MTM and MOD
// importers for theirs. The editor's menus name the kind themselves.
#include <optional>
#include <ostream>
#include <string>

#include "files/foreign_module.h"
#include "model/cp437.h"
#include "model/user_dialog.h"

namespace rux {

struct SongReader {
  // The importer's format; none for RUX's own module and song files.
  std::optional<ForeignFormat> foreign;
};

// The reader for a file name (a Linux path or a DOS name); none for an extension RUX does not
// read.
std::optional<SongReader> songReaderFor(const std::string& name);

// What the loaders ask, answered from a command line: the file is the one named (code page
// 437), nothing is overwritten, and what they say goes as lines (UTF-8) to a stream.
class LineDialog : public UserDialog {
 public:
  explicit LineDialog(std::ostream& lines, std::string fileName = {}) : lines_(lines), fileName_(std::move(fileName)) {}
  std::string askFileName(int) override { return fileName_; }
  bool confirmOverwrite(const std::string&) override { return false; }
  void messageAndWait(const std::string& text) override { lines_ << cp437ToUtf8(text) << "\n" << std::flush; }
  void showNotice(const std::string&) override {}
  void closeNotice() override {}

 private:
  std::ostream& lines_;
  std::string fileName_;
};

}  // namespace rux
