// Windows: classes, creation and destruction, the window registry's view of a window (text,
// class, owner, parent, style, visibility, z-order, foreground), and the per-window values.
//
// A window handle carries a 32-bit number that is unique within the session and valid in every
// process of it. A window whose owner process has gone counts as not existing.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using ATOM = WORD;

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
};
using LPWNDCLASS = WNDCLASS*;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Get/SetWindowLongPtr indexes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
constexpr int DWLP_MSGRESULT = 0;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWNOACTIVATE = 4;

// SetWindowPos.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);
// PeekMessage/GetMessage filter for messages posted to the thread itself.
inline const HWND HWND_THREAD_ONLY = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// ---- classes -----------------------------------------------------------------------------------
// Classes belong to the process that registers them, as on the platform; the class name of a
// window is visible to every process (FindWindow, GetClassName).
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR class_name, WNDCLASS* out);
int GetClassName(HWND hwnd, LPWSTR out, int max_count);

// ---- creation and destruction ------------------------------------------------------------------
// For a WS_CHILD window, menu is its control id. The window belongs to the calling thread.
HWND CreateWindowEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu, instance, param);
}
// Only the owner thread destroys a window; its children go with it.
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// ---- identity ----------------------------------------------------------------------------------
BOOL IsWindow(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Either name may be null (matches any). Only top-level windows are searched, topmost first.
HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Top-level windows, topmost first.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam);
// Children and their descendants, in z-order.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam);

// ---- text --------------------------------------------------------------------------------------
// SetWindowText sends WM_SETTEXT (its text travels to another process). GetWindowText sends
// WM_GETTEXT within the owner process; other processes read the registry's copy of the title
// (its first 127 characters).
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
int GetWindowText(HWND hwnd, LPWSTR out, int max_count);
int GetWindowTextLength(HWND hwnd);

// ---- per-window values ---------------------------------------------------------------------------
// GWLP_WNDPROC is meaningful only in the owner process (0 elsewhere); setting it subclasses.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// ---- geometry, visibility, z-order ---------------------------------------------------------------
// Positions are relative to the parent's client area (screen for top-level windows); windows have
// no frame, so the client area is the whole window.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
HWND WindowFromPoint(POINT screen_point);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);

// ---- activation, focus, capture ------------------------------------------------------------------
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);  // the calling thread's focus
HWND GetFocus();
// What the platform knows of a thread's input: its active window, its keyboard focus and the
// capture. Thread 0 means the thread of the foreground window, which lets a program that never
// takes activation (an on-screen keyboard) find where typed text belongs in another process.
struct GUITHREADINFO {
  DWORD cbSize = 0;
  DWORD flags = 0;
  HWND hwndActive = nullptr;
  HWND hwndFocus = nullptr;
  HWND hwndCapture = nullptr;
  HWND hwndMenuOwner = nullptr;
  HWND hwndMoveSize = nullptr;
  HWND hwndCaret = nullptr;
  RECT rcCaret{};
};
BOOL GetGUIThreadInfo(DWORD thread_id, GUITHREADINFO* info);

// Window icons: WM_SETICON (wParam ICON_BIG or ICON_SMALL, lParam the icon) keeps the icon with the
// window and returns the one it replaces; WM_GETICON returns it. An icon is a bitmap handle (CreateBitmap,
// 32 bits) that the caller keeps until the window has another. A top-level window shows its icons on
// displays that have them.
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// The caret: one per thread, a block of width x height pixels shown inverted in a window's client area.
// Hidden while its window paints, so painting never leaves a stale caret behind. ShowCaret and HideCaret
// nest as they count; a null bitmap gives a solid caret.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
int ShowCursor(BOOL show);
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);

// ---- invalidation (painting itself belongs to the drawing layer) ---------------------------------
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);  // null rect: the whole client area
BOOL ValidateRect(HWND hwnd, LPCRECT rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);  // sends WM_PAINT at once when the window has an invalid region
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
// Invalidates (RDW_INVALIDATE) a rectangle of the client area, or all of it for a null rect, and with
// RDW_ALLCHILDREN the same place in every shown child and grandchild; the region is not supported.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags);

// ---- rectangles ------------------------------------------------------------------------------------
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL IsRectEmpty(LPCRECT rect);
BOOL PtInRect(LPCRECT rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT out, LPCRECT a, LPCRECT b);
BOOL UnionRect(LPRECT out, LPCRECT a, LPCRECT b);
BOOL EqualRect(LPCRECT a, LPCRECT b);

// The wide-character names, for code written against them.
using WNDCLASSW = WNDCLASS;
using CREATESTRUCTW = CREATESTRUCT;
inline ATOM RegisterClassW(const WNDCLASSW* wc) { return RegisterClass(wc); }
inline BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance) { return UnregisterClass(class_name, instance); }
inline BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, WNDCLASSW* out) {
  return GetClassInfo(instance, class_name, out);
}
inline int GetClassNameW(HWND hwnd, LPWSTR out, int max_count) { return GetClassName(hwnd, out, max_count); }
inline HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(ex_style, class_name, window_name, style, x, y, width, height, parent, menu, instance, param);
}
inline LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}
inline LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return CallWindowProc(proc, hwnd, msg, wparam, lparam);
}
inline HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) { return FindWindow(class_name, window_name); }
inline BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) { return SetWindowText(hwnd, text); }
inline int GetWindowTextW(HWND hwnd, LPWSTR out, int max_count) { return GetWindowText(hwnd, out, max_count); }
inline int GetWindowTextLengthW(HWND hwnd) { return GetWindowTextLength(hwnd); }
inline LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return GetWindowLongPtr(hwnd, index); }
inline LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtr(hwnd, index, value); }
