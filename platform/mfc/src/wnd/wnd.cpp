/*
 * Binds CWnd objects to window handles and routes window messages to them. CWndProc finds the
 * object in a per-thread map, or binds the one CreateEx left in t_creating, and calls Dispatch.
 * From there WindowProc asks OnWndMsg, which offers some control messages to the child's object
 * before searching the message map; anything unhandled goes to DefWindowProc. Windows with another
 * procedure are bound through SubclassWindow, which keeps that procedure for default handling.
 * WM_NCDESTROY ends the binding.
 */
#include "mfc/wnd.h"

#include <controls/button.h>

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Objects bound to windows of this thread (windows belong to the thread that made them).
thread_local std::unordered_map<HWND, CWnd*> t_permanent;
// Borrowed wrappers handed out by FromHandle for windows without an object.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_borrowed_windows;
// The object whose window is being created on this thread: bound at the window's first message.
thread_local CWnd* t_creating = nullptr;

constexpr std::size_t kBorrowedSweep = 256;

// Erasing an entry deletes its wrapper, so a pointer obtained from FromHandle must not be kept
// beyond the life of its window.
void SweepBorrowed() {
  for (auto it = t_borrowed_windows.begin(); it != t_borrowed_windows.end();) {
    it = ::IsWindow(it->first) ? std::next(it) : t_borrowed_windows.erase(it);
  }
}

}  // namespace

LRESULT CWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd && t_creating) {
    // The pointer is taken at once, so a window created while this first message is handled cannot
    // be bound to the same object.
    wnd = std::exchange(t_creating, nullptr);
    wnd->m_hWnd = hwnd;
    t_permanent[hwnd] = wnd;
    // The handle and the map entry are set before the hook runs, so it can already use the window;
    // the message itself is dispatched afterwards.
    wnd->PreSubclassWindow();
  }
  if (!wnd) return ::DefWindowProc(hwnd, msg, wparam, lparam);
  return wnd->Dispatch(msg, wparam, lparam);
}

// The name is built from the style and the three handles, so equal requests share one class and
// registration is tried once per name.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::mutex mutex;
  static std::set<std::wstring> names;  // the process's registered names, kept for their pointers
  const std::wstring name = L"Vemo:" + std::to_wstring(classStyle) + L":" +
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(cursor)) + L":" +
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(background)) + L":" +
                            std::to_wstring(reinterpret_cast<std::uintptr_t>(icon));
  std::lock_guard lock(mutex);
  auto [it, fresh] = names.insert(name);
  if (fresh) {
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = CWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = it->c_str();
    ::RegisterClass(&wc);
  }
  // Elements of a std::set stay where they are when others are added, so the returned pointer
  // remains valid after the lock is released.
  return it->c_str();
}

// ---- binding -------------------------------------------------------------------------------------

CWnd::~CWnd() {
  // A borrowed wrapper does not own its window and is not in the permanent map, so there is
  // nothing to undo.
  if (!m_hWnd || m_bBorrowed) return;
  // Destroying the window brings WM_NCDESTROY through Dispatch, which unbinds. The derived parts
  // of the object are already gone, so virtual calls made meanwhile reach CWnd's own versions.
  if (FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd) && ::DestroyWindow(m_hWnd)) return;
  Unbind();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = t_permanent.find(hwnd);
  return it != t_permanent.end() ? it->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hwnd)) return permanent;
  auto& wrapper = t_borrowed_windows[hwnd];
  if (!wrapper) {
    if (t_borrowed_windows.size() > kBorrowedSweep) {
      // Handles are not reused within a session, so wrappers of gone windows are only garbage.
      t_borrowed_windows.erase(hwnd);
      SweepBorrowed();
      return FromHandle(hwnd);
    }
    wrapper = std::make_unique<CWnd>();
    wrapper->m_hWnd = hwnd;
    wrapper->m_bBorrowed = true;
  }
  return wrapper.get();
}

// Keeps the binding one to one: a null handle, an object that already has a window and a handle
// that already has an object are refused. The window procedure is left alone; redirecting it is
// SubclassWindow's work.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  t_permanent[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  Unbind();
  return hwnd;
}

void CWnd::Unbind() {
  if (m_hWnd) {
    auto it = t_permanent.find(m_hWnd);
    // The entry is erased just when it names this object; a borrowed wrapper for the same handle
    // must not remove the real owner.
    if (it != t_permanent.end() && it->second == this) t_permanent.erase(it);
  }
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
}

// The object is attached before the procedure is exchanged, so CWndProc can find it from the first
// redirected message. The hook runs in between: messages it causes still go to the old procedure.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  const auto old =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndProc)));
  if (!old) {
    Unbind();
    return FALSE;
  }
  // CWndProc is not kept as the previous procedure, since default handling would then call back
  // into it without end.
  if (old != &CWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The procedure is put back before Detach, which clears both the handle and the saved pointer.
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  return Detach();
}

// ---- creating ------------------------------------------------------------------------------------

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

// One object holds one window, so a second creation is refused. A null class name selects the
// default class, whose procedure is CWndProc.
BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  if (!className) className = AfxRegisterWndClass(0);
  // The previous value is kept because creations nest: a window's handler may create another
  // window before the outer call returns.
  CWnd* const outer = std::exchange(t_creating, this);
  HWND hwnd =
      ::CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, nullptr, param);
  t_creating = outer;
  if (!hwnd) {
    // A window can be bound at its first message and still fail to be created, so the object is
    // released here.
    Unbind();
    return FALSE;
  }
  // A class with its own procedure (a control) never reached CWndProc: bind it now.
  if (m_hWnd != hwnd && !SubclassWindow(hwnd)) return FALSE;
  return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// ---- the window ----------------------------------------------------------------------------------

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
  return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

// Climbs while the window has WS_CHILD, for at most 64 levels. The result may be a borrowed
// wrapper, or null when the chain ends.
CWnd* CWnd::GetTopLevelParent() const {
  HWND hwnd = m_hWnd;
  for (int depth = 0; hwnd && depth < 64 && (::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD); ++depth) {
    hwnd = ::GetParent(hwnd);
  }
  return FromHandle(hwnd);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit named in both ends up set: 0x13 with remove
  // 0x0F and add 0x0B gives 0x10, then 0x1B.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
  // With nonzero flags the window is told of the change without being moved, resized, reordered or
  // activated.
  if (flags)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLength();
  // One extra character leaves room for the terminator; the buffer is then cut to the count
  // actually copied, or to nothing on failure.
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowText(m_hWnd, buffer.data(), length + 1);
  buffer.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  text = buffer.c_str();
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  HDC hdc = dc->m_hDC;
  return ::ReleaseDC(m_hWnd, hdc);
}

// ---- message handling ----------------------------------------------------------------------------

const CMessageMap& CWnd::GetThisMessageMap() {
  static const CMessageMap map{nullptr, {}};
  return map;
}

LRESULT CWnd::Dispatch(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Messages nest: a handler may send another one to the same window. Restoring the outer message
  // keeps Default() working on the right one afterwards.
  const MSG outer = m_msgCurrent;
  m_msgCurrent = MSG{m_hWnd, msg, wparam, lparam, 0, {}};
  const LRESULT result = WindowProc(msg, wparam, lparam);
  m_msgCurrent = outer;
  // Unbinding waits until WindowProc is done, since default handling of this last message still
  // needs the handle and the saved procedure. No member may be touched after PostNcDestroy.
  if (msg == WM_NCDESTROY) {
    Unbind();
    PostNcDestroy();  // may delete this
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (OnWndMsg(msg, wparam, lparam, &result)) return result;
  return DefWindowProc(msg, wparam, lparam);
}

// Returns whether the message was handled; on FALSE the caller ignores *result and runs the
// default handling.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (msg == WM_COMMAND) {
    *result = 0;
    return OnCommand(wparam, lparam);
  }
  if (msg == WM_NOTIFY) return OnNotify(wparam, lparam, result);
  const bool from_control =
      (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_HSCROLL || msg == WM_VSCROLL;
  // These messages carry the control's handle in lParam. It is zero for the window's own scroll
  // bars, which go straight to the message map.
  if (from_control && lparam) {
    CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lparam));
    if (control && control != this && control->OnChildNotify(msg, wparam, lparam, result)) return TRUE;
  }
  // An owner-drawn control is found by the window its request names, not by its id: ids need not
  // be unique among the children (a skinned frame's title-bar buttons share theirs with the
  // dialog's own OK and Cancel).
  if (msg == WM_DRAWITEM && lparam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
    CWnd* control = item->hwndItem ? FromHandlePermanent(item->hwndItem) : nullptr;
    if (control && control != this && control->OnChildNotify(msg, wparam, lparam, result)) return TRUE;
  }
  // An item is measured before it has a window to name: its id in wParam is all there is.
  if (msg == WM_MEASUREITEM && wparam) {
    CWnd* control = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(wparam)));
    if (control && control != this && control->OnChildNotify(msg, wparam, lparam, result)) return TRUE;
  }
  const MessageEntry* entry = GetMessageMap().FindMessage(msg);
  if (!entry) return FALSE;
  *result = entry->invoke(*this, msg, wparam, lparam);
  return TRUE;
}

// The low word of wParam is the id and the high word the notification code: 0x00010007 means id 7
// with code 1. A control's own object may consume the command first; menu commands have no control
// handle and go directly to the map.
BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) {
  const HWND control = reinterpret_cast<HWND>(lparam);
  if (control) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT ignored = 0;
    if (child && child != this && child->OnChildNotify(WM_COMMAND, wparam, lparam, &ignored)) return TRUE;
  }
  const MessageEntry* entry = GetMessageMap().FindCommand(MessageEntry::Kind::kCommand, LOWORD(wparam), HIWORD(wparam));
  if (!entry) return FALSE;
  entry->invoke(*this, WM_COMMAND, wparam, lparam);
  return TRUE;
}

// The id and code come from the NMHDR, not from wParam, and the sending control's object is not
// asked first.
BOOL CWnd::OnNotify(WPARAM, LPARAM lparam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lparam);
  if (!header) return FALSE;
  const MessageEntry* entry =
      GetMessageMap().FindCommand(MessageEntry::Kind::kNotify, static_cast<UINT>(header->idFrom), header->code);
  if (!entry) return FALSE;
  *result = entry->invoke(*this, WM_NOTIFY, 0, lparam);
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // A subclassed window's default behaviour is its previous procedure; without this call a control
  // would stop painting and reacting to input.
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, msg, wparam, lparam);
  return ::DefWindowProc(m_hWnd, msg, wparam, lparam);
}

// Repeats the message Dispatch recorded, with its original arguments, so it makes sense just while
// a handler is running.
LRESULT CWnd::Default() { return DefWindowProc(m_msgCurrent.message, m_msgCurrent.wParam, m_msgCurrent.lParam); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target's object first and then to its parents, stopping at the first
// that takes it. Windows without a bound object are passed over, and the climb ends after 64
// levels.
BOOL CWnd::WalkPreTranslateTree(MSG* msg) {
  if (!msg) return FALSE;
  HWND hwnd = msg->hwnd;
  for (int depth = 0; hwnd && depth < 64; ++depth) {
    if (CWnd* wnd = FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg)) return TRUE;
    // A pop-up's owner is not asked: a modal dialog's keys are its own.
    if (!(::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) break;
    hwnd = ::GetParent(hwnd);
  }
  return FALSE;
}
