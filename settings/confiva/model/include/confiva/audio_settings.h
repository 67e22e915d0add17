// The audio page's model: which rows the MCU has, their values and maxima, the steps and what they
// send to Manager, values Manager reports back, and the preset rows of older MCUs.
#pragma once

#include <confiva/confiva_host.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum AUDIO_KIND : int {
  AUDIO_BASS = 1,
  AUDIO_MIDDLE = 2,
  AUDIO_TREBLE = 3,
  AUDIO_BALANCE = 4,
  AUDIO_FADE = 5,
  AUDIO_LOUDNESS = 7,
};

struct AUDIO_ITEM_DESC {
  int textId;
  AUDIO_KIND kind;
  const wchar_t* valueKey;
  const wchar_t* maxKey;
};
extern const AUDIO_ITEM_DESC g_aAudioItems[6];

struct AUDIO_PRESET {
  int textId;
  DWORD minusCode;
  DWORD plusCode;
  DWORD selectCode;
  int plusLabel;  // 1: the "+" button reads "+", 0: it reads "-"
};
extern const AUDIO_PRESET g_aAudioPresets[4];

namespace vemo::confiva {

// Only this much of "mcu_version" is looked at.
inline constexpr std::size_t kMcuVersionChars = 63;
inline constexpr int kDefaultAudioMaximum = 20;

enum class AudioMode { kPreset, kValue };

struct AudioModeChoice {
  AudioMode mode = AudioMode::kPreset;
  bool loudness = false;
};
// Character 7 of the MCU's version above '4' gives value mode, above '6' the loudness row too.
AudioModeChoice ChooseAudioMode(std::wstring_view mcuVersion);

struct AudioRow {
  const AUDIO_ITEM_DESC* desc = nullptr;
  int maximum = 0;
  int value = 0;
};

class AudioSettings {
 public:
  // Reads the mode and, in value mode, binds the rows from the parameter store.
  AudioSettings(IConfivaHost& host, std::wstring_view mcuVersion);

  AudioMode Mode() const { return choice_.mode; }
  bool HasLoudness() const { return choice_.loudness; }
  // The row of a kind when it is on the page.
  const AudioRow* Row(int kind) const;
  bool Changed() const { return changed_; }

  // One step of a row; false (nothing sent) at a limit or for a row not on the page.
  bool Step(int kind, bool up);
  // A value from Manager: (kind << 16) | (value << 8) | maximum. The kind whose row changed, or
  // nothing when the report was ignored or changed nothing.
  std::optional<int> OnAudioValue(LPARAM report);
  // Writes every row back to the store; saves the file only after a change.
  void Save();

  // Preset mode.
  int CurrentPreset() const { return preset_; }
  // A tap on row i: a different row is selected and told to the MCU; true when it changed.
  bool SelectPreset(int row);
  void PresetMinus();
  void PresetPlus();
  // The page was shown (true) or hidden.
  void PresetActivated(bool shown);
  const wchar_t* PlusCaption() const;

 private:
  AudioRow* MutableRow(int kind);
  void Bind(const AUDIO_ITEM_DESC& desc);

  IConfivaHost& host_;
  AudioModeChoice choice_;
  std::array<AudioRow, 6> rows_{};
  int rowCount_ = 0;
  bool changed_ = false;
  int preset_ = 0;
};

}  // namespace vemo::confiva
