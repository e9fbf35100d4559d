#pragma once
// The texts RUX refuses a file with, whatever the format: the module in memory stays as it was.
namespace rux {

inline constexpr char REFUSAL_OUT_OF_MEMORY[] = "Out of memory! Can't load.";
// Loads and imports rebuild the arena the player reads: they wait until the music stops.
inline constexpr char REFUSAL_PLAYING[] = "Can't load while playing!";
inline constexpr char REFUSAL_SAMPLES_PLAYING[] = "Can't load samples while playing!";
// The file ends before the bytes its own fields declare (RUX writes its files whole, so such a
// file was cut short on its way), or before its header does.
inline constexpr char REFUSAL_CUT_SHORT[] = "File is cut short! Can't load.";

// A file whose structure no file of its kind has: RUX's own modules, songs and patterns, MODs
// without a signature, STMs and MTMs.
inline constexpr char REFUSAL_NOT_A_MODULE[] = "Not a RUX module! Can't load.";
inline constexpr char REFUSAL_NOT_A_MOD[] = "Not an Amiga MOD! Can't load.";
inline constexpr char REFUSAL_NOT_A_MTM[] = "Not a MTM-file! Can't load.";
inline constexpr char REFUSAL_NOT_A_STM[] = "Not a STM-file! Can't load.";
inline constexpr char REFUSAL_NOT_A_PATTERN[] = "Not a pattern file! Can't load.";

// Modules of other trackers that RUX does not play, named by what they are.
inline constexpr char REFUSAL_XM[] = "FastTracker 2 module (XM), not a MOD! Can't load.";
inline constexpr char REFUSAL_MODS_GRAVE[] = "Mod's Grave MOD of eight tracks! Can't load.";
inline constexpr char REFUSAL_ADPCM[] = "MOD with ModPlug's ADPCM-packed samples! Can't load.";
inline constexpr char REFUSAL_MULTITRACKER[] = "MultiTracker module, not the MTM RUX reads! Can't load.";
inline constexpr char REFUSAL_S3M[] = "Scream Tracker 3 module (S3M), not an STM! Can't load.";

}  // namespace rux
