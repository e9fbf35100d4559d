#pragma once
// The playback engine: the four voices, the engine's copies of the order list and the sample
// slots, the tempo table, the clock and the output device. The timer interrupt of the PC is
// runTicks: the audio callback (sampled kinds) or the timer thread (MIDI, or no audio
// device) calls it for the ticks that are due, holding the engine lock.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/output_codes.h"
#include "engine/port_bus.h"
#include "engine/tables.h"
#include "model/arena.h"

namespace rux {

enum VoiceState : uint8_t { VOICE_SOUNDING = 0, VOICE_SILENT = 1, VOICE_MUTED = 2 };

struct Voice {
  uint16_t position = 0;
  Paragraph sampleBase = 0;
  uint8_t fraction = 0;
  uint8_t state = VOICE_SILENT;
  uint16_t end = 0;
  Step step = 0;
  uint8_t sampleNumber = 0;
  uint8_t meterLevel = 0;
  uint16_t loopStart = 0xFFFF;
  uint8_t volume = 64;
  uint8_t midiStatus = 0x90;
  uint8_t midiNote = 64;
  uint8_t slideDownCountdown = 0;
  uint8_t slideUpCountdown = 0;
  uint8_t slideDownPeriod = 0;
  uint8_t slideUpPeriod = 0;
  uint8_t portaDownSpeed = 0;
  uint8_t portaUpSpeed = 0;
  Step portaLowerLimit = 0;
  Step portaUpperLimit = 0;
  uint8_t vibratoDepth = 0;
  uint8_t vibratoSpeed = 0;
  uint8_t vibratoPosition = 0;
  uint8_t vibratoWaveform = 0;
};

struct SampleInfo {
  Paragraph base = 0;
  uint16_t end = 0;
  uint16_t loopStart = 0xFFFF;
  uint8_t midiNote = 0;
  uint8_t midiFlags = 0;
};

// The PIT's input clock: output ticks per second = PIT_CLOCK / timerDivisor.
inline constexpr uint32_t PIT_CLOCK = 1193180;

class Engine {
 public:
  explicit Engine(const MemoryArena& arena);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine lock: the audio or timer thread holds it while it runs ticks, the editor
  // while it changes what the engine reads (rows, sample data, tables, engine state).
  std::mutex& mutex() { return mutex_; }

  // ---- tables
  StepTables steps;
  VolumeTables volumes;
  void buildStepTables(uint16_t pHertz, uint16_t iHertz) { rux::buildStepTables(steps, pHertz, iHertz); }
  void buildVolumeTables(uint8_t masterVolume) { rux::buildVolumeTables(volumes, masterVolume); }

  // ---- output device
  // Stores the kind (effective at the next engineStart) and the ports (at once); kinds 2
  // and 4 add 12 to port 1 (the DSP write port).
  void selectOutput(DeviceKind kind, uint16_t port1, uint16_t port2);
  DeviceKind deviceKind() const { return kind_; }
  uint16_t port1() const { return port1_; }
  uint16_t port2() const { return port2_; }
  // The base port (0x210..0x260) of the first Sound Blaster that answers a reset, or 0.
  uint16_t findSoundBlaster();
  PortBus& bus() { return bus_; }

  // ---- clock
  void engineStart(Paragraph startPattern, uint16_t rowLength, uint16_t timerDivisor, uint16_t clockDivisor,
                   uint16_t tickLength, uint8_t repeat, uint8_t scopeStep);
  void engineStop();
  bool isPlaying() const { return playing_.load(std::memory_order_acquire); }
  // Runs up to count timer interrupts of the playing kind; returns how many ran (fewer when
  // the song ends on the way, 0 when nothing plays). Flushes the port writes at the end.
  uint32_t runTicks(uint32_t count);
  // The divisor the timer runs at while playing (PIT_CLOCK / divisor ticks per second).
  uint16_t timerDivisor() const { return timerDivisor_; }
  // The BIOS time-of-day count the engine keeps running while it plays.
  uint32_t biosTickCount() const { return biosTicks_; }
  void setBiosTickCount(uint32_t ticks) { biosTicks_ = ticks; }

  // ---- what play control hands the engine
  void setOrderSegment(int position, Paragraph firstRow);
  void setTempoEntry(int parameter, uint16_t rowLength);
  void setSampleInfo(int slot, const SampleInfo& info);
  // Switched off: VOICE_MUTED; switched on: VOICE_SILENT until the next note.
  void setTrackEnabled(int track, bool on);

  // ---- readouts
  int playPosition() const;  // next order − 1
  int playRow() const;       // 1-based number of the row read next
  uint8_t trackSample(int track) const { return voices_[track - 1].sampleNumber; }
  uint16_t takeTickCount() { return uint16_t(tickCounter_.exchange(0)); }
  uint16_t takeRowCount() { return uint16_t(rowCounter_.exchange(0)); }
  uint16_t tickCounter() const { return uint16_t(tickCounter_.load()); }
  uint16_t lastMix() const { return lastMix_; }
  uint8_t scopeStep() const { return scopeStep_; }
  const Voice& voice(int track) const { return voices_[track - 1]; }
  Voice& voice(int track) { return voices_[track - 1]; }

 private:
  std::mutex mutex_;
  const MemoryArena& arena_;
  PortBus bus_;
  std::atomic<bool> playing_{false};
  DeviceKind kind_ = KIND_SPEAKER;
  uint16_t port1_ = 0x42;
  uint16_t port2_ = 0;
  uint16_t timerDivisor_ = 0;
  uint32_t biosTicks_ = 0;
  std::atomic<uint32_t> tickCounter_{0};
  std::atomic<uint32_t> rowCounter_{0};
  uint16_t lastMix_ = 512;
  uint8_t scopeStep_ = 1;
  std::array<Voice, 4> voices_{};
  std::array<Paragraph, 257> orderTable_{};
  std::array<uint16_t, 256> tempoTable_{};
  std::array<SampleInfo, 32> sampleInfo_{};
};

}  // namespace rux
