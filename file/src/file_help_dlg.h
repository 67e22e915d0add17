// CFileHelpDlg: the full-screen help page every program shows the same way: an icon, a large
// title and a read-only text that scrolls, on one plain colour.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/edit.h>
#include <mfc/static.h>

inline constexpr UINT IDD_FILEHELP = 133;
inline constexpr UINT IDC_FILEHELP_TEXT = 1012;
inline constexpr UINT IDC_FILEHELP_TITLE = 1013;
inline constexpr COLORREF kHelpDefaultBackground = 0x94393A;

class CFileHelpDlg : public CDialog {
 public:
  // Takes the icon over (it may be null).
  CFileHelpDlg(HBITMAP icon, const wchar_t* title, const wchar_t* text, COLORREF background);
  ~CFileHelpDlg() override;
  CFileHelpDlg(const CFileHelpDlg&) = delete;
  CFileHelpDlg& operator=(const CFileHelpDlg&) = delete;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

 private:
  CCoolButton m_btnClose;
  CEdit m_Text;
  CStatic m_Title;
  CString m_strTitle;
  CString m_strText;
  HBITMAP m_hIcon = nullptr;
  CFont m_TextFont;
  CFont m_TitleFont;
  CMemSurface m_IconSurface;
  CBrush m_BkBrush;
  COLORREF m_crBk = kHelpDefaultBackground;
  SIZE m_IconSize{0, 0};
};
