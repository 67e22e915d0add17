// CPtyDlg: picks a programme type from two pages of cells. A tap sends the type to the tuner at once;
// the dialog closes on the release or a second later.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>
#include <radio/radio_tuner.h>

class CPtyDlg : public CDialog {
 public:
  static constexpr UINT_PTR kTimerClose = 2400;
  static constexpr int kGridLeft = 35, kGridTop = 30, kGridRight = 665, kGridBottom = 330;
  static constexpr int kCellWidth = 210, kCellHeight = 50;

  CPtyDlg(CRadioTuner& tuner, CWnd* parent = nullptr);

  int GetPage() const { return m_nPage; }
  // The programme type under a dialog point on a page, or -1.
  static int PtyAt(int page, POINT point);
  static RECT CellRect(int cell);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnNextPage();
  void OnCancelButton() { EndDialog(IDCANCEL); }

 private:
  void Draw();

  CRadioTuner& m_tuner;
  int m_nPage = 0;
  int m_nPressed = -1;
  CFont m_font;
  CCoolButton m_btnCancel, m_btnNext;
  CMemSurface m_memBackground, m_memScreen;
};
