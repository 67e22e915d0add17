// CTrackInfoPanel: what plays: the cover picture, title, artist, the time and the info text. It
// draws into the screen's back surface, restoring from the background first.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/dc.h>
#include <mfc/gdiobj.h>

#include <string>

class CTrackInfoPanel {
 public:
  CTrackInfoPanel();

  void SetBackground(CDC* background) { background_ = background; }
  void SetColours(COLORREF label, COLORREF value, COLORREF info) {
    labelColour_ = label;
    valueColour_ = value;
    infoColour_ = info;
  }
  void SetTexts(const std::wstring& title, const std::wstring& artist, const std::wstring& info);
  const std::wstring& Title() const { return title_; }
  const std::wstring& Artist() const { return artist_; }

  void Draw(CDC* dc);
  void DrawTime(CDC* dc, const std::wstring& text);
  // The three row labels, drawn once into the background.
  void DrawLabels(CDC* background, const std::wstring labels[3]);

  CFont& SmallFont() { return small_; }
  CFont& LargeFont() { return large_; }

 private:
  void Restore(CDC* dc, const RECT& r);
  bool DrawCover(CDC* dc);

  CDC* background_ = nullptr;
  COLORREF labelColour_ = RGB(255, 255, 255);
  COLORREF valueColour_ = RGB(255, 255, 255);
  COLORREF infoColour_ = RGB(255, 255, 255);
  std::wstring title_;
  std::wstring artist_;
  std::wstring info_;
  CFont small_;
  CFont large_;
};
