/*
 * Hosts the phone view in an 800 by 480 window and turns keys, buttons and messages into calls on
 * that view and its engine. OnInitDialog makes the background surface, the view and the buttons,
 * then leaves the view's start and the first skin load to a short timer. LoadSkin draws the title
 * and key faces into bitmaps ahead of time, so painting only copies the background. ShowPhone and
 * HidePhone change the window without ending the dialog, so the phone keeps running while hidden.
 */
#include "telephone_dlg.h"

#include <controls/button.h>
#include <controls/message_box.h>
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <win/messages.h>
#include <win/window.h>

#include "dial_request.h"
#include "key_face.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
constexpr RECT kTitleBox{533, 10, 710, 60};
constexpr DWORD kButtonStyle = CBSTYLE_TRANSPARENT | CBSTYLE_WANTARROWS | CBSTYLE_NOENTER;
constexpr UINT kPollPauseMs = 50;
constexpr UINT kCharBackspace = 0x08;
constexpr UINT kKeyF20 = 0x83;

}  // namespace

CTelephoneDlg::CTelephoneDlg(IPhoneHost& host, IPhoneSounds& sounds, std::wstring homePath, vemo::Clock& clock,
                             std::function<void(const std::wstring&)> log)
    : CDialog(kTemplateId), m_view(host, sounds, std::move(homePath), clock, std::move(log)) {
  // The same string yields the same id in every program of the session. This one is compared with
  // dwData in OnCopyData; the next is a message number, tested in WindowProc.
  m_uDoCall = RegisterWindowMessage(L"WM_CMD_DOCALL");
  m_uGetStateLine = RegisterWindowMessage(L"WM_REQ_GETSTATE_LINE");
  m_digitFont.CreateFont(56, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0x20, L"Arial");
  m_letterFont.CreateFont(30, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0x20, L"Arial");
  m_smallFont.CreateFont(24, 7, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0x20, L"Arial");
  m_titleFont.CreateFont(40, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0x20, L"Arial");
}

CTelephoneDlg::~CTelephoneDlg() = default;

const CMessageMap& CTelephoneDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CTelephoneDlg::OnPaint>(),
                                   On::EraseBkgnd<&CTelephoneDlg::OnEraseBkgnd>(),
                                   On::ShowWindow<&CTelephoneDlg::OnShowWindow>(),
                                   On::Timer<&CTelephoneDlg::OnTimer>(),
                                   On::Message<&CTelephoneDlg::OnCopyData>(WM_COPYDATA),
                                   On::Message<&CTelephoneDlg::OnPhoneEvent>(WM_PHONE_EVENT),
                                   On::Message<&CTelephoneDlg::OnPhoneShow>(WM_PHONE_SHOW),
                                   On::Message<&CTelephoneDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CTelephoneDlg::OnHotKey>(WM_HOTKEY),
                                   On::Message<&CTelephoneDlg::OnMessageBox>(WM_PHONE_MESSAGE_BOX),
                               }};
  return map;
}

BOOL CTelephoneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"TEL");
  CVemoCore::SetAppMainWnd(APP_ID_TELEPHONE, m_hWnd);
  HideMouse();
  {
    // The window's DC is needed only to create the surface, so the block gives it back at once.
    CClientDC dc(this);
    m_back.Create(&dc, kScreenWidth, kScreenHeight);
    m_back.GetDC()->SetBkMode(TRANSPARENT);
  }
  m_view.Create(this, kViewId);
  CreateButtons();
  RegisterHotKey(m_hWnd, kHotKeyPhone, MOD_CONTROL | MOD_SHIFT, VK_F3);
  // Zero size as well as hidden: ShownInFront tests the width, so the window does not count as
  // shown until ShowPhone gives it its full size.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_HIDEWINDOW);
  // The dialog's loop shows the window once it is made; the phone starts hidden and must not take the
  // keyboard from the screen in front meanwhile.
  m_bStartHidden = true;
  ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  // OnTimer starts the view and loads the skin once the dialog's loop is handling messages.
  CWnd::SetTimer(kStartTimer, 50);
  // FALSE tells the dialog manager not to set the focus to a control itself.
  return FALSE;
}

// Undoes one show only. The flag is dropped here, so later shows go through, and the window may be
// activated again from then on.
void CTelephoneDlg::OnShowWindow(BOOL show, UINT) {
  if (show && m_bStartHidden) {
    m_bStartHidden = false;
    ShowWindow(SW_HIDE);
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
  }
}

void CTelephoneDlg::CreateButtons() {
  // Buttons and layout entries pair up by index, here and in LoadSkin, so kPhoneButtons needs at
  // least as many entries as m_buttons.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const PHONE_BUTTON& layout = kPhoneButtons[i];
    CCoolButton& button = m_buttons[i];
    button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                  {layout.position.x, layout.position.y, layout.position.x + 96, layout.position.y + 70}, this,
                  layout.id);
    button.SetCBStyle(kButtonStyle);
    // The buttons take their background from this DC, so the surface has to exist before
    // CreateButtons runs.
    button.SetBkDC(m_back.GetDC());
    button.SetPosition(layout.position.x, layout.position.y);
  }
}

void CTelephoneDlg::LoadSkin() {
  // A fresh bitmap each time: the title is drawn into it below, and a reload without it would draw
  // the new text over the old.
  m_back.LoadBitmapW(CVemoSkins::LoadBitmapW(L"TEL", 0));
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  COLORREF title = RGB(255, 255, 255);
  // Without skin information the title is white and the key colours keep their last values.
  if (info) {
    m_crDigit = info->crPhoneKeyDigit;
    m_crLetter = info->crPhoneKeyLetter;
    title = info->crPhoneTitle;
  }
  CDC& dc = *m_back.GetDC();
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_titleFont);
  dc.SetTextColor(title);
  RECT box = kTitleBox;
  DrawAutoText(dc.GetSafeHdc(), CVemoSkins::GetString(284), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Puts the earlier font back, so m_titleFont does not stay selected in the long-lived surface
  // DC.
  dc.SelectObject(old);

  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const PHONE_BUTTON& layout = kPhoneButtons[i];
    // The key images are reloaded before the faces go on, for the same reason as the background:
    // the faces become part of the bitmaps.
    m_buttons[i].LoadBitmaps(CVemoSkins::LoadBitmapW(layout.image, 0), CVemoSkins::LoadBitmapW(layout.focusImage, 0));
    DrawKeyFaces(m_buttons[i], layout.key);
    m_buttons[i].Invalidate();
  }
  m_view.OnLanguageChanged();
  Invalidate(FALSE);
}

// Draws into both the normal and the focus image, so the lettering stays when the focus moves.
// Keys with no face in the table keep their plain bitmaps.
void CTelephoneDlg::DrawKeyFaces(CCoolButton& button, int key) {
  const KEY_FACE* face = FindKeyFace(key);
  if (!face) return;
  const KEY_FACE_FONTS fonts{&m_digitFont, &m_letterFont, &m_smallFont};
  const int language = CVemoSkins::GetLanguage();
  for (CMemSurface* image : {button.GetNormalSurface(), button.GetFocusSurface()}) {
    // An image without a width has no picture to draw on.
    if (image->GetWidth() <= 0) continue;
    DrawKeyFace(*image->GetDC(), image->GetWidth(), image->GetHeight(), *face, language, fonts, m_crDigit, m_crLetter);
  }
}

void CTelephoneDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_back.GetDC(), 0, 0, SRCCOPY);
}

// Reports the background as erased, since OnPaint covers the whole window; erasing first would
// only add flicker.
BOOL CTelephoneDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CTelephoneDlg::OnTimer(UINT_PTR id) {
  if (id != kStartTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Stopped first, so the start-up work runs once.
  CWnd::KillTimer(kStartTimer);
  m_view.StartUp(m_hWnd);
  LoadSkin();
}

// Only the control id counts; the notification code in the high word is ignored. The close button
// is tested before the table, and an entry with a negative key falls through to CDialog.
BOOL CTelephoneDlg::OnCommand(WPARAM wparam, LPARAM lparam) {
  const UINT id = LOWORD(wparam);
  if (id == kCloseButtonId) {
    HidePhone();
    return TRUE;
  }
  for (const PHONE_BUTTON& layout : kPhoneButtons) {
    if (layout.id == id && layout.key >= 0) {
      m_view.OnKeypad(layout.key);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wparam, lparam);
}

bool CTelephoneDlg::ShownInFront() const {
  RECT rect{};
  GetWindowRect(&rect);
  return rect.right - rect.left > 0 && IsWindowVisible() && ::GetForegroundWindow() == m_hWnd;
}

// Callers pass 0 to 2: the hot key gives 2, CORE_CMD_SHOW gives 1, and WM_PHONE_SHOW passes its
// own value. Only 0 sets m_bRehide, and only if the phone was not already in front; HidePhone
// clears it again.
void CTelephoneDlg::ShowPhone(int how) {
  if (m_bStartHidden) {  // shown on purpose before the loop's own show came
    m_bStartHidden = false;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
  }
  if (how == 0 && !ShownInFront()) m_view.m_bRehide = true;
  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  SetForegroundWindow();
  m_view.Engine().SetLinkParam(kPollPauseMs);
}

void CTelephoneDlg::HidePhone() {
  ShowWindow(SW_HIDE);
  m_view.HideKeyboard();
  m_view.Engine().SetLinkParam(kPollPauseMs);
  m_view.m_bRehide = false;
}

// The first press brings the phone to the front; a press while it is there also acts as the call
// key.
void CTelephoneDlg::OnPhoneHotKey() {
  if (ShownInFront()) {
    ShowPhone(2);
    m_view.OnKeypad(PHONE_KEY_CALL);
  } else {
    ShowPhone(2);
  }
}

// Does not call the base class, which would end the dialog and with it the program. A sub-screen
// gets the hang-up key; otherwise the window is just hidden.
void CTelephoneDlg::OnCancel() {
  if (m_view.IsSubScreen()) {
    m_view.OnKeypad(PHONE_KEY_HANGUP);
  } else {
    HidePhone();
  }
}

// Serves hot-key messages that reach the window without passing PreTranslateMessage, which
// consumes the ones it sees, so one press is not handled twice.
LRESULT CTelephoneDlg::OnHotKey(WPARAM wparam, LPARAM) {
  if (static_cast<int>(wparam) == kHotKeyPhone) OnPhoneHotKey();
  return 0;
}

// The message carries an id, which the source set by SetMessageBoxSource turns into text. With no
// source or an empty text, no box appears.
LRESULT CTelephoneDlg::OnMessageBox(WPARAM, LPARAM lparam) {
  if (m_messageBoxText) {
    const std::wstring text = m_messageBoxText(lparam);
    if (!text.empty()) MessageBoxW(m_hWnd, text.c_str(), L"", MB_OK);
  }
  return 0;
}

LRESULT CTelephoneDlg::OnPhoneEvent(WPARAM wparam, LPARAM lparam) {
  m_view.OnPhoneEvent(static_cast<int>(wparam), lparam);
  return 0;
}

LRESULT CTelephoneDlg::OnPhoneShow(WPARAM wparam, LPARAM) {
  ShowPhone(static_cast<int>(wparam));
  return 0;
}

LRESULT CTelephoneDlg::OnCoreCommand(WPARAM wparam, LPARAM lparam) {
  switch (static_cast<DWORD>(wparam)) {
    case CORE_CMD_SHOW: ShowPhone(1); break;
    case 4: LoadSkin(); break;
    case CORE_CMD_HIDE: HidePhone(); break;
    case CORE_CMD_TEL: OnPhoneHotKey(); break;
    case CORE_CMD_MODE:
      // A hidden phone ignores the mode command.
      if (IsWindowVisible()) m_view.OnKeypad(PHONE_KEY_HANGUP);
      break;
    case CORE_CMD_BT_MUSIC_OFF:
      m_view.Engine().MusicControl(4);
      m_view.Engine().EndPhoneAudio();
      break;
    default: m_view.OnCoreCommand(static_cast<DWORD>(wparam), lparam); break;
  }
  return 0;
}

// The sender's buffer is valid only while the message is being handled, so the number is parsed
// into a string of its own here. The result is 0 whether or not a call starts.
LRESULT CTelephoneDlg::OnCopyData(WPARAM, LPARAM lparam) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != m_uDoCall || !data->lpData) return 0;
  const std::wstring number =
      ParseDialRequest({static_cast<const std::byte*>(data->lpData), static_cast<std::size_t>(data->cbData)});
  // Another program may dial only while the line is idle: a request must never wreck a live call.
  if (!number.empty() && m_view.Engine().GetState() == 1) m_view.DoCall(number);
  return 0;
}

// The registered messages have no fixed number for the message map.
LRESULT CTelephoneDlg::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Answers 4 while the engine is in state 1 and 1 in any other state. The test against 0 matters
  // if registration failed, since message 0 would then match.
  if (msg == m_uGetStateLine && m_uGetStateLine != 0) return m_view.Engine().GetState() == 1 ? 4 : 1;
  return CDialog::WindowProc(msg, wparam, lparam);
}

// Sees keys before the focused control does. Cases that return TRUE consume the key; those that
// break pass it on to CDialog as well.
BOOL CTelephoneDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_LEFT: m_view.OnKey(PHONE_KEY_SOFT_LEFT); return TRUE;
      case VK_RIGHT: m_view.OnKey(PHONE_KEY_SOFT_RIGHT); return TRUE;
      case VK_UP:
      // Up and down break instead of returning, so the base class still gets the key after the
      // view has acted on it.
      case VK_DOWN: m_view.OnKeypad(msg->wParam == VK_UP ? PHONE_KEY_UP : PHONE_KEY_DOWN); break;
      case VK_F9: m_view.OnKeypad(14); return TRUE;
      case VK_ESCAPE: OnCancel(); return TRUE;
      case kKeyF20: m_view.RedrawState(); return TRUE;
      default: break;
    }
  } else if (msg->message == WM_CHAR) {
    const UINT character = static_cast<UINT>(msg->wParam);
    // The on-screen keyboard's Back key (and a keyboard's backspace) deletes before the caret, whatever
    // window has the focus; the keypad's own '#' changes the typing mode.
    if (character == kCharBackspace && m_view.KeypadTyping()) {
      m_view.EditBackspace();
      return TRUE;
    }
    // Digit keys start at 4, so '7' becomes 4 + 7 = 11. While the edit is shown, the character is
    // left to normal handling.
    if (character >= '0' && character <= '9' && !m_view.EditShown())
      m_view.OnKeypad(4 + static_cast<int>(character - '0'));
  } else if (msg->message == WM_HOTKEY && static_cast<int>(msg->wParam) == kHotKeyPhone) {
    OnPhoneHotKey();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
