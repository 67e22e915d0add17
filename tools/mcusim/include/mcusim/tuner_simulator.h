// The MCU's FM/AM tuner, simulated: a list of stations, the region plans, tuning, seeking and
// sweeping with the frequency lines the MCU sends, and the RDS groups of the tuned station streamed
// as "$R:" or "$R=" lines, with faults on demand.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "mcusim/mcu_simulator.h"

namespace vemo::mcusim {

struct TunerStation {
  bool am = false;
  unsigned freq = 0;     // FM in 10 kHz, AM in kHz
  std::uint16_t pi = 0;  // 0: the station sends no RDS
  int pty = 0;
  std::string ps;                  // up to 8 characters
  std::vector<std::string> texts;  // radio texts, up to 64 characters, shown in turn
  std::vector<std::uint8_t> af;    // AF codes
  bool tp = false;
  bool ta = false;
  std::string eonPs;  // another network's name, sent in group 14A
};

struct TunerOptions {
  bool answerStart = true;       // "O0".."O2" get "$E" (false: no answer, as when the tuner is slow)
  bool reportOnStart = true;     // ... after a tuned line of the current frequency
  bool reportEveryTune = false;  // "F"/"A" lines are answered with the tuned line
  double groupsPerSecond = 11.4;
  bool groupLines = false;                 // "$R=" lines instead of four "$R:" lines a group
  std::chrono::milliseconds stepDelay{2};  // between the "i" lines of a seek or sweep
  int cyclesPerText = 4;                   // RDS cycles before the next radio text (the A/B flag toggles)
  // Faults, each every n-th group (0: never).
  int lostBlockEvery = 0;           // block C goes missing ("$R="): the whole group
  int flippedBitEvery = 0;          // one bit of block D is flipped
  int strayBlockEvery = 0;          // an extra "$R:" line with block code 5..7
  bool misorderedSegments = false;  // PS segments go out as 0, 2, 1, 3
};

class TunerSimulator {
 public:
  TunerSimulator(McuSimulator& mcu, std::vector<TunerStation> stations, TunerOptions options = {});
  ~TunerSimulator();
  TunerSimulator(const TunerSimulator&) = delete;
  TunerSimulator& operator=(const TunerSimulator&) = delete;

  // A station list: one station a line, "FM 9000 pi=D3C2 pty=10 ps=\"Cafe FM\" rt=\"...\" af=20,30 tp ta
  // eon=\"OTHER\"" (AM lines need no RDS words); "#" lines and empty lines are skipped. Nothing on
  // an error, which names the line.
  static std::optional<std::vector<TunerStation>> ParseStations(std::string_view text, std::string* error);
  static std::vector<TunerStation> DefaultStations();

  void SetOptions(const TunerOptions& options);
  TunerOptions Options() const;
  // Handles a command line's text ("F09000", "S+", "O1", ...); the simulator calls it.
  void OnCommand(const std::string& text);

  unsigned Frequency() const;
  bool IsAm() const;
  int Region() const;
  bool IsOn() const;
  // The switches the MCU was told: "rp+", "rf-", "ry05" ..., oldest first.
  std::vector<std::string> Recorded() const;
  // RDS groups sent so far.
  std::size_t GroupsSent() const;

 private:
  enum class Job { kNone, kSeekUp, kSeekDown, kSweep };
  struct Plan {
    unsigned fmMin, fmMax, fmStep, amMin, amMax, amStep;
  };
  Plan PlanOf(int region) const;
  void Run();
  // Runs a seek or sweep; false when a newer command ended it.
  bool RunJob(Job job, unsigned generation);
  bool Pause(std::chrono::milliseconds delay, unsigned generation);
  void SendTuned(bool am, unsigned freq, bool seeking);
  const TunerStation* StationAt(bool am, unsigned freq) const;
  void BuildCycle(const TunerStation& station, int textIndex);
  void SendGroup(const std::array<std::uint16_t, 4>& blocks);

  McuSimulator& mcu_;
  const std::vector<TunerStation> stations_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TunerOptions options_;
  bool am_ = false;
  unsigned freq_ = 8750;
  int region_ = 0;
  bool on_ = false;
  Job job_ = Job::kNone;
  unsigned generation_ = 0;
  bool stop_ = false;
  std::vector<std::string> recorded_;

  // The worker's own state: the options of its current round and the RDS stream.
  TunerOptions runOptions_;
  std::vector<std::array<std::uint16_t, 4>> cycle_;
  std::size_t cyclePos_ = 0;
  int cycles_ = 0;
  int textIndex_ = 0;
  const TunerStation* streaming_ = nullptr;
  std::size_t groupsSent_ = 0;
  unsigned rng_ = 12345;

  std::thread thread_;
};

}  // namespace vemo::mcusim
