// The keyboard's layouts and geometry: which keys each layout has and where they lie in the
// keyboard window, and the candidate row above the keys.
#pragma once

#include <vector>

#include <base/wintypes.h>

namespace vemo::sip {

enum class SipLayout { kEnglish, kRussian, kHebrew, kChinese };
constexpr int kSipLayoutCount = 4;

// The keyboard window: the width of the screen, at its bottom edge.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr int kCandidateRowHeight = 40;
constexpr int kKeyRowHeight = 36;
constexpr int kKeyRows = 5;
constexpr int kSipWidth = kScreenWidth;
constexpr int kSipHeight = kCandidateRowHeight + kKeyRows * kKeyRowHeight;

// Where the keyboard window's top lies when text goes to a window at `typedInto` (screen
// coordinates): at the bottom of the screen, unless it would cover that window there and the top
// of the screen leaves it clear; then at the top, so the line being typed and what lies beside it
// stay in sight and within reach.
int SipTopFor(const RECT& typedInto);

enum class SipKeyKind { kChar, kShift, kBack, kEnter, kSpace, kNextLayout, kHide };

struct SipKey {
  SipKeyKind kind = SipKeyKind::kChar;
  wchar_t ch = 0;  // kChar: the character without shift
  RECT rect{};     // keyboard window coordinates
};

// The layout that suits a language id of the skin library (English for any without its own).
SipLayout LayoutForLanguage(int language);
// The layout after this one, in the order the layout key cycles.
SipLayout NextLayout(SipLayout layout);
// The short name the layout key shows.
const wchar_t* LayoutName(SipLayout layout);
// Whether the layout has a shift key and upper-case letters.
bool HasShift(SipLayout layout);

// The keys of a layout, each row centred, with the key width shared by all rows.
std::vector<SipKey> KeysOf(SipLayout layout);
// The key under a point of the keyboard window, or null.
const SipKey* KeyAt(const std::vector<SipKey>& keys, POINT point);
// The first key of a kind (for a character key, of that character), or null.
const SipKey* FindKey(const std::vector<SipKey>& keys, SipKeyKind kind, wchar_t ch = 0);

// The upper-case form of a letter of the layouts (Latin and Cyrillic); other characters unchanged.
wchar_t ShiftedChar(wchar_t ch);

// The candidate row: what is being spelled on the left, then the candidate cells, then the
// buttons that page through the candidates.
constexpr int kCandidateCells = 7;
RECT CompositionRect();
RECT CandidateRect(int cell);
RECT PagePreviousRect();
RECT PageNextRect();

}  // namespace vemo::sip
