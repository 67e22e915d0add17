// The station panel. Each line is shrunk until it fits its place.
#include "station_info.h"

#include <cwchar>

#include <gui/draw.h>
#include <mfc/gdiobj.h>
#include <sys/clock.h>

#include "layout.h"

void CStationInfo::DrawContent(CDC& dc) {
  // The font is made on the first draw and kept for later ones.
  if (!m_font.GetSafeHandle()) {
    m_font.CreateFont(36, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  }
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(radio::kWhite);
  // DT_NOPREFIX keeps an ampersand in a station name as a character instead of an underline mark.
  const DWORD format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (!m_strName.empty()) {
    RECT rect = radio::kStationName.Rect();
    DrawAutoText(dc.GetSafeHdc(), m_strName.c_str(), &rect, format);
  }
  // The time is read at each draw, so TimeChanged only has to mark the panel as changed. The clock
  // is drawn even when name and programme type are empty.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  wchar_t clock[16];
  std::swprintf(clock, 16, L"%02d:%02d", now.wHour, now.wMinute);
  RECT clockRect = radio::kStationClock.Rect();
  DrawAutoText(dc.GetSafeHdc(), clock, &clockRect, format);
  if (!m_strPty.empty()) {
    RECT rect = radio::kStationPty.Rect();
    DrawAutoText(dc.GetSafeHdc(), m_strPty.c_str(), &rect, format);
  }
  dc.SelectObject(old);
}
