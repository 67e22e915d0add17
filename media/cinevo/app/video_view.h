// CVideoView: the window the video is drawn into. Normally the upper part of the screen; full
// screen it covers nearly all of it. A tap on it (or on the video drawn in it) asks the main window
// to hide or show the control bar.
#pragma once

#include <mfc/wnd.h>

class CGraphPlayer;

class CVideoView : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  BOOL Create(CWnd* parent, const RECT& rect);
  void SetPlayer(CGraphPlayer* player) { m_pPlayer = player; }
  void SetFullScreen(BOOL full);
  BOOL IsFullScreen() const;
  void OnResize();

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);

 private:
  CGraphPlayer* m_pPlayer = nullptr;
};
