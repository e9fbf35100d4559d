#include "midi/akai_dump.h"

#include <cstdlib>

namespace rux {

namespace {

// Sample rates one semitone apart; entry i plays at root note i + 36. The 42nd entry is
// never searched.
constexpr std::array<uint16_t, 42> NOTE_RATES{
    3920,  4160,  4400,  4670,  4940,  5240,  5550,  5880,  6230,  6600,  6990,  7410,  7849,  8315,
    8810,  9330,  9890,  10480, 11100, 11760, 12460, 13200, 13990, 14820, 15697, 16630, 17620, 18670,
    19780, 20950, 22200, 23520, 24920, 26400, 27970, 29630, 31400, 33260, 35240, 37340, 39560, 41900};
constexpr int SEARCHED_RATES = 41;
constexpr int LOWEST_ROOT_NOTE = 36;

constexpr uint32_t ANSWER_TICKS = 6;
// The PC waited for a handshake without end. Writing a block takes a sampler far less than
// this; a sampler that stays silent this long is taken to have refused.
constexpr uint32_t HANDSHAKE_TICKS = 18;
constexpr uint8_t SYSEX = 0xF0;
constexpr uint8_t END_OF_EXCLUSIVE = 0xF7;
constexpr uint8_t YES = 0x7F;
// What a position beyond the data is sent as (with a second byte 0).
constexpr uint8_t PAST_DATA_HIGH = 124;

constexpr const char* SENDING_NOTICE = "Sending samples to Akai...";
constexpr const char* HEADER_REFUSED = "Akai does not acknowledge sample header!";
constexpr const char* BLOCK_REFUSED = "Akai does not acknowledge sample block!";

// Value forms of the messages.
void putGroups(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v & 127);
  at[1] = uint8_t((v >> 7) & 127);
  at[2] = uint8_t((v >> 14) & 127);
}
void putBytePair(uint8_t* at, uint16_t v) {
  at[0] = uint8_t(v & 127);
  at[1] = uint8_t((v >> 7) & 1);
  at[2] = uint8_t((v >> 8) & 127);
  at[3] = uint8_t(v >> 15);
}
uint8_t xorOf(std::span<const uint8_t> bytes) {
  uint8_t x = 0;
  for (uint8_t b : bytes) x ^= b;
  return x;
}

// The program message as it is before the fields of one sample are set:
//   0..6     F0 47 00 0A 41 p 00
//   7..262   32 records 18 00 00 00 00 00 3C 01
//   263..270 00 00 01 00 00 00 00 00 (265: loop type)
//   271..286 16 × 00 (275..278: E, 279..282: S)
//   287..294 00 00 00 00 00 00 63 00
//   295..302 1E 00 63 00 00 00 3C 00 (299, 300: fine tune)
//   303..310 3C 00 00 00 00 00 32 00 (303: root note)
//   311..318 00 00 00 00 00 00 00 F7 (317: checksum)
std::array<uint8_t, AKAI_PROGRAM_BYTES> programTemplate() {
  std::array<uint8_t, AKAI_PROGRAM_BYTES> m{};
  const uint8_t head[] = {0xF0, 0x47, 0x00, 0x0A, 0x41, 0x00, 0x00};
  std::copy(std::begin(head), std::end(head), m.begin());
  const uint8_t record[] = {0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x01};
  for (int r = 0; r < 32; ++r) std::copy(std::begin(record), std::end(record), m.begin() + 7 + r * 8);
  const uint8_t tail[][8] = {
      {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00},
      {0x1E, 0x00, 0x63, 0x00, 0x00, 0x00, 0x3C, 0x00}, {0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x00},
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7}};
  for (int r = 0; r < 7; ++r) std::copy(std::begin(tail[r]), std::end(tail[r]), m.begin() + 263 + r * 8);
  return m;
}

// The end of what is sent of a slot: its length, or its loop end field when that is lower.
uint32_t sentLimit(const SampleSlot& slot) { return slot.loopEnd < slot.length ? slot.loopEnd : slot.length; }

class Dump {
 public:
  explicit Dump(const AkaiDumpContext& c) : c_(c) {}

  bool run() {
    if (!c_.midi.makeMidiReady()) return false;
    send(AKAI_REQUEST_A);
    c_.midi.flushInput();
    send(AKAI_REQUEST_B);
    std::array<uint8_t, AKAI_ANSWER_BYTES> answer{};
    if (!receiveAnswer(answer)) return false;
    if (!c_.playOnly) {
      c_.dialog.showNotice(SENDING_NOTICE);
      noticeOpen_ = true;
    }
    send(akaiSettingsFrom(answer));
    for (const SampleSlot& slot : c_.module.samples)
      if (sentToAkai(slot) && !sendSample(slot)) return false;
    closeNotice();
    return true;
  }

 private:
  void send(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) c_.midi.sendByte(b);
  }

  bool receiveAnswer(std::array<uint8_t, AKAI_ANSWER_BYTES>& answer) {
    std::size_t count = 0;
    int last = MIDI_NOTHING_RECEIVED;
    uint8_t start = c_.midi.clockNow();
    while (count < answer.size()) {
      last = c_.midi.receiveByte();
      if (last == MIDI_NOTHING_RECEIVED) {
        if (c_.midi.ticksSince(start) >= ANSWER_TICKS) break;
        continue;
      }
      answer[count++] = uint8_t(last);
      start = c_.midi.clockNow();
    }
    return count == answer.size() && last == END_OF_EXCLUSIVE;
  }

  // A byte of the handshake, or MIDI_NOTHING_RECEIVED once its time is up.
  int handshakeByte(uint8_t start) {
    for (;;) {
      int b = c_.midi.receiveByte();
      if (b != MIDI_NOTHING_RECEIVED || c_.midi.ticksSince(start) >= HANDSHAKE_TICKS) return b;
    }
  }

  bool acknowledged() {
    const uint8_t start = c_.midi.clockNow();
    int b;
    do {
      b = handshakeByte(start);
      if (b == MIDI_NOTHING_RECEIVED) return false;
    } while (b != SYSEX);
    int answer[3];
    for (int& a : answer) {
      a = handshakeByte(start);
      if (a == MIDI_NOTHING_RECEIVED) return false;
    }
    return answer[1] == YES;
  }

  bool refuse(const char* text) {
    closeNotice();
    if (!c_.playOnly) c_.dialog.messageAndWait(text);
    return false;
  }

  void closeNotice() {
    if (noticeOpen_) c_.dialog.closeNotice();
    noticeOpen_ = false;
  }

  bool sendSample(const SampleSlot& slot) {
    const uint8_t p = c_.module.midiPrograms[slot.midiFlags & MIDI_CHANNEL_BITS];
    const AkaiLoop loop = akaiLoopOf(slot);
    c_.midi.flushInput();
    send(akaiSampleHeader(p, loop));
    if (!acknowledged()) return refuse(HEADER_REFUSED);
    // Blocks are numbered 0, 1, 2 ... (modulo 128) from each sample's first block, as the
    // sample dump standard numbers its packets.
    uint8_t blockNumber = 0;
    for (uint32_t j = 0; j < sentLimit(slot); j += AKAI_BLOCK_POSITIONS) {
      send(akaiDataBlock(blockNumber, c_.module.arena, slot, j));
      blockNumber = uint8_t((blockNumber + 1) & 127);
      if (!acknowledged()) return refuse(BLOCK_REFUSED);
    }
    const uint8_t end = END_OF_EXCLUSIVE;
    send({&end, 1});
    send(akaiProgram(p, loop, akaiTuning(c_.iHertz)));
    return true;
  }

  const AkaiDumpContext& c_;
  bool noticeOpen_ = false;
};

}  // namespace

bool sentToAkai(const SampleSlot& slot) {
  return (slot.midiFlags & MIDI_AKAI_MARK) && !(slot.midiFlags & MIDI_NO_CHANNEL) && slot.length > 1;
}

AkaiLoop akaiLoopOf(const SampleSlot& slot) {
  if (!slot.hasLoop()) return {slot.length, slot.length};
  return {slot.loopStart, slot.loopEnd > slot.length ? slot.length : slot.loopEnd};
}

AkaiTuning akaiTuning(uint16_t iHertz) {
  const int h = iHertz;
  int best = 0;
  for (int i = 1; i < SEARCHED_RATES; ++i)
    if (std::abs(NOTE_RATES[i] - h) < std::abs(NOTE_RATES[best] - h)) best = i;
  int d = h - NOTE_RATES[best];
  const int step = h / 24;
  // A rate below 24 Hz has no step to tune in; it goes untuned rather than dividing by 0.
  int fine = 0;
  if (step != 0) {
    d %= step;
    fine = d * 16 / step;
  }
  return {uint8_t(best + LOWEST_ROOT_NOTE), uint8_t(fine)};
}

std::array<uint8_t, AKAI_ANSWER_BYTES> akaiSettingsFrom(std::span<const uint8_t, AKAI_ANSWER_BYTES> answer) {
  std::array<uint8_t, AKAI_ANSWER_BYTES> s;
  std::copy(answer.begin(), answer.end(), s.begin());
  const std::pair<int, uint8_t> changes[] = {{2, 0},  {7, 0},   {9, 3},    {11, 0}, {13, 64},
                                             {14, 0}, {15, 12}, {17, 127}, {18, 1}};
  for (auto [position, value] : changes) s[position] = value;
  s[31] = xorOf(std::span(s).subspan(7, 24));
  return s;
}

std::array<uint8_t, AKAI_HEADER_BYTES> akaiSampleHeader(uint8_t sampleNumber, const AkaiLoop& loop) {
  std::array<uint8_t, AKAI_HEADER_BYTES> h{0xF0, 0x7E, 0x01, sampleNumber, 0x00, 0x0C, 0x31, 0x63, 0x07};
  putGroups(&h[9], loop.end);
  putGroups(&h[12], loop.start);
  putGroups(&h[15], loop.end);
  h[18] = 0x00;  // forward loop
  return h;
}

std::array<uint8_t, AKAI_BLOCK_BYTES> akaiDataBlock(uint8_t blockNumber, const MemoryArena& arena,
                                                    const SampleSlot& slot, uint32_t first) {
  std::array<uint8_t, AKAI_BLOCK_BYTES> block{};
  block[0] = blockNumber;
  const uint32_t limit = sentLimit(slot);
  for (uint32_t k = 0; k < AKAI_BLOCK_POSITIONS; ++k) {
    const uint32_t j = first + k;
    uint8_t* word = &block[1 + 2 * k];
    if (j >= limit) {
      word[0] = PAST_DATA_HIGH;
      word[1] = 0;
      continue;
    }
    // The 12-bit word 1920 + b: its top 7 bits, then its low 5 bits shifted left by 2.
    const uint8_t b = arena.byte(slot.dataLinear() + j);
    word[0] = uint8_t((b >> 5) + 60);
    word[1] = uint8_t((b & 31) << 2);
  }
  block[121] = xorOf(std::span(block).subspan(1, 120));
  return block;
}

std::array<uint8_t, AKAI_PROGRAM_BYTES> akaiProgram(uint8_t sampleNumber, const AkaiLoop& loop,
                                                    const AkaiTuning& tuning) {
  std::array<uint8_t, AKAI_PROGRAM_BYTES> m = programTemplate();
  m[5] = sampleNumber;
  if (loop.start < loop.end) m[265] = 2;
  putBytePair(&m[275], uint16_t(loop.end));
  putBytePair(&m[279], uint16_t(loop.start));
  m[299] = uint8_t(tuning.fineTune & 127);
  m[300] = uint8_t((tuning.fineTune >> 7) & 1);
  m[303] = tuning.rootNote;
  m[317] = xorOf(std::span(m).subspan(7, 310));
  return m;
}

bool akaiDump(const AkaiDumpContext& context) { return Dump(context).run(); }

}  // namespace rux
