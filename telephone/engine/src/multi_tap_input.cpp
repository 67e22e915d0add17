/*
 * Turns presses of phone keypad keys into characters in an edit control, where repeated presses of
 * one key within a time window step through that key's group. TypeKey drives a tap: it checks that
 * the edit still holds what the last tap should have left, undoes the previous character on a
 * repeat, gets the new one from MapKey and posts it. Since a posted character arrives later, the
 * expected text and caret are computed in advance and kept for the next tap to compare. Forget
 * ends a sequence, and changes through NextMode or SetMode call it.
 */
#include <telephone/multi_tap_input.h>

#include <controls/edit.h>
#include <win/queue.h>
#include <win/window.h>

namespace {

constexpr int kLanguageRussian = 4;
constexpr int kLanguageHebrew = 16;

constexpr std::wstring_view kPunctuation = L".,'?!\"-()@/:";
constexpr std::wstring_view kStar = L"*+PW";

// In each of these group tables the index is the digit on the key.
constexpr std::wstring_view kLower[10] = {L" ",   kPunctuation, L"abc",  L"def", L"ghi",
                                          L"jkl", L"mno",       L"pqrs", L"tuv", L"wxyz"};
constexpr std::wstring_view kUpper[10] = {L" ",   kPunctuation, L"ABC",  L"DEF", L"GHI",
                                          L"JKL", L"MNO",       L"PQRS", L"TUV", L"WXYZ"};
constexpr std::wstring_view kHebrew[10] = {L" ",
                                           kPunctuation,
                                           L"\u05D3\u05D4\u05D5",
                                           L"\u05D0\u05D1\u05D2",
                                           L"\u05DE\u05DD\u05E0\u05DF",
                                           L"\u05D9\u05DB\u05DA\u05DC",
                                           L"\u05D6\u05D7\u05D8",
                                           L"\u05E8\u05E9\u05EA",
                                           L"\u05E6\u05E5\u05E7",
                                           L"\u05E1\u05E2\u05E4\u05E3"};
constexpr std::wstring_view kCyrillic[10] = {L" ",
                                             kPunctuation,
                                             L"\u0410\u0411\u0412\u0413",
                                             L"\u0414\u0415\u0416\u0417",
                                             L"\u0418\u0419\u041A\u041B",
                                             L"\u041C\u041D\u041E\u041F",
                                             L"\u0420\u0421\u0422\u0423",
                                             L"\u0424\u0425\u0426\u0427",
                                             L"\u0428\u0429\u042A\u042B",
                                             L"\u042C\u042D\u042E\u042F"};
constexpr std::wstring_view kDigits[10] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"};

std::wstring EditText(HWND edit) {
  const int length = GetWindowTextLength(edit);
  // The extra character is room for the terminator, which GetWindowText writes but does not count;
  // the resize below cuts it off.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowText(edit, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

}  // namespace

CMultiTapInput::CMultiTapInput(vemo::Clock& clock) : clock_(clock) {}

// Languages other than Hebrew and Russian start in lower case.
void CMultiTapInput::SetLanguage(int language) {
  language_ = language;
  mode_ = language == kLanguageHebrew ? MULTITAP_MODE_HEBREW
                                      : (language == kLanguageRussian ? MULTITAP_MODE_CYRILLIC : MULTITAP_MODE_LOWER);
}

// Steps round a ring; for Hebrew it runs digits, lower, upper, Hebrew and back to digits through
// the default case.
int CMultiTapInput::NextMode() {
  const int fourth = language_ == kLanguageHebrew ? MULTITAP_MODE_HEBREW
                                                  : (language_ == kLanguageRussian ? MULTITAP_MODE_CYRILLIC : 0);
  switch (mode_) {
    case MULTITAP_MODE_DIGITS: mode_ = MULTITAP_MODE_LOWER; break;
    case MULTITAP_MODE_LOWER: mode_ = MULTITAP_MODE_UPPER; break;
    case MULTITAP_MODE_UPPER: mode_ = fourth; break;
    default: mode_ = MULTITAP_MODE_DIGITS;
  }
  Forget();
  return mode_;
}

void CMultiTapInput::SetMode(int mode) {
  // A mode outside 0 to 4 falls back to 0.
  mode_ = (mode >= 0 && mode <= 4) ? mode : 0;
  Forget();
}

void CMultiTapInput::Forget() {
  // Zero means that no sequence is running, so TypeKey skips comparing the edit and IsRepeat fails
  // for real keys.
  lastKey_ = 0;
  tapIndex_ = 0;
  windowOn_ = false;
  lastEdit_ = nullptr;
}

// Each letter mode is named after the group that key 2 types in it.
std::wstring CMultiTapInput::ModeName(int mode) {
  switch (mode) {
    case MULTITAP_MODE_DIGITS: return L"123";
    case MULTITAP_MODE_LOWER: return L"abc";
    case MULTITAP_MODE_UPPER: return L"ABC";
    case MULTITAP_MODE_HEBREW: return L"\u05D3\u05D4\u05D5";
    case MULTITAP_MODE_CYRILLIC: return L"\u0410\u0411\u0412\u0413";
    default: return L"";
  }
}

// The star has the same group in every mode. An empty result means the key has no group and types
// itself.
std::wstring_view CMultiTapInput::Group(wchar_t key, int mode) {
  if (key == L'*') return kStar;
  if (key < L'0' || key > L'9') return {};
  const int k = key - L'0';
  switch (mode) {
    case MULTITAP_MODE_DIGITS: return kDigits[k];
    case MULTITAP_MODE_LOWER: return kLower[k];
    case MULTITAP_MODE_UPPER: return kUpper[k];
    case MULTITAP_MODE_HEBREW: return kHebrew[k];
    case MULTITAP_MODE_CYRILLIC: return kCyrillic[k];
    default: return {};
  }
}

bool CMultiTapInput::WindowOpen() const { return windowOn_ && clock_.TickCount() - windowStart_ < kWindowMs; }

// In lower case, quick presses of 2 give a, b, c and then a again. A different key, or the same
// one after the window has closed, starts at the first character of its group.
wchar_t CMultiTapInput::MapKey(wchar_t key) {
  const std::wstring_view group = Group(key, mode_);
  if (group.empty()) return key;
  // Must be read before the next line restarts the window, or a late tap would count as a repeat.
  const bool open = WindowOpen();
  windowStart_ = clock_.TickCount();  // the window restarts with every tap
  if (key == lastKey_ && open) {
    ++tapIndex_;
    if (tapIndex_ >= static_cast<int>(group.size())) tapIndex_ = 0;
    return group[tapIndex_];
  }
  windowOn_ = true;
  tapIndex_ = 0;
  lastKey_ = key;
  return group[0];
}

// Digit groups hold one character, so pressing 5 twice in digit mode has to type 55 instead of
// replacing the first 5. The star still cycles in that mode.
bool CMultiTapInput::IsRepeat(wchar_t key) const {
  return key == lastKey_ && WindowOpen() && (mode_ != MULTITAP_MODE_DIGITS || key == L'*');
}

bool CMultiTapInput::EditUnchangedSinceTap(HWND edit) const {
  if (edit != lastEdit_) return false;
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Requires a bare caret with nothing selected, at the expected place, as well as identical text.
  return start == expectedCaret_ && end == expectedCaret_ && EditText(edit) == expectedText_;
}

void CMultiTapInput::TypeKey(HWND edit, wchar_t key) {
  // A backspace, a caret move or any other change since the last tap ends the sequence.
  if (lastKey_ != 0 && !EditUnchangedSinceTap(edit)) Forget();
  // Takes back the previous tap's character so that the next of the group replaces it. This has to
  // come before MapKey, which records the key and restarts the window and would make a first tap
  // look like a repeat.
  if (IsRepeat(key)) SendMessage(edit, EM_UNDO, 0, 0);
  const wchar_t c = MapKey(key);
  // What the edit will hold once the posted character has arrived.
  DWORD start = 0, end = 0;
  // Read after the undo, so that the prediction starts from what the edit holds now.
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::wstring text = EditText(edit);
  if (start > end) std::swap(start, end);
  // Keeps the range inside the text that was read, since replace throws when its start lies past
  // the end.
  if (end > text.size()) end = static_cast<DWORD>(text.size());
  if (start > end) start = end;
  // The character replaces any selection: "ab" with the caret at 2 and a new 'c' gives "abc" and
  // an expected caret of 3.
  text.replace(start, end - start, 1, c);
  expectedText_ = std::move(text);
  expectedCaret_ = start + 1;
  lastEdit_ = edit;
  PostMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
  // A key without letters types itself and ends any sequence.
  if (Group(key, mode_).empty()) Forget();
}
