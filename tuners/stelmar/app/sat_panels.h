// Stelmar's display panels: each draws over the screen's background at its place (CMonitorWnd).
#pragma once

#include <mfc/gdiobj.h>
#include <tuners/monitor_wnd.h>

#include <string>

// Band, channel, station name and category.
class CBandMonitor : public CMonitorWnd {
 public:
  void SetInfo(int band, int channel, std::wstring name, std::wstring category);
  const std::wstring& Name() const { return m_strName; }

 protected:
  void DrawContent(CDC& dc) override;

 private:
  void MakeFonts();
  int m_nBand = 0;
  int m_nChannel = -1;
  std::wstring m_strName, m_strCategory;
  CFont m_fontBand, m_fontText;
};

// The clock, the song title and the artist.
class CMusicInfo : public CMonitorWnd {
 public:
  void SetInfo(std::wstring artist, std::wstring title);

 protected:
  void DrawContent(CDC& dc) override;

 private:
  std::wstring m_strArtist, m_strTitle;
  CFont m_font;
};

// The strip between the panels and the table: it shows the background only.
class CProgressMonitor : public CMonitorWnd {
 public:
  void SetColor(COLORREF colour) { m_crSkin = colour; }

 protected:
  void DrawContent(CDC&) override {}

 private:
  COLORREF m_crSkin = 0;
};
