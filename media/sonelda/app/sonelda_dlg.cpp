/*
 * Turns commands, keys, timers and posted messages into calls on m_Source, then brings the list
 * panel, texts and buttons into line with it. Loading is put off through a timer, so handlers
 * return to the message loop before files are read. GetState is read as 1 playing, 0 paused and 2
 * stopped. OnPaint copies the back surface to the window. m_nDisk tells which source is loaded,
 * with 0 for the local audio folder.
 */
#include "sonelda_dlg.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>

#include <base/vpath.h>

#include <filesystem>
#include <system_error>

#include "layout.h"

using namespace vemo::sonelda;

namespace {

// The open dialog hands each chosen file to a plain function; the dialog that opened it is the one
// collecting them while it runs (the open dialog is modal on this thread).
thread_local CMediaSource* t_pAdding = nullptr;

// Ignores a null path, and any call made while OnAddFiles is not running, when t_pAdding is null.
int AddChosenFile(const wchar_t* path) {
  if (t_pAdding && path) t_pAdding->Engine().AddFile(path);
  return 0;
}

}  // namespace

// m_Source is built from *m_pHost, so host must not be null and m_pHost has to be declared before
// m_Source in the class.
CSoneldaDlg::CSoneldaDlg(std::unique_ptr<IAudioEngineHost> host)
    : CDialog(kTemplate), m_pHost(std::move(host)), m_Source(*m_pHost), m_Menu(this) {}

CSoneldaDlg::~CSoneldaDlg() = default;

// Messages not in this list go on to CDialog's map.
const CMessageMap& CSoneldaDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CSoneldaDlg::OnPaint>(),
                                   On::EraseBkgnd<&CSoneldaDlg::OnEraseBkgnd>(),
                                   On::Timer<&CSoneldaDlg::OnTimer>(),
                                   On::Destroy<&CSoneldaDlg::OnDestroy>(),
                                   On::LButtonDown<&CSoneldaDlg::OnLButtonDown>(),
                                   On::Message<&CSoneldaDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Message<&CSoneldaDlg::OnGraphNotify>(WM_AUDIO_GRAPH_NOTIFY),
                                   On::Message<&CSoneldaDlg::OnPlayNext>(WM_PLAY_NEXT),
                                   On::Message<&CSoneldaDlg::OnSliderPos>(WM_COOLSLIDER_POS),
                               }};
  return map;
}

BOOL CSoneldaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CVemoCore::SetAppMainWnd(kAppId, m_hWnd);
  HideMouse();

  CreateControls();
  LoadSkin();
  BuildMenu();
  UpdateMenuChecks();
  DrawModeIcons();
  // Set before loading begins, so the engine has a window to notify when the first track starts.
  m_Source.SetNotifyWindow(m_hWnd);

  // This merely arms a timer; the list is read after the window has been shown.
  LoadingStart();

  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  ShowWindow(SW_SHOW);
  SetTimer(kClockTimer, kClockMs);
  DrawClock();
  UpdateDiskButtons(false);
  // The disk buttons are brought up to date now and once more two seconds later.
  SetTimer(kDiskButtonsTimer, kDiskMs);
  return FALSE;
}

void CSoneldaDlg::OnDestroy() {
  // Timers that are not running are killed too, which does no harm.
  for (UINT_PTR id : {kTimeTimer, kLoadTimer, kDiskLoadTimer, kClockTimer, kDiskButtonsTimer, kDisksChangedTimer,
                      static_cast<UINT_PTR>(IDT_START_TRACK)}) {
    KillTimer(id);
  }
  // The engine must let go of the window before its handle becomes invalid.
  m_Source.SetNotifyWindow(nullptr);
  CDialog::OnDestroy();
}

LRESULT CSoneldaDlg::OnAppMessage(WPARAM wparam, LPARAM) {
  switch (wparam) {
    case CORE_CMD_SHOW: ShowToFront(); break;
    case CORE_CMD_EXIT: OnClose(); break;
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    // Each notice restarts the two seconds, so a burst of disk changes ends in a single update.
    case CORE_CMD_DISKS_CHANGED: SetTimer(kDisksChangedTimer, kDiskMs); break;
    case CORE_CMD_MP3:
      AppendHandedOver();
      ShowToFront();
      break;
    case CORE_CMD_NEXT: OnNext(); break;
    case CORE_CMD_PREV: OnPrev(); break;
    case CORE_CMD_PLAY: TogglePlay(); break;
    case CORE_CMD_STOP:
      m_Source.Stop();
      UpdatePlayButton();
      break;
    case CORE_CMD_SCAN: SetPlayMode(PLAY_MODE_SCAN); break;
    case CORE_CMD_CIRCLE: SetPlayMode(PLAY_MODE_REPEAT_ONE); break;
    case CORE_CMD_RAND: SetPlayMode(PLAY_MODE_SHUFFLE); break;
    case CORE_CMD_PAUSE:
      // Pause acts on a playing track alone; a second pause code therefore does not resume it.
      if (m_Source.GetState() == 1) TogglePlay();
      break;
    case CORE_CMD_LOAD_LOCAL_AUDIO: LoadingStart(); break;
    default: break;
  }
  return 0;
}

LRESULT CSoneldaDlg::OnGraphNotify(WPARAM, LPARAM) {
  m_Source.Engine().HandleGraphEvents();
  return 0;
}

LRESULT CSoneldaDlg::OnPlayNext(WPARAM, LPARAM) {
  // Passes 0 where the user's own step in OnNext passes 1, so the source can tell the two apart.
  m_Source.Next(0);
  RefreshAll();
  return 0;
}

LRESULT CSoneldaDlg::OnSliderPos(WPARAM wparam, LPARAM lparam) {
  // The message's two values go to Seek in reverse order, lparam first.
  m_Source.Seek(static_cast<int>(lparam), static_cast<int>(wparam));
  return 0;
}

// The one-shot timers are killed before their work runs, not after: the work may set the same
// timer again, as TogglePlay does through LoadingStart when the list is empty, and a later kill
// would drop it.
void CSoneldaDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimeTimer: UpdateTime(); break;
    case kLoadTimer:
      KillTimer(kLoadTimer);
      ResumeOrScan();
      break;
    case kDiskLoadTimer:
      KillTimer(kDiskLoadTimer);
      LoadDisk();
      break;
    case kClockTimer: DrawClock(); break;
    case kDiskButtonsTimer:
      KillTimer(kDiskButtonsTimer);
      UpdateDiskButtons(false);
      break;
    case kDisksChangedTimer:
      KillTimer(kDisksChangedTimer);
      UpdateDiskButtons(true);
      break;
    case IDT_START_TRACK:
      KillTimer(IDT_START_TRACK);
      m_Source.Engine().StartTrack();
      UpdatePlayButton();
      break;
    default: break;
  }
}

BOOL CSoneldaDlg::OnCommand(WPARAM wparam, LPARAM lparam) {
  switch (LOWORD(wparam)) {
    case kIdPlay: TogglePlay(); return TRUE;
    case kIdPrev: OnPrev(); return TRUE;
    case kIdNext: OnNext(); return TRUE;
    case kIdMenu: OpenMenu(); return TRUE;
    case kIdMinimise: OnMinimise(); return TRUE;
    case kIdClose: OnClose(); return TRUE;
    case kIdPageUp:
      m_ListPanel.PageUp();
      DrawList();
      return TRUE;
    case kIdPageDown:
      m_ListPanel.PageDown();
      DrawList();
      return TRUE;
    case kIdLocal: OnLocal(); return TRUE;
    case kIdSd: OnDisk(false); return TRUE;
    case kIdUsb: OnDisk(true); return TRUE;
    case kIdAddFiles: OnAddFiles(); return TRUE;
    case kIdBrowse: OnBrowse(); return TRUE;
    case kIdScan: SetPlayMode(PLAY_MODE_SCAN); return TRUE;
    case kIdRepeat: SetPlayMode(PLAY_MODE_REPEAT_ONE); return TRUE;
    case kIdShuffle: SetPlayMode(PLAY_MODE_SHUFFLE); return TRUE;
    case kIdClearList: OnClearList(); return TRUE;
    case kIdSaveList: m_Source.Engine().SavePlayListAs(); return TRUE;
    default: return CDialog::OnCommand(wparam, lparam);
  }
}

// Keys are taken here, before the focused control sees them: Page Up and Page Down turn the list,
// Up and Down change the track.
BOOL CSoneldaDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_PRIOR:
        m_ListPanel.PageUp();
        DrawList();
        return TRUE;
      case VK_NEXT:
        m_ListPanel.PageDown();
        DrawList();
        return TRUE;
      case VK_UP: OnPrev(); return TRUE;
      case VK_DOWN: OnNext(); return TRUE;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CSoneldaDlg::OnLButtonDown(UINT, CPoint point) {
  const int index = m_ListPanel.HitTest(POINT{point.x, point.y});
  // A tap beside the tracks does nothing, and one on the current track does not start it over.
  if (index < 0 || index == m_Source.GetIndex()) return;
  m_Source.Select(index);
  RefreshAll();
}

// ---- actions ---------------------------------------------------------------------------------

void CSoneldaDlg::ShowToFront() {
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  BringWindowToTop();
}

// The zero delay still goes through the message loop, so the caller finishes before the loading
// blocks the thread.
void CSoneldaDlg::LoadingStart() {
  ShowListMessage(kTextLoading);
  SetTimer(kLoadTimer, 0);
}

// Takes up the last saved list, or else fills the list from the audio folder. When neither gives a
// track, a message stands in the list and nothing plays.
void CSoneldaDlg::ResumeOrScan() {
  m_Source.SetFilesMode();
  CAudioEngine& engine = m_Source.Engine();
  const bool resumed = engine.LoadLastList() != 0;
  if (!resumed && !m_Source.LoadFolder(engine.GetAudioFolder().c_str())) {
    ShowListMessage(kTextNothing);
    return;
  }
  FillList();
  UpdateMenuChecks();
  DrawModeIcons();
  // A resumed index may no longer be selectable; the first track is tried then.
  if (!m_Source.Select(resumed ? engine.GetIndex() : 0)) m_Source.Select(0);
  TogglePlay();
}

// Loads the source chosen by OnLocal or OnDisk, both of which have cleared the old list before
// setting the timer.
void CSoneldaDlg::LoadDisk() {
  wchar_t root[MAX_PATH] = {};
  if (m_nDisk == 0) {
    m_Source.LoadFolder(m_Source.Engine().GetAudioFolder().c_str());
  } else {
    CFileSystem::GetDiskPath(root, m_nDisk);
    m_Source.LoadFolder(root);
  }
  FillList();
  // Starts playing from a stopped state; any other state is left alone.
  if (m_Source.GetState() == 2 && m_Source.GetCount() > 0) {
    m_Source.Select(0);
    TogglePlay();
  } else if (m_Source.GetCount() == 0) {
    ShowListMessage(kTextNothing);
  }
}

// A list handed over while music plays is added after the tracks already listed; the engine keeps
// the track that plays, its place and the play mode.
void CSoneldaDlg::AppendHandedOver() {
  m_Source.Engine().LoadLastList();
  m_Source.SetFilesMode();
  FillList();
  // Here a paused player starts from the top too, unlike after OnAddFiles.
  StartFromTop(true);
  RefreshAll();
}

void CSoneldaDlg::StartFromTop(bool evenWhenPaused) {
  const int state = m_Source.GetState();
  const bool idle = state == 2 || (evenWhenPaused && state == 0);
  // A pending start also counts as busy; selecting the first track now would replace the one about
  // to play.
  if (idle && m_Source.GetCount() > 0 && !m_Source.Engine().IsStartPending()) {
    m_Source.Select(0);
    TogglePlay();
  }
}

// Pauses in state 1 and plays in any other. An empty list has nothing to play, so loading starts
// instead, and ResumeOrScan calls back here once it has tracks.
void CSoneldaDlg::TogglePlay() {
  if (m_Source.GetCount() == 0) {
    LoadingStart();
    return;
  }
  if (m_Source.GetState() == 1) {
    m_Source.TogglePause();
  } else {
    // Setting the timer again on a resume just restarts it, so there is still one time timer.
    SetTimer(kTimeTimer, kTimeMs);
    m_Source.Play();
  }
  UpdatePlayButton();
  UpdateTrackTexts();
  UpdateTime();
  m_ListPanel.SetCurrent(m_Source.GetIndex());
  DrawList();
}

void CSoneldaDlg::OnPrev() {
  m_Source.Prev();
  RefreshAll();
}

void CSoneldaDlg::OnNext() {
  m_Source.Next(1);
  RefreshAll();
}

void CSoneldaDlg::OnClose() {
  // The list must be saved before Clear empties it. EndDialog then lets DoModal in
  // CSoneldaApp::InitInstance return.
  m_Source.Engine().SaveLastList();
  m_Source.Clear();
  EndDialog(IDCANCEL);
}

void CSoneldaDlg::OpenMenu() { m_Menu.TrackMenu(); }

// Puts the window behind all others without moving, resizing or activating it; it stays visible,
// and ShowToFront brings it back.
void CSoneldaDlg::OnMinimise() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CSoneldaDlg::OnAddFiles() {
  // Set just for the modal call below, so AddChosenFile knows which source gets the files.
  t_pAdding = &m_Source;
  CFileSystem::ShowOpenDlg(BROWSER_AUDIO, AddChosenFile);
  t_pAdding = nullptr;
  m_Source.SetFilesMode();
  FillList();
  // Songs added to a paused track wait with it; only a stopped list starts from its top.
  StartFromTop(false);
  RefreshAll();
}

// Files may have been deleted or moved while browsing, so the list is checked afterwards.
void CSoneldaDlg::OnBrowse() {
  CFileSystem::ShowBrowserDlg(BROWSER_AUDIO);
  DropMissing();
}

void CSoneldaDlg::DropMissing() {
  m_Source.Engine().RemoveMissing();
  FillList();
  UpdateTrackTexts();
}

void CSoneldaDlg::SetPlayMode(int mode) {
  m_Source.Engine().SetPlayMode(static_cast<PLAY_MODE>(mode));
  UpdateMenuChecks();
  DrawModeIcons();
}

void CSoneldaDlg::OnClearList() {
  m_Source.Stop();
  UpdatePlayButton();
  ClearSource();
  // The saved list goes too, or the next ResumeOrScan would bring the cleared tracks back. A path
  // that does not resolve or a file that is not there is no error.
  const auto host = vemo::ResolveAnyPath(m_Source.Engine().GetAudioFolder() + L"\\" + kLastListName);
  std::error_code ignored;
  if (host) std::filesystem::remove(*host, ignored);
}

// The source is emptied first because the time and texts drawn next are taken from it.
void CSoneldaDlg::ClearSource() {
  m_Source.Clear();
  UpdateTime();
  UpdateTrackTexts();
  m_ListPanel.Clear();
  DrawList();
}

void CSoneldaDlg::OnLocal() {
  m_nDisk = 0;
  ClearSource();
  ShowListMessage(kTextLoading);
  SetTimer(kDiskLoadTimer, kDiskLoadMs);
}

// Each press moves on to the next disk of its kind, counted from the one used last. If that is the
// disk already loaded, as with a single one, the list and music stay untouched.
void CSoneldaDlg::OnDisk(bool usb) {
  const int count = usb ? CFileSystem::GetUSBDiskCount() : CFileSystem::GetSDCardCount();
  if (count <= 0) return;
  // A reference, so the assignment below updates the member for USB or SD.
  int& last = usb ? m_nLastUsb : m_nLastSd;
  const int next = usb ? CFileSystem::GetNextUSBDisk(last) : CFileSystem::GetNextSDCard(last);
  if (next == m_nDisk) return;
  m_nDisk = next;
  last = next;
  ClearSource();
  ShowListMessage(kTextLoading);
  SetTimer(kDiskLoadTimer, kDiskLoadMs);
  UpdateDiskButtons(false);
}

void CSoneldaDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Back.GetDC(), 0, 0, SRCCOPY);
}

// TRUE reports the background as done: OnPaint covers the whole window, and erasing first would
// flicker.
BOOL CSoneldaDlg::OnEraseBkgnd(CDC*) { return TRUE; }
