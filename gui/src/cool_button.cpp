// CCoolButton: set-up, images and input. Drawing lives in cool_button_draw.cpp.
#include "gui/cool_button.h"

#include <string>

#include "program_bitmap.h"

const CMessageMap& CCoolButton::GetThisMessageMap() {
  static const CMessageMap map{&CButton::GetThisMessageMap(),
                               {
                                   On::EraseBkgnd<&CCoolButton::OnEraseBkgnd>(),
                                   On::LButtonDown<&CCoolButton::OnLButtonDown>(),
                                   On::GetDlgCode<&CCoolButton::OnGetDlgCode>(),
                                   On::Timer<&CCoolButton::OnTimer>(),
                                   On::LButtonUp<&CCoolButton::OnLButtonUp>(),
                                   On::CaptureChanged<&CCoolButton::OnCaptureChanged>(),
                                   On::Plain<&CCoolButton::OnCancelMode>(WM_CANCELMODE),
                               }};
  return map;
}

CCoolButton::~CCoolButton() {
  // The surfaces go with the members; the window goes in CWnd's destructor.
  if (m_hWnd && m_bHolding) ::KillTimer(m_hWnd, IDT_COOLBUTTON_HOLD);
}

// Whatever button type the window was made with becomes owner-draw, so that its painting arrives
// in DrawItem.
void CCoolButton::PreSubclassWindow() {
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

void CCoolButton::SetSelect(BOOL selected) {
  m_bSelected = selected;
  if (m_hWnd) Invalidate(FALSE);
}

// Does not move the window. The caption band is one and a half times the font height: lfHeight -20
// gives f = 20 and a band of 30. The font is read here once, so set it before this call.
void CCoolButton::SetButtonSize(int width, int height) {
  m_nButtonWidth = width;
  m_nButtonHeight = height;
  LOGFONTW font{};
  bool known = false;
  if (CFont* own = m_hWnd ? GetFont() : nullptr) known = own->GetLogFont(&font) != 0;
  if (!known) {
    // A button without a font of its own draws in the DC's default one.
    known = ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof font, &font) != 0;
  }
  int f = 0;
  if (known)
    f = font.lfHeight != 0 ? (font.lfHeight < 0 ? -font.lfHeight : font.lfHeight)
                           : (font.lfWidth < 0 ? -font.lfWidth : font.lfWidth);
  m_nTextBandHeight = f + f / 2;
}

void CCoolButton::LoadBitmaps(HBITMAP normal, HBITMAP focus) {
  if (!normal) return;
  // The surfaces need a DC before LoadBitmapW can select an image into it.
  if (!m_NormalImage.GetHandle() || !m_FocusImage.GetHandle()) {
    CDC* client = m_hWnd ? GetDC() : nullptr;
    CDC screen;  // without a window yet, a DC like the screen's
    CDC* like = client ? client : &screen;
    if (!m_NormalImage.GetHandle()) m_NormalImage.Create(like);
    if (!m_FocusImage.GetHandle()) m_FocusImage.Create(like);
    if (client) ReleaseDC(client);
  }
  m_NormalImage.LoadBitmapW(normal);
  if (focus) m_FocusImage.LoadBitmapW(focus);
  m_nImageWidth = m_NormalImage.GetWidth();
  m_nImageHeight = m_NormalImage.GetHeight();
  // A button without a text band takes the size of its image; one with a band keeps the size given
  // to SetButtonSize, which leaves room for the caption.
  if (!(m_dwStyle & CBSTYLE_TEXTBAND)) {
    m_nButtonWidth = m_nImageWidth;
    m_nButtonHeight = m_nImageHeight;
  }
  if (!m_hWnd) return;
  // While both coordinates are still -1 the window is neither moved nor resized.
  if (m_nPosX != -1 || m_nPosY != -1) MoveWindow(m_nPosX, m_nPosY, m_nButtonWidth, m_nButtonHeight, TRUE);
  Invalidate(FALSE);
}

void CCoolButton::LoadBitmaps(const wchar_t* name) {
  if (!name) return;
  LoadBitmaps(vemo::gui::LoadProgramBitmap(name), nullptr);
}

// The number travels as a name: 205 becomes "#205".
void CCoolButton::LoadBitmaps(UINT id) {
  const std::wstring name = L"#" + std::to_wstring(id);
  LoadBitmaps(name.c_str());
}

// Images, size and position stay the button's own. The background DC and the font are shared
// rather than cloned, so both must outlive this button too.
void CCoolButton::CopyStyle(CCoolButton* other) {
  if (!other) return;
  m_dwStyle = other->m_dwStyle;
  m_pBkDC = other->m_pBkDC;
  m_crBk = other->m_crBk;
  m_crText = other->m_crText;
  m_crTrans = other->m_crTrans;
  m_crBorder = other->m_crBorder;
  m_nBorderWidth = other->m_nBorderWidth;
  if (m_hWnd && other->m_hWnd) SetFont(other->GetFont(), TRUE);
}

// The window's corner in the parent's client coordinates, or in screen coordinates without a
// parent. The drawing code uses it to find the part of the background surface under the button.
CPoint CCoolButton::PositionInParent() const {
  CRect window;
  GetWindowRect(&window);
  CPoint corner(window.left, window.top);
  if (const HWND parent = ::GetParent(m_hWnd)) ::ScreenToClient(parent, &corner);
  return corner;
}

// ---- input -----------------------------------------------------------------------------------------

void CCoolButton::StopHolding() {
  m_bHolding = FALSE;
  if (m_hWnd) KillTimer(IDT_COOLBUTTON_HOLD);
}

// Claims the erase as done: DrawBk covers the whole client area, and erasing first would only
// flicker.
BOOL CCoolButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CCoolButton::OnLButtonDown(UINT flags, CPoint point) {
  // A tap on the image's transparent colour is dropped before the base class sees it, so the
  // button is neither pressed nor captured. Beyond the surface GetPixel gives CLR_INVALID, which
  // is no ordinary colour, so such a tap still counts.
  if ((m_dwStyle & CBSTYLE_OPAQUEHIT) && m_NormalImage.GetHandle() &&
      m_NormalImage.GetDC()->GetPixel(point.x, point.y) == m_crTrans) {
    return;
  }
  if (m_dwStyle & CBSTYLE_HOLDREPEAT) {
    KillTimer(IDT_COOLBUTTON_HOLD);
    SetTimer(IDT_COOLBUTTON_HOLD, m_dwHoldSpan);
    m_bHolding = TRUE;
  }
  if (m_dwStyle & CBSTYLE_NOTIFYPRESS) {
    if (const HWND parent = ::GetParent(m_hWnd)) {
      ::PostMessage(parent, WM_COOLBUTTON_DOWN, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
  }
  CButton::OnLButtonDown(flags, point);
}

void CCoolButton::OnLButtonUp(UINT flags, CPoint point) {
  // The repeat ends before the base class handles the release, which is where the button's
  // ordinary click is sent.
  if (m_dwStyle & CBSTYLE_HOLDREPEAT) StopHolding();
  CButton::OnLButtonUp(flags, point);
}

void CCoolButton::OnTimer(UINT_PTR id) {
  if (id != IDT_COOLBUTTON_HOLD) {
    CButton::OnTimer(id);
    return;
  }
  // KillTimer does not remove a WM_TIMER already in the queue, so a late tick can still arrive
  // after the hold has ended; it must not count as a click.
  if (!m_bHolding) {
    KillTimer(IDT_COOLBUTTON_HOLD);
    return;
  }
  // The high word of wParam is 0, which is BN_CLICKED, so the parent takes each tick for another
  // click. Unlike a real click, lParam carries no window handle.
  if (const HWND parent = ::GetParent(m_hWnd)) {
    ::PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  }
}

// A press whose capture is taken away never sees its release: the repeat must end here or it
// would run on for good.
void CCoolButton::OnCaptureChanged(CWnd* other) {
  // Capture passing to this same window is not a loss, and the repeat goes on.
  if (m_bHolding && (!other || other->m_hWnd != m_hWnd)) StopHolding();
  CButton::OnCaptureChanged(other);
}

void CCoolButton::OnCancelMode() {
  if (m_bHolding) StopHolding();
  // The button control still has to see the message to drop its own pressed state.
  Default();
}

// With either style set, the answer replaces the base class's codes instead of adding to them.
UINT CCoolButton::OnGetDlgCode() {
  const bool tab = (m_dwStyle & CBSTYLE_WANTTAB) != 0;
  const bool arrows = (m_dwStyle & CBSTYLE_WANTARROWS) != 0;
  if (tab && arrows) return DLGC_WANTTAB | DLGC_WANTARROWS;
  if (tab) return DLGC_WANTTAB;
  if (arrows) return DLGC_WANTARROWS;
  return CButton::OnGetDlgCode();
}

// Enter clicks this button and is swallowed, so the dialog does not also turn it into its default
// command. With CBSTYLE_NOENTER the key takes the usual route.
BOOL CCoolButton::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !(m_dwStyle & CBSTYLE_NOENTER)) {
    if (const HWND parent = ::GetParent(m_hWnd)) {
      ::PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    return TRUE;
  }
  return CButton::PreTranslateMessage(msg);
}
