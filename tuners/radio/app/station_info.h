// CStationInfo: the station panel: the station's name, the local time and the programme type.
#pragma once

#include <string>

#include <tuners/monitor_wnd.h>

class CStationInfo : public CMonitorWnd {
 public:
  static constexpr std::size_t kMaxChars = 19;
  void SetStation(const std::wstring& name, const std::wstring& pty) {
    m_strName = name.substr(0, kMaxChars);
    m_strPty = pty.substr(0, kMaxChars);
  }
  const std::wstring& GetName() const { return m_strName; }
  const std::wstring& GetPty() const { return m_strPty; }

 protected:
  void DrawContent(CDC& dc) override;

 private:
  std::wstring m_strName;
  std::wstring m_strPty;
};
