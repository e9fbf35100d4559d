#pragma once
// The host MIDI port on RtMidi: the ALSA sequencer, or JACK where ALSA is not there.
//
// With no port named, RUX opens a virtual output and input port, both called "RUX", for a
// synthesizer or a patch bay to connect to. With a name (RUX_MIDI_PORT, any part of the port
// name, in any case), RUX connects its output to the first output port whose name contains
// it, and its input to the first such input port, if there is one.
#include <memory>
#include <string>

#include "platform/host_midi.h"

namespace rux {

// The port name the user chose, empty for RUX's own virtual ports.
std::string chosenMidiPortName();
// Opens the host port; nullptr when neither ALSA nor JACK can give one.
std::unique_ptr<HostMidiPort> openRtMidiPort(MidiInputQueue& input, const std::string& portName);
// The opener PcHardware uses: openRtMidiPort with the chosen name.
HostMidiOpener rtMidiOpener();

}  // namespace rux
