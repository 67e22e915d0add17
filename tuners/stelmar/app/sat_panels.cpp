/*
 * Draws the text of the band and music panels. SetInfo only stores the values, so they appear when
 * DrawContent next runs; fonts are made on the first draw and then kept.
 */
#include "sat_panels.h"

#include <sys/clock.h>

#include <cwchar>

#include "layout.h"

namespace {

using namespace vemo::stelmar::layout;

// Does nothing once the font exists, so it can be called on each draw; a new height or weight
// would then have no effect.
void MakeArial(CFont& font, int height, int weight) {
  if (font.m_hObject != nullptr) return;
  font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
}

void Line(CDC& dc, const std::wstring& text, const Box& box, UINT align) {
  RECT r = box.Rect();
  // DT_NOPREFIX shows an ampersand as it is; otherwise "R&B" would lose it and underline the B.
  dc.DrawText(CString(text.c_str()), &r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void CBandMonitor::SetInfo(int band, int channel, std::wstring name, std::wstring category) {
  m_nBand = band;
  m_nChannel = channel;
  m_strName = std::move(name);
  m_strCategory = std::move(category);
}

void CBandMonitor::MakeFonts() {
  MakeArial(m_fontBand, 40, 600);
  MakeArial(m_fontText, 26, 600);
}

void CBandMonitor::DrawContent(CDC& dc) {
  MakeFonts();
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_fontBand);
  dc.SetTextColor(kWhite);
  // Bands count from 0, so 0 reads BAND1 and 3 reads BAND4; other values show the bare word.
  const std::wstring band = m_nBand >= 0 && m_nBand <= 3 ? L"BAND" + std::to_wstring(m_nBand + 1) : L"BAND";
  Line(dc, band, kBandName, DT_LEFT);
  dc.SelectObject(&m_fontText);
  dc.SetTextColor(kYellow);
  // Channel 0 is shown; a negative one, as at the start, leaves the line blank.
  Line(dc, m_nChannel >= 0 ? std::to_wstring(m_nChannel) : std::wstring(), kBandChannel, DT_LEFT);
  Line(dc, m_strName, kBandStation, DT_LEFT);
  Line(dc, m_strCategory, kBandCategory, DT_LEFT);
  dc.SelectObject(old);
}

void CMusicInfo::SetInfo(std::wstring artist, std::wstring title) {
  m_strArtist = std::move(artist);
  m_strTitle = std::move(title);
}

void CMusicInfo::DrawContent(CDC& dc) {
  MakeArial(m_font, 26, 600);
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_font);
  dc.SetTextColor(kYellow);
  SYSTEMTIME local{};
  GetLocalTime(&local);  // the session's clock, which the settings program sets
  wchar_t clock[8];
  std::swprintf(clock, 8, L"%02d:%02d", local.wHour, local.wMinute);
  Line(dc, clock, kMusicClock, DT_LEFT);
  Line(dc, m_strTitle, kMusicTitle, DT_LEFT);
  Line(dc, m_strArtist, kMusicArtist, DT_LEFT);
  // Puts the caller's font back, so m_font does not stay selected in a DC this panel doesn't own.
  dc.SelectObject(old);
}
