// The tuner model's operations and its reading of the MCU's reports.
#include "radio/radio_tuner.h"

#include <cwchar>

#include <core/core_cmd.h>
#include <tuners/tuner_messages.h>

namespace {

// Holds the radio's band, frequency, preset banks and current operation, sends codes to the MCU
// through the host and interprets the codes that come back. An action sets state_, station and
// preset index and sends a command; OnTunerStatus later reads the answer by state_, so the same
// tune code may confirm a tune, name a found station or be start-up news. band_ and the bank's
// index decide which preset is current. SetStation changes freq_ and drops the old station's RDS
// data, and posted messages announce changes.
bool IsFmBand(int band) { return band >= BAND_FM1 && band <= BAND_FM4; }
// Each range stops below its seek base, so progress codes, which also carry a frequency, do not
// count as tunes.
bool IsTuneCode(DWORD code) {
  return (code >= CORE_CMD_AM_FREQ_BASE && code < CORE_CMD_AM_SEEK_BASE) ||
         (code >= CORE_CMD_FM_FREQ_BASE && code < CORE_CMD_FM_SEEK_BASE);
}

}  // namespace

CRadioTuner::CRadioTuner(IRadioHost& host) : host_(host) {
  for (auto& record : am_) record.band = PRESET_KIND_AM;
  for (auto& bank : fm_) {
    for (auto& record : bank) record.band = PRESET_KIND_FM;
  }
  freq_ = kRadioRegions[0].fmMin;
}

// ---- banks ---------------------------------------------------------------------------------------

int* CRadioTuner::IndexOf(int band) {
  if (band == BAND_AM) return &amIndex_;
  // FM bands count from 0 and index the arrays directly. A band without a bank gives null, which
  // callers must test.
  if (IsFmBand(band)) return &fmIndex_[static_cast<std::size_t>(band)];
  return nullptr;
}
const int* CRadioTuner::IndexOf(int band) const { return const_cast<CRadioTuner*>(this)->IndexOf(band); }

RADIO_PRESET* CRadioTuner::Bank(int band) {
  if (band == BAND_AM) return am_.data();
  if (IsFmBand(band)) return fm_[static_cast<std::size_t>(band)].data();
  return nullptr;
}
const RADIO_PRESET* CRadioTuner::Bank(int band) const { return const_cast<CRadioTuner*>(this)->Bank(band); }

int CRadioTuner::GetIndexOf(int band) const {
  const int* index = IndexOf(band);
  return index ? *index : -1;
}
int CRadioTuner::GetBankIndex() const { return GetIndexOf(band_); }
// An index outside the bank is stored as -1, not refused, so a stored index is either a usable
// slot or -1.
void CRadioTuner::SetBankIndex(int index) {
  if (int* current = IndexOf(band_)) *current = (index >= 0 && index < kSlots) ? index : -1;
}

RADIO_PRESET* CRadioTuner::CurrentBank() { return Bank(band_); }
const RADIO_PRESET* CRadioTuner::CurrentBank() const { return Bank(band_); }

RADIO_PRESET* CRadioTuner::CurrentPreset() {
  RADIO_PRESET* bank = Bank(band_);
  const int index = GetBankIndex();
  return (bank && index >= 0) ? &bank[index] : nullptr;
}
const RADIO_PRESET* CRadioTuner::CurrentPreset() const { return const_cast<CRadioTuner*>(this)->CurrentPreset(); }

// A selected preset shows its own text, which DecodeRdsGroup keeps up to date; without one the
// decoder's live text is shown.
std::wstring CRadioTuner::ShownName() const {
  const RADIO_PRESET* preset = CurrentPreset();
  return preset ? preset->name : rds_.Ps();
}
std::wstring CRadioTuner::ShownPtyName() const {
  const RADIO_PRESET* preset = CurrentPreset();
  return preset ? preset->ptyName : rds_.PtyText();
}
std::wstring CRadioTuner::ShownRadioText() const {
  const RADIO_PRESET* preset = CurrentPreset();
  return preset ? preset->radioText : rds_.Rt();
}

// AM is held in kHz, FM in units of 10 kHz. 8750 is a multiple of 10 and becomes " 87.5 MHz",
// padded to five characters; 8755 needs two decimals and becomes "87.55 MHz".
std::wstring CRadioTuner::DefaultName(const RADIO_PRESET& record) {
  wchar_t text[40];
  if (record.band == PRESET_KIND_AM) {
    std::swprintf(text, 40, L"%d KHz", record.freq);
  } else if (record.freq % 10 == 0) {
    std::swprintf(text, 40, L"%5.1f MHz", record.freq * 0.01);
  } else {
    std::swprintf(text, 40, L"%5.2f MHz", record.freq * 0.01);
  }
  return text;
}

// ---- commands ------------------------------------------------------------------------------------

void CRadioTuner::SendCommand(DWORD code) {
  // OnTunedCode compares reports with this code to spot a mere confirmation, so tunes must go
  // through here and not straight to the host.
  if (IsTuneCode(code)) lastTuneCode_ = code;
  host_.SendCommand(code);
}

DWORD CRadioTuner::TuneCode(int freq) const {
  return static_cast<DWORD>(freq) + (band_ == BAND_AM ? CORE_CMD_AM_FREQ_BASE : CORE_CMD_FM_FREQ_BASE);
}

// Corrects the record itself: a frequency outside the region, too high as well as too low, is
// overwritten with the band's minimum. With an FM minimum of 8750, 100 becomes 8750.
DWORD CRadioTuner::ClampedCode(RADIO_PRESET& record) const {
  if (record.band == PRESET_KIND_AM) {
    if (record.freq < AmMin() || record.freq > AmMax()) record.freq = AmMin();
    return static_cast<DWORD>(record.freq) + CORE_CMD_AM_FREQ_BASE;
  }
  if (record.freq < FmMin() || record.freq > FmMax()) record.freq = FmMin();
  return static_cast<DWORD>(record.freq) + CORE_CMD_FM_FREQ_BASE;
}

void CRadioTuner::LoadRegion() { SetRegion(host_.GetIntParam(L"radio_local", 0)); }

void CRadioTuner::Start() {
  state_ = TUNER_STARTUP;
  // Must come before the region command, which adds region_ to its base: region 2 sends
  // CORE_CMD_RADIO_REGION0 + 2.
  LoadRegion();
  ta_ = host_.GetIntParam(L"radio_ta", 0) != 0 ? 1 : 0;
  SendCommand(CORE_CMD_RADIO_REGION0 + static_cast<DWORD>(region_));
}

void CRadioTuner::Close() {
  // A tune or start-up still under way is given time to finish before the tuner goes off.
  if (state_ == TUNER_TUNING || state_ == TUNER_STARTUP) host_.Wait(1000);
  state_ = TUNER_OFF;
  SendCommand(CORE_CMD_RADIO_OFF);
}

void CRadioTuner::ToggleTa() {
  ta_ = ta_ ? 0 : 1;
  host_.SaveIntParam(L"radio_ta", ta_);
  SendCommand(ta_ ? CORE_CMD_TA_ON : CORE_CMD_TA_OFF);
}

void CRadioTuner::SetAf(int on) {
  af_ = on ? 1 : 0;
  SendCommand(af_ ? CORE_CMD_AF_ON : CORE_CMD_AF_OFF);
}

void CRadioTuner::SetStation(int freq) {
  // The RDS data belongs to the station it came from: a text of the last station must not be finished
  // with the groups of the next one.
  if (freq != freq_) ClearRds();
  freq_ = freq;
}

void CRadioTuner::SeekUp() {
  ClearRds();
  // Set before the command leaves, because reports are read by it. offPreset_ starts at 0 and
  // MatchPreset raises it when a reported station is no preset.
  state_ = TUNER_SEEK_UP;
  offPreset_ = 0;
  SendCommand(CORE_CMD_SEEK_UP);
}

void CRadioTuner::SeekDown() {
  ClearRds();
  state_ = TUNER_SEEK_DOWN;
  offPreset_ = 0;
  SendCommand(CORE_CMD_SEEK_DOWN);
}

void CRadioTuner::StartScan() {
  ClearRds();
  // The MCU gets the same command as in SeekUp; this state alone makes OnTunerStatus post stations
  // as progress and stay in the scan.
  state_ = TUNER_SCAN;
  offPreset_ = 0;
  SendCommand(CORE_CMD_SEEK_UP);
}

void CRadioTuner::StartAutoStore() {
  state_ = TUNER_AUTOSTORE;
  // In FM this empties all the banks and sets their indexes to -1, so that AutoStore begins at
  // slot 0 of FM1.
  ClearBank();
  ClearRds();
  if (band_ != BAND_AM) band_ = BAND_FM1;
  SendCommand(CORE_CMD_AUTOSTORE);
}

void CRadioTuner::ClearBank() {
  if (band_ == BAND_AM) {
    for (auto& record : am_) record = MakePreset(PRESET_KIND_AM);
    amIndex_ = -1;
    return;
  }
  for (auto& bank : fm_) {
    for (auto& record : bank) record = MakePreset(PRESET_KIND_FM);
  }
  fmIndex_.fill(-1);
}

void CRadioTuner::TuneBandStart() {
  state_ = TUNER_IDLE;
  SetStation(band_ == BAND_AM ? AmMin() : FmMin());
  SendCommand(TuneCode(freq_));
}

void CRadioTuner::Tune(int freq) {
  SendCommand(TuneCode(freq));
  SetStation(freq);
}

void CRadioTuner::StepUp() {
  int f;
  if (band_ == BAND_AM) {
    f = freq_ + Plan().amStep;
    if (f > AmMax()) f = AmMin();
  } else {
    f = freq_ + Plan().fmStep;
    // The wrap drops any remainder: with a maximum of 10800 and a step of 10, 10800 gives 10810
    // and so FmMin().
    if (f > FmMax()) f = FmMin();
  }
  SetStation(f);
  // Compares freq_, so it must follow SetStation. It may move band_ to another FM bank that holds
  // the station, but the code base stays the same for the tune below.
  MatchPreset();
  Post(WM_REFRESH_ALL);
  // In this state OnTunedCode ignores the MCU's answer, so a step causes no second tune;
  // CORE_CMD_TUNER_DONE brings the model back to idle.
  state_ = TUNER_TUNING;
  SendCommand(TuneCode(freq_));
}

void CRadioTuner::StepDown() {
  int f;
  if (band_ == BAND_AM) {
    f = freq_ - Plan().amStep;
    if (f < AmMin()) f = AmMax();
  } else {
    f = freq_ - Plan().fmStep;
    if (f < FmMin()) f = FmMax();
  }
  SetStation(f);
  MatchPreset();
  Post(WM_REFRESH_ALL);
  state_ = TUNER_TUNING;
  SendCommand(TuneCode(freq_));
}

void CRadioTuner::RecallPreset(int slot) {
  RADIO_PRESET* bank = Bank(band_);
  if (slot < 0 || slot >= kSlots || bank == nullptr) return;
  SetBankIndex(slot);
  RADIO_PRESET& record = bank[slot];
  state_ = TUNER_IDLE;
  offPreset_ = 0;
  // May move the record's frequency into the region, so SetStation must come after it to take the
  // corrected value.
  SendCommand(ClampedCode(record));
  SetStation(record.freq);
  Post(WM_TUNE_CHANGED);
  SaveFile();
}

void CRadioTuner::NextPreset() {
  if (band_ == BAND_AM) {
    int p = amIndex_;
    for (int i = 0; i < kSlots; ++i) {
      // From -1 the first slot tried is 0. With a preset selected the last try is that slot
      // itself, so a lone preset is tuned again.
      p = (p + 1) % kSlots;
      if (am_[static_cast<std::size_t>(p)].valid) {
        amIndex_ = p;
        state_ = TUNER_TUNING;
        SendCommand(ClampedCode(am_[static_cast<std::size_t>(p)]));
        SetStation(am_[static_cast<std::size_t>(p)].freq);
        SaveFile();
        Post(WM_REFRESH_ALL);
        return;
      }
    }
    return;
  }
  constexpr int kAll = kSlots * kFmBanks;
  // The FM banks are walked as one ring. With six slots a bank, FM1 slot 5 is 5 and the next, 6,
  // is FM2 slot 0; after FM4 slot 5, 23 + 1 wraps to 0.
  int p = band_ * kSlots + GetBankIndex();
  for (int i = 0; i < kAll; ++i) {
    p = (p + 1) % kAll;
    RADIO_PRESET& record = fm_[static_cast<std::size_t>(p / kSlots)][static_cast<std::size_t>(p % kSlots)];
    if (record.valid) {
      band_ = p / kSlots;
      fmIndex_[static_cast<std::size_t>(band_)] = p % kSlots;
      state_ = TUNER_TUNING;
      SendCommand(ClampedCode(record));
      SetStation(record.freq);
      SaveFile();
      Post(WM_REFRESH_ALL);
      return;
    }
  }
}

void CRadioTuner::PrevPreset() {
  if (band_ == BAND_AM) {
    int p = amIndex_;
    for (int i = 0; i < kSlots; ++i) {
      p = (p + kSlots - 1) % kSlots;
      if (am_[static_cast<std::size_t>(p)].valid) {
        amIndex_ = p;
        state_ = TUNER_TUNING;
        SendCommand(ClampedCode(am_[static_cast<std::size_t>(p)]));
        SetStation(am_[static_cast<std::size_t>(p)].freq);
        SaveFile();
        Post(WM_REFRESH_ALL);
        return;
      }
    }
    return;
  }
  constexpr int kAll = kSlots * kFmBanks;
  int p = band_ * kSlots + GetBankIndex();
  for (int i = 0; i < kAll; ++i) {
    // Steps back without a negative remainder: from FM2 slot 0, (6 + 23) % 24 gives 5, which is
    // FM1 slot 5.
    p = (p + kAll - 1) % kAll;
    RADIO_PRESET& record = fm_[static_cast<std::size_t>(p / kSlots)][static_cast<std::size_t>(p % kSlots)];
    if (record.valid) {
      band_ = p / kSlots;
      fmIndex_[static_cast<std::size_t>(band_)] = p % kSlots;
      state_ = TUNER_TUNING;
      SendCommand(ClampedCode(record));
      SetStation(record.freq);
      SaveFile();
      Post(WM_REFRESH_ALL);
      return;
    }
  }
}

void CRadioTuner::MatchPreset() {
  if (band_ == BAND_AM) {
    amIndex_ = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
      if (am_[static_cast<std::size_t>(slot)].valid && am_[static_cast<std::size_t>(slot)].freq == freq_) {
        amIndex_ = slot;
        return;
      }
    }
  } else {
    SetBankIndex(-1);
    // The search starts at FM1 and not at the current bank, so a station stored twice selects its
    // lowest bank and slot.
    for (int bank = 0; bank < kFmBanks; ++bank) {
      for (int slot = 0; slot < kSlots; ++slot) {
        const RADIO_PRESET& record = fm_[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
        if (record.valid && record.freq == freq_) {
          band_ = bank;
          fmIndex_[static_cast<std::size_t>(bank)] = slot;
          return;
        }
      }
    }
  }
  // Reached only without a match; the flag lets SelectBand change FM bands and keep this
  // frequency.
  ClearRds();
  offPreset_ = 1;
}

void CRadioTuner::SelectBand(int band) {
  const bool bothFm = band_ >= BAND_FM1 && band_ <= BAND_FM && band >= BAND_FM1 && band <= BAND_FM;
  if (offPreset_ == 1 && bothFm) {
    // Tuned off any preset: the frequency stays and the new band shows no preset.
    band_ = band;
    SetBankIndex(-1);
    Post(WM_REFRESH_ALL);
    return;
  }
  Post(WM_TUNE_CHANGED);
  if (IsFmBand(band)) {
    const int index = fmIndex_[static_cast<std::size_t>(band)];
    if (index != -1) {
      band_ = band;
      RecallPreset(index);
    } else {
      // Between FM bands the frequency stays as it is; only coming from AM is a tune needed, to
      // the FM minimum.
      if (band_ == BAND_AM) {
        RADIO_PRESET start = MakePreset(PRESET_KIND_FM, FmMin());
        SendCommand(ClampedCode(start));
        SetStation(start.freq);
        state_ = TUNER_IDLE;
      }
      band_ = band;
    }
  } else if (band == BAND_AM) {
    // RecallPreset and TuneCode go by band_, so with the old FM band an AM frequency would get the
    // FM base.
    band_ = BAND_AM;
    if (amIndex_ != -1) {
      RecallPreset(amIndex_);
    } else {
      SetStation(AmMin());
      SendCommand(TuneCode(freq_));
      state_ = TUNER_IDLE;
    }
  }
  Post(WM_REFRESH_ALL);
}

// ---- reports -------------------------------------------------------------------------------------

void CRadioTuner::OnTunerStatus(DWORD code) {
  if (code == CORE_CMD_TUNER_DONE) {
    switch (state_) {
      case TUNER_SCAN: Post(WM_REFRESH_ALL); break;
      case TUNER_AUTOSTORE:
        state_ = TUNER_IDLE;
        Post(WM_AUTOSTORE_DONE);
        SaveFile();
        break;
      case TUNER_STARTUP:
        state_ = TUNER_IDLE;
        Post(WM_TUNER_READY);
        break;
      case TUNER_SEEK_DOWN:
      case TUNER_SEEK_UP:
        // Still 0 when the seek met a preset or brought no tune code; SelectBand then recalls the
        // bank's selected preset, if it has one.
        if (offPreset_ == 0) SelectBand(band_);
        state_ = TUNER_IDLE;
        Post(WM_REFRESH_ALL);
        break;
      default: state_ = TUNER_IDLE; break;
    }
    return;
  }
  const bool amProgress = code >= CORE_CMD_AM_SEEK_BASE && code <= 140000;
  const bool fmProgress = code >= CORE_CMD_FM_SEEK_BASE && code <= 240000;
  if (amProgress || fmProgress) {
    // Progress of the other band is dropped, or freq_ would take an AM value while FM is selected.
    if (amProgress != (band_ == BAND_AM)) return;
    SetStation(static_cast<int>(code - (amProgress ? CORE_CMD_AM_SEEK_BASE : CORE_CMD_FM_SEEK_BASE)));
    if (state_ == TUNER_IDLE) {
      MatchPreset();
      Post(WM_REFRESH_ALL);
    } else if (state_ == TUNER_SCAN || state_ == TUNER_AUTOSTORE) {
      Post(WM_SEEK_PROGRESS, static_cast<WPARAM>(freq_));
    }
    return;
  }
  if (code >= CORE_CMD_AM_FREQ_BASE && code < CORE_CMD_AM_SEEK_BASE) {
    if (band_ != BAND_AM) return;
    OnTunedCode(code, true);
  } else if (code >= CORE_CMD_FM_FREQ_BASE && code < CORE_CMD_FM_SEEK_BASE) {
    if (band_ == BAND_AM && state_ != TUNER_IDLE && state_ != TUNER_STARTUP) return;
    OnTunedCode(code, false);
  }
}

void CRadioTuner::OnTunedCode(DWORD code, bool am) {
  RADIO_PRESET scratch;
  scratch.band = am ? PRESET_KIND_AM : PRESET_KIND_FM;
  scratch.freq = static_cast<int>(code - (am ? CORE_CMD_AM_FREQ_BASE : CORE_CMD_FM_FREQ_BASE));
  // AutoStore copies this record into a slot as it is, so it must be complete; the frequency
  // serves as name until RDS brings one.
  scratch.name = DefaultName(scratch);
  scratch.valid = 1;
  switch (state_) {
    case TUNER_IDLE: {
      SetStation(scratch.freq);
      // The report is tuned once more, moved to the band's minimum when it lies outside the region.
      // A report that only confirms the tune sent last is not sent back: an MCU that answers every
      // tune would otherwise keep the exchange going for ever.
      const DWORD tune = ClampedCode(scratch);
      if (code != lastTuneCode_) SendCommand(tune);
      MatchPreset();
      Post(WM_REFRESH_ALL);
      break;
    }
    case TUNER_SCAN:
      SetStation(scratch.freq);
      MatchPreset();
      Post(WM_SEEK_PROGRESS, static_cast<WPARAM>(freq_));
      break;
    case TUNER_AUTOSTORE:
      SetStation(scratch.freq);
      AutoStore(scratch, am);
      break;
    case TUNER_STARTUP: pendingCode_ = code; break;
    case TUNER_SEEK_DOWN:
    case TUNER_SEEK_UP:
      SetStation(scratch.freq);
      MatchPreset();
      Post(WM_REFRESH_ALL);
      break;
    default: break;
  }
}

void CRadioTuner::AutoStore(const RADIO_PRESET& scratch, bool am) {
  if (am || band_ == BAND_AM) {
    if (band_ != BAND_AM) return;
    // ClearBank left the index at -1, so the first station goes to slot 0.
    int slot = amIndex_ + 1;
    if (slot > kSlots - 1) {
      amIndex_ = 0;
      state_ = TUNER_IDLE;
      Post(WM_AUTOSTORE_DONE);
      return;
    }
    am_[static_cast<std::size_t>(slot)] = scratch;
    amIndex_ = slot;
    if (slot == kSlots - 1) {
      amIndex_ = 0;
      state_ = TUNER_IDLE;
      Post(WM_AUTOSTORE_DONE);
    }
    Post(WM_SEEK_PROGRESS, static_cast<WPARAM>(freq_));
    return;
  }
  if (!IsFmBand(band_)) return;
  int& index = fmIndex_[static_cast<std::size_t>(band_)];
  const int slot = index + 1;
  if (slot > kSlots - 1) {
    state_ = TUNER_IDLE;
    Post(WM_AUTOSTORE_DONE);
    return;
  }
  fm_[static_cast<std::size_t>(band_)][static_cast<std::size_t>(slot)] = scratch;
  index = slot;
  if (slot == kSlots - 1) {
    index = 0;
    if (band_ == BAND_FM4) {
      state_ = TUNER_IDLE;
      Post(WM_AUTOSTORE_DONE);
    } else {
      // The next bank's index is still -1 from ClearBank, so with six slots a bank the seventh
      // station lands in FM2 slot 0.
      ++band_;
    }
  }
  Post(WM_SEEK_PROGRESS, static_cast<WPARAM>(freq_));
}

// ---- RDS -----------------------------------------------------------------------------------------

int CRadioTuner::DecodeRdsGroup(const std::uint8_t group[8]) {
  unsigned changes = 0;
  const int type = rds_.Decode(group, changes);
  // Starts anew with each group and is raised below when a preset's text changes, since the Shown
  // functions read the preset while one is selected.
  rdsShownChanged_ = (changes & CRdsDecoder::kShownChanged) != 0;
  RADIO_PRESET* preset = CurrentPreset();
  if (preset == nullptr) return type;
  if (preset->ptyName != rds_.PtyText()) {
    preset->ptyName = rds_.PtyText();
    rdsShownChanged_ = true;
  }
  if ((changes & CRdsDecoder::kRtDone) && preset->radioText != rds_.Rt()) {
    preset->radioText = rds_.Rt().substr(0, RADIO_PRESET::kTextChars);
    rdsShownChanged_ = true;
  }
  // A selected slot may be empty; without the valid test it would take a name without holding a
  // station.
  if ((changes & CRdsDecoder::kPsComplete) && preset->valid) {
    // The station's own name replaces the preset's; the file is written only when it changed.
    std::wstring name = rds_.Ps().substr(0, RADIO_PRESET::kNameChars);
    if (name != preset->name) {
      preset->name = std::move(name);
      rdsShownChanged_ = true;
      SaveFile();
    }
  }
  return type;
}
