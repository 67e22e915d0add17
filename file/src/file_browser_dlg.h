// CFileBrowserDlg: the full-screen file browser (browse mode) and open dialog (open mode). Browse
// mode shows a page per media kind on the internal storage, a USB disk or an SD card, plays, shows
// and opens what is chosen, copies and deletes it, and has a page that shows how the storage is
// used. Open mode shows one page of one kind and hands the chosen paths to the caller.
//
// The listing runs on a scan thread that inserts rows by sending to this dialog; the dialog never
// waits for it: it sets the stop event and polls the thread's end with short timers.
#pragma once

#include <deque>
#include <vector>

#include <file/file_items.h>
#include <file/file_system.h>
#include <gui/cool_button.h>
#include <gui/cool_menu.h>
#include <gui/cool_tab_ctrl.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>
#include <mfc/gdiobj.h>
#include <mfc/imagelist.h>
#include <mfc/listctrl.h>

#include "file_scan.h"

// Sent by the scan thread: wParam the number of rows, lParam the rows (std::vector<ScanRow>*).
inline constexpr UINT WM_BROWSER_INSERT_ROWS = 0x8010;
// Sent by the scan thread once every row is in.
inline constexpr UINT WM_BROWSER_ARRANGE = 0x8011;

class CFileBrowserDlg : public CDialog, private vemo::file::ScanHost {
 public:
  using OpenCallback = int (*)(const wchar_t* path);

  // slot: where the browse-mode browser's window is kept while it is open (null in open mode).
  CFileBrowserDlg(DWORD flags, OpenCallback callback, HWND* slot, CWnd* parent = nullptr);
  ~CFileBrowserDlg() override;
  CFileBrowserDlg(const CFileBrowserDlg&) = delete;
  CFileBrowserDlg& operator=(const CFileBrowserDlg&) = delete;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnClose();
  void OnCloseButton();
  void OnLocButton();
  void OnUsbButton();
  void OnSdButton();
  void OnOptionButton();
  void OnAllButton();
  void OnUpButton();
  void OnMenuDelete();
  void OnMenuCopy1();
  void OnMenuCopy2();
  void OnMenuOpen();
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnListBeginDrag(NMHDR* header, LRESULT* result);
  LRESULT OnInsertRows(WPARAM wparam, LPARAM lparam);
  LRESULT OnArrange(WPARAM wparam, LPARAM lparam);
  // A disk came or went while the browser is open.
  LRESULT OnDeviceChange(WPARAM event, LPARAM record);

 private:
  bool IsBrowse() const { return (m_dwFlags & BROWSER_MODE_OPEN) == 0; }
  bool IsSingleSelect() const { return (m_dwFlags & BROWSER_SINGLE_SELECT) != 0; }

  // Set-up pieces.
  void CreateTitles();
  void CreateButtons();
  void CreateList();
  void CreateMenu();

  // The page's folder on the current disk; unchanged on pages without one.
  void SetRootFolder();
  void UpdateButtonStates();
  void UpdateMenuTexts();
  void SetUsbCaption();
  void SetSdCaption();
  void ChangeDisk(int disk);
  // Follows the disks present now: a removed current disk gives way to the internal storage
  // (or, on the programs page, which has none, is listed again when it comes back).
  void FollowDisks();
  void ChangePage();
  void RefreshList();
  void StartScan();
  // True when no scan thread is left; otherwise the stop was asked and timerId polls its end.
  bool StopScan(UINT_PTR timerId);
  void EndBrowser(int result);

  // Actions.
  void OpenSelection();
  void ChooseInOpenMode();
  void EnterFolder(const FILE_ITEM& folder);
  void CopyTo(const wchar_t* targetFolder);
  void DeleteSelection();
  std::vector<const FILE_ITEM*> SelectedItems() const;

  // The storage overview page.
  void DrawOverview();

  // ScanHost, on the scan thread.
  void InsertRows(std::vector<vemo::file::ScanRow>& rows) override;
  void ArrangeList() override;

  CCoolButton m_btnUp;
  CCoolButton m_btnAll;
  CCoolButton m_btnOption;
  CCoolButton m_btnUsb;
  CCoolButton m_btnSd;
  CCoolButton m_btnLoc;
  CCoolButton m_btnClose;
  CListCtrl m_List;
  OpenCallback m_pCallback = nullptr;
  HWND* m_pSlot = nullptr;
  DWORD m_dwFlags = 0;
  CMemSurface m_Background;
  CMemSurface m_Screen;
  CCoolTabCtrl m_Titles;
  CImageList m_IconList;
  CFont m_ListFont;
  CCoolMenu m_Menu;
  CImageList m_ThumbList;
  COLORREF m_crListBk = RGB(255, 255, 255);
  COLORREF m_crButtonBk = RGB(0, 0, 0);
  vemo::file::ScanThread m_ScanThread;
  HANDLE m_hStopEvent = nullptr;
  int m_nCurrentDisk = 0;
  // Whether the current disk was there when it was last listed.
  bool m_bListedDiskPresent = true;
  int m_nLastSDCard = 32;
  int m_nLastUSBDisk = 31;
  int m_nCurrentPage = 0;
  wchar_t m_szCurrentFolder[MAX_PATH] = {};
  std::deque<FILE_ITEM> m_Items;
  bool m_bEnding = false;
  int m_nEndResult = IDCANCEL;
};
