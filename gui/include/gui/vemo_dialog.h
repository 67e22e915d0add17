// CVemoDialog: the skin's window frame for a plain dialog. Not a window: a dialog keeps one as a
// member, calls Init from its initialisation, OnSkinChanged with the frame and button images,
// PaintDlg from its painting and GetBkBrush from its control colours. The frame's OK and Close
// buttons reach the dialog as IDOK and IDCANCEL.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

class CVemoDialog {
 public:
  CVemoDialog();
  virtual ~CVemoDialog();
  CVemoDialog(const CVemoDialog&) = delete;
  CVemoDialog& operator=(const CVemoDialog&) = delete;

  // Makes the OK and Close buttons on the dialog (placed once their images arrive). Returns 1.
  int Init(CDialog* dialog);
  // Takes the three bitmaps over. Unless all three are given the look stays as it was.
  void OnSkinChanged(HBITMAP frame, HBITMAP ok, HBITMAP close);

  COLORREF GetBkColor() const { return bkColor_; }
  HBRUSH GetBkBrush() const { return bkBrush_; }

  // Paints the frame tiled to the dialog's client size and the dialog's title.
  void PaintDlg(CDC* dc);

 protected:
  // Copies the part src of the frame image to (x, y) at its own size.
  void TransBlt(CDC* dc, int x, int y, const CRect& src);

 private:
  CCoolButton okButton_;
  CCoolButton closeButton_;
  CMemSurface frame_;
  CFont titleFont_;
  CDialog* dialog_ = nullptr;
  HBRUSH bkBrush_ = nullptr;
  COLORREF bkColor_ = RGB(0, 0, 0);
};
