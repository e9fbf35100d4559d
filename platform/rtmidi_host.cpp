/*
 * Opens a host MIDI port through RtMidi, on ALSA first and on JACK only when that gives nothing.
 * openWith builds an output and an input that report into one shared flag, tested after each is
 * opened, and the resulting port object takes ownership of all three. Incoming messages go from
 * RtMidi's callback straight into the caller's MidiInputQueue, so the queue must outlive the port.
 */
#include "platform/rtmidi_host.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/quiet_diagnostics.h"

namespace rux {

namespace {

constexpr const char* RUX_PORT = "RUX";

// RtMidi reports warnings on std::cerr before an error callback can be set; they are held
// here while a port is opened.
class QuietCerr {
 public:
  // sink_ is declared before saved_, so its buffer exists when this initialiser swaps it in.
  QuietCerr() : saved_(std::cerr.rdbuf(sink_.rdbuf())) {}
  ~QuietCerr() { std::cerr.rdbuf(saved_); }

 private:
  std::ostringstream sink_;
  std::streambuf* saved_;
};

// Once this callback is set, RtMidi calls it instead of throwing, so openWith has to test the flag
// itself.
void noteError(RtMidiError::Type type, const std::string&, void* failed) {
  if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<bool*>(failed) = true;
}

bool jackServerRunning() {
  jack_status_t status;
  // JackNoStartServer makes the probe fail rather than launch a server.
  jack_client_t* probe = jack_client_open("RUX probe", JackNoStartServer, &status);
  if (!probe) return false;
  jack_client_close(probe);
  return true;
}

std::string lowerCase(std::string s) {
  // std::tolower is undefined for negative values, hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The first port whose name contains the chosen name, or -1.
int findPort(RtMidi& midi, const std::string& name) {
  // With ports "Piano 1" and "Synth 2", the name "SYNTH" becomes "synth" and gives 1.
  const std::string wanted = lowerCase(name);
  const unsigned count = midi.getPortCount();
  for (unsigned i = 0; i < count; ++i)
    if (lowerCase(midi.getPortName(i)).find(wanted) != std::string::npos) return int(i);
  return -1;
}

void deliver(double, std::vector<unsigned char>* message, void* queue) {
  if (message) static_cast<MidiInputQueue*>(queue)->push(*message);
}

class RtMidiHostPort : public HostMidiPort {
 public:
  RtMidiHostPort(std::unique_ptr<bool> failed, std::unique_ptr<RtMidiOut> out, std::unique_ptr<RtMidiIn> in)
      : failed_(std::move(failed)), out_(std::move(out)), in_(std::move(in)) {}
  ~RtMidiHostPort() override {
    // in_ is null for a port that only plays.
    if (in_) in_->cancelCallback();
  }
  void send(std::span<const uint8_t> bytes) override {
    if (!bytes.empty()) out_->sendMessage(bytes.data(), bytes.size());
  }

 private:
  // The ports report into this flag until they are gone, so it goes last.
  std::unique_ptr<bool> failed_;
  std::unique_ptr<RtMidiOut> out_;
  std::unique_ptr<RtMidiIn> in_;
};

std::unique_ptr<HostMidiPort> openWith(RtMidi::Api api, MidiInputQueue& input, const std::string& portName) {
  auto failed = std::make_unique<bool>(false);
  try {
    auto out = std::make_unique<RtMidiOut>(api, RUX_PORT);
    out->setErrorCallback(noteError, failed.get());
    if (portName.empty()) {
      out->openVirtualPort(RUX_PORT);
    } else {
      int port = findPort(*out, portName);
      // A name ALSA does not list ends here, and openRtMidiPort goes on to JACK.
      if (port < 0) return nullptr;
      out->openPort(unsigned(port), RUX_PORT);
    }
    if (*failed || !out->isPortOpen()) return nullptr;

    auto in = std::make_unique<RtMidiIn>(api, std::string(RUX_PORT) + " input");
    in->setErrorCallback(noteError, failed.get());
    // The false lets system-exclusive messages through; the two trues drop timing and active
    // sensing.
    in->ignoreTypes(false, true, true);  // the sampler answers in system-exclusive messages
    in->setCallback(deliver, &input);
    // With virtual ports the 0 is never used; a -1 leaves the input closed, and it is dropped
    // below.
    int inPort = portName.empty() ? 0 : findPort(*in, portName);
    if (portName.empty())
      in->openVirtualPort(RUX_PORT);
    else if (inPort >= 0)
      in->openPort(unsigned(inPort), RUX_PORT);
    // An output without an input still plays a synthesizer.
    if (*failed || !in->isPortOpen()) {
      *failed = false;
      in.reset();
    }
    return std::make_unique<RtMidiHostPort>(std::move(failed), std::move(out), std::move(in));
  } catch (const RtMidiError&) {
    // Constructors can throw, as no callback is set yet; locals unwind in reverse, so the flag
    // outlives the ports using it.
    return nullptr;
  }
}

}  // namespace

std::string chosenMidiPortName() {
  const char* name = std::getenv("RUX_MIDI_PORT");
  return name ? name : "";
}

std::unique_ptr<HostMidiPort> openRtMidiPort(MidiInputQueue& input, const std::string& portName) {
  silenceSoundLibraries();
  QuietCerr quiet;
  if (auto port = openWith(RtMidi::LINUX_ALSA, input, portName)) return port;
  if (jackServerRunning())
    if (auto port = openWith(RtMidi::UNIX_JACK, input, portName)) return port;
  return nullptr;
}

HostMidiOpener rtMidiOpener() {
  // The environment is read each time the opener runs, not when it is made.
  return [](MidiInputQueue& input) { return openRtMidiPort(input, chosenMidiPortName()); };
}

}  // namespace rux
