/*
 * Shows the control bar from an off-screen surface: the skin, the time and the title are drawn
 * into it, and painting only copies it to the window. Buttons and slider pass the user's actions
 * to the controller, and most of them restart the hide timer. A second timer refreshes the time,
 * the slider and the play button twice a second, while the title is redrawn only when the bar is
 * shown or the user changes files. SetOwner must come first for the actions to have any effect, as
 * a missing controller makes them do nothing to the player.
 */
#include "control_bar_dlg.h"

#include <gui/draw.h>
#include <media_engine/graph_player.h>
#include <mfc/format.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "layout.h"
#include "play_controller.h"

using namespace vemo::cinevo;

namespace {

HBITMAP Skin(const wchar_t* name) { return CVemoSkins::LoadBitmapW(name, 0); }

}  // namespace

const CMessageMap& CControlBarDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CControlBarDlg::OnPaint>(),
                                   On::EraseBkgnd<&CControlBarDlg::OnEraseBkgnd>(),
                                   On::Timer<&CControlBarDlg::OnTimer>(),
                                   On::Destroy<&CControlBarDlg::OnDestroy>(),
                                   On::Activate<&CControlBarDlg::OnActivate>(),
                                   On::Command<&CControlBarDlg::OnPlay>(kIdPlay),
                                   On::Command<&CControlBarDlg::OnPrev>(kIdPrev),
                                   On::Command<&CControlBarDlg::OnNext>(kIdNext),
                                   On::Command<&CControlBarDlg::OnClose>(kIdClose),
                                   On::Message<&CControlBarDlg::OnSliderPos>(WM_COOLSLIDER_POS),
                               }};
  return map;
}

BOOL CControlBarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HideMouse();
  CClientDC dc(this);
  m_Surface.Create(&dc, kBarWidth, kBarHeight);
  m_Surface.GetDC()->FillSolidRect(0, 0, kBarWidth, kBarHeight, kBackground);
  m_Surface.LoadBitmapW(Skin(L"MP4"));
  m_Surface.GetDC()->SetBkMode(TRANSPARENT);
  // Read after the skin is drawn, as this pixel supplies the colour that later wipes the old time
  // text.
  m_crTimeBk = m_Surface.GetDC()->GetPixel(kTimeColourPixel.x, kTimeColourPixel.y);
  m_TimeFont.CreateFont(26, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 5, 0x20, L"Arial");
  m_TitleFont.CreateFont(30, 0, 0, 0, 600, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 5, 0x20, L"Arial");

  struct Spec {
    CCoolButton& button;
    UINT id;
    RECT rect;
    const wchar_t* image;
  };
  const Spec specs[] = {{m_Close, kIdClose, kCloseRect, L"MP4_BTN_CLOSE"},
                        {m_Play, kIdPlay, kPlayRect, L"MP4_BTN_PLAY"},
                        {m_Prev, kIdPrev, kPrevRect, L"MP4_BTN_PREV"},
                        {m_Next, kIdNext, kNextRect, L"MP4_BTN_NEXT"}};
  for (const Spec& spec : specs) {
    spec.button.Create(L"", WS_CHILD | WS_VISIBLE, spec.rect, this, spec.id);
    // Close must stay first in the table: it gets its style and background directly, and the other
    // buttons copy them from it.
    if (&spec.button == &m_Close) {
      spec.button.SetCBStyle(kButtonStyle);
      spec.button.SetBkDC(m_Surface.GetDC());
    } else {
      spec.button.CopyStyle(&m_Close);
    }
    spec.button.SetPosition(spec.rect.left, spec.rect.top);
    if (HBITMAP image = Skin(spec.image)) spec.button.LoadBitmaps(image);
  }
  m_Slider.Create(L"", WS_CHILD | WS_VISIBLE, kSliderRect, this, kIdSlider);
  m_Slider.SetBkDC(m_Surface.GetDC());
  if (HBITMAP thumb = Skin(L"MP4_HANDER")) m_Slider.LoadBitmapW(thumb, RGB(255, 255, 255));
  MoveWindow(kBarRect.left, kBarRect.top, kBarWidth, kBarHeight);
  SetTimer(kTimeTimer, kTimeMs);
  return FALSE;
}

void CControlBarDlg::OnDestroy() {
  KillTimer(kTimeTimer);
  KillTimer(kHideTimer);
  CDialog::OnDestroy();
}

// True implies that the controller is set, which HideBar() relies on when it uses the pointer
// without a check.
bool CControlBarDlg::PlayerRuns() const {
  return m_pController && m_pController->Player().GetState() == vemo::media::State_Running;
}

void CControlBarDlg::UpdateTime() {
  if (!m_pController) return;
  const int duration = m_pController->GetDuration();
  int position = 0;
  // During a drag the time follows the slider, otherwise the slider follows the player. With a
  // duration of 200 s and the slider at 25, the drag shows 200 * 25 / 100 = 50 s, as "00:50 /
  // 03:20".
  if (m_pController->IsSeeking()) {
    position = duration * m_Slider.GetPos() / 100;
  } else {
    position = m_pController->Player().GetPosition();
    // A duration of 0, as before the first file is opened, puts the slider at 0 and avoids the
    // division.
    m_Slider.SetPos(duration > 0 ? static_cast<int>(position * 100.0 / duration) : 0);
  }
  // Minutes are not split into hours: 3700 s appears as 61:40.
  const std::wstring text =
      mfc::Format(L"%02d:%02d / %02d:%02d", position / 60, position % 60, duration / 60, duration % 60);
  CDC* dc = m_Surface.GetDC();
  // Text is drawn with a transparent background, so the old digits must be wiped first or the new
  // ones would overlap them.
  dc->FillSolidRect(&kTimeRect, m_crTimeBk);
  CFont* old = dc->SelectObject(&m_TimeFont);
  dc->SetTextColor(RGB(255, 255, 255));
  RECT r = kTimeRect;
  dc->DrawText(CString(text.c_str()), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  // The earlier font goes back into the surface's DC so that it doesn't keep a font this class
  // owns selected.
  dc->SelectObject(old);
  UpdatePlayButton();
  InvalidateRect(&kTimeRect, FALSE);
}

void CControlBarDlg::DrawFileTitle() {
  if (!m_pController) return;
  const std::wstring title = m_pController->GetFileTitle();
  CDC* dc = m_Surface.GetDC();
  CFont* old = dc->SelectObject(&m_TitleFont);
  dc->FillSolidRect(&kTitleRect, kBackground);
  RECT r = kTitleRect;
  dc->SetTextColor(RGB(0, 0, 0));
  dc->DrawText(CString(title.c_str()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  // The title is drawn twice, first in black and then one pixel up and to the left in the title
  // colour, so the black copy remains as a shadow.
  r = RECT{kTitleRect.left - 1, kTitleRect.top - 1, kTitleRect.right - 1, kTitleRect.bottom - 1};
  dc->SetTextColor(kTitleColour);
  dc->DrawText(CString(title.c_str()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc->SelectObject(old);
  InvalidateRect(&kTitleRect, FALSE);
}

void CControlBarDlg::UpdatePlayButton() {
  const int runs = PlayerRuns() ? 1 : 0;
  // This runs with every time refresh, so the image is loaded only when the state differs from the
  // one last shown.
  if (runs == m_nPlayShown) return;
  m_nPlayShown = runs;
  if (HBITMAP image = Skin(runs ? L"MP4_BTN_PAUSE" : L"MP4_BTN_PLAY")) m_Play.LoadBitmaps(image);
  m_Play.Invalidate();
}

void CControlBarDlg::RestartAutoHide() {
  KillTimer(kHideTimer);
  SetTimer(kHideTimer, kHideMs);
}

void CControlBarDlg::OnTimer(UINT_PTR id) {
  if (id == kTimeTimer) {
    UpdateTime();
  } else if (id == kHideTimer) {
    // While another program is in front the bar stays; the timer asks again later.
    if (!m_pController || !m_pController->IsActive()) return;
    // The timer is not armed again here. If the player is paused, HideBar() returns at once and
    // the bar stays until some action restarts the countdown.
    KillTimer(kHideTimer);
    HideBar();
  }
}

void CControlBarDlg::HideBar() {
  if (!PlayerRuns()) return;
  // Full screen is set only when the bar really goes, so a paused video keeps its normal view with
  // the bar under it.
  m_pController->SetFullScreen(TRUE);
  ShowWindow(SW_HIDE);
}

void CControlBarDlg::ShowBar() {
  if (m_pController) m_pController->SetFullScreen(FALSE);
  ShowWindow(SW_SHOW);
  UpdateTime();
  UpdatePlayButton();
  DrawFileTitle();
  RestartAutoHide();
}

void CControlBarDlg::OnPlay() {
  if (m_pController) m_pController->TogglePlay();
  UpdatePlayButton();
  RestartAutoHide();
}

void CControlBarDlg::OnPrev() {
  if (m_pController) m_pController->Prev();
  RestartAutoHide();
  UpdateTime();
  DrawFileTitle();
}

void CControlBarDlg::OnNext() {
  if (m_pController) m_pController->Next();
  RestartAutoHide();
  UpdateTime();
  DrawFileTitle();
}

void CControlBarDlg::OnClose() {
  if (m_pController) m_pController->Stop();
  ShowWindow(SW_HIDE);
  // Posted rather than called, so this handler has returned before the main window, which owns the
  // bar, begins to close.
  if (m_pMain) m_pMain->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

LRESULT CControlBarDlg::OnSliderPos(WPARAM wparam, LPARAM lparam) {
  // The slider sends the release flag in wparam and the percentage in lparam, while SeekPercent()
  // takes the release flag first.
  if (m_pController) m_pController->SeekPercent(static_cast<int>(lparam), static_cast<int>(wparam));
  RestartAutoHide();
  return 0;
}

void CControlBarDlg::OnActivate(UINT state, CWnd* other, BOOL) {
  // Activation coming from or going to the main window stays inside the program, so the
  // controller's active state is left as it is.
  const bool fromMain = other && m_pMain && other->GetSafeHwnd() == m_pMain->GetSafeHwnd();
  if (m_pController && !fromMain) m_pController->SetActive(state != WA_INACTIVE);
}

void CControlBarDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kBarWidth, kBarHeight, m_Surface.GetDC(), 0, 0, SRCCOPY);
}

// Reports the background as erased because OnPaint() covers the whole bar, which avoids a flash
// between the two.
BOOL CControlBarDlg::OnEraseBkgnd(CDC*) { return TRUE; }
