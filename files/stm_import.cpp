// STM (Scream Tracker 2) and MTM files: one layout (stm_layout.h), read with a setting for the
// MTM's MIDI fields, volumes up to 128 and unpadded sample data.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/block_ops.h"
#include "engine/tables.h"
#include "files/byte_reader.h"
#include "files/foreign_module.h"
#include "files/import_layout.h"
#include "files/load_refusals.h"
#include "files/mod_layout.h"
#include "engine/scream_tracker.h"
#include "files/mod_song.h"
#include "files/sample_rate.h"
#include "files/stm_layout.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

constexpr uint8_t END_OF_TEXT = 26;
constexpr uint8_t SONG_END = 99;
constexpr uint8_t LAST_KEPT_EFFECT = EFFECT_H;
constexpr uint8_t LAST_REAL_NOTE = 250;
constexpr uint8_t OCTAVES_UP_TWO = 32;
// ST2's own C2 rate: what a sample whose C2 speed reads 0 is taken to be recorded at.
constexpr uint16_t STANDARD_C2_SPEED = 8448;
constexpr uint16_t DEFAULT_TEMPO = 120;
constexpr uint8_t ST2_FIRST_TEMPO = 0x60;  // speed 6 at 125 bpm: what a tempo byte without a speed plays
constexpr uint8_t STM_ARPEGGIO = 10;       // J
// A cell of an STM song without a volume: its channel keeps the volume it has.
constexpr uint8_t NO_STM_VOLUME = 65;

uint8_t percentOf(uint8_t value, uint8_t full) { return uint8_t(nearest(std::min(value, full) * 100.0 / full)); }

bool carriesSampleData(uint8_t fileType) { return fileType == 2 || fileType == 6; }
bool carriesNoSamples(uint8_t fileType) { return fileType == 1 || fileType == 5; }

// One STM event converted in place to RUX's encoding. lastSample is the track's memory.
void convertEvent(uint8_t* b, uint8_t& lastSample) {
  uint8_t note = b[0];
  uint8_t instrument = uint8_t(b[1] >> 3);
  int volume = (b[2] & 0xF0) / 2 + (b[1] & 7);
  // STM's 65 means "no volume"; it becomes RUX's normal 64.
  volume = volume > 2 ? volume - 1 : 1;
  bool realNote = note <= LAST_REAL_NOTE;
  if (instrument == 0 && realNote)
    instrument = lastSample;
  else
    lastSample = instrument;
  // Two octaves up; a note that would leave the byte (none in real files) becomes no note.
  if (realNote) note = note + OCTAVES_UP_TWO <= 0xFF ? uint8_t(note + OCTAVES_UP_TWO) : NOTE_NONE;
  uint8_t effect = b[2] & 0x0F;
  if (effect > LAST_KEPT_EFFECT) effect = 0;
  uint8_t parameter = b[3];
  // An STM order index counts from 0, RUX's jump from order position 1.
  if (effect == EFFECT_B && parameter < 0xFF) ++parameter;
  encodeEvent({note, instrument, uint8_t(volume), effect, parameter}, b);
}

class StmImport {
 public:
  StmImport(std::span<const uint8_t> file, ForeignFormat format, uint16_t iHertz, Module& module)
      : file_(file), in_(file), mtm_(format == ForeignFormat::MTM), iHertz_(iHertz), module_(module) {
    c2Speed_.fill(iHertz);
  }

  // A file whose header, instruments, orders or patterns are not all there has no song; one
  // that lacks sample data imports as a damaged song (real STMs lack only the padding of their
  // last sample, which is no data).
  ImportResult run() {
    result_.iHertz = iHertz_;
    readHeader();
    if (result_.code != ImportCode::CLEAN) return result_;
    readInstruments();
    if (!plausible_) return result_.refuse(notOfKind());
    if (file_.size() < STM_PATTERNS_AT + std::size_t(patternCount_) * IMPORTED_PATTERN_BYTES)
      return result_.refuse(ImportCode::CUT_SHORT);
    if (mtm_) {
      if (!layoutFits(uint64_t(patternCount_) * IMPORTED_PATTERN_ROWS))
        return result_.refuse(ImportCode::OUT_OF_MEMORY);
      readOrders();
      readPatterns();
    } else {
      // Scream Tracker 2's songs play on their own ticks, each pattern cell for cell.
      readScore();
      if (!layoutFits(rowsOf(song_.patterns))) return result_.refuse(ImportCode::OUT_OF_MEMORY);
      placeImportedSong(module_, song_);
    }
    if (carriesSampleData(fileType_)) readSampleData();
    return result_;
  }

 private:
  const char* notOfKind() const { return mtm_ ? REFUSAL_NOT_A_MTM : REFUSAL_NOT_A_STM; }

  void readHeader() {
    StmHeader file{};
    in_.record(file);
    // MultiTracker's own modules begin with "MTM" and a version byte: another format than the
    // MTM files RUX imports.
    if (mtm_ && file.songName.view().substr(0, 3) == "MTM") {
      result_.refuse(REFUSAL_MULTITRACKER);
      return;
    }
    // Scream Tracker 3's modules are sometimes named as STMs: "SCRM" after the header's start.
    if (!mtm_ && isS3m()) {
      result_.refuse(REFUSAL_S3M);
      return;
    }
    SongHeader& header = module_.header;
    header.name = textUpToZero<32>(file.songName.view());
    if (file.endOfText != END_OF_TEXT && !mtm_) {
      result_.refuse(REFUSAL_NOT_A_STM);
      return;
    }
    if (in_.shortRead()) {
      result_.refuse(ImportCode::CUT_SHORT);
      return;
    }
    // Every file of the layout says whether its sample data follow.
    if (!carriesSampleData(file.fileType) && !carriesNoSamples(file.fileType)) {
      result_.refuse(notOfKind());
      return;
    }
    plausible_ = !mtm_ || plausibleMtmHeader(file);
    fileType_ = file.fileType;
    uint8_t tempo = file.tempo;
    // Tempo byte 0 has no tempo: the song keeps RUX's default. Bytes below 12 would give more
    // than the three digits of the tempo.
    header.tempoWhole = tempo == 0 ? DEFAULT_TEMPO : uint16_t(std::min<int>(11520 / tempo, HIGHEST_TEMPO));
    firstTempo_ = tempo >> 4 ? tempo : ST2_FIRST_TEMPO;
    header.tempoThousandths = 0;
    patternCount_ = file.patterns;
    header.masterVolume = percentOf(file.globalVolume, mtm_ ? 128 : 64);
    header.signatureTop = header.signatureBottom = 16;
  }

  bool isS3m() const {
    static constexpr std::string_view SCRM = "SCRM";
    constexpr std::size_t AT = 44;
    return file_.size() >= AT + SCRM.size() && std::equal(SCRM.begin(), SCRM.end(), file_.begin() + AT);
  }

  void readInstruments() {
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      StmInstrument file{};
      in_.record(file);
      plausible_ = plausible_ && (!mtm_ || plausibleMtmInstrument(file));
      readInstrument(n, file, module_.samples[n]);
    }
  }

  void readInstrument(int n, const StmInstrument& file, SampleSlot& slot) {
    slot.midiFlags = uint8_t(n % 16);
    slot.midiNote = 0;
    slot.name = textUpToZero<12>(file.fileName.view());
    if (mtm_) readMidiSetting(slot, file.midiChannel, file.midiProgram);
    slot.length = file.length;
    slot.loopStart = file.loopStart;
    slot.loopEnd = file.loopEnd;
    slot.volume = percentOf(file.volume, mtm_ ? 128 : 64);
    // An STM's instrument volume is the channel's volume its notes start with: the events
    // carry it, and the sample keeps its own level.
    score_.volumes[std::size_t(n)] = std::min<uint8_t>(file.volume, 64);
    if (!mtm_) slot.volume = 100;
    slot.appliedVolume = 100;
    uint16_t c2 = file.c2Speed;
    if (slot.length != 0) c2Speed_[n] = c2 != 0 ? c2 : STANDARD_C2_SPEED;
    if (mtm_) slot.midiNote = midiNoteFor(file.midiNote);
    if (slot.loopStart == 0 && slot.loopEnd == NO_LOOP) slot.loopStart = NO_LOOP;
    if (carriesNoSamples(fileType_)) {
      slot.length = 0;
      slot.loopStart = slot.loopEnd = NO_LOOP;
    }
  }

  void readMidiSetting(SampleSlot& slot, uint8_t channel, uint8_t program) {
    uint8_t k = uint8_t(channel - 1);
    uint8_t p = program;
    if (k > 128) {
      k = 128;
      p = 0;
    }
    slot.midiFlags = k;
    if (p > 129) {
      p = uint8_t(p - 130);
      slot.midiFlags = uint8_t(k | MIDI_AKAI_MARK);
    }
    p &= 127;
    // Channels above 16 play on their lowest four bits; their program goes there too.
    if (p > 0 || k == 9) module_.midiPrograms[k & MIDI_CHANNEL_BITS] = p;
  }

  static uint8_t midiNoteFor(uint8_t note) {
    uint8_t n = note > 128 ? 0 : uint8_t(note & 127);
    return n > 0 ? uint8_t((n / 12) * 16 + n % 12) : 0;
  }

  // The paragraphs slot n's block takes while its data is read.
  uint32_t readBlockParagraphs(int n) const {
    uint32_t length = module_.samples[n].length;
    if (carriesSampleData(fileType_)) length = (length + PARAGRAPH_BYTES - 1) / PARAGRAPH_BYTES * PARAGRAPH_BYTES;
    return length / PARAGRAPH_BYTES + 1;
  }

  // Patterns and sample blocks must never meet: everything the file declares has to fit
  // at once, before anything is read into the arena.
  bool layoutFits(uint64_t patternRows) {
    uint64_t sampleParagraphs = 1;
    for (int n = 1; n < SAMPLE_SLOTS; ++n) sampleParagraphs += readBlockParagraphs(n);
    reserve_[SAMPLE_SLOTS - 1] = 0;
    for (int n = SAMPLE_SLOTS - 1; n > 1; --n) reserve_[n - 1] = reserve_[n] + readBlockParagraphs(n);
    if (!rux::layoutFits(module_, patternRows, sampleParagraphs)) return false;
    stackSampleBlocks(module_);
    return true;
  }

  // The song on its own ticks with Scream Tracker 2's commands (Engine::setSongTicks): RUX
  // pattern p + 1 is the STM's pattern p cell for cell, position i + 1 the order i (up to the
  // first 99, or the first that names a pattern the file does not hold).
  void readScore() {
    StmOrders orders{};
    in_.record(orders);
    for (uint8_t b : orders) {
      if (b == SONG_END || b >= patternCount_) break;
      song_.order.push_back(uint8_t(b + 1));
    }
    song_.patterns.resize(patternCount_);
    for (std::vector<NoteEvent>& pattern : song_.patterns) {
      std::array<uint8_t, IMPORTED_PATTERN_BYTES> bytes{};
      in_.read(bytes);
      for (std::size_t e = 0; e < bytes.size(); e += EVENT_BYTES) pattern.push_back(stmEvent(bytes.data() + e));
    }
    SongHeader& header = module_.header;
    header.amigaPeriods = SONG_TICKS_SCREAM_TRACKER_2;
    header.firstSpeed = uint8_t(firstTempo_ >> 4);
    header.firstBpm = uint8_t(std::clamp(st2Bpm(firstTempo_), 1, 255));
  }

  // A cell: the note two octaves up (ST2's C-2 is RUX's C4), the instrument (0: none), the volume
  // column (the instrument's volume where the cell names one and no volume; NO_STM_VOLUME
  // without either) and the command under its RUX letter, J (arpeggio) as L, I (tremor) dropped.
  NoteEvent stmEvent(const uint8_t* b) const {
    NoteEvent e = EMPTY_EVENT;
    const uint8_t note = b[0];
    if (note <= LAST_REAL_NOTE && note + OCTAVES_UP_TWO <= 0xFF) e.setNote(uint8_t(note + OCTAVES_UP_TWO));
    if (note == NOTE_OFF) e.setNote(NOTE_OFF);
    const uint8_t instrument = uint8_t(b[1] >> 3);
    e.setSample(instrument);
    const int volume = (b[2] & 0xF0) / 2 + (b[1] & 7);
    e.setVolume(volume <= 64 ? uint8_t(volume) : instrument ? score_.volumes[instrument] : NO_STM_VOLUME);
    uint8_t effect = b[2] & 0x0F, parameter = b[3];
    if (effect == EFFECT_I || effect > STM_ARPEGGIO) effect = parameter = 0;
    if (effect == STM_ARPEGGIO) effect = EFFECT_L;
    // An STM order index counts from 0, RUX's jump from order position 1.
    if (effect == EFFECT_B) parameter = uint8_t(parameter + 1);
    if (effect == EFFECT_C) parameter = 0;
    e.setEffect(effect);
    e.setParameter(parameter);
    return e;
  }

  void readOrders() {
    StmOrders orders{};
    in_.record(orders);
    for (int i = 1; i <= ORDER_POSITIONS; ++i) {
      uint8_t b = i <= int(orders.size()) ? orders[i - 1] : SONG_END;
      module_.orderList[i] = b == SONG_END ? 0 : uint8_t(b + 1);
    }
  }

  void readPatterns() {
    placeImportedPatterns(module_, patternCount_, [this](int, std::span<uint8_t> rows) {
      in_.read(rows);
      for (uint32_t e = 0; e < IMPORTED_PATTERN_BYTES / EVENT_BYTES; ++e)
        convertEvent(rows.data() + e * EVENT_BYTES, lastSample_[e % TRACKS]);
    });
  }

  // What the file lacks reads as zero, silence once converted.
  void readSampleData() {
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      SampleSlot& slot = module_.samples[n];
      uint32_t block = readBlockParagraphs(n);
      placeBelowPrevious(module_, n, block);
      uint32_t stored = mtm_ ? slot.length : (block - 1) * PARAGRAPH_BYTES;
      const std::size_t present = in_.read(module_.arena.span(slot.dataLinear(), stored));
      if (present < slot.length) result_.damaged(sampleDataMissingText(n, uint32_t(slot.length - present)));
      for (uint8_t& b : module_.arena.span(slot.dataLinear(), slot.length)) b ^= 0x80;
      convertToIHertz(n, slot);
    }
  }

  void convertToIHertz(int n, SampleSlot& slot) {
    int32_t room = roomAbovePatterns(module_, slot.segment, reserve_[n]);
    result_.samplesCut(convertSlotRate(module_.arena, slot, c2Speed_[n], iHertz_, room));
  }

  std::span<const uint8_t> file_;
  ByteReader in_;
  bool mtm_;
  uint16_t iHertz_;
  Module& module_;
  ImportResult result_;
  uint8_t fileType_ = 0;
  bool plausible_ = true;  // false: an MTM's header or instruments no MTM has
  uint8_t patternCount_ = 0;
  std::array<uint8_t, TRACKS> lastSample_{1, 1, 1, 1};
  std::array<uint16_t, SAMPLE_SLOTS> c2Speed_{};
  ModScore score_;  // the instruments' volumes
  RuxScore song_;
  uint8_t firstTempo_ = ST2_FIRST_TEMPO;
  // Paragraphs the slots after n still need for reading their data.
  std::array<uint32_t, SAMPLE_SLOTS> reserve_{};
};

}  // namespace

ImportResult convertStm(std::span<const uint8_t> file, ForeignFormat format, uint16_t iHertz, Module& module) {
  return StmImport(file, format, iHertz, module).run();
}

}  // namespace rux
