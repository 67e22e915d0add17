// Multi-tap typing into a real edit control on the headless display, with the one-second window on a
// fake clock.
#include <telephone/multi_tap_input.h>

#include <controls/controls.h>
#include <controls/edit.h>
#include <support/window_session.h>
#include <win/queue.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <cwchar>

namespace {

// Needed only where keys go into a real window; the mode test further down works on the tap object
// alone and does without a session.
class MultiTapTest : public vemo::test::WindowSessionTest {};

// Empties the queue without waiting. TranslateMessage may post a character message for a key, and
// the same loop picks that up before it ends, so the edit is up to date on return.
void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::wstring TextOf(HWND edit) {
  wchar_t text[256] = {};
  GetWindowText(edit, text, 256);
  return text;
}

HWND MakeEdit() {
  // The edit class must be registered before a window of it can be created. This is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(vemo::controls::RegisterStandardControls());
  const HWND parent = CreateWindowEx(0, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, nullptr, nullptr,
                                     nullptr, nullptr);
  const HWND edit =
      CreateWindowEx(0, WC_EDIT, L"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 30, parent, nullptr, nullptr, nullptr);
  SetFocus(edit);
  return edit;
}

// Plays keys: digits, '*' and '#' are taps; '.' waits 1001 ms; '<' is a backspace typed on the edit's own
// keyboard; '^' moves the caret to the start.
std::wstring Play(CMultiTapInput& tap, vemo::FakeClock& clock, HWND edit, std::wstring_view keys) {
  // The cases share one edit, one tap object and one running clock, so both the text and any
  // pending tap are dropped; otherwise a first key equal to the last one of the previous case
  // could count as a repeat.
  SetWindowText(edit, L"");
  tap.Forget();
  for (wchar_t k : keys) {
    if (k == L'.') {
      clock.Advance(1001);
    } else if (k == L'<') {
      SendMessage(edit, WM_CHAR, L'\b', 0);
    } else if (k == L'^') {
      SendMessage(edit, EM_SETSEL, 0, 0);
    } else {
      tap.TypeKey(edit, k);
      // Taps lie 300 ms apart, well inside the window. A '.' therefore makes the gap 1301 ms and
      // starts a new letter.
      clock.Advance(300);
    }
    Pump();
  }
  return TextOf(edit);
}

struct TapCase {
  int language;
  int mode;
  const wchar_t* keys;
  const wchar_t* text;
};

TEST_F(MultiTapTest, SequencesTypedIntoAnEdit) {
  InChild([] {
    const HWND edit = MakeEdit();
    vemo::FakeClock clock;
    CMultiTapInput tap(clock);
    // Repeats step through a key's characters and wrap: four taps on 2 give a, b, c and a again.
    // In "77779" the four 7s reach s and the 9 adds w. In "33^2" the e stays, the caret goes to
    // the start and a is put before it, giving "ae".
    const TapCase cases[] = {
        {0, MULTITAP_MODE_LOWER, L"222", L"c"},
        {0, MULTITAP_MODE_LOWER, L"2222", L"a"},
        {0, MULTITAP_MODE_LOWER, L"2.2", L"aa"},
        {0, MULTITAP_MODE_LOWER, L"23", L"ad"},
        {0, MULTITAP_MODE_LOWER, L"77779", L"sw"},
        {0, MULTITAP_MODE_LOWER, L"0", L" "},
        {0, MULTITAP_MODE_LOWER, L"111", L"'"},
        {0, MULTITAP_MODE_UPPER, L"44", L"H"},
        {0, MULTITAP_MODE_DIGITS, L"22", L"22"},
        {0, MULTITAP_MODE_DIGITS, L"**", L"+"},
        {0, MULTITAP_MODE_DIGITS, L"*****", L"*"},
        {4, MULTITAP_MODE_CYRILLIC, L"22", L"\u0411"},
        {16, MULTITAP_MODE_HEBREW, L"333", L"\u05D2"},
        // An edit made between two taps ends the sequence: nothing unrelated is replaced.
        {0, MULTITAP_MODE_LOWER, L"22<2", L"a"},
        {0, MULTITAP_MODE_LOWER, L"2^2", L"aa"},
        {0, MULTITAP_MODE_LOWER, L"33^2", L"ae"},
    };
    for (const auto& c : cases) {
      tap.SetLanguage(c.language);
      tap.SetMode(c.mode);
      EXPECT_EQ(Play(tap, clock, edit, c.keys), c.text) << "keys " << std::string(c.keys, c.keys + wcslen(c.keys));
    }
  });
}

TEST(MultiTapModes, LanguagesAndCycles) {
  vemo::FakeClock clock;
  CMultiTapInput tap(clock);
  EXPECT_EQ(tap.GetMode(), MULTITAP_MODE_LOWER);
  tap.SetLanguage(4);
  // Choosing a language with its own script switches to that script's mode at once.
  EXPECT_EQ(tap.GetMode(), MULTITAP_MODE_CYRILLIC);
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_DIGITS);
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_LOWER);
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_UPPER);
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_CYRILLIC);  // never Hebrew
  tap.SetLanguage(16);
  EXPECT_EQ(tap.GetMode(), MULTITAP_MODE_HEBREW);
  tap.SetMode(MULTITAP_MODE_UPPER);
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_HEBREW);
  tap.SetLanguage(1);
  tap.SetMode(MULTITAP_MODE_UPPER);
  // Language 1 has no script mode of its own here, so the cycle goes from upper case straight to
  // digits.
  EXPECT_EQ(tap.NextMode(), MULTITAP_MODE_DIGITS);
  // An unknown mode is not taken over; digits was current before the call and still is.
  tap.SetMode(9);
  EXPECT_EQ(tap.GetMode(), MULTITAP_MODE_DIGITS);
  EXPECT_EQ(CMultiTapInput::ModeName(MULTITAP_MODE_CYRILLIC), L"\u0410\u0411\u0412\u0413");
  // Keys without letters come back unchanged and leave the tap state alone.
  tap.SetMode(MULTITAP_MODE_LOWER);
  EXPECT_EQ(tap.MapKey(L'2'), L'a');
  EXPECT_EQ(tap.MapKey(L'#'), L'#');
  EXPECT_TRUE(tap.IsRepeat(L'2'));
  // Asking does not extend the window, which runs from the MapKey call: 999 ms later the key still
  // repeats, at exactly 1000 ms it no longer does.
  clock.Advance(999);
  EXPECT_TRUE(tap.IsRepeat(L'2'));
  clock.Advance(1);
  EXPECT_FALSE(tap.IsRepeat(L'2'));
}

}  // namespace
