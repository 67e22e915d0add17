// Multi-tap text entry: a digit key pressed again within a second steps to the next letter printed on
// it and replaces the character it typed before.
#pragma once

#include <base/wintypes.h>
#include <sys/clock.h>

#include <string>
#include <string_view>

enum MULTITAP_MODE : int {
  MULTITAP_MODE_DIGITS = 0,
  MULTITAP_MODE_LOWER = 1,
  MULTITAP_MODE_UPPER = 2,
  MULTITAP_MODE_HEBREW = 3,
  MULTITAP_MODE_CYRILLIC = 4,
};

class CMultiTapInput {
 public:
  static constexpr DWORD kWindowMs = 1000;

  // The clock times the one-second window (a fake clock in tests).
  explicit CMultiTapInput(vemo::Clock& clock = vemo::GetSystemClock());

  // Takes the skin language (VEMO_LANG number) and the mode that goes with it.
  void SetLanguage(int language);
  int NextMode();
  void SetMode(int mode);
  int GetMode() const { return mode_; }
  // The mode's name for a title bar ("123", "abc", ...).
  static std::wstring ModeName(int mode);
  // The letters a key steps through in a mode (empty for keys without a group).
  static std::wstring_view Group(wchar_t key, int mode);

  wchar_t MapKey(wchar_t key);
  bool IsRepeat(wchar_t key) const;
  // Types the key into the edit: undoes the previous tap's character first when this tap repeats it.
  // The sequence ends when the edit changed in any other way since the last tap (a backspace, a caret
  // move, a paste), so a repeat never replaces an unrelated character.
  void TypeKey(HWND edit, wchar_t key);
  // Forgets the last key.
  void Forget();

 private:
  bool WindowOpen() const;
  bool EditUnchangedSinceTap(HWND edit) const;

  vemo::Clock& clock_;
  int language_ = 0;
  int mode_ = MULTITAP_MODE_LOWER;
  wchar_t lastKey_ = 0;
  int tapIndex_ = 0;
  DWORD windowStart_ = 0;
  bool windowOn_ = false;
  // What the edit held after the last tap's character, to notice edits made in between.
  HWND lastEdit_ = nullptr;
  std::wstring expectedText_;
  DWORD expectedCaret_ = 0;
};
