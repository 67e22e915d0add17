// The browser's button captions, states and menu texts, brought up to date after every change of
// disk, page or selection.
#include <file/file_system.h>
#include <mfc/cstring.h>
#include <skins/vemo_skins.h>

#include "browser_layout.h"
#include "file_browser_dlg.h"
#include "page_filter.h"

using namespace vemo::file;

namespace {

// The disk's place (from 1) among the present disks of its range, 0 when it is not present.
int PlaceAmongPresent(int disk, int first, int last) {
  // Counts the present disks from `first` up to `disk`. With 1, 3 and 4 present, disk 4 has place
  // 3, while disk 2 gives 0.
  if (disk < first || disk > last || !CFileSystem::FindDisk(disk)) return 0;
  int place = 0;
  for (int id = first; id <= disk; ++id) place += CFileSystem::FindDisk(id) ? 1 : 0;
  return place;
}

// "USB", "USB 1/2" or "USB 2/2": the counter gives the last used disk's place among those present,
// so it never reads more than the count.
CString DiskCaption(int text, int lastUsed, int first, int last, int count) {
  CString caption;
  // The first disk of the range needs no place, as the branches below already show it as 1. With
  // disks 1 and 3 present and 3 used last the caption is "USB 2/2"; if 3 is then removed, the
  // place is 0 and the caption falls back to "USB".
  const int place = lastUsed > first ? PlaceAmongPresent(lastUsed, first, last) : 0;
  if (place > 0) {
    caption.Format(L"%s %d/%d", CVemoSkins::GetString(text), place, count);
  } else if (count < 2) {
    caption.Format(L"%s", CVemoSkins::GetString(text));
  } else {
    caption.Format(L"%s 1/%d", CVemoSkins::GetString(text), count);
  }
  return caption;
}

void SetCaption(CCoolButton& button, const CString& caption) {
  CString shown;
  button.GetWindowText(shown);
  // An unchanged caption returns early, so the frequent updates do not repaint the button.
  if (shown == caption) return;
  button.SetWindowText(caption);
  button.Invalidate(FALSE);
}

void Show(CCoolButton& button, bool shown) {
  // The comparison with FALSE turns any nonzero BOOL into true before it is compared with `shown`;
  // ShowWindow is called just when the state differs.
  if ((button.IsWindowVisible() != FALSE) != shown) button.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void Enable(CCoolButton& button, bool enabled) {
  if ((button.IsWindowEnabled() != FALSE) != enabled) button.EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

void CFileBrowserDlg::SetUsbCaption() {
  SetCaption(m_btnUsb, DiskCaption(100, m_nLastUSBDisk, DISKID_USB, DISKID_USB_LAST, CFileSystem::GetUSBDiskCount()));
}

void CFileBrowserDlg::SetSdCaption() {
  SetCaption(m_btnSd, DiskCaption(101, m_nLastSDCard, DISKID_SD, DISKID_SD_LAST, CFileSystem::GetSDCardCount()));
}

// Reads the disk, page and selection afresh, so callers change those first and call this last.
void CFileBrowserDlg::UpdateButtonStates() {
  Enable(m_btnUsb, CFileSystem::GetUSBDiskCount() > 0);
  Enable(m_btnSd, CFileSystem::GetSDCardCount() > 0);
  SetUsbCaption();
  SetSdCaption();

  const bool onUsb = m_nCurrentDisk >= DISKID_USB && m_nCurrentDisk <= DISKID_USB_LAST;
  const bool onSd = m_nCurrentDisk >= DISKID_SD && m_nCurrentDisk <= DISKID_SD_LAST;
  m_btnLoc.SetSelect(m_nCurrentDisk == DISKID_NAND);
  m_btnUsb.SetSelect(onUsb);
  m_btnSd.SetSelect(onSd);

  // The overview shows no file list, so the three list buttons are hidden and the selection is not
  // looked at. The disk buttons above are already up to date by then.
  if (IsBrowse() && m_nCurrentPage == kPageOverview) {
    Show(m_btnOption, false);
    Show(m_btnAll, false);
    Show(m_btnUp, false);
    return;
  }
  Show(m_btnOption, true);
  Show(m_btnUp, true);
  Show(m_btnAll, !IsSingleSelect());
  if (IsBrowse()) {
    // In browse mode the button opens the menu for the selection and is disabled without one. In
    // open mode it chooses the files, so it gets another caption instead.
    Enable(m_btnOption, m_List.GetSelectedCount() > 0);
  } else {
    SetCaption(m_btnOption, CVemoSkins::GetString(104));
  }
}

// Has to run before the menu is tracked. The two copy rows name the storages other than the
// current one, in the order OnMenuCopy1 and OnMenuCopy2 use.
void CFileBrowserDlg::UpdateMenuTexts() {
  m_Menu.SetItemText(kRowDelete, CVemoSkins::GetString(105));
  const bool usbThere = CFileSystem::IsUSBDiskReady() != 0;
  const bool sdThere = CFileSystem::IsSDCardReady() != 0;
  if (m_nCurrentDisk == DISKID_NAND) {
    m_Menu.SetItemText(kRowCopy1, CVemoSkins::GetString(107));
    m_Menu.Enable(kRowCopy1, usbThere);
    m_Menu.SetItemText(kRowCopy2, CVemoSkins::GetString(108));
    m_Menu.Enable(kRowCopy2, sdThere);
  } else if (m_nCurrentDisk >= DISKID_USB && m_nCurrentDisk <= DISKID_USB_LAST) {
    m_Menu.SetItemText(kRowCopy1, CVemoSkins::GetString(106));
    // The internal storage is offered without a check for presence, unlike USB and SD.
    m_Menu.Enable(kRowCopy1, TRUE);
    m_Menu.SetItemText(kRowCopy2, CVemoSkins::GetString(108));
    m_Menu.Enable(kRowCopy2, sdThere);
  } else {
    m_Menu.SetItemText(kRowCopy1, CVemoSkins::GetString(106));
    m_Menu.Enable(kRowCopy1, TRUE);
    m_Menu.SetItemText(kRowCopy2, CVemoSkins::GetString(107));
    m_Menu.Enable(kRowCopy2, usbThere);
  }
  // The open row has its own text on the audio page (109) and the video page (131); the other
  // pages share 110.
  const int open = m_nCurrentPage == kPageAudio ? 109 : m_nCurrentPage == kPageVideo ? 131 : 110;
  m_Menu.SetItemText(kRowOpen, CVemoSkins::GetString(open));
}
