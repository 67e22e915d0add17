// CPlayListPanel: the six-row list of track titles with the playing row in its own colour. It
// draws into the screen's back surface, restoring each row from the background first.
#pragma once

#include <mfc/dc.h>
#include <mfc/gdiobj.h>

#include <string>
#include <vector>

class CPlayListPanel {
 public:
  CPlayListPanel();

  void SetBackground(CDC* background) { background_ = background; }
  void SetColours(COLORREF row, COLORREF playing) {
    rowColour_ = row;
    playingColour_ = playing;
  }

  void Clear();
  void AddRow(const std::wstring& title);
  int GetCount() const { return static_cast<int>(rows_.size()); }
  // Makes i the playing row and scrolls so that it shows: a track in the top row or above the page
  // moves to the bottom row, one in the bottom row or below the page to the top row; inside the
  // page nothing moves.
  void SetCurrent(int index);
  int GetCurrent() const { return current_; }
  int GetFirstVisible() const { return first_; }
  // The index of the track in the row under the point, -1 when no track is there.
  int HitTest(POINT point) const;
  void PageUp();
  void PageDown();

  static RECT RowRect(int row);
  void Draw(CDC* dc);
  // Restores the six rows and draws a message across their middle.
  void DrawMessage(CDC* dc, const std::wstring& text);
  CFont& Font() { return font_; }

 private:
  void RestoreRows(CDC* dc);

  std::vector<std::wstring> rows_;
  int first_ = 0;
  int current_ = -1;
  CDC* background_ = nullptr;
  COLORREF rowColour_ = RGB(255, 255, 255);
  COLORREF playingColour_ = RGB(255, 255, 0);
  CFont font_;
};
