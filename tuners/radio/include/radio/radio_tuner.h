// CRadioTuner: Radio's model of the FM/AM tuner behind the MCU. It keeps the region's band plan,
// the band and frequency, 30 presets in five banks, the tuning state and the decoded RDS data. It
// turns user actions into command codes for Manager and MCU reports into changes, which it tells
// its dialog by posted messages. It never draws and never touches a window itself: everything
// outside goes through IRadioHost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <base/wintypes.h>
#include <radio/rds_decoder.h>

// Band values. 4 is FM without a preset bank; it only comes from a damaged settings file.
constexpr int BAND_FM1 = 0;
constexpr int BAND_FM2 = 1;
constexpr int BAND_FM3 = 2;
constexpr int BAND_FM4 = 3;
constexpr int BAND_FM = 4;
constexpr int BAND_AM = 10;

// Band kinds of a preset record.
constexpr int PRESET_KIND_FM = 4;
constexpr int PRESET_KIND_AM = 10;

enum TUNER_STATE : int {
  TUNER_IDLE = 0,
  TUNER_SCAN = 1,
  TUNER_AUTOSTORE = 2,
  TUNER_STARTUP = 3,
  TUNER_OFF = 4,
  TUNER_SEEK_DOWN = 5,
  TUNER_SEEK_UP = 6,
  TUNER_TUNING = 7,
};

// One region's band plan: FM in 10 kHz units, AM in kHz.
struct RADIO_REGION {
  int fmMin, fmMax, fmStep, amMin, amMax, amStep;
};
constexpr std::array<RADIO_REGION, 3> kRadioRegions{{
    {8750, 10800, 10, 531, 1620, 9},
    {8750, 10790, 10, 520, 1710, 10},
    {8750, 10800, 5, 531, 1620, 9},
}};

// One stored station.
struct RADIO_PRESET {
  static constexpr std::size_t kNameChars = 32;
  static constexpr std::size_t kPtyChars = 32;
  static constexpr std::size_t kTextChars = 64;

  int band = PRESET_KIND_FM;
  int freq = 0;
  int userNamed = 0;
  std::wstring name;
  std::wstring ptyName;
  std::wstring radioText;
  int valid = 0;
};

// An empty record of a band kind, or a station at a frequency.
inline RADIO_PRESET MakePreset(int kind, int freq = 0) {
  RADIO_PRESET record;
  record.band = kind;
  record.freq = freq;
  return record;
}

// The tuner's window on the rest of the system.
class IRadioHost {
 public:
  virtual ~IRadioHost() = default;
  // A command code for Manager (app 0), from Radio (app 6).
  virtual void SendCommand(DWORD code) = 0;
  // Posts a message to the notify window (the main dialog).
  virtual void Notify(UINT message, WPARAM wparam) = 0;
  virtual int GetIntParam(const wchar_t* name, int defaultValue) = 0;
  // Stores an integer parameter and saves the parameter file.
  virtual void SaveIntParam(const wchar_t* name, int value) = 0;
  virtual void Wait(DWORD milliseconds) = 0;
};

class CRadioTuner {
 public:
  static constexpr std::uint32_t kFileMagic = 0x52443031;
  static constexpr int kSlots = 6;
  static constexpr int kFmBanks = 4;

  explicit CRadioTuner(IRadioHost& host);
  virtual ~CRadioTuner() = default;
  CRadioTuner(const CRadioTuner&) = delete;
  CRadioTuner& operator=(const CRadioTuner&) = delete;

  // ---- the region's plan
  int Region() const { return region_; }
  void SetRegion(int region) { region_ = (region >= 0 && region <= 2) ? region : 0; }
  const RADIO_REGION& Plan() const { return kRadioRegions[static_cast<std::size_t>(region_)]; }
  int FmMin() const { return Plan().fmMin; }
  int FmMax() const { return Plan().fmMax; }
  int AmMin() const { return Plan().amMin; }
  int AmMax() const { return Plan().amMax; }

  // ---- operations
  void Start();
  void Close();
  void ToggleTa();
  void SetAf(int on);
  void SeekUp();
  void SeekDown();
  void StartScan();
  void StartAutoStore();
  void ClearBank();
  void TuneBandStart();
  void Tune(int freq);
  void StepUp();
  void StepDown();
  void RecallPreset(int slot);
  void NextPreset();
  void PrevPreset();
  void SelectBand(int band);
  void MatchPreset();
  void OnTunerStatus(DWORD code);
  void SendCommand(DWORD code);
  static std::wstring DefaultName(const RADIO_PRESET& record);

  // ---- RDS
  int DecodeRdsGroup(const std::uint8_t group[8]);
  // The shown name, PTY name or radio text may have changed with the last group.
  bool RdsShownChanged() const { return rdsShownChanged_; }
  void ClearRds() { rds_.Clear(); }
  const CRdsDecoder& Rds() const { return rds_; }

  // ---- Radio.ini
  void SetFilePath(std::wstring path) { filePath_ = std::move(path); }
  const std::wstring& FilePath() const { return filePath_; }
  void SaveFile() const;
  void LoadFile();
  std::vector<std::byte> Serialize() const;
  // Applies a file's bytes over the current values; what a cut or damaged file does not hold stays.
  void Deserialize(std::span<const std::byte> bytes);

  // ---- state
  int GetBand() const { return band_; }
  void SetBand(int band) { band_ = band; }
  int GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  int GetFreq() const { return freq_; }
  int GetOffPreset() const { return offPreset_; }
  void SetOffPreset(int off) { offPreset_ = off; }
  int GetTa() const { return ta_; }
  int GetAf() const { return af_; }
  int GetSelectedPty() const { return selectedPty_; }
  void SetSelectedPty(int pty) { selectedPty_ = pty; }
  DWORD GetPendingCode() const { return pendingCode_; }
  void SetPendingCode(DWORD code) { pendingCode_ = code; }

  // The current band's bank index; -1 for none and for band 4, which has no bank.
  int GetBankIndex() const;
  void SetBankIndex(int index);
  // The index of any bank (BAND_AM or 0..3), -1 for none.
  int GetIndexOf(int band) const;
  // The current preset: null for band 4 or when the bank has no current index.
  RADIO_PRESET* CurrentPreset();
  const RADIO_PRESET* CurrentPreset() const;
  // The first record of the current bank; null for band 4.
  RADIO_PRESET* CurrentBank();
  const RADIO_PRESET* CurrentBank() const;
  // A bank by band (BAND_AM or 0..3); null for any other band.
  RADIO_PRESET* Bank(int band);
  const RADIO_PRESET* Bank(int band) const;

  std::wstring ShownName() const;
  std::wstring ShownPtyName() const;
  std::wstring ShownRadioText() const;

 private:
  int* IndexOf(int band);
  const int* IndexOf(int band) const;
  // Puts an out-of-range frequency to the band minimum (in the record) and gives its tune code.
  DWORD ClampedCode(RADIO_PRESET& record) const;
  DWORD TuneCode(int freq) const;
  void Post(UINT message, WPARAM wparam = 0) { host_.Notify(message, wparam); }
  void OnTunedCode(DWORD code, bool am);
  void AutoStore(const RADIO_PRESET& scratch, bool am);
  void LoadRegion();
  // Every change of the tuned frequency goes through here.
  void SetStation(int freq);

  IRadioHost& host_;
  int region_ = 0;
  std::int32_t reserved1_ = 0;
  std::int32_t reserved2_ = 0;
  int selectedPty_ = 0;
  std::array<RADIO_PRESET, kSlots> am_{};
  std::array<std::array<RADIO_PRESET, kSlots>, kFmBanks> fm_{};
  int amIndex_ = -1;
  std::array<int, kFmBanks> fmIndex_{-1, -1, -1, -1};
  int offPreset_ = 0;
  int state_ = TUNER_STARTUP;
  int band_ = BAND_FM1;
  int freq_ = 0;
  CRdsDecoder rds_;
  bool rdsShownChanged_ = false;
  int ta_ = 0;
  int af_ = 0;
  DWORD pendingCode_ = 0;
  // The last tune code sent, so that a report confirming it is not sent back again.
  DWORD lastTuneCode_ = 0;
  std::wstring filePath_;
};
