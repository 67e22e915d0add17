/*
 * Builds the key tables and the fixed geometry that painting and tap handling share. RowsOf
 * describes a layout as rows of keys with relative widths, and KeysOf turns those rows into
 * rectangles in window pixels, which KeyAt and FindKey then search. The candidate row is laid out
 * apart from the keys, from constants, in the strip above them. Nothing here keeps state, so the
 * same layout gives the same rectangles at each call.
 */
#include "layout.h"

#include <algorithm>
#include <string_view>

namespace vemo::sip {

namespace {

// Widths in units; a character key is two units wide.
constexpr int kCharUnits = 2;
constexpr int kWideUnits = 3;
constexpr int kSpaceUnits = 10;

// A key before it has a place: its width is in units, and KeysOf works out the pixels.
struct RowKey {
  SipKeyKind kind;
  wchar_t ch;
  int units;
};

using Row = std::vector<RowKey>;

void AddChars(Row& row, std::wstring_view chars) {
  for (wchar_t ch : chars) row.push_back({SipKeyKind::kChar, ch, kCharUnits});
}

Row Chars(std::wstring_view chars) {
  Row row;
  AddChars(row, chars);
  return row;
}

Row WithTail(Row row, SipKeyKind kind) {
  row.push_back({kind, 0, kWideUnits});
  return row;
}

Row WithHead(SipKeyKind kind, Row row) {
  row.insert(row.begin(), {kind, 0, kWideUnits});
  return row;
}

// Lists the rows from top to bottom. Their number must stay equal to kKeyRows, because the window
// height is computed from that constant. The digit row and the bottom row are the same in all
// layouts.
std::vector<Row> RowsOf(SipLayout layout) {
  const Row digits = WithTail(Chars(L"1234567890-"), SipKeyKind::kBack);
  Row bottom{{SipKeyKind::kNextLayout, 0, kWideUnits}};
  AddChars(bottom, L"@");
  bottom.push_back({SipKeyKind::kSpace, L' ', kSpaceUnits});
  AddChars(bottom, L"?");
  bottom.push_back({SipKeyKind::kHide, 0, kWideUnits});
  switch (layout) {
    case SipLayout::kRussian:
      return {digits, Chars(L"йцукенгшщзхъ"), WithTail(Chars(L"фывапролджэ"), SipKeyKind::kEnter),
              WithHead(SipKeyKind::kShift, Chars(L"ячсмитьбюё")), bottom};
    case SipLayout::kHebrew:
      return {digits, Chars(L"קראטוןםפ"), WithTail(Chars(L"שדגכעיחלךף"), SipKeyKind::kEnter), Chars(L"זסבהנמצתץ,."),
              bottom};
    case SipLayout::kChinese:
      return {digits, Chars(L"qwertyuiop"), WithTail(Chars(L"asdfghjkl"), SipKeyKind::kEnter),
              Chars(L"zxcvbnm\uFF0C\u3002"), bottom};
    // English leaves the switch and takes the return below, which also serves a value outside the
    // enum.
    case SipLayout::kEnglish: break;
  }
  return {digits, Chars(L"qwertyuiop"), WithTail(Chars(L"asdfghjkl"), SipKeyKind::kEnter),
          WithHead(SipKeyKind::kShift, Chars(L"zxcvbnm,.")), bottom};
}

int UnitsOf(const Row& row) {
  int units = 0;
  for (const RowKey& key : row) units += key.units;
  return units;
}

constexpr int kPageButtonWidth = 40;
constexpr int kCompositionWidth = 160;
// (800 - 160 - 2 * 40) / 7 = 80 pixels, so the cells run from x = 200 to x = 760, where the
// next-page button starts.
constexpr int kCellWidth = (kSipWidth - kCompositionWidth - 2 * kPageButtonWidth) / kCandidateCells;

}  // namespace

SipLayout LayoutForLanguage(int language) {
  switch (language) {
    case 1:  // Simplified Chinese
      return SipLayout::kChinese;
    case 4:  // Russian
      return SipLayout::kRussian;
    case 16:  // Hebrew
      return SipLayout::kHebrew;
    default: return SipLayout::kEnglish;
  }
}

// Relies on the enum values running from 0 without gaps and on kSipLayoutCount matching them;
// Chinese, 3, wraps to English, 0.
SipLayout NextLayout(SipLayout layout) {
  return static_cast<SipLayout>((static_cast<int>(layout) + 1) % kSipLayoutCount);
}

const wchar_t* LayoutName(SipLayout layout) {
  switch (layout) {
    case SipLayout::kRussian: return L"RU";
    case SipLayout::kHebrew: return L"HE";
    case SipLayout::kChinese: return L"\u4E2D";
    case SipLayout::kEnglish: break;
  }
  return L"EN";
}

bool HasShift(SipLayout layout) { return layout == SipLayout::kEnglish || layout == SipLayout::kRussian; }

// The widest row sets the unit for the whole layout. In English that is the digit row: 11 * 2 + 3
// = 25 units, so a unit is 800 / 25 = 32 pixels and a character key is 64 wide.
std::vector<SipKey> KeysOf(SipLayout layout) {
  const std::vector<Row> rows = RowsOf(layout);
  int widest = 1;
  for (const Row& row : rows) widest = std::max(widest, UnitsOf(row));
  const int unit = kSipWidth / widest;
  std::vector<SipKey> keys;
  int top = kCandidateRowHeight;
  for (const Row& row : rows) {
    // Half of the spare width goes to the left: the 20 units of "qwertyuiop" take 640 pixels, so
    // that row starts at x = 80.
    int left = (kSipWidth - UnitsOf(row) * unit) / 2;
    for (const RowKey& key : row) {
      const int width = key.units * unit;
      keys.push_back({key.kind, key.ch, RECT{left, top, left + width, top + kKeyRowHeight}});
      left += width;
    }
    top += kKeyRowHeight;
  }
  return keys;
}

// Right and bottom edges are excluded, so a point on the border of two keys belongs to just one of
// them. The pointer is into the caller's vector and lasts only as long as its elements stay in
// place.
const SipKey* KeyAt(const std::vector<SipKey>& keys, POINT point) {
  for (const SipKey& key : keys) {
    if (point.x >= key.rect.left && point.x < key.rect.right && point.y >= key.rect.top && point.y < key.rect.bottom) {
      return &key;
    }
  }
  return nullptr;
}

// ch counts only for character keys; for the other kinds it is ignored.
const SipKey* FindKey(const std::vector<SipKey>& keys, SipKeyKind kind, wchar_t ch) {
  for (const SipKey& key : keys) {
    if (key.kind == kind && (kind != SipKeyKind::kChar || key.ch == ch)) return &key;
  }
  return nullptr;
}

wchar_t ShiftedChar(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - L'a' + L'A');
  // Lower case lies 0x20 above upper case in this range: 0x0430 becomes 0x0410. The letter 0x0451
  // is outside it and needs its own line.
  if (ch >= 0x0430 && ch <= 0x044F) return static_cast<wchar_t>(ch - 0x20);  // а..я
  if (ch == 0x0451) return 0x0401;                                           // ё
  return ch;
}

RECT CompositionRect() { return RECT{0, 0, kCompositionWidth, kCandidateRowHeight}; }

RECT CandidateRect(int cell) {
  const int left = kCompositionWidth + kPageButtonWidth + cell * kCellWidth;
  return RECT{left, 0, left + kCellWidth, kCandidateRowHeight};
}

RECT PagePreviousRect() {
  return RECT{kCompositionWidth, 0, kCompositionWidth + kPageButtonWidth, kCandidateRowHeight};
}

RECT PageNextRect() { return RECT{kSipWidth - kPageButtonWidth, 0, kSipWidth, kCandidateRowHeight}; }

// The bottom place starts at y = 480 - 220 = 260. A window from y = 300 to 400 would be covered
// there and leaves the top 220 pixels clear, so the result is 0. A window filling the screen is
// covered either way, and the keyboard stays at 260, as it does for an empty rectangle.
int SipTopFor(const RECT& typedInto) {
  constexpr int kBottomPlace = kScreenHeight - kSipHeight;
  const bool coveredAtBottom = typedInto.bottom > kBottomPlace && typedInto.top < kScreenHeight;
  const bool clearOfTop = typedInto.top >= kSipHeight;
  return coveredAtBottom && clearOfTop ? 0 : kBottomPlace;
}

}  // namespace vemo::sip
