#pragma once
// The display of a real terminal, through ncursesw: the cell buffer in colour with code page
// 437 shown as Unicode, only the cells that changed sent out, the keys and mouse presses in
// the PC's form, and the terminal restored however RUX ends (leaving, a signal, a crash).
#include <array>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/input_queue.h"

namespace rux {

class TerminalDisplay : public Display {
 public:
  // True when standard input and output are a terminal RUX can run in.
  static bool available();

  TerminalDisplay();
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void setMode(VideoMode mode, int rows) override;
  VideoMode mode() const override { return mode_; }
  int textRows() const override;
  void presentText(std::span<const uint8_t> cells) override;
  void presentScope(std::span<const uint8_t> pixels) override;
  bool waitForInput(std::chrono::milliseconds timeout) override;
  bool keyPending() override { return input_.keyPending(); }
  std::optional<PcKey> takeKey() override { return input_.takeKey(); }
  std::optional<MousePress> takeMousePress() override { return input_.takeMousePress(); }
  void discardInput() override { input_.clear(); }
  bool mousePresent() const override { return mousePresent_; }
  void setCursorVisible(bool visible) override;

 private:
  void startCurses();
  void stopCurses();
  // readable: poll said so (an empty read then hints at a closed terminal).
  void readPendingInput(bool readable);
  void decode(int status, unsigned code);
  bool largeEnough() const;
  // False (and the size message shown) while the terminal is too small for the mode.
  bool screenUsable();
  void showSizeMessage();
  void drawCell(int row, int column, uint8_t character, uint8_t attribute);
  int colourPair(uint8_t attribute);

  bool cursesActive_ = false;
  bool cursorVisible_ = true;
  bool mousePresent_ = false;
  bool ended_ = false;
  bool forceRepaint_ = true;
  bool sizeMessageShown_ = false;
  bool brightColours_ = false;
  int emptyReads_ = 0;
  VideoMode mode_ = VideoMode::NORMAL;
  int rows_ = 25;
  InputQueue input_;
  std::vector<uint8_t> shown_ = std::vector<uint8_t>(CELL_BYTES, 0);
  std::vector<uint8_t> lastCells_ = std::vector<uint8_t>(CELL_BYTES, 0);
  std::vector<uint8_t> lastScope_;
  std::array<short, 256> pairs_{};
};

}  // namespace rux
