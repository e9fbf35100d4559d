/*
 * Loads the sample slots from the files their names give, and saves them as RUX's own sample files
 * or as WAV. loadSamples first copies every slot, then empties them one by one, reads each named
 * file with readSlot and puts the result into the arena through one SampleLoadRun, whose stack
 * places the blocks in slot order; a slot whose file fails gets its copy back where there is room.
 * The engine lock is taken only for the steps that change the module, never across file reading or
 * a dialog. saveSamples picks an encoder by file name and writes through the shared save dialog.
 */
#include "files/sample_file.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "engine/number_text.h"
#include "engine/sample_table.h"
#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/load_refusals.h"
#include "files/sample_rate.h"
#include "files/save_dialog.h"
#include "files/wav_file.h"

namespace rux {

namespace {

constexpr char SIGNATURE[] = "BJH";
constexpr std::size_t MAX_SAMPLE_BYTES = 0xFFFF;
// RUX's own files are read whole within what is read of a sound file.
static_assert(SOUND_FILE_BYTES >= sizeof(SampleFileHeader) + sizeof(SampleFileLoop) + MAX_SAMPLE_BYTES);

std::string slotNumberText(int slot) { return hexByteText(uint8_t(slot)); }

std::string notASampleFileText(const std::string& path) {
  return quotedPath(path) + " is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file.";
}
std::string damagedSoundText(const std::string& path, const std::string& format) {
  return quotedPath(path) + " is a damaged " + format + " file! Can't load.";
}
// Slots whose names give one file: the first slot's sound is in it, the others are not.
std::string sharedNameText(const std::string& name, int first, int others) {
  return quotedPath(name) + " holds sample " + slotNumberText(first) + "; " + std::to_string(others) +
         " more of that name not saved.";
}

// A slot's file: its first bytes (all of them, unless it is a huge sound file) and its size.
struct SlotFile {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
};

// The size is asked for separately because at most SOUND_FILE_BYTES are read; the sound reader
// still learns a larger file's true length. Any failure gives nullopt.
std::optional<SlotFile> readSlotFile(const std::string& path) {
  const std::filesystem::path file = resolveDosPath(path);
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  auto bytes = readFilePrefix(file, std::size_t(std::min<uint64_t>(size, SOUND_FILE_BYTES)));
  if (!bytes) return std::nullopt;
  return SlotFile{std::move(*bytes), size};
}

}  // namespace

uint64_t soundFramesFor(uint32_t rate, uint16_t iHertz) { return framesForLength(MAX_SAMPLE_BYTES, rate, iHertz); }

SampleLoadRun::SampleLoadRun(Module& module, uint16_t iHertz) : module_(module), iHertz_(iHertz), stack_(module) {}

// Only the name survives, since it tells which file to load; the rest goes back to SampleSlot's
// defaults, with the MIDI channel bits taken from the slot number. The old bytes are given up
// here, so a caller that may want them back must have made a KeptSample before.
void SampleLoadRun::resetSlot(int i) {
  SampleSlot& slot = module_.samples[i];
  SampleName name = slot.name;
  slot = SampleSlot{};
  slot.name = name;
  slot.midiFlags = uint8_t(i & MIDI_CHANNEL_BITS);
  stack_.placeEmpty(i);
}

// Expects at most 65535 bytes, as the length is stored in 16 bits; decodeSampleFile and placeSound
// both cut to that. The raw bytes go in first and are then converted in place from file.rate to
// IHertz, within the room the stack reports. continueBelow comes last, after the conversion has
// settled the slot.
SampleLoadRun::Placed SampleLoadRun::place(int i, const SampleFile& file) {
  SampleSlot& slot = module_.samples[i];
  uint32_t length = uint32_t(file.data.size());
  if (!stack_.placeBlock(i, length)) return Placed::NO_ROOM;
  slot.length = uint16_t(length);
  auto data = module_.arena.span(slot.dataLinear(), length);
  std::copy(file.data.begin(), file.data.end(), data.begin());
  // Flipping the top bit turns signed bytes into the unsigned ones kept in the arena: 0x80 (-128)
  // becomes 0x00, 0x00 becomes 0x80 and 0x7F becomes 0xFF.
  if (file.signedData)
    for (uint8_t& b : data) b ^= 0x80;
  slot.loopStart = file.loopStart;
  slot.loopEnd = file.loopEnd;
  const SampleCut cut = convertSlotRate(module_.arena, slot, file.rate, iHertz_, stack_.room(i));
  stack_.continueBelow(i);
  if (cut == SampleCut::TO_ROOM) return Placed::CUT;
  return cut == SampleCut::TO_LENGTH ? Placed::TOO_LONG : Placed::FITS;
}

bool SampleLoadRun::restore(int i, const KeptSample& kept) {
  if (!stack_.placeBlock(i, uint32_t(kept.data.size()))) return false;
  // The block is the stack's; the rest of the slot is what it was.
  SampleSlot& slot = module_.samples[i];
  const SampleSlot& was = kept.slot;
  slot.name = was.name;
  slot.length = was.length;
  slot.volume = was.volume;
  // Belongs to the bytes: they are already scaled by this volume, and rescaleSamples needs it to
  // bring them to the slot's volume.
  slot.appliedVolume = was.appliedVolume;
  slot.loopStart = was.loopStart;
  slot.loopEnd = was.loopEnd;
  slot.midiFlags = was.midiFlags;
  slot.midiNote = was.midiNote;
  std::copy(kept.data.begin(), kept.data.end(), module_.arena.span(slot.dataLinear(), slot.length).begin());
  stack_.continueBelow(i);
  return true;
}

// Copies the bytes as well as the slot, because blocks placed for other slots during a load can
// overwrite them in the arena.
KeptSample keptSample(const Module& module, int i) {
  const SampleSlot& slot = module.samples[i];
  const auto data = module.arena.span(slot.dataLinear(), slot.length);
  return {slot, std::vector<uint8_t>(data.begin(), data.end())};
}

SampleLoadRun::Placed SampleLoadRun::placeSound(int i, DecodedSound& sound) {
  bool cut = sound.cut;
  uint32_t rate = sound.rate;
  std::span<uint8_t> data(sound.data);
  std::optional<SoundLoop> loop = sound.loop;
  // The arena converts samples of 16-bit lengths at 16-bit rates: a longer or faster sound is
  // brought to IHertz here first, in the same way.
  if (rate > iHertz_ && (rate > 0xFFFF || data.size() > MAX_SAMPLE_BYTES)) {
    // With IHertz 22050, 100000 bytes at 44100 shrink here to about 50000 and fit, where cutting
    // first would lose a third of the sound. 60000 bytes at 44100 skip this branch and are
    // converted by place.
    data = data.first(shrinkSound(data, rate, iHertz_));
    if (loop)
      loop = SoundLoop{scaledSoundPoint(loop->start, rate, iHertz_), scaledSoundPoint(loop->end, rate, iHertz_)};
    rate = iHertz_;
  }
  if (data.size() > MAX_SAMPLE_BYTES) {
    data = data.first(MAX_SAMPLE_BYTES);
    cut = true;
  }
  SampleFile file;
  file.rate = uint16_t(rate);
  file.data = data;
  // A loop that is empty or starts beyond the remaining bytes is dropped; one that only ends
  // beyond them is shortened, so 60000..70000 in 65535 bytes becomes 60000..65535.
  if (loop && loop->start < loop->end && loop->start < data.size()) {
    file.loopStart = uint16_t(loop->start);
    file.loopEnd = uint16_t(std::min<uint64_t>(loop->end, data.size()));
  }
  const Placed placed = place(i, file);
  return placed == Placed::FITS && cut ? Placed::TOO_LONG : placed;
}

// On success file.data is a view into bytes, not a copy, so bytes has to outlive file.
SampleFileCheck decodeSampleFile(std::span<const uint8_t> bytes, SampleFile& file) {
  ByteReader in(bytes);
  SampleFileHeader header{};
  in.record(header);
  if (bytes.size() <= sizeof(SampleFileHeader) || header.signature != SIGNATURE)
    return SampleFileCheck::NOT_A_SAMPLE_FILE;
  file = SampleFile{};
  file.rate = header.rate;
  file.signedData = header.flags & SAMPLE_FILE_SIGNED;
  if (header.flags & SAMPLE_FILE_LOOP) {
    SampleFileLoop loop{};
    in.record(loop);
    file.loopStart = loop.start;
    file.loopEnd = loop.end;
  }
  // The size test above has already covered the header, so only a loop record can come up short
  // here.
  if (in.shortRead()) return SampleFileCheck::CUT_SHORT;
  // A sample holds at most 65535 bytes; a larger file gives its beginning.
  file.data = bytes.subspan(in.position(), std::min(in.remaining(), MAX_SAMPLE_BYTES));
  return SampleFileCheck::SAMPLE;
}

std::vector<uint8_t> encodeWavSample(const Module& module, int slot, uint16_t iHertz) {
  const SampleSlot& s = module.samples[slot];
  std::optional<WavLoop> loop;
  // The player ends a loop at its loop end or at the sample's end, whichever comes first.
  const uint32_t loopEnd = std::min<uint32_t>(s.loopEnd, s.length);
  // A loop end of 50000 in a sample of 40000 bytes is written as 40000; a loop starting there or
  // later is left out.
  if (s.hasLoop() && s.loopStart < loopEnd) loop = WavLoop{s.loopStart, loopEnd};
  const auto data = module.arena.span(s.dataLinear(), s.length);
  std::vector<uint8_t> file = wavHeader(iHertz, 1, uint32_t(data.size()), loop);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

bool namesWavFile(const std::string& name) {
  constexpr std::string_view WAV = ".WAV";
  if (name.size() < WAV.size()) return false;
  for (std::size_t i = 0; i < WAV.size(); ++i) {
    const char c = name[name.size() - WAV.size() + i];
    if ((c >= 'a' && c <= 'z' ? char(c - 32) : c) != WAV[i]) return false;
  }
  return true;
}

// The loop record is written only together with its flag, since decodeSampleFile reads it on that
// flag alone. Unlike in the WAV encoder, the loop end goes out as stored, not clipped to the
// length. SAMPLE_FILE_SIGNED stays clear because the arena's bytes are unsigned.
std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz) {
  const SampleSlot& s = module.samples[slot];
  ByteWriter out;
  const bool looped = s.loopStart != NO_LOOP;
  out.record(SampleFileHeader{.signature = FileChars<3>::zeroPadded(SIGNATURE),
                              .rate = iHertz,
                              .flags = looped ? SAMPLE_FILE_LOOP : uint8_t(0),
                              .unused = 0});
  if (looped) out.record(SampleFileLoop{.start = s.loopStart, .end = s.loopEnd});
  out.bytes(module.arena.span(s.dataLinear(), s.length));
  return std::move(out.data());
}

namespace {

// One slot's file as Load samples reads it: RUX's own sample file, or a sound file, or the
// refusal that says why it is neither.
struct SlotRead {
  std::optional<SlotFile> bytes;  // what file points into
  SampleFileCheck check = SampleFileCheck::NOT_A_SAMPLE_FILE;
  SampleFile file;
  DecodedSound sound;
  std::string refusal;
};

// Decoded outside the engine lock: a sound file may take a while.
void readSlot(const std::string& path, uint16_t iHertz, const SoundFileReader& sounds, SlotRead& read) {
  // RUX's own format is tried first and the sound reader gets only what that does not recognise,
  // so a sample file that is CUT_SHORT is refused as such and not tried as a sound.
  read.bytes = readSlotFile(path);
  if (read.bytes) read.check = decodeSampleFile(read.bytes->bytes, read.file);
  SoundReadResult sound;
  if (read.bytes && read.check == SampleFileCheck::NOT_A_SAMPLE_FILE)
    sound = sounds.read(
        read.bytes->bytes, read.bytes->size, [iHertz](uint32_t rate) { return soundFramesFor(rate, iHertz); },
        read.sound);
  if (read.check == SampleFileCheck::CUT_SHORT)
    read.refusal = quotedPath(path) + " is cut short! Can't load.";
  else if (read.check == SampleFileCheck::NOT_A_SAMPLE_FILE && sound.outcome == SoundRead::DAMAGED)
    read.refusal = damagedSoundText(path, sound.format);
  else if (read.check == SampleFileCheck::NOT_A_SAMPLE_FILE && sound.outcome == SoundRead::NOT_A_SOUND_FILE)
    read.refusal = notASampleFileText(path);
}

}  // namespace

void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog,
                 const SoundFileReader& sounds) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_SAMPLES_PLAYING);
    return;
  }
  std::vector<KeptSample> kept;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) kept.push_back(keptSample(module, i));
  SampleLoadRun load(module, config.iHertz());
  // A slot whose file cannot be read keeps what it had, where there is room for it.
  auto keep = [&](int i) {
    std::lock_guard lock(engine.mutex());
    if (kept[std::size_t(i)].slot.length != 0) load.restore(i, kept[std::size_t(i)]);
  };
  bool cutShown = false, longShown = false;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    {
      std::lock_guard lock(engine.mutex());
      load.resetSlot(i);
    }
    std::string name = module.samples[i].name.trimmed();
    // A slot without a name has no file to load and stays as resetSlot left it; its copy is not
    // put back.
    if (name.empty()) continue;
    std::string path = config.directory(DIR_SAMPLES) + name;
    if (!dosFileExists(path)) {
      dialog.messageAndWait("Sample number " + slotNumberText(i) + " (" + quotedPath(path) + ") not found!");
      keep(i);
      continue;
    }
    dialog.showNotice(loadingText(path));
    SlotRead read;
    readSlot(path, config.iHertz(), sounds, read);
    if (!read.refusal.empty()) {
      dialog.messageAndWait(read.refusal);
      dialog.closeNotice();
      keep(i);
      continue;
    }
    SampleLoadRun::Placed placed;
    {
      std::lock_guard lock(engine.mutex());
      placed = read.check == SampleFileCheck::SAMPLE ? load.place(i, read.file) : load.placeSound(i, read.sound);
    }
    if (placed == SampleLoadRun::Placed::NO_ROOM) {
      dialog.messageAndWait("Out of memory! Can't load sample number " + slotNumberText(i) + ".");
      keep(i);
    }
    // FITS and NO_ROOM also pick longShown, but the test below lets only CUT and TOO_LONG use it.
    // Each of the two messages thus appears at most once in a run, however many slots are
    // affected.
    bool& shown = placed == SampleLoadRun::Placed::CUT ? cutShown : longShown;
    if ((placed == SampleLoadRun::Placed::CUT || placed == SampleLoadRun::Placed::TOO_LONG) && !shown) {
      dialog.messageAndWait(placed == SampleLoadRun::Placed::CUT ? MESSAGE_CUT_SAMPLES : MESSAGE_LONG_SAMPLES);
      shown = true;
    }
    dialog.closeNotice();
  }
  // Held to the end of the function. Restored slots may carry bytes scaled by another volume than
  // the slot's, which rescaleSamples evens out; clearing akaiLoaded makes the Akai transfer due
  // again.
  std::lock_guard lock(engine.mutex());
  engine.buildVolumeTables(module.header.masterVolume);
  state.refreshMask |= REFRESH_FREE_MEMORY;
  sendSampleTable(module, engine);
  rescaleSamples(module, engine.volumes);
  state.akaiLoaded = false;
}

void saveSamples(const Module& module, const ConfigBlock& config, UserDialog& dialog) {
  int saved = 0;
  // The files written or asked for so far, by the path their names resolve to, and the slot
  // that went to each; later slots of the same file are counted, not written again.
  std::vector<std::pair<std::filesystem::path, int>> files;
  std::vector<int> sharing(SAMPLE_SLOTS, 0);
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    if (slot.length == 0) continue;
    std::string name = slot.name.trimmed();
    if (name.empty()) {
      dialog.messageAndWait("No filename for sample number " + slotNumberText(i) + ". Not saved.");
      continue;
    }
    const std::string path = config.directory(DIR_SAMPLES) + name;
    // Names are compared by the file they resolve to, not by their spelling.
    const std::filesystem::path file = resolveDosPath(path);
    auto same = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == file; });
    if (same != files.end()) {
      ++sharing[std::size_t(same->second)];
      continue;
    }
    files.emplace_back(file, i);
    const auto encode = namesWavFile(name) ? encodeWavSample : encodeSampleFile;
    if (saveNamedFile(dialog, path, [&] { return encode(module, i, config.iHertz()); }))
      ++saved;
    else
      files.back().second = -1;
  }
  // When slots 3, 5 and 9 share a file and slot 3 was saved, sharing[3] is 2 and a single message
  // names slot 3 and the 2 left out.
  for (const auto& [file, first] : files)
    if (first >= 0 && sharing[std::size_t(first)] > 0)
      dialog.messageAndWait(sharedNameText(module.samples[first].name.trimmed(), first, sharing[std::size_t(first)]));
  // One report for the run, not one per file.
  if (saved > 0) dialog.messageAndWait(samplesSavedText(saved));
}

}  // namespace rux
