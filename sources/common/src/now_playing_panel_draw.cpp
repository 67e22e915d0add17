// The panel's drawing: it reads a copy of the model's state and changes nothing.
#include <skins/vemo_skins.h>
#include <sources/now_playing_panel.h>
#include <sources/panel_layout.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>

using namespace vemo::sources;

namespace {

// Source and target use the same coordinates, so the background must be laid out like the whole
// dialog. Without a background the old pixels stay.
void Restore(CDC* dc, CDC* background, const Box& box) {
  if (background) dc->BitBlt(box.left, box.top, box.Width(), box.Height(), background, box.left, box.top, SRCCOPY);
}

// DT_NOPREFIX keeps an ampersand in a title or name as a plain character instead of an underline
// mark.
void DrawLine(CDC* dc, const wchar_t* text, const Box& box, UINT format) {
  RECT rect = box.Rect();
  dc->DrawText(text, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

struct StateLook {
  COLORREF colour;
  int textId;  // 0: no text
  int glyph;   // PLAY_STATE of the glyph, or -1
};

// For Vantis the order decides: playing 1 wins even if paused is 2, and stopped needs both flags
// at 0. The starting value 255 in both matches no case, so neither text nor glyph is drawn.
StateLook LookOf(const PANEL_STATE& s) {
  const COLORREF info = CVemoSkins::GetSkinInfo()->crInfoText;
  if constexpr (kVantisPanel) {
    if (s.playing == 1) return {kVantisPlayingColour, kTextPlaying, PLAY_STATE_PLAYING};
    if (s.paused == 2) return {kPausedColour, kTextPaused, PLAY_STATE_PAUSED};
    if (s.playing == 0 && s.paused == 0) return {kStoppedColour, kTextStopped, PLAY_STATE_STOPPED};
    return {kWhite, 0, -1};
  }
  switch (s.playState) {
    case PLAY_STATE_STOPPED: return {kStoppedColour, kTextStopped, PLAY_STATE_STOPPED};
    case PLAY_STATE_PLAYING: return {info, kTextPlaying, PLAY_STATE_PLAYING};
    case PLAY_STATE_PAUSED: return {kPausedColour, kTextPaused, PLAY_STATE_PAUSED};
    default: return {kWhite, 0, -1};
  }
}

// Sizes follow the height of the state line, and the glyph stands to the left of it. With a height
// of 40, d is 10 and e is 30, so it spans from 30 to 10 pixels left of the text. The pause bars
// are then 6 and 7 wide with a gap of 7. A glyph of -1 draws nothing.
void DrawGlyph(CDC* dc, int glyph, COLORREF colour) {
  const int h = kStateLine.Height();
  const int d = h / 4;
  const int e = 3 * h / 4;
  const int left = kStateLine.left;
  const int top = kStateLine.top;
  const int bottom = kStateLine.bottom;
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  if (glyph == PLAY_STATE_PLAYING) {
    const POINT triangle[3] = {{left - e, top + d}, {left - d, (top + bottom) / 2}, {left - e, bottom - d}};
    dc->Polygon(triangle, 3);
  } else if (glyph == PLAY_STATE_PAUSED) {
    dc->Rectangle(left - e, top + d, left - e + h / 6, top + e);
    dc->Rectangle(left - e + 2 * h / 6, top + d, left - e + 3 * h / 6, top + e);
  } else if (glyph == PLAY_STATE_STOPPED) {
    dc->Rectangle(left - e, top + d, left - d, top + e);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// Whole seconds as "mm:ss" (with a sign in front when asked).
void FormatTime(wchar_t* out, std::size_t size, const wchar_t* format, std::uint32_t seconds) {
  // Minutes are not wrapped into hours: 3725 seconds gives 62:05.
  std::swprintf(out, size, format, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

}  // namespace

void CNowPlayingPanel::DrawStatus(CDC* dc, const IPlayerModel& model) {
  if (!dc) return;
  // One copy serves the whole method, so text, times and bar agree even if the model changes
  // meanwhile.
  const PANEL_STATE s = model.GetPanelState();
  const StateLook look = LookOf(s);
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(&font28_);

  const int h = kStateLine.Height();
  // Widened to the left by one line height, because the glyph reaches three quarters of that
  // beyond the state line and would otherwise leave its old shape behind.
  Restore(dc, background_, Box{kStateLine.left - h, kStateLine.top, kStateLine.right, kStateLine.bottom});
  if (look.textId != 0) {
    dc->SetTextColor(look.colour);
    DrawLine(dc, CVemoSkins::GetString(look.textId), kStateLine, DT_LEFT | DT_VCENTER);
  }
  DrawGlyph(dc, look.glyph, look.colour);
  if ((look.glyph == PLAY_STATE_PLAYING || look.glyph == PLAY_STATE_PAUSED) && s.trackCount != 0) {
    wchar_t position[32];
    // The index counts from 0, so index 2 of 12 tracks shows as 3/12.
    std::swprintf(position, std::size(position), L"%u/%u", s.index + 1, s.trackCount);
    dc->SetTextColor(textColour_);
    DrawLine(dc, position, kStateLine, DT_RIGHT | DT_VCENTER);
  }

  // Dockel counts milliseconds, the interface box whole seconds.
  const std::uint32_t elapsed = kVantisPanel ? s.elapsed : s.elapsed / 1000;
  const std::uint32_t length = kVantisPanel ? s.length : s.length / 1000;
  // The values are unsigned, so an elapsed time past the length would wrap to a huge number
  // without this test. For Dockel, 65400 of 180900 ms become 65 and 180 seconds, shown as 01:05
  // and -01:55.
  const std::uint32_t remaining = length > elapsed ? length - elapsed : 0;
  Restore(dc, background_, kTimesLine);
  dc->SelectObject(&font32_);
  dc->SetTextColor(textColour_);
  wchar_t text[32];
  FormatTime(text, std::size(text), L"%02d:%02d", elapsed);
  DrawLine(dc, text, kTimesLine, DT_LEFT | DT_VCENTER);
  FormatTime(text, std::size(text), L"-%02d:%02d", remaining);
  DrawLine(dc, text, kTimesLine, DT_RIGHT | DT_VCENTER);
  dc->SelectObject(oldFont);

  // The bar: 64-bit, since milliseconds times the width pass 32 bits within the hour.
  Restore(dc, background_, kProgressBar);
  const std::int64_t width = kProgressBar.Width();
  const std::int64_t span = kVantisPanel ? width - 4 : width;
  // Uses the unrounded values, as the unit cancels out: 60000 of 240000 ms on a span of 400 gives
  // 100. A length of 0, when no track is known, gives an empty bar instead of a division by zero.
  const std::int64_t p = s.length == 0 ? 0 : static_cast<std::int64_t>(s.elapsed) * span / s.length;
  // Leaves only the restored background in the bar's place. The caller's font is already back, so
  // nothing is left selected.
  if (p > width) return;
  {
    CPen pen(PS_SOLID, 1, textColour_);
    CBrush brush(textColour_);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const RECT bar = kProgressBar.Rect();
    dc->RoundRect(&bar, POINT{16, 16});
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
  }
  if (p > 0) {
    const COLORREF upper = kVantisPanel ? kVantisPlayingColour : CVemoSkins::GetSkinInfo()->crInfoText;
    const int left = kProgressBar.left + 4;
    const int right = left + static_cast<int>(p);
    const int top = kProgressBar.top + 2;
    const int bottom = kProgressBar.bottom - 2;
    // The fill has a bright upper half and a darker lower one that meet here. An odd height gives
    // the extra row to the lower half: 19 rows split into 9 and 10.
    const int middle = (top + bottom) / 2;
    dc->FillSolidRect(left, top, right - left, middle - top, upper);
    dc->FillSolidRect(left, middle, right - left, bottom - middle, CVemoSkins::GetScaleColor(upper, 0.5f));
  }
}

void CNowPlayingPanel::DrawInfo(CDC* dc, const IPlayerModel& model) {
  if (!dc) return;
  const PANEL_STATE s = model.GetPanelState();
  Restore(dc, background_, kPanel);
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(&font32_);
  dc->SetTextColor(textColour_);
  const UINT format = DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS;
  DrawLine(dc, s.title.c_str(), kTitleLine, format);
  DrawLine(dc, s.artist.c_str(), kArtistLine, format);
  DrawLine(dc, s.album.c_str(), kAlbumLine, format);
  dc->SelectObject(oldFont);
  // The tabs get the same copy of the state, so the record name belongs to the titles drawn above.
  DrawTabs(dc, s);
}

// Outlines the tabs first, then paints the selected one again as a filled shape. A selectedTab_ of
// -1 leaves them all hollow.
void CNowPlayingPanel::DrawTabs(CDC* dc, const PANEL_STATE& s) {
  const COLORREF info = CVemoSkins::GetSkinInfo()->crInfoText;
  dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(&font28_);
  CPen pen(PS_SOLID, 1, info);
  CPen* oldPen = dc->SelectObject(&pen);
  HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH)->m_hObject;
  for (const CATEGORY_TAB& tab : kTabs) {
    const RECT rect = tab.rect.Rect();
    dc->RoundRect(&rect, POINT{16, 16});
    dc->SetTextColor(info);
    DrawLine(dc, CVemoSkins::GetString(tab.textId), tab.rect, DT_CENTER | DT_VCENTER);
  }
  if (selectedTab_ >= 0 && selectedTab_ < 4) {
    const CATEGORY_TAB& tab = kTabs[selectedTab_];
    CBrush fill(info);
    dc->SelectObject(&fill);
    const RECT rect = tab.rect.Rect();
    dc->RoundRect(&rect, POINT{16, 16});
    const POINT centre = tab.rect.Centre();
    // The label takes the background's colour at the tab's centre, so it looks cut out of the
    // fill. The pixel comes from background_ because dc already holds the fill there.
    dc->SetTextColor(background_ ? background_->GetPixel(centre.x, centre.y) : kWhite);
    DrawLine(dc, CVemoSkins::GetString(tab.textId), tab.rect, DT_CENTER | DT_VCENTER);
    // Takes the fill brush out of the DC before it is destroyed at the end of this block; the
    // caller's own brush goes back further down.
    dc->SelectStockObject(NULL_BRUSH);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);

  dc->SelectObject(&font32_);
  dc->SetTextColor(textColour_);
  const wchar_t* record = s.linked ? s.recordName.c_str() : CVemoSkins::GetString(kTextNotLinked);
  DrawLine(dc, record, kRecordLine, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS);
  dc->SelectObject(oldFont);
}
