// A real MIDI peer: a JACK 2 server on its dummy backend and jack_midi_dump listening, RUX's
// MIDI output connected to it by name, and the small song played on device 13.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/output_codes.h"
#include "midi_song.h"
#include "platform/rtmidi_host.h"
#include "song_files.h"

namespace rux::test {
namespace {

bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Waits (in short sleeps, for at most ten seconds: the machine may be busy) until the shell
// command succeeds.
bool eventually(const std::string& command) {
  for (int i = 0; i < 100; ++i) {
    if (shell(command)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A JACK server of its own (a name no other test uses) with jack_midi_dump connected to
// it; both are stopped at the end.
class JackSession {
 public:
  JackSession() {
    std::random_device random;
    server_ = "rux-test-" + std::to_string(random());
    setenv("JACK_DEFAULT_SERVER", server_.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
  }
  ~JackSession() {
    stop(dumpPid_);
    stop(serverPid_);
    unsetenv("JACK_DEFAULT_SERVER");
    unsetenv("JACK_NO_START_SERVER");
  }
  // An empty text when both run, else why not.
  std::string start() {
    if (!shell("command -v jackd >/dev/null && command -v jack_midi_dump >/dev/null"))
      return "jackd and jack_midi_dump (Debian's jackd2) are not installed";
    serverPid_ = background("jackd --no-realtime -n " + server_ + " -d dummy -r 48000 -p 256", "/dev/null");
    if (!eventually("jack_lsp >/dev/null 2>&1")) return "the JACK server did not start (dummy backend)";
    dumpPid_ = background("jack_midi_dump", folder.path / "dump.txt");
    if (!eventually("jack_lsp 2>/dev/null | grep -q midi-monitor:input")) return "jack_midi_dump did not start";
    return {};
  }
  // The messages jack_midi_dump printed (once it has printed `expected` lines, or ten seconds
  // have passed): the hexadecimal bytes of each line.
  std::vector<MidiMessage> received(std::size_t expected) {
    const std::filesystem::path dump = folder.path / "dump.txt";
    eventually("[ $(grep -c ': ' '" + dump.string() + "') -ge " + std::to_string(expected) + " ]");
    stop(dumpPid_);
    std::ifstream in(folder.path / "dump.txt");
    std::vector<MidiMessage> messages;
    for (std::string line; std::getline(in, line);) {
      const auto colon = line.find(": ");
      if (colon == std::string::npos) continue;
      std::istringstream words(line.substr(colon + 2));
      MidiMessage m;
      for (std::string w; words >> w && w.size() == 2 && std::isxdigit(w[0]) && std::isxdigit(w[1]);)
        m.push_back(uint8_t(std::stoi(w, nullptr, 16)));
      if (!m.empty()) messages.push_back(m);
    }
    return messages;
  }

  ScratchFolder folder;

 private:
  std::string background(const std::string& command, const std::filesystem::path& output) {
    const std::filesystem::path pid = folder.path / "pid";
    shell(command + " > '" + output.string() + "' 2>&1 & echo $! > '" + pid.string() + "'");
    std::ifstream in(pid);
    std::string text;
    in >> text;
    return text;
  }
  void stop(std::string& pid) {
    if (pid.empty()) return;
    shell("kill " + pid + " 2>/dev/null; for i in $(seq 50); do kill -0 " + pid +
          " 2>/dev/null || exit 0; sleep 0.1; done; kill -9 " + pid + " 2>/dev/null");
    pid.clear();
  }

  std::string server_;
  std::string serverPid_;
  std::string dumpPid_;
};

TEST(JackMidi, TheSmallSongArrivesAtJackMidiDumpAsItsMessages) {
  JackSession jack;
  const std::string missing = jack.start();
  if (!missing.empty()) GTEST_SKIP() << missing;

  Module song = midiSong();
  {
    LivePlayer player(song, OUTPUT_MPU, [](MidiInputQueue& input) { return openRtMidiPort(input, "midi-monitor"); });
    ASSERT_TRUE(player.playToTheEnd()) << player.said.str();
    player.live->midi.release();
  }
  const std::vector<MidiMessage> expected = midiSongMessages();
  EXPECT_EQ(jack.received(expected.size()), expected);
}

}  // namespace
}  // namespace rux::test
