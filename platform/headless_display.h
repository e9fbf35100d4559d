#pragma once
// The display of tests and scripted runs: no terminal, a script of keys and mouse presses, and
// the last presented screen kept for inspection.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/input_queue.h"

namespace rux {

class HeadlessDisplay : public Display {
 public:
  // Called when the editor waits and the script is empty: a test may add input, step the
  // engine or take a look at the screen. It returns false when the input has ended; without a
  // hook the input ends with the script.
  using IdleHook = std::function<bool(HeadlessDisplay&)>;

  HeadlessDisplay() = default;

  // ---- the script
  // Input pushed after the script ran out starts it again.
  void pushKey(PcKey key) {
    input_.pushKey(key);
    ended_ = false;
  }
  void pushCharacter(uint8_t c) { pushKey({c, 0}); }
  void pushScan(uint8_t scan) { pushKey({0, scan}); }
  // Each byte of text as a typed character.
  void pushText(std::string_view text);
  // A press on the character cell at (row, column).
  void pushClick(int row, int column) { pushMouse({column * 8, row * 8}); }
  void pushMouse(MousePress press) {
    input_.pushPress(press);
    ended_ = false;
  }
  void setIdleHook(IdleHook hook) {
    idle_ = std::move(hook);
    ended_ = false;
  }
  void setMousePresent(bool present) { mousePresent_ = present; }
  // The terminal's lines the script stands for (50 unless set); setting them is a resize.
  void setTextRows(int rows) { textRows_ = rows; }
  // A turn of the wheel over the character cell at (row, column): -1 up, +1 down.
  void pushWheel(int row, int column, int turn) { pushMouse({column * 8, row * 8, turn}); }
  std::size_t pendingInputs() const { return input_.size(); }

  // ---- what was shown
  const std::vector<uint8_t>& lastText() const { return text_; }
  const std::vector<uint8_t>& lastScope() const { return scope_; }
  // The characters of row r of the last presented text screen, as code page 437; empty past
  // its rows.
  std::string row(int r) const;
  // The rows of the last presented text screen.
  int presentedRows() const { return int(text_.size()) / (SCREEN_COLUMNS * 2); }
  int textPresents() const { return textPresents_; }
  int scopePresents() const { return scopePresents_; }
  int waits() const { return waits_; }
  bool cursorVisible() const { return cursorVisible_; }
  int rows() const { return rows_; }
  // Every mode switch, in order.
  const std::vector<VideoMode>& modeHistory() const { return modes_; }

  // ---- Display
  void setMode(VideoMode mode, int rows) override;
  VideoMode mode() const override { return mode_; }
  int textRows() const override { return textRows_; }
  void presentText(std::span<const uint8_t> cells) override;
  void presentScope(std::span<const uint8_t> pixels) override;
  bool waitForInput(std::chrono::milliseconds timeout) override;
  bool keyPending() override { return input_.keyPending(); }
  std::optional<PcKey> takeKey() override { return input_.takeKey(); }
  std::optional<MousePress> takeMousePress() override { return input_.takeMousePress(); }
  void discardInput() override { input_.clear(); }
  bool mousePresent() const override { return mousePresent_; }
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }

 private:
  InputQueue input_;
  IdleHook idle_;
  bool ended_ = false;
  bool mousePresent_ = true;
  bool cursorVisible_ = true;
  VideoMode mode_ = VideoMode::NORMAL;
  int rows_ = 25;
  int textRows_ = SCREEN_ROWS;
  std::vector<VideoMode> modes_;
  std::vector<uint8_t> text_ = std::vector<uint8_t>(CELL_BYTES, 0);
  std::vector<uint8_t> scope_ = std::vector<uint8_t>(SCOPE_WIDTH * SCOPE_HEIGHT, 0);
  int textPresents_ = 0;
  int scopePresents_ = 0;
  int waits_ = 0;
};

}  // namespace rux
