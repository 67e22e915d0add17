// The on-screen keyboard on a real X display: started by a program of the session, shown above
// the demo at the bottom of the screen, and typing into the demo's edit when its keys are touched,
// all without taking the activation or the X focus away from the demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <mfc/dialog.h>
#include <sip/layout.h>
#include <sip/painter.h>
#include <sip_protocol.h>
#include <skins/vemo_skins.h>
#include <util/sip.h>
#include <win/win.h>

#include "demo_fixture.h"
#include "layout.h"

namespace vemo::controldemo::testing {
namespace {

// Another process brings these about; a sanitizer build is slow to.
bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// The keyboard program inherits the display of the program that starts it, as it does on the
// head unit, where every program runs on the one display.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::wstring TextOf(HWND hwnd) {
  struct Text {
    wchar_t buffer[256];
  };
  const Text text = vemo::test::ValueFromFreshProcess([hwnd] {
    Text t{};
    GetWindowText(hwnd, t.buffer, 256);
    return t;
  });
  return text.buffer;
}

std::string Printable(const std::wstring& text) {
  std::string out;
  for (wchar_t ch : text) out += ch < 0x80 ? std::string(1, static_cast<char>(ch)) : "?";
  return out;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether the screen shows a key of the keyboard placed there painted: mostly its face colour, with
// the ink of its caption on it. A keyboard mapped but never painted shows the window's black instead.
bool KeyPainted(const Shot& screen, const RECT& placed, const sip::SipKey& key) {
  RECT face = key.rect;
  InflateRect(&face, -4, -4);
  int plain = 0;
  int ink = 0;
  for (int y = face.top; y < face.bottom; ++y) {
    for (int x = face.left; x < face.right; ++x) {
      (screen.At(placed.left + x, placed.top + y) == sip::kKeyColour ? plain : ink) += 1;
    }
  }
  return plain > ink && ink > 0;
}

std::ptrdiff_t StackIndex(const std::vector<std::uint64_t>& stacking, std::uint64_t window) {
  const auto it = std::find(stacking.begin(), stacking.end(), window);
  return it == stacking.end() ? -1 : it - stacking.begin();
}

// The demo on screen, and the keyboard shown for English by the test process, which stands for
// any program of the session.
class KeyboardOverDemo : public DemoOnScreen {
 protected:
  void TearDown() override {
    // Closed while its display is still there.
    Eventually([] {
      return InSession([] {
        HWND keyboard = FindWindow(sip::kWindowClass, nullptr);
        if (keyboard) PostMessage(keyboard, WM_CLOSE, 0, 0);
        return keyboard == nullptr;
      });
    });
    backend_.reset();
    display_.reset();
    DemoOnScreen::TearDown();
  }

  // Shows the keyboard; keyboard_ and keyboardX_ name it, placed_ is where X shows it.
  void ShowKeyboard() {
    display_ = std::make_unique<ScopedVariable>("DISPLAY", server_->display());
    backend_ = std::make_unique<ScopedVariable>("VEMO_DISPLAY", "x11");
    ASSERT_TRUE(InSession([] { return SipShowCorrectIM(VEMO_LANG_ENGLISH); }));
    keyboard_ = InSession([] { return FindWindow(sip::kWindowClass, nullptr); });
    ASSERT_NE(keyboard_, nullptr);
    ASSERT_TRUE(Eventually([&] {
      keyboardX_ = screen_->WindowOf(keyboard_);
      return keyboardX_ && screen_->Viewable(keyboardX_);
    })) << "the keyboard never reached the X display";
    const std::optional<RECT> placed = screen_->Viewable(keyboardX_);
    ASSERT_TRUE(placed);
    placed_ = *placed;
  }

  // Whether the screen shows the keyboard's own picture where the keyboard lies, with nothing over it.
  bool KeyboardUncovered() {
    const std::optional<Shot> own = screen_->Capture(keyboardX_);
    if (!own) return false;
    for (int y = 0; y < own->height; ++y) {
      for (int x = 0; x < own->width; ++x) {
        if (own->At(x, y) != shot_.At(placed_.left + x, placed_.top + y)) return false;
      }
    }
    return true;
  }

  std::unique_ptr<ScopedVariable> display_;
  std::unique_ptr<ScopedVariable> backend_;
  HWND keyboard_ = nullptr;
  std::uint64_t keyboardX_ = 0;
  RECT placed_{};
};

TEST_F(KeyboardOverDemo, TypesIntoTheTappedEditFromAboveTheDemo) {
  const HWND latin = InSession([&] { return GetDlgItem(dialog_, kIdEditLatin); });
  ASSERT_NE(latin, nullptr);
  // A tap right of the text puts the focus into the edit and its caret at the end.
  ASSERT_TRUE(screen_->Click(kEditLatin.right - 10, (kEditLatin.top + kEditLatin.bottom) / 2));
  ASSERT_TRUE(Eventually([&] {
    return InSession([latin] {
      GUITHREADINFO info{};
      info.cbSize = sizeof(info);
      return GetGUIThreadInfo(0, &info) && info.hwndFocus == latin;
    });
  })) << "the tapped edit did not take the focus";
  const std::wstring before = TextOf(latin);

  ASSERT_NO_FATAL_FAILURE(ShowKeyboard());
  EXPECT_NE(InSession([] { return SipGetState(); }), 0);

  // A mapped X window across the bottom of the screen, stacked above the demo.
  EXPECT_EQ(placed_.left, 0);
  EXPECT_EQ(placed_.right, kScreenWidth);
  EXPECT_EQ(placed_.bottom, kScreenHeight);
  EXPECT_EQ(placed_.bottom - placed_.top, sip::kSipHeight);
  const std::vector<std::uint64_t> stacking = screen_->Stacking();
  EXPECT_GT(StackIndex(stacking, keyboardX_), StackIndex(stacking, window_)) << "the keyboard is below the demo";
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(shot_.SavePng(std::filesystem::path(ARTIFACT_DIR) / "keyboard.png"));
  EXPECT_TRUE(KeyboardUncovered()) << "something covers the keyboard on the screen";

  // Touches on its keys, found where the keyboard lays them out, type at the edit's end.
  const std::vector<sip::SipKey> keys = sip::KeysOf(sip::SipLayout::kEnglish);
  std::wstring expected = before;
  for (const wchar_t letter : std::wstring(L"abc")) {
    const sip::SipKey* key = sip::FindKey(keys, sip::SipKeyKind::kChar, letter);
    ASSERT_NE(key, nullptr);
    const int x = placed_.left + (key->rect.left + key->rect.right) / 2;
    const int y = placed_.top + (key->rect.top + key->rect.bottom) / 2;
    ASSERT_TRUE(screen_->Click(x, y));
    // One letter at a time: a lost or doubled touch shows as the wrong text here.
    expected += letter;
    EXPECT_TRUE(Eventually([&] { return TextOf(latin) == expected; }))
        << "after '" << static_cast<char>(letter) << "' the edit holds \"" << Printable(TextOf(latin)) << "\"";
  }
  EXPECT_TRUE(EndsWith(TextOf(latin), L"abc"));
  EXPECT_EQ(InSession([] { return GetForegroundWindow(); }), dialog_) << "touching the keyboard activated it";
  EXPECT_EQ(screen_->FocusedWindow(), window_) << "touching the keyboard took the X focus";
  EXPECT_EQ(InSession([] { return SipGetState(); }), 1);

  EXPECT_TRUE(InSession([] { return SipHideIM(); }));
  EXPECT_TRUE(Eventually([&] { return !screen_->Viewable(keyboardX_); })) << "the hidden keyboard is still mapped";
  EXPECT_EQ(InSession([] { return SipGetState(); }), 0);
  EXPECT_EQ(InSession([] { return GetForegroundWindow(); }), dialog_);
}

// The keyboard's pixels reach the screen soon after it is raised, and stay there: every key shows
// its face and caption where the keyboard lies.
TEST_F(KeyboardOverDemo, PaintsEveryKeyOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(ShowKeyboard());
  const std::vector<sip::SipKey> keys = sip::KeysOf(sip::SipLayout::kEnglish);
  ASSERT_FALSE(keys.empty());
  const auto allPainted = [&](const Shot& screen) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const sip::SipKey& key) { return KeyPainted(screen, placed_, key); });
  };
  EXPECT_TRUE(Eventually([&] {
    const std::optional<Shot> screen = screen_->Capture(screen_->Root());
    return screen && allPainted(*screen);
  })) << "the keyboard's keys never showed on the screen";
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(allPainted(shot_)) << "the keyboard's keys went from the settled screen";
}

// A window the demo opens while the keyboard is up is a new X window, which X puts on top of all;
// the keyboard must stay above it all the same.
TEST_F(KeyboardOverDemo, StaysAboveAWindowTheDemoOpensLater) {
  ASSERT_NO_FATAL_FAILURE(ShowKeyboard());
  InSession([&] { return PostMessage(dialog_, WM_COMMAND, MAKEWPARAM(kIdDialogButton, BN_CLICKED), 0); });
  HWND framed = nullptr;
  std::uint64_t framed_x = 0;
  ASSERT_TRUE(Eventually([&] {
    framed = InSession([] { return FindWindow(CDialog::kClassName, kFramedTitle); });
    framed_x = framed ? screen_->WindowOf(framed) : 0;
    return framed_x && screen_->Viewable(framed_x);
  })) << "the framed dialog did not open";
  ASSERT_TRUE(Settle());
  const std::vector<std::uint64_t> stacking = screen_->Stacking();
  EXPECT_GT(StackIndex(stacking, keyboardX_), StackIndex(stacking, framed_x)) << "the dialog is above the keyboard";
  EXPECT_TRUE(KeyboardUncovered()) << "the dialog covers the keyboard on the screen";
  EXPECT_EQ(InSession([] { return GetForegroundWindow(); }), framed);

  InSession([framed] { return PostMessage(framed, WM_CLOSE, 0, 0); });
  EXPECT_TRUE(
      Eventually([] { return InSession([] { return FindWindow(CDialog::kClassName, kFramedTitle) == nullptr; }); }));
}

}  // namespace
}  // namespace vemo::controldemo::testing
