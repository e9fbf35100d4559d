/*
 * Fills the sample slots from the files their names give, and writes the slots back as RUX sample
 * files or WAV files. For each slot loadSamples empties it, reads the file, tries RUX's own format
 * and then the sound reader, and hands the result to SampleLoadRun, which puts it into the arena
 * at IHertz. The run's stack is shared by all slots, so each placement builds on the ones before.
 * The engine's tables are rebuilt once, after the last slot.
 */
#include "files/sample_file.h"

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
// A slot keeps its length in 16 bits, so this is the most one sample can hold.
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

// A slot's file: its first bytes (all of them, unless it is a huge sound file) and its size.
struct SlotFile {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
};

std::optional<SlotFile> readSlotFile(const std::string& path) {
  const std::filesystem::path file = resolveDosPath(path);
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  // The limit is applied in 64 bits before the narrowing, so a huge file can't wrap to a small
  // count. The full size is returned beside the bytes for the sound reader.
  auto bytes = readFilePrefix(file, std::size_t(std::min<uint64_t>(size, SOUND_FILE_BYTES)));
  if (!bytes) return std::nullopt;
  return SlotFile{std::move(*bytes), size};
}

}  // namespace

// The frames of a sound at rate that fill a whole sample once converted: at twice IHertz, about
// 131070 frames for 65535 bytes.
uint64_t soundFramesFor(uint32_t rate, uint16_t iHertz) { return framesForLength(MAX_SAMPLE_BYTES, rate, iHertz); }

SampleLoadRun::SampleLoadRun(Module& module, uint16_t iHertz) : module_(module), iHertz_(iHertz), stack_(module) {}

// Only the name survives, because loadSamples still needs it to find the file. The MIDI channel
// bits come from the slot number.
void SampleLoadRun::resetSlot(int i) {
  SampleSlot& slot = module_.samples[i];
  SampleName name = slot.name;
  slot = SampleSlot{};
  slot.name = name;
  slot.midiFlags = uint8_t(i & MIDI_CHANNEL_BITS);
  stack_.placeEmpty(i);
}

// Expects at most 65535 bytes in file.data, since the length is narrowed to 16 bits. The data is a
// view, so the buffer behind it must outlive the call.
SampleLoadRun::Placed SampleLoadRun::place(int i, const SampleFile& file) {
  SampleSlot& slot = module_.samples[i];
  uint32_t length = uint32_t(file.data.size());
  if (!stack_.placeBlock(i, length)) return Placed::NO_ROOM;
  slot.length = uint16_t(length);
  auto data = module_.arena.span(slot.dataLinear(), length);
  std::copy(file.data.begin(), file.data.end(), data.begin());
  // The arena holds unsigned samples. Flipping the top bit moves the zero line: 0x80 (-128)
  // becomes 0x00, 0x00 becomes 0x80 and 0x7F becomes 0xFF.
  if (file.signedData)
    for (uint8_t& b : data) b ^= 0x80;
  slot.loopStart = file.loopStart;
  slot.loopEnd = file.loopEnd;
  // The conversion works on the slot in place, so its length, data and loop points must be set by
  // now. It can change the length, which is why continueBelow follows it.
  bool cut = convertSlotRate(module_.arena, slot, file.rate, iHertz_, stack_.room(i));
  stack_.continueBelow(i);
  return cut ? Placed::CUT : Placed::FITS;
}

// Changes sound.data in place when it has to shrink it.
SampleLoadRun::Placed SampleLoadRun::placeSound(int i, DecodedSound& sound) {
  bool cut = sound.cut;
  uint32_t rate = sound.rate;
  std::span<uint8_t> data(sound.data);
  std::optional<SoundLoop> loop = sound.loop;
  // The arena converts samples of 16-bit lengths at 16-bit rates: a longer or faster sound is
  // brought to IHertz here first, in the same way.
  if (rate > iHertz_ && (rate > 0xFFFF || data.size() > MAX_SAMPLE_BYTES)) {
    // Shrinking before the length limit keeps more of the sound: 100000 bytes at twice IHertz
    // become about 50000 and fit, where cutting first would lose the last 34465.
    data = data.first(shrinkSound(data, rate, iHertz_));
    if (loop)
      loop = SoundLoop{scaledSoundPoint(loop->start, rate, iHertz_), scaledSoundPoint(loop->end, rate, iHertz_)};
    // The data is at IHertz now; with the old rate, place would convert it a second time.
    rate = iHertz_;
  }
  if (data.size() > MAX_SAMPLE_BYTES) {
    data = data.first(MAX_SAMPLE_BYTES);
    cut = true;
  }
  SampleFile file;
  file.rate = uint16_t(rate);
  file.data = data;
  // Checked against the data left after the cut: with 65535 bytes, a loop 60000..80000 becomes
  // 60000..65535, and one starting at 70000 is dropped.
  if (loop && loop->start < loop->end && loop->start < data.size()) {
    file.loopStart = uint16_t(loop->start);
    file.loopEnd = uint16_t(std::min<uint64_t>(loop->end, data.size()));
  }
  // NO_ROOM outranks a cut; otherwise a cut made by the decoder, here or in place is reported as
  // CUT.
  const Placed placed = place(i, file);
  return placed == Placed::FITS && cut ? Placed::CUT : placed;
}

// file.data becomes a view into bytes, not a copy. When the signature doesn't match, file is left
// untouched.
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
  // The header's size was checked above, so only missing loop points can fail here. The format
  // stores no data length: whatever follows is the sample.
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
  // A loop that is empty after this limit is left out of the WAV file.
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
    // Folds ASCII lower case only, so "kick.wav" and "KICK.Wav" both match.
    if ((c >= 'a' && c <= 'z' ? char(c - 32) : c) != WAV[i]) return false;
  }
  return true;
}

std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz) {
  const SampleSlot& s = module.samples[slot];
  ByteWriter out;
  // The flag and the loop record go together, as decodeSampleFile reads the record only when the
  // flag is set. The signed flag stays clear because arena data is unsigned.
  const bool looped = s.loopStart != NO_LOOP;
  out.record(SampleFileHeader{.signature = FileChars<3>::zeroPadded(SIGNATURE),
                              .rate = iHertz,
                              .flags = looped ? SAMPLE_FILE_LOOP : uint8_t(0),
                              .unused = 0});
  if (looped) out.record(SampleFileLoop{.start = s.loopStart, .end = s.loopEnd});
  out.bytes(module.arena.span(s.dataLinear(), s.length));
  return std::move(out.data());
}

void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog,
                 const SoundFileReader& sounds) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_SAMPLES_PLAYING);
    return;
  }
  SampleLoadRun load(module, config.iHertz());
  bool cutShown = false;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    {
      std::lock_guard lock(engine.mutex());
      // Done before the name and file are looked at, so a slot with a blank name, a missing file
      // or a refused one ends up empty.
      load.resetSlot(i);
    }
    std::string name = module.samples[i].name.trimmed();
    if (name.empty()) continue;
    std::string path = config.directory(DIR_SAMPLES) + name;
    if (!dosFileExists(path)) {
      dialog.messageAndWait("Sample number " + slotNumberText(i) + " (" + quotedPath(path) + ") not found!");
      continue;
    }
    dialog.showNotice(loadingText(path));
    const std::optional<SlotFile> bytes = readSlotFile(path);
    SampleFile file;
    const SampleFileCheck check = bytes ? decodeSampleFile(bytes->bytes, file) : SampleFileCheck::NOT_A_SAMPLE_FILE;
    // Decoded outside the engine lock: a sound file may take a while.
    DecodedSound sound;
    SoundReadResult read;
    // A file with RUX's signature that is cut short never reaches the sound reader; it gets its
    // own refusal.
    if (bytes && check == SampleFileCheck::NOT_A_SAMPLE_FILE) {
      const uint16_t iHertz = config.iHertz();
      read = sounds.read(
          bytes->bytes, bytes->size, [iHertz](uint32_t rate) { return soundFramesFor(rate, iHertz); }, sound);
    }
    std::string refusal;
    if (check == SampleFileCheck::CUT_SHORT)
      refusal = quotedPath(path) + " is cut short! Can't load.";
    else if (check == SampleFileCheck::NOT_A_SAMPLE_FILE && read.outcome == SoundRead::DAMAGED)
      refusal = damagedSoundText(path, read.format);
    else if (check == SampleFileCheck::NOT_A_SAMPLE_FILE && read.outcome == SoundRead::NOT_A_SOUND_FILE)
      refusal = notASampleFileText(path);
    // An empty refusal means that file or sound holds something to place.
    if (!refusal.empty()) {
      dialog.messageAndWait(refusal);
      dialog.closeNotice();
      continue;
    }
    SampleLoadRun::Placed placed;
    {
      std::lock_guard lock(engine.mutex());
      placed = check == SampleFileCheck::SAMPLE ? load.place(i, file) : load.placeSound(i, sound);
    }
    if (placed == SampleLoadRun::Placed::NO_ROOM)
      dialog.messageAndWait("Out of memory! Can't load sample number " + slotNumberText(i) + ".");
    if (placed == SampleLoadRun::Placed::CUT && !cutShown) {
      dialog.messageAndWait(MESSAGE_CUT_SAMPLES);
      cutShown = true;
    }
    dialog.closeNotice();
  }
  // Reached even when some slots failed, because every slot was reset. The volume tables are built
  // first, since rescaleSamples works from engine.volumes.
  std::lock_guard lock(engine.mutex());
  engine.buildVolumeTables(module.header.masterVolume);
  state.refreshMask |= REFRESH_FREE_MEMORY;
  sendSampleTable(module, engine);
  rescaleSamples(module, engine.volumes);
  state.akaiLoaded = false;
}

void saveSamples(const Module& module, const ConfigBlock& config, UserDialog& dialog) {
  int saved = 0;
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    const SampleSlot& slot = module.samples[i];
    if (slot.length == 0) continue;
    std::string name = slot.name.trimmed();
    if (name.empty()) {
      dialog.messageAndWait("No filename for sample number " + slotNumberText(i) + ". Not saved.");
      continue;
    }
    // The name's ending picks the format for each slot, so one run can write both kinds.
    const auto encode = namesWavFile(name) ? encodeWavSample : encodeSampleFile;
    if (saveNamedFile(dialog, config.directory(DIR_SAMPLES) + name, [&] { return encode(module, i, config.iHertz()); }))
      ++saved;
  }
  // One report for the run, not one per file.
  if (saved > 0) dialog.messageAndWait(samplesSavedText(saved));
}

}  // namespace rux
