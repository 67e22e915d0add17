// CCoolTabCtrl: a windowless strip of page titles that shows one page window at a time. The owning
// screen keeps it as a member, forwards taps and PgUp/PgDn to it and draws it from its own painting.
#pragma once

#include <mfc/cstring.h>
#include <mfc/dc.h>
#include <mfc/gdiobj.h>

// Posted to a page window when it is shown (wParam 1) or hidden (wParam 0); lParam 0.
constexpr UINT WM_TABPAGE_ACTIVATE = 0x4C9;
constexpr int COOLTAB_MAX_PAGES = 5;

struct TAB_PAGE {
  CString title;
  int left = 0;   // x of the title
  int width = 0;  // of the title
  BOOL selected = FALSE;
  HWND wnd = nullptr;
};

class CCoolTabCtrl {
 public:
  // The height of the title row at the top of the area; the pages lie below it.
  static constexpr int kTitleHeight = 50;

  CCoolTabCtrl();
  virtual ~CCoolTabCtrl() = default;
  CCoolTabCtrl(const CCoolTabCtrl&) = delete;
  CCoolTabCtrl& operator=(const CCoolTabCtrl&) = delete;

  // 0 when any argument is null; otherwise keeps them and returns 1. The area is in the owner's
  // client coordinates and the background DC holds the owner's background at the same place.
  int Init(CDC* background, RECT* area, HWND owner);
  // 1 when added, 0 when the strip is full. Titles follow each other from the area's left edge.
  // The page starts unselected and its window is left as it is.
  int InsertPage(const CString& title, int width, HWND page);
  // Hides and tells every other shown page, then shows and tells page i unless it is already
  // shown. An index with no page only hides the others. Does not redraw the strip.
  void SelectPage(int i);
  // 1 when the point (owner's client coordinates) falls on a title, which is then selected.
  int OnMouseClick(POINT point);
  // PgDn selects the next page and PgUp the previous one, wrapping round; 1 for those, else 0.
  int OnKeyPress(BYTE key);
  void SetPageTitle(int i, const CString& title);
  void SetColor(COLORREF title, COLORREF selectedTitle);

  int GetSelectedIndex() const { return selected_; }
  HWND GetSelectedWnd() const { return pages_[selected_].wnd; }
  int GetPageCount() const { return count_; }
  CFont* GetFont() { return &font_; }
  // left, area top, left + width, area top + title height.
  CRect GetTitleRect(int i) const;

  // The background under the area, then the titles, the selected one last with the frame closed
  // round the page area. A null DC draws nothing.
  void Draw(CDC* dc);

 private:
  void DrawPageTitle(CDC* dc, const TAB_PAGE& page);
  void DrawPageFrame(CDC* dc, const TAB_PAGE& page);

  CFont font_;
  CDC* background_ = nullptr;
  RECT area_{};
  HWND owner_ = nullptr;
  TAB_PAGE pages_[COOLTAB_MAX_PAGES];
  int count_ = 0;
  int selected_ = 0;
  COLORREF titleColor_ = 0xFF9696;
  COLORREF selectedColor_ = 0xFFFFFF;
};
