#pragma once
// Play-only mode's keyboard: it asks whether a key is waiting and never reads it, so the key
// that ended playing stays in the terminal's input for the shell. While it watches, the
// terminal is in non-canonical mode without echo (a single key counts, and is not shown);
// its settings come back when the watch ends, and on a signal that ends RUX. Without a
// terminal, SIGINT and SIGQUIT end RUX like SIGTERM, even where the shell started it with
// them ignored: nothing else can stop the song.
#include <chrono>

namespace rux {

class KeyWatch {
 public:
  KeyWatch();
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

  // Waits up to the limit for a key; true when one is waiting. Input that is not a terminal
  // or a pipe (a file, /dev/null) never holds a key.
  bool keyPressed(std::chrono::milliseconds limit);

 private:
  bool watching_ = false;
  bool pollable_ = false;
};

}  // namespace rux
