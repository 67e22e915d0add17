// CMessageMonitor: the message line under the frequency. In text mode it shows a word-wrapped text;
// in progress mode a bar from the range's minimum to its maximum with the text over it.
#pragma once

#include <string>

#include <mfc/gdiobj.h>
#include <tuners/monitor_wnd.h>

class CMessageMonitor : public CMonitorWnd {
 public:
  static constexpr std::size_t kMaxText = 1023;
  enum Mode { kText = 0, kProgress = 1 };

  void SetText(const std::wstring& text) {
    std::wstring cut = text.substr(0, kMaxText);
    if (cut == m_strText) return;
    m_strText = std::move(cut);
    MarkChanged();
  }
  const std::wstring& GetText() const { return m_strText; }
  void SetMode(int mode) {
    if (mode != m_nMode) MarkChanged();
    m_nMode = mode;
  }
  int GetMode() const { return m_nMode; }
  // The smaller end becomes the minimum, and the value starts there.
  void SetRange(int a, int b);
  // A value outside the range is ignored.
  void SetValue(int value);
  int GetValue() const { return m_nValue; }
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }
  void SetBarColor(COLORREF colour) {
    m_crBar = colour;
    MarkChanged();
  }
  // The filled part of the bar in pixels.
  int FilledWidth() const;

 protected:
  void DrawContent(CDC& dc) override;

 private:
  CFont m_font;
  std::wstring m_strText;
  int m_nMode = kText;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nValue = 0;
  COLORREF m_crBar = RGB(0x28, 0x5A, 0xA0);
};
