// CFreqMonitor: the band label and the frequency in seven-segment digits.
#pragma once

#include <string>

#include <mfc/gdiobj.h>
#include <tuners/monitor_wnd.h>

#include "segment_digits.h"

class CFreqMonitor : public CMonitorWnd {
 public:
  CFreqMonitor();
  // The band (0..3 FM1..FM4, 4 FM, 10 AM), the frequency and the region, which decides whether FM
  // shows one or two decimals.
  void SetFrequency(int band, int freq, int region);
  static std::wstring BandLabel(int band);
  static std::wstring FrequencyText(int band, int freq, int region);
  const std::wstring& GetBandText() const { return m_strBand; }
  const CSegmentDigits& Digits() const { return m_digits; }

 protected:
  void DrawContent(CDC& dc) override;

 private:
  CFont m_font;
  std::wstring m_strBand = L"FM1";
  CSegmentDigits m_digits;
};
