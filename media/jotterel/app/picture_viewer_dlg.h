// CPictureViewerDlg: the viewer's full-screen window. It shows one picture of the list scaled to
// fit on black, steps through the list and runs the slide show.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/dialog.h>

#include "jotterel/picture_list.h"
#include "picture_toolbar_dlg.h"

class CPictureViewerDlg : public CDialog {
 public:
  CPictureViewerDlg() : CDialog(102) {}

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enter: slide show on or off.
  void OnOK() override { ToggleSlideShow(); }

  void Next();
  void Prev();
  void StartSlideShow();
  void StopSlideShow();
  void ToggleSlideShow();
  void DrawCurrent();
  // Draws the picture at the index scaled into the screen's rectangle; 0 for an index outside the
  // list or a file that cannot be decoded.
  int DrawPicture(int index, CDC* dc);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnAppMessage(WPARAM wparam, LPARAM lparam);

 private:
  void RestartSlideTimer();
  void ShowToFront();
  void LoadHandedOver();

  CPictureToolbarDlg m_Toolbar;
  CMemSurface m_Back;
  CPictureList m_List;
  int m_nCurrent = -1;
  bool m_bSlideShow = false;
};

// Keys shared by the viewer and its toolbar: Escape, page up/left and page down/right. True when
// the key was one of them.
bool HandleViewerKey(CPictureViewerDlg& viewer, UINT key, bool& escape);
