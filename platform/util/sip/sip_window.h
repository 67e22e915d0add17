// The keyboard window: always on top at the bottom of the screen (at the top when it would hide the
// window being typed into), never activated by a tap, and typing into the focused window of
// whichever program is in the foreground.
#pragma once

#include <memory>

#include <base/wintypes.h>

#include "keyboard.h"

namespace vemo::sip {

class SipWindow final : public SipSink {
 public:
  explicit SipWindow(std::unique_ptr<SipKeyboard> keyboard);
  ~SipWindow() override;
  SipWindow(const SipWindow&) = delete;
  SipWindow& operator=(const SipWindow&) = delete;

  // Null when the window could not be made.
  HWND hwnd() const { return hwnd_; }

  void TypeChar(wchar_t ch) override;
  void TypeKey(UINT vk) override;

 private:
  static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);
  bool Show();
  void Hide();
  void Paint();
  // The window typed text goes to: the foreground program's focus, else its active window.
  HWND Target() const;

  std::unique_ptr<SipKeyboard> keyboard_;
  HWND hwnd_ = nullptr;
};

}  // namespace vemo::sip
