/*
 * The MCU version picks one of two modes in the constructor, and the mode then holds for the
 * object's life. In value mode the rows are bound from the parameter store, and steps, Manager's
 * reports and saving all work on them. In preset mode no row is bound, so the row methods find
 * nothing and a save writes nothing. A step changes its row and tells Manager; a report changes
 * its row and sends nothing back.
 */
#include <confiva/audio_settings.h>

#include <core/core_cmd.h>

// Rows are bound in this order, which differs from the numbers of the kinds: fade (5) comes before
// balance (4).
const AUDIO_ITEM_DESC g_aAudioItems[6] = {
    {376, AUDIO_BASS, L"audio_bass", L"audio_bass_max"},
    {388, AUDIO_MIDDLE, L"audio_middle", L"audio_middle_max"},
    {377, AUDIO_TREBLE, L"audio_treble", L"audio_treble_max"},
    {0, AUDIO_FADE, L"audio_fade", L"audio_fade_max"},
    {0, AUDIO_BALANCE, L"audio_balance", L"audio_balance_max"},
    {374, AUDIO_LOUDNESS, L"audio_loudness", L"audio_loudness_max"},
};

const AUDIO_PRESET g_aAudioPresets[4] = {
    {354, CORE_CMD_AUDIO_B1_DOWN, CORE_CMD_AUDIO_B1_UP, CORE_CMD_AUDIO_B1_SELECT, 1},
    {355, CORE_CMD_AUDIO_B2_DOWN, CORE_CMD_AUDIO_B2_UP, CORE_CMD_AUDIO_B2_SELECT, 1},
    {352, CORE_CMD_AUDIO_B3_DOWN, CORE_CMD_AUDIO_B3_UP, CORE_CMD_AUDIO_B3_SELECT, 0},
    {353, CORE_CMD_AUDIO_B4_DOWN, CORE_CMD_AUDIO_B4_UP, CORE_CMD_AUDIO_B4_SELECT, 0},
};

namespace vemo::confiva {

namespace {

constexpr int kSettingsApp = 13;  // the value that names Confiva in its MCU codes

}  // namespace

AudioModeChoice ChooseAudioMode(std::wstring_view mcuVersion) {
  mcuVersion = mcuVersion.substr(0, kMcuVersionChars);
  // The length test must come first so that index 7 exists: "MCU-V1." has seven characters and
  // stays in preset mode.
  if (mcuVersion.size() <= 7 || mcuVersion[7] <= L'4') return {};
  return {AudioMode::kValue, mcuVersion[7] > L'6'};
}

AudioSettings::AudioSettings(IConfivaHost& host, std::wstring_view mcuVersion)
    : host_(host), choice_(ChooseAudioMode(mcuVersion)) {
  if (choice_.mode != AudioMode::kValue) return;
  for (const AUDIO_ITEM_DESC& desc : g_aAudioItems) {
    if (desc.kind == AUDIO_LOUDNESS && !choice_.loudness) continue;
    Bind(desc);
  }
}

void AudioSettings::Bind(const AUDIO_ITEM_DESC& desc) {
  AudioRow& row = rows_[rowCount_++];
  row.desc = &desc;
  row.maximum = host_.GetIntParam(desc.maxKey, kDefaultAudioMaximum);
  // Corrected before the half is taken below, so a stored maximum of 0 becomes 20 and a missing
  // value starts at 10.
  if (row.maximum < 1) row.maximum = kDefaultAudioMaximum;
  row.value = host_.GetIntParam(desc.valueKey, row.maximum / 2);
}

AudioRow* AudioSettings::MutableRow(int kind) {
  for (int i = 0; i < rowCount_; ++i) {
    if (rows_[i].desc->kind == kind) return &rows_[i];
  }
  return nullptr;
}

const AudioRow* AudioSettings::Row(int kind) const { return const_cast<AudioSettings*>(this)->MutableRow(kind); }

bool AudioSettings::Step(int kind, bool up) {
  AudioRow* row = MutableRow(kind);
  if (row == nullptr) return false;
  if (up) {
    // A value can lie above its maximum, as neither Bind nor OnAudioValue clamps it, hence >= and
    // not ==.
    if (row->value >= row->maximum) return false;
    ++row->value;
  } else {
    if (row->value < 1) return false;
    --row->value;
  }
  // The kind sits above the low byte: bass (1) stepped from 10 to 11 goes out as 0x010B.
  host_.SendToManager(CORE_CMD_AUDIO_VALUE, (kind << 8) | row->value);
  changed_ = true;
  return true;
}

std::optional<int> AudioSettings::OnAudioValue(LPARAM report) {
  // One byte each: 0x01070F is bass (1), value 7, maximum 15. Bits above the kind are masked off.
  const auto bits = static_cast<DWORD>(report);
  const int kind = static_cast<int>((bits >> 16) & 0xFF);
  const int value = static_cast<int>((bits >> 8) & 0xFF);
  const int maximum = static_cast<int>(bits & 0xFF);
  AudioRow* row = MutableRow(kind);
  // A scale without steps cannot be drawn or stepped; such a report is taken as garbled.
  if (row == nullptr || maximum < 1) return std::nullopt;
  if (row->value == value && row->maximum == maximum) return std::nullopt;
  row->value = value;
  row->maximum = maximum;
  changed_ = true;
  return kind;
}

void AudioSettings::Save() {
  for (int i = 0; i < rowCount_; ++i) {
    host_.SetIntParam(rows_[i].desc->valueKey, rows_[i].value);
    host_.SetIntParam(rows_[i].desc->maxKey, rows_[i].maximum);
  }
  if (changed_) host_.SaveParams();
}

bool AudioSettings::SelectPreset(int row) {
  // This range check keeps preset_ within 0 to 3, so the other preset methods index the table
  // without a check.
  if (choice_.mode != AudioMode::kPreset || row < 0 || row > 3 || row == preset_) return false;
  host_.SendToManager(g_aAudioPresets[row].selectCode, kSettingsApp);
  preset_ = row;
  return true;
}

void AudioSettings::PresetMinus() { host_.SendToManager(g_aAudioPresets[preset_].minusCode, kSettingsApp); }

void AudioSettings::PresetPlus() { host_.SendToManager(g_aAudioPresets[preset_].plusCode, kSettingsApp); }

void AudioSettings::PresetActivated(bool shown) {
  if (choice_.mode != AudioMode::kPreset) return;
  if (shown) {
    host_.SendToManager(g_aAudioPresets[preset_].selectCode, kSettingsApp);
  } else {
    host_.SendToManager(CORE_CMD_AUDIO_DONE, kSettingsApp);
  }
}

const wchar_t* AudioSettings::PlusCaption() const { return g_aAudioPresets[preset_].plusLabel == 1 ? L"+" : L"-"; }

}  // namespace vemo::confiva
