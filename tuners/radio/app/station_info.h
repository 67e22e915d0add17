// CStationInfo: the station panel: the station's name, the local time and the programme type.
#pragma once

#include <string>

#include <mfc/gdiobj.h>
#include <tuners/monitor_wnd.h>

class CStationInfo : public CMonitorWnd {
 public:
  static constexpr std::size_t kMaxChars = 19;
  void SetStation(const std::wstring& name, const std::wstring& pty) {
    std::wstring n = name.substr(0, kMaxChars), p = pty.substr(0, kMaxChars);
    if (n == m_strName && p == m_strPty) return;
    m_strName = std::move(n);
    m_strPty = std::move(p);
    MarkChanged();
  }
  // The clock moves on by itself.
  void TimeChanged() { MarkChanged(); }
  const std::wstring& GetName() const { return m_strName; }
  const std::wstring& GetPty() const { return m_strPty; }

 protected:
  void DrawContent(CDC& dc) override;

 private:
  CFont m_font;
  std::wstring m_strName;
  std::wstring m_strPty;
};
