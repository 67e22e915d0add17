/*
 * Builds the shared game screen on an off-screen background and repaints from it. OnInitDialog
 * makes the background, the controls and the game's board in that order, then LoadSkin fills in
 * images, colours and captions, and runs again whenever Core reports a skin change. OnPaint copies
 * the dirty part of the background and draws the status and level choices over it, so setters just
 * change state and invalidate. Texts are looked up by id in the game's table at the time of use,
 * which lets them follow the language.
 */
#include <core/vemocore.h>
#include <file/file_system.h>
#include <games/game_dlg.h>
#include <games/game_layout.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include <string>

using namespace vemo::games;

namespace {

// Arial, in the quality and pitch-and-family of the game screens.
void MakeFont(CFont& font, int height, int weight) {
  font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 5, 0x20, L"Arial");
}

// The pressed image of a skin image is the same name with "_FOCUS".
void LoadButtonImages(CCoolButton& button, const wchar_t* image) {
  // Without a normal image the button keeps the images it has.
  if (HBITMAP normal = CVemoSkins::LoadBitmapW(image, 0)) {
    button.LoadBitmaps(normal, CVemoSkins::LoadBitmapW((std::wstring(image) + L"_FOCUS").c_str(), 0));
  }
}

}  // namespace

const wchar_t* LookupGameString(std::span<const GAME_TEXT> texts, int id, int language) {
  if (id < 0 || static_cast<size_t>(id) >= texts.size()) return L"";
  const GAME_TEXT& entry = texts[static_cast<size_t>(id)];
  if (language == VEMO_LANG_CHINESE && entry.chinese) return entry.chinese;
  return entry.english ? entry.english : L"";
}

// The settings are held by reference, so they must outlive the dialog.
CGameDlg::CGameDlg(const GAME_SETTINGS& settings)
    : CDialog(settings.dialogId), m_settings(settings), m_nLevel(settings.defaultLevel) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

// Messages not listed go on to CDialog's map. New and Undo have no entry here, so a game has to
// handle their commands in its own map.
const CMessageMap& CGameDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CGameDlg::OnPaint>(),
                                   On::EraseBkgnd<&CGameDlg::OnEraseBkgnd>(),
                                   On::LButtonDown<&CGameDlg::OnLButtonDown>(),
                                   On::Message<&CGameDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Command<&CGameDlg::OnCloseButton>(IDC_GAME_CLOSE),
                                   On::Command<&CGameDlg::OnMinimize>(IDC_GAME_MINIMIZE),
                                   On::Command<&CGameDlg::OnHelp>(IDC_GAME_HELP),
                               }};
  return map;
}

CString CGameDlg::GetGameString(int id) const {
  return LookupGameString(m_settings.texts, id, CVemoSkins::GetLanguage());
}

BOOL CGameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_settings.title);
  CVemoCore::SetAppMainWnd(m_settings.appId, m_hWnd);
  HideMouse();
  {
    // The block releases the window's DC as soon as the background has been made from it.
    CClientDC dc(this);
    m_memBackground.Create(&dc, kScreenWidth, kScreenHeight);
  }
  m_memBackground.GetDC()->SetBkMode(TRANSPARENT);
  InitControls();
  // The board is made before the window is shown, so a failure ends the dialog with IDABORT before
  // this method shows the screen.
  if (!CreateBoard()) {
    EndDialog(IDABORT);
    return FALSE;
  }
  // Has to follow InitControls, because it sets images, colours and captions on controls that must
  // already exist.
  LoadSkin();
  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CGameDlg::InitControls() {
  CDC* background = m_memBackground.GetDC();
  struct TitleButton {
    CCoolButton& button;
    UINT id;
    POINT at;
  };
  for (const TitleButton& b :
       {TitleButton{m_btnClose, IDC_GAME_CLOSE, kCloseAt}, TitleButton{m_btnMinimize, IDC_GAME_MINIMIZE, kMinimizeAt},
        TitleButton{m_btnHelp, IDC_GAME_HELP, kHelpAt}}) {
    // The skin's image gives the size; until it is loaded the button is a small square in place.
    b.button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(b.at.x, b.at.y, b.at.x + 10, b.at.y + 10), this, b.id);
    b.button.SetBkDC(background);
    b.button.SetPosition(b.at.x, b.at.y);
  }
  m_btnClose.SetCBStyle(m_settings.titleButtonStyle);
  // Copies Close's style, which therefore has to be set first; Undo depends on New in the same way
  // below.
  m_btnMinimize.CopyStyle(&m_btnClose);
  m_btnHelp.CopyStyle(&m_btnClose);

  MakeFont(m_fontLarge, m_settings.largeFontHeight, m_settings.largeFontWeight);
  MakeFont(m_fontSmall, m_settings.smallFontHeight, m_settings.smallFontWeight);
  m_btnNew.Create(L"", WS_CHILD | WS_VISIBLE, kNewRect, this, IDC_GAME_NEW);
  m_btnNew.SetFont(&m_fontLarge);
  m_btnNew.SetTextColor(kCaptionColour);
  m_btnNew.SetCBStyle(kNewUndoStyle);
  m_btnNew.SetBkDC(background);
  m_btnUndo.Create(L"", WS_CHILD | WS_VISIBLE, kUndoRect, this, IDC_GAME_UNDO);
  m_btnUndo.CopyStyle(&m_btnNew);

  RECT status = m_settings.statusRect;
  m_Status.Init(m_hWnd, &status, background, kStatusColour, &m_fontSmall);
}

// Safe to repeat: it replaces what the last skin set, and a missing background image leaves the
// previous one in place.
void CGameDlg::LoadSkin() {
  if (HBITMAP background = CVemoSkins::LoadBitmapW(L"GAME", 0)) m_memBackground.LoadBitmapW(background);
  m_memBackground.GetDC()->SetBkMode(TRANSPARENT);
  LoadButtonImages(m_btnClose, L"GAME_CLOSE");
  LoadButtonImages(m_btnMinimize, L"GAME_MIN");
  LoadButtonImages(m_btnHelp, L"GAME_HELP");

  // Read after the new background is loaded, or New and Undo would get the old skin's colour. The
  // help page uses the same colour.
  m_crButton = m_memBackground.GetDC()->GetPixel(kButtonColourAt.x, kButtonColourAt.y);
  m_btnNew.SetBkColor(m_crButton);
  m_btnUndo.SetBkColor(m_crButton);
  m_btnNew.SetWindowText(GetGameString(m_settings.newTextId));
  m_btnUndo.SetWindowText(GetGameString(m_settings.undoTextId));

  if (m_settings.skinColours) {
    const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
    m_btnNew.SetTextColor(info->crGameButton);
    m_btnUndo.SetTextColor(info->crGameButton);
    m_crStatus = info->crGameStatus;
    m_Status.SetTextColor(m_crStatus);
    // Looks the text up again in the current language. A text given through SetStatusText has no
    // id, so the last id's text replaces it here.
    SetStatus(m_nStatusId);
  }
  m_btnNew.Invalidate(FALSE);
  m_btnUndo.Invalidate(FALSE);
  Invalidate(FALSE);
}

// The level is not checked: a value that matches none of the settings' levels leaves all three
// choices unselected.
void CGameDlg::SetLevel(int level) {
  m_nLevel = level;
  for (const RECT& radio : m_settings.radios) InvalidateRect(&radio, FALSE);
}

void CGameDlg::SetStatus(int textId) {
  m_nStatusId = textId;
  m_Status.SetText(GetGameString(textId));
}

// m_nStatusId stays as it was, so GetStatusId still gives the id of the last table text.
void CGameDlg::SetStatusText(const CString& text) { m_Status.SetText(text); }

void CGameDlg::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  // Background first, at the same coordinates in both DCs: the status is drawn transparently and
  // would otherwise pile up on its old text.
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), m_memBackground.GetDC(), dirty.left, dirty.top,
            SRCCOPY);
  // Only what the dirty area touches is drawn again: a status change does not lay the radios out.
  CRect touched;
  if (touched.IntersectRect(&dirty, &m_settings.statusRect)) DrawStatus(dc);
  dc.SetTextColor(CVemoSkins::GetSkinInfo()->crGameText);
  for (int i = 0; i < 3; ++i) {
    CRect radio(m_settings.radios[i]);
    if (!touched.IntersectRect(&dirty, &radio)) continue;
    // Entries 1, 2 and 3 of each game's table must be the captions of Easy, Normal and Hard, in
    // the order of the radios.
    const CString text = GetGameString(i + 1);
    // Selection goes by the level's value, not by its place: with levels {2, 4, 6} and m_nLevel 4,
    // the middle choice is marked.
    DrawRadioButton(&dc, radio, text, &m_fontLarge, m_nLevel == m_settings.levels[i] ? 1 : 0, 0);
  }
}

// The label's texts are longer than its width ("Congratulations! You Win!"): they break into lines
// between words (between any two characters in Chinese) instead of being cut off at the edge.
void CGameDlg::DrawStatus(CDC& dc) {
  // Font and background mode are put back because OnPaint goes on drawing with this DC. The text
  // colour is not, so OnPaint sets its own afterwards.
  CFont* oldFont = dc.SelectObject(&m_fontSmall);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crStatus);
  RECT rect = m_settings.statusRect;
  dc.DrawText(m_Status.GetText(), &rect, DT_WORDBREAK);
  dc.SetBkMode(oldMode);
  dc.SelectObject(oldFont);
}

// Reports the background as erased, since OnPaint covers the whole dirty area itself; erasing
// first would only flicker.
BOOL CGameDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// While taps are refused the message ends here, without even the default handling. Otherwise the
// tapped choice goes to OnLevelChosen, where a game may decide not to take the new level.
void CGameDlg::OnLButtonDown(UINT, CPoint point) {
  if (!AcceptsDialogTaps()) return;
  for (int i = 0; i < 3; ++i) {
    if (CRect(m_settings.radios[i]).PtInRect(point)) {
      OnLevelChosen(m_settings.levels[i]);
      break;
    }
  }
  Default();
}

LRESULT CGameDlg::OnAppMessage(WPARAM code, LPARAM) {
  switch (code) {
    // A second copy of the game sends this before it ends, and it also brings back a screen that
    // OnMinimize put at the bottom.
    case CORE_CMD_SHOW:
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT: PostQuitMessage(0); break;
    case CORE_CMD_REDRAW_SKIN:
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    default: break;
  }
  return 0;
}

void CGameDlg::OnCloseButton() { EndDialog(IDCANCEL); }

// Puts the window below all others without hiding or iconifying it, so the modal loop and the
// game's state carry on.
void CGameDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CGameDlg::OnHelp() {
  const CString title = GetGameString(m_settings.helpTitleId);
  const CString text = GetGameString(m_settings.helpTextId);
  CFileSystem::ShowHelpDlg(CVemoSkins::LoadBitmapW(m_settings.helpIcon, 0), title, text, m_crButton);
}
