// The keyboard across the processes of a session: the first call starts the one keyboard, the
// keyboard types into another program's focused window, and taps on it never take the focus or
// the activation away from that program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <controls/controls.h>
#include <controls/edit.h>
#include <keyboard.h>
#include <sip_protocol.h>
#include <skins/vemo_skins.h>
#include <support/temp_file.h>
#include <support/window_session.h>
#include <util/sip.h>
#include <win/input.h>
#include <win/win.h>

namespace vemo::sip {
namespace {

constexpr VEMO_LANG kEnglish = VEMO_LANG_ENGLISH;

// Asks the target's frame how often its edit lost the focus or the frame the activation.
constexpr UINT kLossCount = WM_APP + 1;
constexpr int kEditId = 100;

// ---- the target program: a frame with one focused edit ------------------------------------------

int g_losses = 0;  // one per forked target process

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ACTIVATE:
      // As a dialog does: the activated frame hands the focus to its edit.
      if (LOWORD(wparam) == WA_INACTIVE) {
        ++g_losses;
      } else {
        SetFocus(GetDlgItem(hwnd, kEditId));
      }
      return 0;
    case WM_COMMAND:
      if (HIWORD(wparam) == EN_KILLFOCUS) ++g_losses;
      return 0;
    case kLossCount: return g_losses;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

// Runs the target in a forked process; hands back its frame and its edit.
class TargetProgram {
 public:
  // The edit's place in the frame, which covers the screen.
  explicit TargetProgram(RECT edit = RECT{20, 20, 420, 60}) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      Run(fds[1], edit);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::uint32_t handles[2] = {};
    EXPECT_EQ(::read(fds[0], handles, sizeof handles), static_cast<ssize_t>(sizeof handles));
    ::close(fds[0]);
    frame_ = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handles[0]));
    edit_ = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handles[1]));
  }
  ~TargetProgram() {
    PostMessage(frame_, WM_CLOSE, 0, 0);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  TargetProgram(const TargetProgram&) = delete;
  TargetProgram& operator=(const TargetProgram&) = delete;

  HWND frame() const { return frame_; }
  HWND edit() const { return edit_; }

  std::wstring Text() const {
    wchar_t buffer[128] = {};
    GetWindowText(edit_, buffer, 128);
    return buffer;
  }

 private:
  static void Run(int pipe, const RECT& place) {
    controls::RegisterStandardControls();
    WNDCLASS frame_class;
    frame_class.lpfnWndProc = FrameProc;
    frame_class.lpszClassName = L"SipTestFrame";
    RegisterClass(&frame_class);
    HWND frame =
        CreateWindowEx(0, L"SipTestFrame", L"Target", WS_POPUP, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowEx(0, WC_EDIT, L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, place.left, place.top,
                               place.right - place.left, place.bottom - place.top, frame,
                               reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    ShowWindow(frame, SW_SHOW);
    SetForegroundWindow(frame);
    const std::uint32_t handles[2] = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(frame)),
                                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(edit))};
    if (::write(pipe, handles, sizeof handles) != static_cast<ssize_t>(sizeof handles)) return;
    ::close(pipe);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  pid_t pid_ = -1;
  HWND frame_ = nullptr;
  HWND edit_ = nullptr;
};

// Closes whatever keyboard the test started, so that no keyboard outlives its session.
class KeyboardCloser {
 public:
  ~KeyboardCloser() {
    for (int i = 0; i < 500; ++i) {
      HWND keyboard = FindWindow(kWindowClass, nullptr);
      if (!keyboard) return;
      PostMessage(keyboard, WM_CLOSE, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

std::string Printable(const std::wstring& text) {
  std::string out;
  for (wchar_t ch : text) out += ch < 0x80 ? std::string(1, static_cast<char>(ch)) : "U+" + std::to_string(ch);
  return out;
}

// Waits (boundedly) for a condition that another process brings about.
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

int KeyboardWindows() {
  int count = 0;
  EnumWindows(
      [](HWND hwnd, LPARAM counter) {
        wchar_t name[64] = {};
        GetClassName(hwnd, name, 64);
        if (std::wstring(name) == kWindowClass) ++*reinterpret_cast<int*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

// Taps the middle of a rectangle of the keyboard window.
void TapAt(HWND keyboard, const RECT& rect) {
  RECT window{};
  GetWindowRect(keyboard, &window);
  const POINT point{window.left + (rect.left + rect.right) / 2, window.top + (rect.top + rect.bottom) / 2};
  ASSERT_EQ(WindowFromPoint(point), keyboard) << "the keyboard is not on top at the tap";
  EXPECT_TRUE(win::InjectMouse(WM_LBUTTONDOWN, point, MK_LBUTTON));
  EXPECT_TRUE(win::InjectMouse(WM_LBUTTONUP, point, 0));
}

void TapKey(HWND keyboard, SipLayout layout, SipKeyKind kind, wchar_t ch = 0) {
  const std::vector<SipKey> keys = KeysOf(layout);
  const SipKey* key = FindKey(keys, kind, ch);
  ASSERT_NE(key, nullptr);
  TapAt(keyboard, key->rect);
}

void TapLetters(HWND keyboard, SipLayout layout, const std::wstring& letters) {
  for (wchar_t ch : letters) TapKey(keyboard, layout, SipKeyKind::kChar, ch);
}

class SipSession : public test::WindowSessionTest {};

TEST_F(SipSession, StateAndHideNeedNoKeyboardAndStartNone) {
  InChild([] {
    KeyboardCloser closer;
    EXPECT_EQ(SipGetState(), 0);
    EXPECT_TRUE(SipHideIM());
    EXPECT_EQ(FindWindow(kWindowClass, nullptr), nullptr);
    EXPECT_EQ(SipGetState(), 0);
  });
}

TEST_F(SipSession, AKeyboardProgramThatIsMissingOrEndsWithoutAWindowFailsTheCall) {
  for (const char* program : {"/nonexistent/vemo-sip", "/bin/true"}) {
    InChild([program] {
      ::setenv("VEMO_SIP_PROGRAM", program, 1);
      EXPECT_FALSE(SipShowCorrectIM(kEnglish)) << program;
      EXPECT_FALSE(SipShowNextIM()) << program;
      EXPECT_EQ(SipGetState(), 0);
    });
  }
}

TEST_F(SipSession, ShowStartsOneKeyboardAtTheBottomThatHideAndShowAgainReuse) {
  InChild([] {
    KeyboardCloser closer;
    ASSERT_TRUE(SipShowCorrectIM(kEnglish));
    HWND keyboard = FindWindow(kWindowClass, nullptr);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_NE(SipGetState(), 0);
    RECT rect{};
    GetWindowRect(keyboard, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 480);
    EXPECT_EQ(rect.bottom - rect.top, kSipHeight);
    EXPECT_TRUE(GetWindowLongPtr(keyboard, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(SipHideIM());
    EXPECT_EQ(SipGetState(), 0);
    EXPECT_TRUE(SipShowNextIM());
    EXPECT_NE(SipGetState(), 0);
    EXPECT_EQ(FindWindow(kWindowClass, nullptr), keyboard) << "the same keyboard comes back";
    EXPECT_EQ(KeyboardWindows(), 1);
  });
}

TEST_F(SipSession, ProgramsAskingAtOnceShareOneKeyboard) {
  InChild([] {
    KeyboardCloser closer;
    constexpr int kCallers = 4;
    pid_t callers[kCallers];
    std::fflush(nullptr);
    for (pid_t& caller : callers) {
      caller = ::fork();
      if (caller == 0) ::_exit(SipShowCorrectIM(kEnglish) ? 0 : 1);
    }
    for (pid_t caller : callers) {
      int status = 0;
      ASSERT_EQ(::waitpid(caller, &status, 0), caller);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(KeyboardWindows(), 1);
    EXPECT_NE(SipGetState(), 0);
  });
}

TEST_F(SipSession, TapsTypeIntoTheForegroundProgramInEveryLayoutWithoutTakingItsFocus) {
  InChild([] {
    KeyboardCloser closer;
    TargetProgram target;
    ASSERT_NE(target.edit(), nullptr);
    ASSERT_EQ(GetForegroundWindow(), target.frame());

    ASSERT_TRUE(SipShowCorrectIM(kEnglish));
    HWND keyboard = FindWindow(kWindowClass, nullptr);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(GetForegroundWindow(), target.frame()) << "showing the keyboard took the activation";

    TapLetters(keyboard, SipLayout::kEnglish, L"abx");
    TapKey(keyboard, SipLayout::kEnglish, SipKeyKind::kBack);
    TapLetters(keyboard, SipLayout::kEnglish, L"c");
    EXPECT_TRUE(Eventually([&] { return target.Text() == L"abc"; })) << Printable(target.Text());

    // The switch is a sent message, which would overtake taps still queued: the text above was
    // awaited first.
    ASSERT_TRUE(SipShowNextIM());
    TapLetters(keyboard, SipLayout::kRussian, L"ж");
    EXPECT_TRUE(Eventually([&] { return target.Text() == L"abcж"; }));

    // Russian, Hebrew, then Chinese through the keyboard's own layout key.
    TapKey(keyboard, SipLayout::kRussian, SipKeyKind::kNextLayout);
    TapKey(keyboard, SipLayout::kHebrew, SipKeyKind::kNextLayout);
    TapLetters(keyboard, SipLayout::kChinese, L"zhong");
    // The keyboard's engine ranks like one opened here on a fresh user dictionary.
    const vemo::test::TempFile userDictionary("sip_session", ".dat");
    auto pinyin = PinyinComposer::Open(SystemDictionaryPath(), userDictionary.String());
    ASSERT_NE(pinyin, nullptr);
    for (char letter : std::string("zhong")) pinyin->AddLetter(letter);
    const auto candidates = pinyin->Candidates(0, kCandidateCells);
    const auto found = std::find(candidates.begin(), candidates.end(), L"中");
    ASSERT_NE(found, candidates.end());
    TapAt(keyboard, CandidateRect(static_cast<int>(found - candidates.begin())));
    EXPECT_TRUE(Eventually([&] { return target.Text() == L"abcж中"; }));

    EXPECT_EQ(GetForegroundWindow(), target.frame());
    EXPECT_EQ(SendMessage(target.frame(), kLossCount, 0, 0), 0) << "the target lost its focus or activation";
    EXPECT_NE(SipGetState(), 0);

    TapKey(keyboard, SipLayout::kChinese, SipKeyKind::kHide);
    EXPECT_TRUE(Eventually([] { return SipGetState() == 0; }));
    EXPECT_EQ(GetForegroundWindow(), target.frame());
  });
}

// The keyboard keeps to the bottom of the screen unless it would hide the line being typed into
// there; then it lies at the top, and typing still reaches the line.
TEST_F(SipSession, TheKeyboardLeavesTheFocusedLineInSight) {
  const struct {
    RECT edit;
    int keyboardTop;
  } cases[] = {
      {{20, 20, 420, 60}, kScreenHeight - kSipHeight},    // high up: the keyboard stays below
      {{2, 401, 481, 431}, 0},                            // a command line at the foot of the screen
      {{60, 265, 400, 307}, 0},                           // just under the keyboard's upper edge
      {{20, 200, 420, 300}, kScreenHeight - kSipHeight},  // too tall to be clear of either place
  };
  InChild([&] {
    KeyboardCloser closer;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.edit.top);
      TargetProgram target(c.edit);
      ASSERT_TRUE(SipShowCorrectIM(kEnglish));
      HWND keyboard = FindWindow(kWindowClass, nullptr);
      ASSERT_NE(keyboard, nullptr);
      RECT placed{};
      GetWindowRect(keyboard, &placed);
      EXPECT_EQ(placed.top, c.keyboardTop);
      EXPECT_EQ(placed.bottom - placed.top, kSipHeight);
      TapLetters(keyboard, SipLayout::kEnglish, L"q");
      EXPECT_TRUE(Eventually([&] { return target.Text() == L"q"; })) << Printable(target.Text());
      EXPECT_TRUE(SipHideIM());
    }
  });
}

TEST_F(SipSession, ShowingForALanguageTypesThatLanguagesLetters) {
  const struct {
    VEMO_LANG language;
    SipLayout layout;
    wchar_t letter;
  } cases[] = {
      {VEMO_LANG_HEBREW, SipLayout::kHebrew, L'ש'},
      {VEMO_LANG_RUSSIAN, SipLayout::kRussian, L'ж'},
      {VEMO_LANG_GERMAN, SipLayout::kEnglish, L'q'},
  };
  InChild([&] {
    KeyboardCloser closer;
    TargetProgram target;
    std::wstring expected;
    for (const auto& c : cases) {
      // The next layout is never the one wanted here, so the language must be what switches it.
      ASSERT_TRUE(SipShowNextIM());
      ASSERT_TRUE(SipShowCorrectIM(c.language));
      HWND keyboard = FindWindow(kWindowClass, nullptr);
      ASSERT_NE(keyboard, nullptr);
      TapLetters(keyboard, c.layout, std::wstring(1, c.letter));
      expected.push_back(c.letter);
      EXPECT_TRUE(Eventually([&] { return target.Text() == expected; }))
          << "language " << static_cast<int>(c.language) << ": " << Printable(target.Text());
    }
  });
}

}  // namespace
}  // namespace vemo::sip
