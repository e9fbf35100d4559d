/*
 * Keeps keys and mouse presses in one first-in, first-out queue, so a caller sees them in the
 * order they came. Only the front entry can be taken, and only by the method for its kind.
 */
#pragma once
// The keys and mouse presses a display has received and the editor not yet taken, in order.
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/display.h"

namespace rux {

class InputQueue {
 public:
  void pushKey(PcKey key) { inputs_.push_back({true, key, {}}); }
  void pushPress(MousePress press) { inputs_.push_back({false, {}, press}); }
  bool empty() const { return inputs_.empty(); }
  std::size_t size() const { return inputs_.size(); }
  void clear() { inputs_.clear(); }

  bool keyPending() const { return !inputs_.empty() && inputs_.front().isKey; }
  std::optional<PcKey> takeKey() {
    if (!keyPending()) return std::nullopt;
    PcKey key = inputs_.front().key;
    inputs_.pop_front();
    return key;
  }
  // With a key in front this returns nothing and removes nothing, even if a press waits behind it.
  std::optional<MousePress> takeMousePress() {
    if (inputs_.empty() || inputs_.front().isKey) return std::nullopt;
    MousePress press = inputs_.front().press;
    inputs_.pop_front();
    return press;
  }

 private:
  struct Input {
    bool isKey;
    PcKey key;
    MousePress press;
  };
  std::deque<Input> inputs_;
};

}  // namespace rux
