#pragma once
// While the editor owns the terminal nothing may write to it but the display. ALSA and JACK
// print their diagnostics on standard error when they are probed and not there; this turns
// them off for the whole run.
namespace rux {

void silenceSoundLibraries();

}  // namespace rux
