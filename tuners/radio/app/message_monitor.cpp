// The message line and its progress bar.
#include "message_monitor.h"

#include <algorithm>

#include <skins/vemo_skins.h>

#include "layout.h"

void CMessageMonitor::SetRange(int a, int b) {
  m_nMin = std::min(a, b);
  m_nMax = std::max(a, b);
  m_nValue = m_nMin;
  MarkChanged();
}

void CMessageMonitor::SetValue(int value) {
  if (value < m_nMin || value > m_nMax) return;
  if (value != m_nValue) MarkChanged();
  m_nValue = value;
}

int CMessageMonitor::FilledWidth() const {
  // An empty range has no length to fill.
  if (m_nMax <= m_nMin) return 0;
  // The product is widened to 64 bits first, so a large range can't overflow an int. With the
  // range 8750..10800 and the value 9775 this gives 669 * 1025 / 2050 = 334, rounded down.
  return static_cast<int>(static_cast<long long>(radio::kProgressWidth) * (m_nValue - m_nMin) / (m_nMax - m_nMin));
}

void CMessageMonitor::DrawContent(CDC& dc) {
  const radio::Box& area = radio::kMessageText;
  if (m_nMode == kProgress) {
    // The whole bar is painted in the scaled colour first and the filled part over it, so this
    // order matters.
    dc.FillSolidRect(area.left, area.top, area.Width(), area.Height(), CVemoSkins::GetScaleColor(m_crBar, 0.6f));
    dc.FillSolidRect(area.left, area.top, FilledWidth(), area.Height(), m_crBar);
  }
  // This test comes after the bar, so progress without a text still shows.
  if (m_strText.empty()) return;
  if (!m_font.GetSafeHandle()) {
    m_font.CreateFont(30, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  }
  dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(radio::kMessageColour);
  RECT rect = area.Rect();
  dc.DrawText(m_strText.c_str(), &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}
