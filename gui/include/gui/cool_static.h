// CCoolStatic: a windowless text label. The owning screen keeps it as a member and draws it from
// its own painting; a change only invalidates the label's rectangle on the owner.
#pragma once

#include <mfc/cstring.h>
#include <mfc/dc.h>

class CCoolStatic {
 public:
  CCoolStatic() = default;
  virtual ~CCoolStatic() = default;
  CCoolStatic(const CCoolStatic&) = default;
  CCoolStatic& operator=(const CCoolStatic&) = default;

  // The rectangle is in the owner's client coordinates. The font is borrowed, not owned.
  void Init(HWND owner, RECT* rect, CDC* background, COLORREF textColor, CFont* font);

  void SetText(const CString& text);
  void SetTextColor(COLORREF color);
  // Kept for the owner's sake; the owner paints the background itself.
  void SetBkColor(COLORREF color);
  void SetBkDC(CDC* background) { background_ = background; }
  CString GetText() const { return text_; }
  // Invalidates the label's rectangle on the owner without erasing.
  void Invalidate();

  // The text in the label's font and colour on a transparent background, shrunk to fit one line.
  void Draw(CDC* dc);

 private:
  UINT format_ = 0;
  CDC* background_ = nullptr;
  CFont* font_ = nullptr;
  CString text_;
  RECT rect_{};
  HWND owner_ = nullptr;
  COLORREF bkColor_ = 0xC0C0C0;
  COLORREF textColor_ = 0x000000;
};
