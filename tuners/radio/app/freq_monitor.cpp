// The frequency display.
#include "freq_monitor.h"

#include <cwchar>

#include "layout.h"

CFreqMonitor::CFreqMonitor() {
  m_digits.SetText(L"87.5");
  m_digits.SetColor(radio::kYellow);
}

std::wstring CFreqMonitor::BandLabel(int band) {
  switch (band) {
    case 0: return L"FM1";
    case 1: return L"FM2";
    case 2: return L"FM3";
    case 3: return L"FM4";
    case 10: return L"AM";
    default: return L"FM";
  }
}

std::wstring CFreqMonitor::FrequencyText(int band, int freq, int region) {
  wchar_t text[32];
  if (band == 10) {
    std::swprintf(text, 32, L"%d", freq);
  } else {
    // FM frequencies count in hundredths of a megahertz: 8750 prints as 87.5, or as 87.50 in
    // region 2. AM above is printed as it stands.
    std::swprintf(text, 32, region == 2 ? L"%.2f" : L"%.1f", freq * 0.01);
  }
  return text;
}

void CFreqMonitor::SetFrequency(int band, int freq, int region) {
  std::wstring label = BandLabel(band);
  std::wstring text = FrequencyText(band, freq, region);
  // The formatted texts are compared, not the numbers, so a step that doesn't show costs no
  // redraw: with one decimal, 8750 and 8752 both read 87.5.
  if (label == m_strBand && text == m_digits.GetText()) return;
  m_strBand = std::move(label);
  m_digits.SetText(text);
  MarkChanged();
}

void CFreqMonitor::DrawContent(CDC& dc) {
  // The font is made at the first draw and kept in the member for the later ones.
  if (!m_font.GetSafeHandle()) {
    m_font.CreateFont(40, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  }
  dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(radio::kWhite);
  RECT label = radio::kBandLabel.Rect();
  dc.DrawText(m_strBand.c_str(), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  m_digits.Draw(dc, radio::kDigitsBox.Rect());
}
