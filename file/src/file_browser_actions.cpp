// What the browser does with the selection: open or play it, hand it to the open dialog's caller,
// copy it to another storage or delete it.
#include <base/file.h>
#include <base/strings.h>
#include <core/paramkeys.h>
#include <core/vemocore.h>
#include <skins/vemo_skins.h>

#include "browser_layout.h"
#include "file_browser_dlg.h"
#include "file_info_dlg.h"
#include "hand_over.h"
#include "page_filter.h"

using namespace vemo::file;

namespace {

// Both tables are indexed by m_nCurrentPage, so their order must follow the page numbers;
// OnMenuCopy1 checks the range before it reads them.
const wchar_t* const kPageFolderKeys[4] = {PARAM_KEY_AUDIO_PATH, PARAM_KEY_VIDEO_PATH, PARAM_KEY_PHOTO_PATH,
                                           PARAM_KEY_OTHER_PATH};
const wchar_t* const kPageFolderDefaults[4] = {L"\\NAND Flash\\Audio", L"\\NAND Flash\\Video", L"\\NAND Flash\\Photo",
                                               L"\\NAND Flash\\Other"};

}  // namespace

// Walks the selected rows from the top, starting before the first with -1, and skips rows without
// item data. The pointers refer to the records behind the list and are not copies, so use them
// before the list is refreshed.
std::vector<const FILE_ITEM*> CFileBrowserDlg::SelectedItems() const {
  std::vector<const FILE_ITEM*> selected;
  for (int i = m_List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_List.GetNextItem(i, LVNI_SELECTED)) {
    if (const auto* item = reinterpret_cast<const FILE_ITEM*>(m_List.GetItemData(i))) selected.push_back(item);
  }
  return selected;
}

void CFileBrowserDlg::EnterFolder(const FILE_ITEM& folder) {
  // `folder` belongs to the listing that is about to be replaced, so its path is copied before
  // RefreshList and the record is not touched afterwards.
  vemo::CopyText(folder.szPath, m_szCurrentFolder, MAX_PATH);
  RefreshList();
  UpdateButtonStates();
}

void CFileBrowserDlg::OpenSelection() {
  if (!IsBrowse()) {
    ChooseInOpenMode();
    return;
  }
  // The first selected item decides. A folder is entered and the rest of the selection ignored; on
  // the audio and video pages the whole selection goes into the playlist; elsewhere the first file
  // alone is launched.
  const std::vector<const FILE_ITEM*> selected = SelectedItems();
  if (selected.empty()) return;
  const FILE_ITEM& first = *selected.front();
  if (first.nType == FILETYPE_FOLDER) {
    EnterFolder(first);
  } else if (m_nCurrentPage == kPageAudio || m_nCurrentPage == kPageVideo) {
    WritePlayList(m_nCurrentPage, selected);
  } else {
    LaunchFile(first.szPath, first.nType);
  }
}

void CFileBrowserDlg::ChooseInOpenMode() {
  if (!m_pCallback) return;
  const std::vector<const FILE_ITEM*> selected = SelectedItems();
  if (selected.empty()) return;
  // A folder is entered when it is the sole selection. Among several items its path goes to the
  // callback like a file's. The browser ends after the last callback.
  if (selected.size() == 1 && selected.front()->nType == FILETYPE_FOLDER) {
    EnterFolder(*selected.front());
    return;
  }
  for (const FILE_ITEM* item : selected) m_pCallback(item->szPath);
  EndBrowser(IDOK);
}

void CFileBrowserDlg::OnOK() {
  if (IsBrowse()) {
    // Browse mode starts a 100 ms timer here instead of opening at once; open mode chooses
    // immediately.
    SetTimer(kTimerDeferredOpen, kDeferredOpenMs, nullptr);
  } else {
    ChooseInOpenMode();
  }
}

void CFileBrowserDlg::OnListDoubleClick(NMHDR*, LRESULT*) {
  UpdateButtonStates();
  if (m_List.GetSelectedCount() > 0) OpenSelection();
}

void CFileBrowserDlg::OnOptionButton() {
  if (!IsBrowse()) {
    ChooseInOpenMode();
    return;
  }
  UpdateMenuTexts();
  m_Menu.TrackMenu();
}

void CFileBrowserDlg::OnMenuOpen() { OpenSelection(); }

// From the internal storage the target is the USB disk used last; from any other disk it is the
// page's own folder, which is created if absent. UpdateMenuTexts labels the row by the same rule,
// so change both together.
void CFileBrowserDlg::OnMenuCopy1() {
  wchar_t target[MAX_PATH] = {};
  if (m_nCurrentDisk == DISKID_NAND) {
    CFileSystem::GetDiskPath(target, m_nLastUSBDisk);
  } else {
    if (m_nCurrentPage < kPageAudio || m_nCurrentPage > kPageOther) return;
    CVemoCore::GetStrParam(kPageFolderKeys[m_nCurrentPage], target, MAX_PATH, kPageFolderDefaults[m_nCurrentPage]);
    CreateDirectoryW(target, nullptr);
  }
  CopyTo(target);
}

void CFileBrowserDlg::OnMenuCopy2() {
  wchar_t target[MAX_PATH] = {};
  // From an SD card this row copies to USB, from the internal storage or a USB disk to the SD card
  // used last.
  const bool onSd = m_nCurrentDisk >= DISKID_SD && m_nCurrentDisk <= DISKID_SD_LAST;
  CFileSystem::GetDiskPath(target, onSd ? m_nLastUSBDisk : m_nLastSDCard);
  CopyTo(target);
}

void CFileBrowserDlg::CopyTo(const wchar_t* targetFolder) {
  // GetDiskPath gives an empty text for an id outside its table; nothing is copied then.
  if (!targetFolder[0]) return;
  std::vector<COPY_ITEM> jobs;
  for (const FILE_ITEM* item : SelectedItems()) {
    std::wstring target = targetFolder;
    // Adds the separator where it is missing: "\USB Disk" and "a.mp3" give "\USB Disk\a.mp3".
    if (target.back() != L'\\') target += L'\\';
    target += item->szName;
    COPY_ITEM job;
    vemo::CopyText(item->szPath, job.szSource, MAX_PATH);
    // A target the system cannot hold would be cut into another name: such items are left out.
    if (target.size() >= MAX_PATH) continue;
    vemo::CopyText(target, job.szTarget, MAX_PATH);
    job.nType = item->nType;
    jobs.push_back(job);
  }
  if (jobs.empty()) return;
  CFileInfoDlg dialog(this);
  dialog.SetTitle(CVemoSkins::GetString(117));
  // The dialog receives the address of `jobs`, which therefore has to live until DoModal returns.
  dialog.SetCopyList(&jobs, m_nCurrentPage);
  dialog.DoModal();
}

void CFileBrowserDlg::OnMenuDelete() { DeleteSelection(); }

void CFileBrowserDlg::DeleteSelection() {
  const std::vector<const FILE_ITEM*> selected = SelectedItems();
  if (selected.empty()) return;
  CFileInfoDlg dialog(this);
  dialog.SetTitle(CVemoSkins::GetString(113));
  dialog.SetText(CVemoSkins::GetString(114));
  dialog.SetDeleteList(&selected, m_nCurrentPage);
  // The refresh waits for DoModal to return, because the dialog works on pointers into the current
  // listing. Any result but IDOK leaves the list and its selection as they were.
  if (dialog.DoModal() == IDOK) {
    RefreshList();
    UpdateButtonStates();
  }
}
