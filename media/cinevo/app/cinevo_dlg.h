// CCinevoDlg: the video player's screen: the view with the video, the control bar under it, and
// the codes Manager sends (a new list, the media keys, show and exit).
#pragma once

#include <media_engine/graph_player.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

#include <memory>

#include "control_bar_dlg.h"
#include "play_controller.h"
#include "video_view.h"

class CCinevoDlg : public CDialog {
 public:
  // The player; tests give one that records what it is asked.
  explicit CCinevoDlg(std::unique_ptr<CGraphPlayer> player = std::make_unique<CGraphPlayer>());
  ~CCinevoDlg() override;

  BOOL OnInitDialog() override;
  // Enter shows the bar; the cancel command ends the program.
  void OnOK() override { m_Bar.ShowBar(); }

  CPlayController& Controller() { return m_Controller; }
  CControlBarDlg& Bar() { return m_Bar; }
  CVideoView& View() { return m_View; }
  // Reads and deletes "Video.list" and plays it.
  void LoadVideoPlayList();

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnActivate(UINT state, CWnd* other, BOOL minimised);
  LRESULT OnAppMessage(WPARAM wparam, LPARAM lparam);
  LRESULT OnGraphNotify(WPARAM wparam, LPARAM lparam);
  LRESULT OnPlayListEnd(WPARAM wparam, LPARAM lparam);
  LRESULT OnFileOpened(WPARAM wparam, LPARAM lparam);
  LRESULT OnViewClick(WPARAM wparam, LPARAM lparam);

 private:
  void ShowToFront();

  std::unique_ptr<CGraphPlayer> m_pPlayer;
  CVideoView m_View;
  CPlayController m_Controller;
  CControlBarDlg m_Bar;
  CBrush m_Background;
};
