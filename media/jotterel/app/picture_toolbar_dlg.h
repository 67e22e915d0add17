// CPictureToolbarDlg: the small toolbar in the viewer's top right corner (slide show, pause,
// previous, next, close). It hides itself 3 s after it was last shown or used.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

class CPictureViewerDlg;

class CPictureToolbarDlg : public CDialog {
 public:
  CPictureToolbarDlg() : CDialog(103) {}

  void SetViewer(CPictureViewerDlg* viewer) { m_pViewer = viewer; }
  // Shows the toolbar and starts its 3 s again.
  void ShowToolbar();
  // Reloads the five button images from the current skin.
  void LoadImages();
  // The toolbar's own picture: the background and the chosen cell.
  CMemSurface& Surface() { return m_Surface; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override { OnClose(); }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnClose();
  void OnPrev();
  void OnNext();
  void OnSlideShow();
  void OnPause();

 private:
  void RestartTimer();
  // Fills the two cells: the chosen one yellow, the other in the toolbar's colour.
  void MarkCells(bool slideShow);

  CPictureViewerDlg* m_pViewer = nullptr;
  CMemSurface m_Surface;
  CCoolButton m_Buttons[5];
};
