#include "mfc/dialog.h"

#include <cassert>
#include <mutex>

#include "mfc/winapp.h"

namespace {

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = CWndProc;
    wc.lpszClassName = CDialog::kClassName;
    ::RegisterClass(&wc);
  });
}

HWND TopLevelOf(HWND hwnd) {
  for (int depth = 0; hwnd && depth < 64 && (::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD); ++depth) {
    hwnd = ::GetParent(hwnd);
  }
  return hwnd;
}

}  // namespace

const CMessageMap& CDialog::GetThisMessageMap() {
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::Message<&CDialog::HandleInitDialog>(WM_INITDIALOG),
                                   On::Command<&CDialog::OnOK>(IDOK),
                                   On::Command<&CDialog::OnCancel>(IDCANCEL),
                               }};
  return map;
}

CDialog::~CDialog() {
  // Destroying a dialog from inside its own modal loop is a programming error: the loop would go on
  // reading the destroyed object. Every way out (EndDialog, OK, Cancel, the window's destruction,
  // a quit message) returns from DoModal first, and only then may the object go.
  assert(!m_bModal && "a dialog was destroyed during its own modal loop");
}

BOOL CDialog::CreateDialogWindow(HWND parentOrOwner, DWORD style) {
  RegisterDialogClass();
  if (!CreateEx(0, kClassName, L"", style, m_rcDialog.left, m_rcDialog.top, m_rcDialog.Width(), m_rcDialog.Height(),
                parentOrOwner, nullptr)) {
    return FALSE;
  }
  const HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
  if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && ::IsWindow(m_hWnd)) {
    // The controls exist only now: look for the first tab stop again.
    const HWND target = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    ::SetFocus(target ? target : m_hWnd);
  }
  return ::IsWindow(m_hWnd) ? TRUE : FALSE;
}

int CDialog::DoModal() {
  if (m_hWnd || m_bModal) return -1;
  HWND owner = m_pParentWnd ? TopLevelOf(m_pParentWnd->m_hWnd) : nullptr;
  if (!owner) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd != this) owner = TopLevelOf(app->m_pMainWnd->m_hWnd);
  }
  const bool disable_owner = owner && ::IsWindowEnabled(owner);
  // The focus goes back where it was once the dialog has gone.
  const HWND focus_before = ::GetFocus();
  if (disable_owner) ::EnableWindow(owner, FALSE);

  m_bModal = true;
  m_bEnded = false;
  m_nModalResult = -1;
  if (CreateDialogWindow(owner, WS_POPUP | WS_CLIPCHILDREN)) {
    if (!m_bEnded && !IsWindowVisible()) ShowWindow(SW_SHOW);
    ::RunModalLoop([this] { return !m_bEnded && ::IsWindow(m_hWnd); },
                   [](MSG& msg) { return CWnd::WalkPreTranslateTree(&msg) != FALSE; });
  }
  // The owner is enabled before the dialog goes, so that it can take the activation back.
  if (disable_owner) ::EnableWindow(owner, TRUE);
  if (m_hWnd) {
    const bool was_foreground = ::GetForegroundWindow() == m_hWnd;
    ShowWindow(SW_HIDE);
    if (owner && was_foreground) ::SetForegroundWindow(owner);
    DestroyWindow();
  }
  if (focus_before && ::IsWindow(focus_before) && ::IsWindowEnabled(focus_before) &&
      ::GetForegroundWindow() == TopLevelOf(focus_before)) {
    ::SetFocus(focus_before);
  }
  m_bModal = false;
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd) return FALSE;
  m_nIDHelp = templateId;
  m_pParentWnd = parent;
  const DWORD style = parent ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP | WS_CLIPCHILDREN;
  return CreateDialogWindow(parent ? parent->m_hWnd : nullptr, style);
}

BOOL CDialog::CreatePopup(UINT templateId, CWnd* owner) {
  if (m_hWnd) return FALSE;
  m_nIDHelp = templateId;
  m_pParentWnd = owner;
  return CreateDialogWindow(owner ? TopLevelOf(owner->m_hWnd) : nullptr, WS_POPUP | WS_CLIPCHILDREN);
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_bModal) {
    m_bEnded = true;
    // Wakes a loop that is waiting for messages so that it sees the end at once.
    if (m_hWnd) PostMessage(WM_NULL);
  } else if (m_hWnd) {
    ShowWindow(SW_HIDE);
  }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::NextDlgCtrl() const {
  if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND prev = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) ::SetFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control && control->m_hWnd) ::SetFocus(control->m_hWnd);
}

void CDialog::RestoreFocus() {
  HWND target = m_hWndSavedFocus && ::IsChild(m_hWnd, m_hWndSavedFocus) && ::IsWindowEnabled(m_hWndSavedFocus)
                    ? m_hWndSavedFocus
                    : ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
  if (target) ::SetFocus(target);
}

// What the dialog class does with what the program leaves unhandled.
LRESULT CDialog::DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ACTIVATE: {
      // The dialog keeps the focus on the control that had it, not on itself.
      const HWND focus = ::GetFocus();
      const bool inside = focus && ::IsChild(m_hWnd, focus);
      if (LOWORD(wparam) == WA_INACTIVE) {
        if (inside) m_hWndSavedFocus = focus;
      } else if (!inside) {
        RestoreFocus();
        const HWND now = ::GetFocus();
        if (!now || !(now == m_hWnd || ::IsChild(m_hWnd, now))) ::SetFocus(m_hWnd);
      }
      return 0;
    }
    case WM_SETFOCUS: RestoreFocus(); return 0;
    case WM_CLOSE:
      PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
      return 0;
    default: return CWnd::DefWindowProc(msg, wparam, lparam);
  }
}
