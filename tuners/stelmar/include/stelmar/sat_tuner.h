// Stelmar's model of the satellite receiver: the commands it sends, the channel, band, presets and texts
// it tracks, and the frames the receiver sends on its own. It posts to its owner window and never draws.
//
// Every send and exchange runs on the tuner's link thread, in the order asked for; an exchange's result is
// applied on the window thread when the owner calls RunCompletions (after kLinkDoneMsg), so a silent
// receiver never holds the window thread. The reader thread writes the channel, the service type and the
// texts under the tuner's data lock; the accessors return copies taken under it.
#pragma once

#include "stelmar/sat_ini.h"
#include "stelmar/sat_preset.h"

#include <base/wintypes.h>
#include <framelink/serial_link.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vemo::stelmar {

enum SatState { SAT_IDLE = 0, SAT_QUERY = 1, SAT_SCAN = 2, SAT_OFF = 4 };

inline constexpr int kReplyTimeoutMs = 4000;
inline constexpr const wchar_t* kSatTypeNames[3] = {L"Stelmar2", L"Orbis1", L"Orbis2"};

// The owner window as the tuner sees it.
class ISatTunerHost {
 public:
  virtual ~ISatTunerHost() = default;
  virtual void PostToOwner(UINT message, WPARAM wParam) = 0;
  virtual void SetOwnerTimer(UINT id, UINT ms) = 0;
  // The virtual path of Sat.ini.
  virtual std::wstring SatIniPath() = 0;
};

struct SatTunerParts {
  std::string portName = "COM5:";
  framelink::SerialLinkParts link;
};

class LinkWorker;

class CSatTuner : private framelink::IFrameOwner {
 public:
  explicit CSatTuner(SatTunerParts parts = {});
  ~CSatTuner() override;
  CSatTuner(const CSatTuner&) = delete;
  CSatTuner& operator=(const CSatTuner&) = delete;

  void SetOwner(ISatTunerHost* host);

  void Open();
  void Close();

  // Status exchange; then (on the window thread) the channel from the reply and the preset match, then
  // `then` when given.
  void GetStatus(std::function<void()> then = {});
  void RecallPreset(int slot);
  void SelectBand(int band);
  void SetChannel(int channel);
  void TuneChannel(int channel);
  void SeekUp();
  void SeekDown();
  void StartScan();
  void ScanStep();
  void QueryVersion();
  // The version exchange; done gets the text (empty without a 0x25 reply) on the window thread.
  void GetVersion(std::function<void(std::wstring)> done);
  void SetSatType(int type);
  void RequestTexts();
  void ClearTexts();
  void NextPreset();
  void PrevPreset();

  void LoadFile();
  void SaveFile();
  // The current station into slot s of the current bank; saves.
  void StorePreset(int slot);
  // Empties the current preset; false when there is none.
  bool DeletePreset();
  void DeleteAllPresets();

  // Applies finished exchanges in the order they were made. Window thread.
  void RunCompletions();
  // Waits until the link thread has nothing left to do (tests, benchmarks).
  bool WaitLinkIdle(std::chrono::milliseconds timeout);

  int Band() const { return band_; }
  int Channel() const;
  int SatType() const;
  void SetSatTypeValue(int type);
  int State() const { return state_; }
  bool OffPreset() const { return offPreset_; }
  std::wstring StationName() const;
  std::wstring Category() const;
  std::wstring Artist() const;
  std::wstring Title() const;
  const SAT_PRESET* CurrentPreset() const;
  const SatPresetBanks& Banks() const { return banks_; }
  const SAT_PRESET* Bank(int band) const { return banks_.presets[band].data(); }
  int BankIndex() const { return banks_.index[band_]; }
  void SetBankIndex(int index) { banks_.index[band_] = index; }
  bool LinkOpen() const { return link_.IsOpen(); }

  // One frame from the receiver, as the reader thread hands it over (public for tests and fuzzing).
  void HandleFrame(std::span<const std::uint8_t> payload) { OnFrame(payload); }

 private:
  void OnFrame(std::span<const std::uint8_t> payload) override;

  void Send(std::initializer_list<std::uint8_t> payload);
  void SendTune(int channel);
  void Post(UINT message, WPARAM wParam = 0);
  void Complete(std::function<void()> apply);
  void ApplyStatus(const framelink::FrameBuffer& reply, bool arrived);
  void StepPreset(int step);
  SatSettings Settings() const;

  SatTunerParts parts_;
  ISatTunerHost* host_ = nullptr;
  framelink::CSerialLink link_;
  std::unique_ptr<LinkWorker> worker_;

  // Window thread only.
  int band_ = 0;
  int state_ = SAT_IDLE;
  bool offPreset_ = false;
  SatPresetBanks banks_;

  // Written by the reader thread too.
  mutable std::mutex data_;
  int channel_ = 1;
  int satType_ = 0;
  std::wstring name_, category_, artist_, title_;

  std::mutex completionsLock_;
  std::deque<std::function<void()>> completions_;
};

}  // namespace vemo::stelmar
