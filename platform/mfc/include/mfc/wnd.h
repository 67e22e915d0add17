// CWnd: a C++ object bound to a window. Messages for the window reach WindowProc, which looks them
// up in the object's handler table (msgmap.h); what no entry handles goes to DefWindowProc.
#pragma once

#include <memory>

#include <mfc/cstring.h>
#include <mfc/dc.h>
#include <mfc/geometry.h>
#include <mfc/msgmap.h>
#include <win/dialog.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

class CWnd {
 public:
  CWnd() = default;
  // Destroys a window this object created or attached (a borrowed wrapper never does).
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // ---- binding objects and windows -------------------------------------------------------------
  // The object bound to hwnd on this thread, or a borrowed wrapper for a window without one (kept
  // by the thread; never destroys its window). Null for a null handle.
  static CWnd* FromHandle(HWND hwnd);
  // The object bound to hwnd on this thread, or null.
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Binds to an existing window and routes its messages through this object; what the object
  // leaves unhandled goes to the window's own procedure.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // ---- creating and destroying -----------------------------------------------------------------
  // A null class name uses the library's plain window class. A window whose class procedure is not
  // the library's is subclassed once it exists.
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // ---- the window ------------------------------------------------------------------------------
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ScreenToClient(LPRECT rect) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
  CWnd* GetTopLevelParent() const;
  BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  void SetWindowText(LPCWSTR text) { ::SetWindowText(m_hWnd, text); }
  int GetWindowText(LPWSTR out, int maxCount) const { return ::GetWindowText(m_hWnd, out, maxCount); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int id, LPCWSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }
  void SetFont(CFont* font, BOOL redraw = TRUE) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
  }
  CFont* GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0))); }
  BOOL PostMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::PostMessage(m_hWnd, msg, wparam, lparam);
  }
  LRESULT SendMessage(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::SendMessage(m_hWnd, msg, wparam, lparam);
  }
  // A DC onto the client area (a borrowed wrapper); give it back with ReleaseDC.
  CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
  int ReleaseDC(CDC* dc);

  // ---- message handling ------------------------------------------------------------------------
  // Looks the message up in the handler tables; unhandled messages go to DefWindowProc.
  virtual LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // The window's default handling: its own class procedure for a subclassed window, else the
  // platform's default.
  virtual LRESULT DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam);
  // Sees a message retrieved by a modal loop of this thread before it is dispatched; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // WM_COMMAND: the control's own reflection first, then the command entries; TRUE when handled.
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);
  // WM_NOTIFY: the notification entries; TRUE when handled (result holds the answer).
  virtual BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result);
  // A control's chance to handle what it told its parent (WM_COMMAND, WM_CTLCOLOR*, scrolling,
  // WM_DRAWITEM and WM_MEASUREITEM); TRUE when it did, with the answer in result.
  virtual BOOL OnChildNotify(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // Called after the window is gone and the object unbound; the object may delete itself here.
  virtual void PostNcDestroy() {}
  // Called once the object is bound to its window and before the window's messages are routed
  // through it, whether the object made the window or subclassed an existing one: a class can
  // adjust the window's style here.
  virtual void PreSubclassWindow() {}

  // Offers msg to PreTranslateMessage of the window it is for and of its parents up to its
  // top-level window; TRUE when one of them swallowed it.
  static BOOL WalkPreTranslateTree(MSG* msg);

  // This class's handler table; every class with handlers hides it with its own and overrides
  // GetMessageMap to return it.
  static const CMessageMap& GetThisMessageMap();
  virtual const CMessageMap& GetMessageMap() const { return GetThisMessageMap(); }

 protected:
  // Hands the message being handled to DefWindowProc: what a handler calls for the default.
  LRESULT Default();
  // The message being handled now.
  const MSG* GetCurrentMessage() const { return &m_msgCurrent; }

  // Default handlers, for derived handlers to call for the default behaviour.
  void OnPaint() { Default(); }
  BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  void OnTimer(UINT_PTR) { Default(); }
  void OnLButtonDown(UINT, CPoint) { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }
  void OnLButtonDblClk(UINT, CPoint) { Default(); }
  void OnMouseMove(UINT, CPoint) { Default(); }
  void OnKeyDown(UINT, UINT, UINT) { Default(); }
  void OnKeyUp(UINT, UINT, UINT) { Default(); }
  void OnChar(UINT, UINT, UINT) { Default(); }
  void OnSetFocus(CWnd*) { Default(); }
  void OnKillFocus(CWnd*) { Default(); }
  void OnDestroy() { Default(); }
  void OnClose() { Default(); }
  void OnSize(UINT, int, int) { Default(); }
  void OnShowWindow(BOOL, UINT) { Default(); }
  int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
  HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
  void OnCaptureChanged(CWnd*) { Default(); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }

  WNDPROC m_pfnSuper = nullptr;

 private:
  friend LRESULT CWndProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Dispatch(UINT msg, WPARAM wparam, LPARAM lparam);
  BOOL OnWndMsg(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result);
  void Unbind();

  MSG m_msgCurrent{};
  bool m_bBorrowed = false;
};

// The window procedure of every class the library registers: routes to the bound object.
LRESULT CWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Registers (once per process) a class routed through CWndProc with these attributes and returns
// its name, valid for the life of the process.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// ---- entry builders ------------------------------------------------------------------------------
namespace On {
namespace detail {

template <typename F>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};

template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::Class;

template <auto F>
ClassOf<F>& Self(CWnd& wnd) {
  static_assert(std::is_base_of_v<CWnd, ClassOf<F>>, "handlers belong to window classes");
  return static_cast<ClassOf<F>&>(wnd);
}

template <auto F, typename Expected>
constexpr void Check() {
  static_assert(std::is_same_v<decltype(F), Expected>, "the handler's signature does not fit this message");
}

inline MessageEntry Entry(UINT message, LRESULT (*invoke)(CWnd&, UINT, WPARAM, LPARAM)) {
  MessageEntry entry;
  entry.first = entry.last = message;
  entry.invoke = invoke;
  return entry;
}

inline CPoint PointOf(LPARAM lparam) {
  return CPoint(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
}

}  // namespace detail

// Any message: LRESULT Handler(WPARAM, LPARAM).
template <auto F>
MessageEntry Message(UINT message) {
  using C = detail::ClassOf<F>;
  detail::Check<F, LRESULT (C::*)(WPARAM, LPARAM)>();
  return detail::Entry(message,
                       [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT { return (detail::Self<F>(w).*F)(wp, lp); });
}

// A registered message whose number is kept in a variable: LRESULT Handler(WPARAM, LPARAM).
template <auto F>
MessageEntry Registered(const UINT& number) {
  MessageEntry entry = Message<F>(0);
  entry.kind = MessageEntry::Kind::kRegistered;
  entry.registered = &number;
  return entry;
}

// WM_COMMAND from a control or with an id: void Handler(). code is the notification (BN_CLICKED = 0).
template <auto F>
MessageEntry Command(UINT id, UINT code = BN_CLICKED) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)()>();
  MessageEntry entry = detail::Entry(0, [](CWnd& w, UINT, WPARAM, LPARAM) -> LRESULT {
    (detail::Self<F>(w).*F)();
    return 0;
  });
  entry.kind = MessageEntry::Kind::kCommand;
  entry.first = entry.last = id;
  entry.code = code;
  return entry;
}

// WM_COMMAND for a range of ids: void Handler(UINT id).
template <auto F>
MessageEntry CommandRange(UINT first, UINT last, UINT code = BN_CLICKED) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT)>();
  MessageEntry entry = detail::Entry(0, [](CWnd& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
    (detail::Self<F>(w).*F)(LOWORD(wp));
    return 0;
  });
  entry.kind = MessageEntry::Kind::kCommand;
  entry.first = first;
  entry.last = last;
  entry.code = code;
  return entry;
}

// WM_NOTIFY from a control: void Handler(NMHDR*, LRESULT*).
template <auto F>
MessageEntry Notify(UINT code, UINT id) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(NMHDR*, LRESULT*)>();
  MessageEntry entry = detail::Entry(0, [](CWnd& w, UINT, WPARAM, LPARAM lp) -> LRESULT {
    LRESULT result = 0;
    (detail::Self<F>(w).*F)(reinterpret_cast<NMHDR*>(lp), &result);
    return result;
  });
  entry.kind = MessageEntry::Kind::kNotify;
  entry.first = entry.last = id;
  entry.code = code;
  return entry;
}

// WM_TIMER: void Handler(UINT_PTR id).
template <auto F>
MessageEntry Timer() {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT_PTR)>();
  return detail::Entry(WM_TIMER, [](CWnd& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
    (detail::Self<F>(w).*F)(static_cast<UINT_PTR>(wp));
    return 0;
  });
}

// Messages without arguments: void Handler().
template <auto F>
MessageEntry Plain(UINT message) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)()>();
  return detail::Entry(message, [](CWnd& w, UINT, WPARAM, LPARAM) -> LRESULT {
    (detail::Self<F>(w).*F)();
    return 0;
  });
}
template <auto F>
MessageEntry Paint() {
  return Plain<F>(WM_PAINT);
}
template <auto F>
MessageEntry Destroy() {
  return Plain<F>(WM_DESTROY);
}
template <auto F>
MessageEntry Close() {
  return Plain<F>(WM_CLOSE);
}

// WM_ERASEBKGND: BOOL Handler(CDC*).
template <auto F>
MessageEntry EraseBkgnd() {
  using C = detail::ClassOf<F>;
  detail::Check<F, BOOL (C::*)(CDC*)>();
  return detail::Entry(WM_ERASEBKGND, [](CWnd& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
    return (detail::Self<F>(w).*F)(CDC::FromHandle(reinterpret_cast<HDC>(wp)));
  });
}

// WM_CREATE: int Handler(LPCREATESTRUCT); -1 refuses the window.
template <auto F>
MessageEntry Create() {
  using C = detail::ClassOf<F>;
  detail::Check<F, int (C::*)(LPCREATESTRUCT)>();
  return detail::Entry(WM_CREATE, [](CWnd& w, UINT, WPARAM, LPARAM lp) -> LRESULT {
    return (detail::Self<F>(w).*F)(reinterpret_cast<LPCREATESTRUCT>(lp));
  });
}

// WM_SIZE: void Handler(UINT type, int cx, int cy).
template <auto F>
MessageEntry Size() {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT, int, int)>();
  return detail::Entry(WM_SIZE, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    (detail::Self<F>(w).*F)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    return 0;
  });
}

// Mouse messages: void Handler(UINT flags, CPoint point).
template <auto F>
MessageEntry Mouse(UINT message) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT, CPoint)>();
  return detail::Entry(message, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    (detail::Self<F>(w).*F)(static_cast<UINT>(wp), detail::PointOf(lp));
    return 0;
  });
}
template <auto F>
MessageEntry LButtonDown() {
  return Mouse<F>(WM_LBUTTONDOWN);
}
template <auto F>
MessageEntry LButtonUp() {
  return Mouse<F>(WM_LBUTTONUP);
}
template <auto F>
MessageEntry LButtonDblClk() {
  return Mouse<F>(WM_LBUTTONDBLCLK);
}
template <auto F>
MessageEntry MouseMove() {
  return Mouse<F>(WM_MOUSEMOVE);
}

// Key messages: void Handler(UINT char, UINT repeat, UINT flags).
template <auto F>
MessageEntry Key(UINT message) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT, UINT, UINT)>();
  return detail::Entry(message, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    (detail::Self<F>(w).*F)(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
    return 0;
  });
}
template <auto F>
MessageEntry KeyDown() {
  return Key<F>(WM_KEYDOWN);
}
template <auto F>
MessageEntry KeyUp() {
  return Key<F>(WM_KEYUP);
}
template <auto F>
MessageEntry Char() {
  return Key<F>(WM_CHAR);
}

// Window-argument messages: void Handler(CWnd* other).
template <auto F>
MessageEntry WithWindow(UINT message, bool in_lparam) {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(CWnd*)>();
  MessageEntry entry = detail::Entry(message, [](CWnd& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
    (detail::Self<F>(w).*F)(CWnd::FromHandle(reinterpret_cast<HWND>(wp)));
    return 0;
  });
  if (in_lparam) {
    entry.invoke = [](CWnd& w, UINT, WPARAM, LPARAM lp) -> LRESULT {
      (detail::Self<F>(w).*F)(CWnd::FromHandle(reinterpret_cast<HWND>(lp)));
      return 0;
    };
  }
  return entry;
}
template <auto F>
MessageEntry SetFocus() {
  return WithWindow<F>(WM_SETFOCUS, false);
}
template <auto F>
MessageEntry KillFocus() {
  return WithWindow<F>(WM_KILLFOCUS, false);
}
template <auto F>
MessageEntry CaptureChanged() {
  return WithWindow<F>(WM_CAPTURECHANGED, true);
}

// WM_SHOWWINDOW: void Handler(BOOL show, UINT status).
template <auto F>
MessageEntry ShowWindow() {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(BOOL, UINT)>();
  return detail::Entry(WM_SHOWWINDOW, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    (detail::Self<F>(w).*F)(static_cast<BOOL>(wp), static_cast<UINT>(lp));
    return 0;
  });
}

// WM_ACTIVATE: void Handler(UINT state, CWnd* other, BOOL minimized).
template <auto F>
MessageEntry Activate() {
  using C = detail::ClassOf<F>;
  detail::Check<F, void (C::*)(UINT, CWnd*, BOOL)>();
  return detail::Entry(WM_ACTIVATE, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    (detail::Self<F>(w).*F)(LOWORD(wp), CWnd::FromHandle(reinterpret_cast<HWND>(lp)), HIWORD(wp) != 0);
    return 0;
  });
}

// WM_CTLCOLOR*: HBRUSH Handler(CDC*, CWnd* control, UINT kind), kind one of the CTLCOLOR_ values.
template <auto F>
MessageEntry CtlColor() {
  using C = detail::ClassOf<F>;
  detail::Check<F, HBRUSH (C::*)(CDC*, CWnd*, UINT)>();
  MessageEntry entry = detail::Entry(WM_CTLCOLORMSGBOX, [](CWnd& w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    const UINT kind = msg - WM_CTLCOLORMSGBOX;
    return reinterpret_cast<LRESULT>((detail::Self<F>(w).*F)(CDC::FromHandle(reinterpret_cast<HDC>(wp)),
                                                             CWnd::FromHandle(reinterpret_cast<HWND>(lp)), kind));
  });
  entry.last = WM_CTLCOLORSTATIC;
  return entry;
}

// WM_GETDLGCODE: UINT Handler().
template <auto F>
MessageEntry GetDlgCode() {
  using C = detail::ClassOf<F>;
  detail::Check<F, UINT (C::*)()>();
  return detail::Entry(WM_GETDLGCODE,
                       [](CWnd& w, UINT, WPARAM, LPARAM) -> LRESULT { return (detail::Self<F>(w).*F)(); });
}

// WM_COPYDATA: BOOL Handler(CWnd* sender, COPYDATASTRUCT*).
template <auto F>
MessageEntry CopyData() {
  using C = detail::ClassOf<F>;
  detail::Check<F, BOOL (C::*)(CWnd*, COPYDATASTRUCT*)>();
  return detail::Entry(WM_COPYDATA, [](CWnd& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    return (detail::Self<F>(w).*F)(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), reinterpret_cast<COPYDATASTRUCT*>(lp));
  });
}

}  // namespace On

// WM_CTLCOLOR kinds (the message number less WM_CTLCOLORMSGBOX).
constexpr UINT CTLCOLOR_MSGBOX = 0;
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_LISTBOX = 2;
constexpr UINT CTLCOLOR_BTN = 3;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_SCROLLBAR = 5;
constexpr UINT CTLCOLOR_STATIC = 6;
