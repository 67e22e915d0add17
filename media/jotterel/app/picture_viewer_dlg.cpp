/*
 * Each picture is decoded into an off-screen surface the size of the screen, and painting only
 * copies that surface out. Keys, application commands, taps and the slide timer lead to Next, Prev
 * or the toolbar; a step changes m_nCurrent, restarts the timer and calls DrawCurrent, which
 * redraws the surface and invalidates the window. OnInitDialog has to create the surface before it
 * loads the hand-over, since drawing the first picture needs it. The position is -1 while no
 * picture is chosen.
 */
#include "picture_viewer_dlg.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gdi/surface.h>
#include <imaging/imaging.h>
#include <mfc/paintdc.h>

#include <base/vpath.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "jotterel/photo_path.h"
#include "jotterel/picture_fit.h"
#include "layout.h"

using namespace vemo::jotterel;

namespace {

// The whole file, or nothing when it cannot be read or is larger than any picture we show.
std::vector<std::uint8_t> ReadPicture(const std::wstring& path) {
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return {};
  // Opening at the end makes tellg the file's size, so the cap is checked before memory is set
  // aside.
  std::ifstream in(*host, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<unsigned long long>(size) > kMaxPictureBytes) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (in.gcount() != size) return {};
  return bytes;
}

}  // namespace

// Escape is only reported through the flag and closing is left to the caller; the other keys step
// the viewer directly.
bool HandleViewerKey(CPictureViewerDlg& viewer, UINT key, bool& escape) {
  escape = false;
  switch (key) {
    case VK_ESCAPE: escape = true; return true;
    case VK_PRIOR:
    case VK_LEFT: viewer.Prev(); return true;
    case VK_NEXT:
    case VK_RIGHT: viewer.Next(); return true;
    default: return false;
  }
}

const CMessageMap& CPictureViewerDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CPictureViewerDlg::OnPaint>(),
                                   On::EraseBkgnd<&CPictureViewerDlg::OnEraseBkgnd>(),
                                   On::Timer<&CPictureViewerDlg::OnTimer>(),
                                   On::Destroy<&CPictureViewerDlg::OnDestroy>(),
                                   On::LButtonDown<&CPictureViewerDlg::OnLButtonDown>(),
                                   On::Message<&CPictureViewerDlg::OnAppMessage>(WM_CORE_COMMAND),
                               }};
  return map;
}

BOOL CPictureViewerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CVemoCore::SetAppMainWnd(kAppId, m_hWnd);

  m_Toolbar.SetViewer(this);
  m_Toolbar.Create(kToolbarTemplate, this);
  m_Toolbar.MoveWindow(kToolbarRect.left, kToolbarRect.top, kToolbarWidth, kToolbarHeight);

  CClientDC dc(this);
  m_Back.Create(&dc, kScreenWidth, kScreenHeight);
  m_Back.GetDC()->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, RGB(0, 0, 0));
  m_Toolbar.LoadImages();
  m_Toolbar.ShowToolbar();

  m_nCurrent = LoadPhotoPath(m_List);
  if (m_nCurrent >= 0) DrawCurrent();

  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  ShowWindow(SW_SHOW);
  ::ShowCursor(FALSE);
  // FALSE tells the dialog manager not to give the focus to a control of its own choice.
  return FALSE;
}

LRESULT CPictureViewerDlg::OnAppMessage(WPARAM wparam, LPARAM) {
  switch (wparam) {
    case CORE_CMD_SHOW: ShowToFront(); break;
    case CORE_CMD_EXIT: EndDialog(IDCANCEL); break;
    case CORE_CMD_REDRAW_SKIN:
    case CORE_CMD_SKIN_CHANGED: m_Toolbar.LoadImages(); break;
    case CORE_CMD_NEXT: Next(); break;
    case CORE_CMD_PREV: Prev(); break;
    case CORE_CMD_PLAY: ToggleSlideShow(); break;
    case CORE_CMD_PHOTO_READY:
      // New pictures are merged into the same list, so old positions may have shifted; the
      // returned one replaces m_nCurrent.
      m_nCurrent = LoadPhotoPath(m_List);
      if (m_nCurrent >= 0) DrawCurrent();
      ShowToFront();
      break;
    default: break;
  }
  return 0;
}

void CPictureViewerDlg::ShowToFront() {
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  BringWindowToTop();
}

BOOL CPictureViewerDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    bool escape = false;
    if (HandleViewerKey(*this, static_cast<UINT>(msg->wParam), escape)) {
      if (escape) EndDialog(IDCANCEL);
      return TRUE;
    }
  }
  // Enter is not among the shared keys and goes on to CDialog, whose default handling ends in
  // OnOK.
  return CDialog::PreTranslateMessage(msg);
}

void CPictureViewerDlg::Next() {
  const int count = m_List.GetCount();
  if (count == 0) return;
  // Wraps at the end: with 3 pictures, 2 goes to 0. From -1 it gives 0, the first picture.
  m_nCurrent = m_nCurrent + 1 >= count ? 0 : m_nCurrent + 1;
  RestartSlideTimer();
  DrawCurrent();
}

void CPictureViewerDlg::Prev() {
  const int count = m_List.GetCount();
  if (count == 0) return;
  // From 0 and from -1 alike this lands on the last picture, count - 1.
  m_nCurrent = m_nCurrent - 1 < 0 ? count - 1 : m_nCurrent - 1;
  RestartSlideTimer();
  DrawCurrent();
}

void CPictureViewerDlg::RestartSlideTimer() {
  // Stopping first gives every step, by hand or by timer, a full interval before the next, and
  // leaves no timer when the show is off.
  KillTimer(kSlideTimer);
  if (m_bSlideShow) SetTimer(kSlideTimer, kSlideMs);
}

void CPictureViewerDlg::StartSlideShow() {
  m_bSlideShow = true;
  RestartSlideTimer();
}

void CPictureViewerDlg::StopSlideShow() {
  m_bSlideShow = false;
  KillTimer(kSlideTimer);
}

void CPictureViewerDlg::ToggleSlideShow() {
  m_Toolbar.ShowToolbar();
  // The flag is not touched here: its current value picks the command posted to the toolbar, so a
  // running show posts kIdPause and a stopped one kIdSlideShow.
  m_Toolbar.PostMessage(WM_COMMAND, m_bSlideShow ? kIdPause : kIdSlideShow, 0);
}

void CPictureViewerDlg::DrawCurrent() {
  if (m_nCurrent < 0) return;
  // Cleared first because the new rectangle may be smaller than the last; a picture that fails to
  // decode leaves plain black.
  m_Back.GetDC()->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, RGB(0, 0, 0));
  DrawPicture(m_nCurrent, m_Back.GetDC());
  Invalidate();
}

int CPictureViewerDlg::DrawPicture(int index, CDC* dc) {
  PICTURE_ENTRY* entry = m_List.GetAt(index);
  if (entry == nullptr || dc == nullptr) return 0;
  const std::vector<std::uint8_t> bytes = ReadPicture(entry->path);
  const auto size = ProbePictureSize(bytes);
  if (!size) return 0;
  entry->width = size->cx;
  entry->height = size->cy;

  // The rectangle comes from the size the file declares; the decoder may then work at a reduced
  // scale as long as the result still covers the rectangle.
  const RECT box = FitPicture(entry->width, entry->height);
  vemo::imaging::DecodeOptions options;
  options.maxPixels = kMaxPicturePixels;
  // A 4000 x 3000 picture gets the rectangle 80..720 by 0..480, so the decoder is asked to cover
  // 640 x 480.
  options.fitWidth = box.right - box.left;
  options.fitHeight = box.bottom - box.top;
  const vemo::imaging::Decoded decoded = vemo::imaging::Decode(bytes, options);
  if (!decoded.ok()) return 0;

  HDC source = CreateSurfaceDC(decoded.image.surface());
  if (source == nullptr) return 0;
  const int previousMode = SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
  StretchBlt(dc->GetSafeHdc(), box.left, box.top, box.right - box.left, box.bottom - box.top, source, 0, 0,
             decoded.image.width(), decoded.image.height(), SRCCOPY);
  if (previousMode) SetStretchBltMode(dc->GetSafeHdc(), previousMode);
  DeleteDC(source);
  return 1;
}

void CPictureViewerDlg::OnTimer(UINT_PTR id) {
  if (id == kSlideTimer) Next();
}

void CPictureViewerDlg::OnLButtonDown(UINT, CPoint) { m_Toolbar.ShowToolbar(); }

void CPictureViewerDlg::OnDestroy() {
  KillTimer(kSlideTimer);
  CDialog::OnDestroy();
}

void CPictureViewerDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Back.GetDC(), 0, 0, SRCCOPY);
}

// OnPaint covers the whole screen area, so erasing first would only add a flash of background.
BOOL CPictureViewerDlg::OnEraseBkgnd(CDC*) { return TRUE; }
