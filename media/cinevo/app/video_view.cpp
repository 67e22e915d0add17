#include "video_view.h"

#include <media_engine/graph_player.h>
#include <mfc/paintdc.h>

#include "layout.h"

using namespace vemo::cinevo;

namespace {
// The class redraws the whole view when its width or height changes.
constexpr UINT kRedrawOnResize = 0x0001 | 0x0002;
}  // namespace

const CMessageMap& CVideoView::GetThisMessageMap() {
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::EraseBkgnd<&CVideoView::OnEraseBkgnd>(),
                                   On::Paint<&CVideoView::OnPaint>(),
                                   On::LButtonDown<&CVideoView::OnLButtonDown>(),
                               }};
  return map;
}

BOOL CVideoView::Create(CWnd* parent, const RECT& rect) {
  static const bool registered = [] {
    WNDCLASS wc;
    wc.style = kRedrawOnResize;
    wc.lpfnWndProc = CWndProc;
    wc.lpszClassName = kViewClass;
    return ::RegisterClass(&wc) != 0;
  }();
  if (!registered) return FALSE;
  if (!CreateEx(0, kViewClass, kViewClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, 0))
    return FALSE;
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

BOOL CVideoView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  return TRUE;
}

void CVideoView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
}

void CVideoView::OnLButtonDown(UINT, CPoint) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_VIEW_CLICK, IsFullScreen() ? 0 : 1, 0);
}

void CVideoView::SetFullScreen(BOOL full) {
  if (full) {
    ::SetWindowPos(m_hWnd, HWND_TOP, kViewFullRect.left, kViewFullRect.top, kViewFullRect.right - kViewFullRect.left,
                   kViewFullRect.bottom - kViewFullRect.top, 0);
  } else {
    const RECT& r = VIDEO_VIEW_NORMAL_RECT;
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  }
  OnResize();
}

BOOL CVideoView::IsFullScreen() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return client.right - client.left == kViewFullRect.right - kViewFullRect.left &&
         client.bottom - client.top == kViewFullRect.bottom - kViewFullRect.top;
}

// The video sink draws into a native window over the picture's place in the view; the player
// moves it and fits the picture to the view's new size. The view is black again first, so that
// nothing of the picture at the old size stays around the new one.
void CVideoView::OnResize() {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
  if (m_pPlayer) m_pPlayer->FitVideoWindow();
}
