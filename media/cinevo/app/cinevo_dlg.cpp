/*
 * Runs the video player's main window, which ties the player, the video view, the control bar and
 * the controller together by turning window messages into calls on them. Start-up creates the bar
 * and the view, then a short timer loads the list, so loading happens after the window is shown. A
 * later list takes the same path through the timer. Destruction stops the player and takes its
 * windows away before the window itself goes.
 */
#include "cinevo_dlg.h"

#include <base/vpath.h>
#include <cinevo/video_list.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gui/draw.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "layout.h"

using namespace vemo::cinevo;

namespace {

// Returns at most kMaxVideoListBytes, so a longer file is cut off there. A file that can't be
// opened gives an empty vector, the same as an empty file.
std::vector<std::byte> ReadListFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::vector<std::byte> bytes(kMaxVideoListBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Reading a shorter file ends in a failed stream state, but gcount() still tells how many bytes
  // arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

// The controller keeps references to the player and the view, so both must be declared before it
// in the class, and the pointer passed in must not be null.
CCinevoDlg::CCinevoDlg(std::unique_ptr<CGraphPlayer> player)
    : CDialog(kTemplate), m_pPlayer(std::move(player)), m_Controller(*m_pPlayer, m_View) {}

CCinevoDlg::~CCinevoDlg() = default;

const CMessageMap& CCinevoDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::EraseBkgnd<&CCinevoDlg::OnEraseBkgnd>(),
                                   On::Timer<&CCinevoDlg::OnTimer>(),
                                   On::Destroy<&CCinevoDlg::OnDestroy>(),
                                   On::LButtonDown<&CCinevoDlg::OnLButtonDown>(),
                                   On::Activate<&CCinevoDlg::OnActivate>(),
                                   On::Message<&CCinevoDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Message<&CCinevoDlg::OnGraphNotify>(WM_GRAPH_NOTIFY),
                                   On::Message<&CCinevoDlg::OnPlayListEnd>(WM_PLAYLIST_END),
                                   On::Message<&CCinevoDlg::OnFileOpened>(WM_FILE_OPENED),
                                   On::Message<&CCinevoDlg::OnViewClick>(WM_VIEW_CLICK),
                               }};
  return map;
}

BOOL CCinevoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CVemoCore::SetAppMainWnd(kAppId, m_hWnd);
  m_Background.CreateSolidBrush(kBackground);

  // Set before Create, because the bar's own initialisation starts the timer whose handler uses
  // the controller.
  m_Bar.SetOwner(this, &m_Controller);
  m_Bar.Create(kBarTemplate, this);
  m_Bar.MoveWindow(kBarRect.left, kBarRect.top, kBarWidth, kBarHeight);
  m_Bar.ShowWindow(SW_HIDE);

  m_Controller.Attach(this);

  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  ShowWindow(SW_SHOW);
  HideMouse();
  SetTimer(kLoadTimer, kLoadMs);
  return FALSE;
}

void CCinevoDlg::OnDestroy() {
  KillTimer(kLoadTimer);
  m_pPlayer->Stop();
  m_pPlayer->SetWindows(nullptr, nullptr);
  m_Background.DeleteObject();
  CDialog::OnDestroy();
}

BOOL CCinevoDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, &m_Background);
  return TRUE;
}

void CCinevoDlg::OnTimer(UINT_PTR id) {
  if (id != kLoadTimer) return;
  // Window timers repeat, so killing it here makes each SetTimer stand for one load.
  KillTimer(kLoadTimer);
  LoadVideoPlayList();
  m_Bar.ShowBar();
}

void CCinevoDlg::LoadVideoPlayList() {
  wchar_t folder[MAX_PATH] = {};
  CVemoCore::GetStrParam(L"video_path", folder, MAX_PATH, L"\\NAND Flash\\Video");
  const std::wstring path = std::wstring(folder) + L"\\Video.list";
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return;
  std::vector<std::byte> bytes = ReadListFile(*host);
  if (const char* flag = std::getenv("VEMO_LOG"); flag && std::strcmp(flag, "1") == 0 && !bytes.empty()) {
    std::fprintf(stderr, "Load play list: %s\n", host->c_str());
  }
  std::error_code ignored;
  // The list is used up by reading it. Without a file, remove() gives false and the bytes are
  // empty, so the current playback is left alone. An empty file that was removed still replaces
  // the play list.
  const bool existed = std::filesystem::remove(*host, ignored);
  if (!existed && bytes.empty()) return;
  // The paths stay whole: a name may hold any character the disk allows.
  m_pPlayer->SetPlayList(ReadVideoPlayList(bytes));
  m_pPlayer->Run();
  // Run() may not reach the running state, for example with nothing to play, and the busy status
  // is set only when it did.
  if (m_pPlayer->GetState() == vemo::media::State_Running) CVemoCore::SetAppStatus(kAppId, kStatusPlaying);
}

void CCinevoDlg::ShowToFront() {
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  BringWindowToTop();
}

LRESULT CCinevoDlg::OnAppMessage(WPARAM wparam, LPARAM) {
  switch (wparam) {
    case CORE_CMD_SHOW: ShowToFront(); break;
    case CORE_CMD_EXIT: EndDialog(IDCANCEL); break;
    case CORE_CMD_MP4:
      // A repeated command within 100 ms restarts the same timer, so it leads to one load rather
      // than two.
      SetTimer(kLoadTimer, kLoadMs);
      ShowToFront();
      break;
    case CORE_CMD_NEXT:
    case CORE_CMD_PREV:
      ShowToFront();
      if (wparam == CORE_CMD_NEXT) {
        m_Controller.Next();
      } else {
        m_Controller.Prev();
      }
      m_Bar.ShowBar();
      break;
    case CORE_CMD_PAUSE:
      // TogglePlay() would start a paused player, so the state is checked first.
      if (m_pPlayer->GetState() == vemo::media::State_Running) m_Controller.TogglePlay();
      break;
    case CORE_CMD_PLAY: m_Controller.TogglePlay(); break;
    default: break;
  }
  return 0;
}

LRESULT CCinevoDlg::OnGraphNotify(WPARAM, LPARAM) {
  m_pPlayer->HandleGraphEvents();
  return 0;
}

LRESULT CCinevoDlg::OnPlayListEnd(WPARAM, LPARAM) {
  m_Controller.OnPlayListEnd();
  m_Bar.ShowBar();
  return 0;
}

LRESULT CCinevoDlg::OnFileOpened(WPARAM, LPARAM) {
  m_Controller.OnFileOpened();
  return 0;
}

LRESULT CCinevoDlg::OnViewClick(WPARAM wparam, LPARAM) {
  if (wparam == 1) {
    m_Bar.HideBar();
  } else {
    m_Bar.ShowBar();
  }
  return 0;
}

void CCinevoDlg::OnLButtonDown(UINT, CPoint) { m_Bar.ShowBar(); }

void CCinevoDlg::OnActivate(UINT state, CWnd* other, BOOL) {
  // Activation moving between this window and its bar stays inside the program and must not switch
  // the overlay. The bar makes the matching check for this window.
  const bool fromBar = other && other->GetSafeHwnd() == m_Bar.GetSafeHwnd();
  if (!fromBar) m_Controller.SetActive(state != WA_INACTIVE);
}
