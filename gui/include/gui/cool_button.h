// CCoolButton: the owner-drawn, skinned push button of every screen. It draws a skin image (normal
// and pressed) over the part of the screen's own off-screen picture that lies under it, with an
// optional caption, borders and transparency, and can report press and release and repeat while
// held.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/button.h>

// Sent to the parent with the control id in wParam and 0 in lParam.
constexpr UINT WM_COOLBUTTON_DOWN = 0x592;
constexpr UINT WM_COOLBUTTON_UP = 0x593;

// The timer that repeats WM_COMMAND while a CBSTYLE_HOLDREPEAT button is held.
constexpr UINT_PTR IDT_COOLBUTTON_HOLD = 101;
constexpr DWORD DEFAULT_HOLD_TIMER_SPAN = 200;

// Style bits of SetCBStyle (0x1 has no meaning).
constexpr DWORD CBSTYLE_TRANSPARENT = 0x2;        // images copied with the transparent colour as key
constexpr DWORD CBSTYLE_3DBORDER = 0x4;           // 3D border; a pressed caption is not shifted
constexpr DWORD CBSTYLE_ROUNDBORDER = 0x8;        // rounded border
constexpr DWORD CBSTYLE_TEXTBAND = 0x10;          // caption in a band under the image
constexpr DWORD CBSTYLE_OUTLINETEXT = 0x20;       // caption outlined
constexpr DWORD CBSTYLE_OPAQUEHIT = 0x40;         // presses on transparent pixels are ignored
constexpr DWORD CBSTYLE_WANTARROWS = 0x80;        // wants the arrow keys
constexpr DWORD CBSTYLE_NOENTER = 0x100;          // Enter does not click
constexpr DWORD CBSTYLE_WANTTAB = 0x200;          // wants the Tab key
constexpr DWORD CBSTYLE_HOLDREPEAT = 0x400;       // repeated WM_COMMAND while held
constexpr DWORD CBSTYLE_TEXTOVERIMAGE = 0x800;    // caption drawn over the image
constexpr DWORD CBSTYLE_SHADOWTEXT = 0x1000;      // caption with a shadow
constexpr DWORD CBSTYLE_NOTIFYPRESS = 0x2000;     // WM_COOLBUTTON_DOWN / _UP to the parent
constexpr DWORD CBSTYLE_ROUNDGRADIENT = 0x4000;   // with ROUNDBORDER: a ramp of nested rounded frames
constexpr DWORD CBSTYLE_ROUNDGRADIENT2 = 0x8000;  // the same ramp moving only the left and top edges
constexpr DWORD CBSTYLE_FOCUSLOOK = 0x20000;      // focus image follows the keyboard focus

class CCoolButton : public CButton {
 public:
  CCoolButton() = default;
  ~CCoolButton() override;

  void SetCBStyle(DWORD style) { m_dwStyle = style; }
  DWORD GetCBStyle() const { return m_dwStyle; }
  // The screen's off-screen picture that the button's background is copied from (not owned).
  void SetBkDC(CDC* dc) { m_pBkDC = dc; }
  void SetBkOffset(CPoint offset) { m_ptBkOffset = offset; }
  void SetBkColor(COLORREF colour) { m_crBk = colour; }
  void SetTextColor(COLORREF colour) { m_crText = colour; }
  void SetTextFocusColor(COLORREF colour) { m_crTextFocus = colour; }
  void SetBorderColor(COLORREF colour) { m_crBorder = colour; }
  void SetBorderWidth(int width) { m_nBorderWidth = width; }
  // Where LoadBitmaps places the button in its parent.
  void SetPosition(int x, int y) {
    m_nPosX = x;
    m_nPosY = y;
  }
  void SetHoldTimerSpan(DWORD milliseconds) { m_dwHoldSpan = milliseconds; }
  // Also turns CBSTYLE_TRANSPARENT on.
  void SetTransColor(COLORREF colour) {
    m_crTrans = colour;
    m_dwStyle |= CBSTYLE_TRANSPARENT;
  }
  void SetSelect(BOOL selected);
  // The size for CBSTYLE_TEXTBAND buttons; the band's height follows the button's font.
  void SetButtonSize(int width, int height);

  // Takes the bitmaps over. A NULL normal image does nothing; a NULL focus image keeps an earlier
  // one. Sizes the button from the image (not under CBSTYLE_TEXTBAND) and places it if a position
  // was set.
  void LoadBitmaps(HBITMAP normal, HBITMAP focus);
  void LoadBitmaps(HBITMAP normal) { LoadBitmaps(normal, nullptr); }
  // Pictures that ship with the program, found by name in its folder; a numeric id is looked up
  // under the name "#<id>".
  void LoadBitmaps(const wchar_t* name);
  void LoadBitmaps(UINT id);

  // Style, background picture, colours, border and font of another button; not its focus colour,
  // offset, images or position.
  void CopyStyle(CCoolButton* other);

  CMemSurface* GetNormalSurface() { return &m_NormalImage; }
  CMemSurface* GetFocusSurface() { return &m_FocusImage; }
  BOOL IsHolding() const { return m_bHolding; }

  // Draws the button in the state of its last WM_DRAWITEM into dc (the button's client area).
  void DrawButton(CDC* dc);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PreSubclassWindow() override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void DrawBk(CDC* dc);
  void Draw3DBorder(CDC* dc);
  void DrawRoundBorder(CDC* dc);
  void DrawTextW(CDC* dc);

  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  UINT OnGetDlgCode();
  void OnCaptureChanged(CWnd* other);
  void OnCancelMode();

 private:
  bool IsPressed() const { return (m_nLastState & ODS_SELECTED) != 0; }
  // The button's top-left corner in its parent's client area.
  CPoint PositionInParent() const;
  void StopHolding();

  COLORREF m_crBk = RGB(0xC0, 0xC0, 0xC0);
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crTrans = RGB(0xFF, 0, 0xFF);
  COLORREF m_crBorder = RGB(0xFF, 0xFF, 0xFF);
  COLORREF m_crTextFocus = RGB(0xFF, 0xFF, 0);
  CDC* m_pBkDC = nullptr;
  CPoint m_ptBkOffset{0, 0};
  CMemSurface m_NormalImage;
  CMemSurface m_FocusImage;
  int m_nButtonWidth = 0;
  int m_nButtonHeight = 0;
  int m_nPosY = -1;
  int m_nPosX = -1;
  int m_nBorderWidth = 5;
  int m_nImageWidth = 0;
  int m_nImageHeight = 0;
  int m_nTextBandHeight = 0;
  BOOL m_bSelected = FALSE;
  DWORD m_dwStyle = 0;
  UINT m_nLastState = ODS_SELECTED | ODS_DISABLED | ODS_FOCUS;
  DWORD m_dwHoldSpan = DEFAULT_HOLD_TIMER_SPAN;
  BOOL m_bHolding = FALSE;
};
