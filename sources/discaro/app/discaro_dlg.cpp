/*
 * Runs the changer screen's dialog: it builds the buttons and two off-screen surfaces, turns
 * messages and timer ticks into calls on the state and panel, and copies the finished picture to
 * the window. Button presses leave through the state as codes to Manager. Status and disc words
 * come back as core commands and update the state; a status word yields a mask of parts for the
 * panel to redraw on m_Screen. m_Background holds the skin picture, slots and title, and has to be
 * filled before m_Screen is copied from it, which RedrawAll does in that order.
 */
#include "discaro_dlg.h"

#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "discaro_layout.h"

#include <cstdio>
#include <cstdlib>

using namespace vemo::discaro;

namespace {

void ToManager(DWORD code) { CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_CD_CHANGER, code); }

}  // namespace

// The second callback runs inside DecodeStatus, so the slots are drawn before the mask that call
// returns. It captures this, and m_Panel is constructed after m_State, so the state must not call
// it while the dialog is still being constructed.
CDiscaroDlg::CDiscaroDlg(std::optional<std::uint32_t> statusWord)
    : CDialog(kDiscaroDialogId), m_StatusWord(statusWord), m_State(ToManager, [this] { DrawPanel(kRedrawSlots); }) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CDiscaroDlg::~CDiscaroDlg() = default;

// Disc and track buttons act through commands. The four hold buttons use the down and up messages
// instead, because a release code has to follow their press. Messages not listed here go on to
// CDialog's map.
const CMessageMap& CDiscaroDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CDiscaroDlg::OnPaint>(),
                                   On::EraseBkgnd<&CDiscaroDlg::OnEraseBkgnd>(),
                                   On::Timer<&CDiscaroDlg::OnTimer>(),
                                   On::Destroy<&CDiscaroDlg::OnDestroy>(),
                                   On::Message<&CDiscaroDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CDiscaroDlg::OnButtonDown>(WM_COOLBUTTON_DOWN),
                                   On::Message<&CDiscaroDlg::OnButtonUp>(WM_COOLBUTTON_UP),
                                   On::Command<&CDiscaroDlg::OnDiscUp>(kIdDiscUp),
                                   On::Command<&CDiscaroDlg::OnDiscDown>(kIdDiscDown),
                                   On::Command<&CDiscaroDlg::OnTrackUp>(kIdTrackUp),
                                   On::Command<&CDiscaroDlg::OnTrackDown>(kIdTrackDown),
                                   On::Command<&CDiscaroDlg::OnClose>(kIdClose),
                                   On::Command<&CDiscaroDlg::OnMinimize>(kIdMinimize),
                               }};
  return map;
}

BOOL CDiscaroDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CVemoCore::SetAppMainWnd(APP_ID_CD_CHANGER, m_hWnd);
  HideMouse();

  CClientDC dc(this);
  m_Background.Create(&dc, kScreenWidth, kScreenHeight);
  m_Screen.Create(&dc, kScreenWidth, kScreenHeight);
  m_TitleFont.CreateFont(44, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, kFace);
  m_ButtonFont.CreateFont(40, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, kFace);

  // The index ties each kTextButtons row to m_TextButtons here and in RedrawAll, so the table may
  // not outgrow the array's eight elements.
  for (std::size_t i = 0; i < std::size(kTextButtons); ++i) {
    const ButtonSpec& spec = kTextButtons[i];
    CCoolButton& button = m_TextButtons[i];
    const RECT start{spec.at.x, spec.at.y, spec.at.x + 10, spec.at.y + 10};
    button.Create(L"", WS_CHILD | (spec.hidden ? 0 : WS_VISIBLE), start, this, spec.id);
    button.SetCBStyle(kTextButtonStyle);
    // The buttons take the background surface's DC, so m_Background must have been created before
    // this loop.
    button.SetBkDC(m_Background.GetDC());
    button.SetTextColor(RGB(0xFF, 0xFF, 0xFF));
    button.SetFont(&m_ButtonFont);
    button.SetPosition(spec.at.x, spec.at.y);
  }
  const struct {
    CCoolButton& button;
    UINT id;
    POINT at;
  } images[] = {{m_CloseButton, kIdClose, kCloseAt}, {m_MinButton, kIdMinimize, kMinimizeAt}};
  for (const auto& image : images) {
    const RECT start{image.at.x, image.at.y, image.at.x + 10, image.at.y + 10};
    image.button.Create(L"", WS_CHILD | WS_VISIBLE, start, this, image.id);
    image.button.SetCBStyle(kImageButtonStyle);
    image.button.SetBkDC(m_Background.GetDC());
    image.button.SetPosition(image.at.x, image.at.y);
  }

  // RedrawAll draws through the panel, so the panel needs its background, owner and state first.
  m_Panel.Attach(m_Background.GetDC(), this, &m_State);
  RedrawAll();
  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  SetTimer(kStartTimer, kStartMs);
  SetTimer(kSpinTimer, kSpinMs);
  SetTimer(kBlinkTimer, kBlinkMs);
  // FALSE tells the dialog manager not to set the default keyboard focus.
  return FALSE;
}

// Rebuilds everything that depends on the skin or the disc flags. The panel saves the bare skin
// under the slots before the discs are drawn over it; swapping those two calls would save the
// discs as background.
void CDiscaroDlg::RedrawAll() {
  m_Background.LoadBitmapW(CVemoSkins::LoadBitmapW(L"Discaro", 0));
  m_Panel.LoadBitmaps();
  m_Panel.DrawSlotsIntoBackground();
  CDC* back = m_Background.GetDC();
  back->SetBkMode(TRANSPARENT);
  CFont* old = back->SelectObject(&m_TitleFont);
  back->SetTextColor(CVemoSkins::GetSkinInfo()->crMediaCaption);
  RECT title = kTitleRect;
  back->DrawText(CVemoSkins::GetString(kTextTitle), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  back->SelectObject(old);
  // The full copy wipes the fields off m_Screen, so the panel draws them again next. The slots are
  // left out of that mask because they arrive with the background.
  m_Screen.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, back, 0, 0, SRCCOPY);
  m_Panel.Draw(m_Screen.GetDC(), kRedrawTime | kRedrawModeLine | kRedrawDisc | kRedrawTrack);

  for (std::size_t i = 0; i < std::size(kTextButtons); ++i) {
    m_TextButtons[i].LoadBitmaps(CVemoSkins::LoadBitmapW(L"Discaro_BTN_BK", 0));
    m_TextButtons[i].SetWindowText(CVemoSkins::GetString(kTextButtons[i].textId));
    m_TextButtons[i].Invalidate();
  }
  m_CloseButton.LoadBitmaps(CVemoSkins::LoadBitmapW(L"CLOSE", 0), CVemoSkins::LoadBitmapW(L"CLOSE_FOCUS", 0));
  m_MinButton.LoadBitmaps(CVemoSkins::LoadBitmapW(L"MIN", 0), CVemoSkins::LoadBitmapW(L"MIN_FOCUS", 0));
  m_CloseButton.Invalidate();
  m_MinButton.Invalidate();
  Invalidate(FALSE);
}

// Without a window this does nothing, so the state's callback is harmless before creation. A zero
// mask logs nothing; a change of time alone logs "drew 0x01", and the benchmark waits for such
// lines.
void CDiscaroDlg::DrawPanel(UINT mask) {
  if (!m_hWnd) return;
  m_Panel.Draw(m_Screen.GetDC(), mask);
  if (mask != 0 && std::getenv("VEMO_LOG") != nullptr) {
    std::fprintf(stderr, "Discaro: drew 0x%02X\n", mask);
    std::fflush(stderr);
  }
}

void CDiscaroDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Screen.GetDC(), 0, 0, SRCCOPY);
}

// OnPaint covers the whole 800 by 480 area, so erasing first would only add flicker.
BOOL CDiscaroDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CDiscaroDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kStartTimer:
      // Killing the timer makes the start step run once.
      KillTimer(id);
      // A status word from the command line is shown directly; otherwise the on code is sent to
      // Manager.
      if (m_StatusWord) {
        DrawPanel(m_State.DecodeStatus(*m_StatusWord));
      } else {
        m_State.ChangerOn();
      }
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case kSpinTimer: m_Panel.SpinStep(m_Screen.GetDC()); break;
    case kBlinkTimer: m_Panel.BlinkStep(m_Screen.GetDC()); break;
    default: break;
  }
}

// The off code goes out however the dialog ends, even when a received off code ended it.
void CDiscaroDlg::OnDestroy() {
  m_State.ChangerOff();
  CDialog::OnDestroy();
}

LRESULT CDiscaroDlg::OnCoreCommand(WPARAM wParam, LPARAM lParam) {
  OnAppMessage(static_cast<DWORD>(wParam), lParam);
  return 0;
}

void CDiscaroDlg::OnAppMessage(DWORD code, LPARAM value) {
  switch (code) {
    case CORE_CMD_SHOW:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT:
    case CORE_CMD_CHANGER_OFF: EndDialog(IDOK); break;
    case CORE_CMD_SKIN_CHANGED: RedrawAll(); break;
    case CORE_CMD_CHANGER_STATUS: DrawPanel(m_State.DecodeStatus(static_cast<std::uint32_t>(value))); break;
    // Disc flags alter the slots drawn into the background, so a masked redraw is not enough here.
    case CORE_CMD_CHANGER_DISCS:
      m_State.SetDiscFlags(static_cast<std::uint32_t>(value));
      RedrawAll();
      break;
    default: break;
  }
}

LRESULT CDiscaroDlg::OnButtonDown(WPARAM wParam, LPARAM) {
  switch (wParam) {
    case kIdRepeat: m_State.RepeatPress(); break;
    case kIdRandom: m_State.RandomPress(); break;
    case kIdFastForward: m_State.FastForwardPress(); break;
    case kIdFastRewind: m_State.FastRewindPress(); break;
    default: break;
  }
  return 0;
}

// The button's id is not checked: KeyRelease sends nothing unless a hold button was pressed
// before.
LRESULT CDiscaroDlg::OnButtonUp(WPARAM, LPARAM) {
  m_State.KeyRelease();
  return 0;
}

void CDiscaroDlg::OnDiscUp() { m_State.DiscUp(); }
void CDiscaroDlg::OnDiscDown() { m_State.DiscDown(); }
void CDiscaroDlg::OnTrackUp() { m_State.TrackUp(); }
void CDiscaroDlg::OnTrackDown() { m_State.TrackDown(); }
void CDiscaroDlg::OnClose() { EndDialog(IDOK); }
// Puts the window behind the others without resizing or moving it, so CORE_CMD_SHOW only has to
// raise it again.
void CDiscaroDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
