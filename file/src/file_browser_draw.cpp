// The storage overview page of the browser.
#include <core/paramkeys.h>
#include <core/vemocore.h>
#include <mfc/cstring.h>
#include <skins/vemo_skins.h>

#include "browser_layout.h"
#include "file_browser_dlg.h"
#include "free_space.h"
#include "storage_overview.h"

using namespace vemo::file;

// Gathers the sizes and texts for the current disk, draws them into m_Screen and lets OnPaint
// bring them to the window.
void CFileBrowserDlg::DrawOverview() {
  wchar_t audio[MAX_PATH] = {};
  // The audio folder is read even for other disks, because the root of the internal storage is
  // derived from it.
  CVemoCore::GetStrParam(PARAM_KEY_AUDIO_PATH, audio, MAX_PATH, L"\\NAND Flash\\Audio");
  const auto storage = DescribeStorage(m_nCurrentDisk, InternalRootOf(audio), CFileSystem::GetUSBDiskCount(),
                                       CFileSystem::GetSDCardCount());
  // Without a description of the disk, the picture already in m_Screen stays.
  if (!storage) return;

  DiskSpace space;
  // A failed query counts as a disk of size zero.
  if (!QueryDiskSpace(storage->root.c_str(), space)) space = DiskSpace{};
  OverviewFacts facts;
  // Whole kilobytes, rounded down: 1,536 bytes give 1.
  facts.totalKb = space.totalBytes / 1024;
  facts.freeKb = space.freeBytes / 1024;
  CString heading;
  heading.Format(CVemoSkins::GetString(121), storage->name.c_str(), FormatSizeKb(facts.totalKb).c_str(),
                 FormatSizeKb(facts.freeKb).c_str());
  facts.heading = heading.GetString();
  facts.usedLabel = CVemoSkins::GetString(120);
  facts.internal = m_nCurrentDisk == DISKID_NAND;
  // Only the internal storage has a folder per page to measure.
  if (facts.internal) {
    const wchar_t* const keys[4] = {PARAM_KEY_AUDIO_PATH, PARAM_KEY_VIDEO_PATH, PARAM_KEY_PHOTO_PATH,
                                    PARAM_KEY_OTHER_PATH};
    const wchar_t* const defaults[4] = {L"\\NAND Flash\\Audio", L"\\NAND Flash\\Video", L"\\NAND Flash\\Photo",
                                        L"\\NAND Flash\\Other"};
    for (int i = 0; i < 4; ++i) {
      wchar_t folder[MAX_PATH] = {};
      CVemoCore::GetStrParam(keys[i], folder, MAX_PATH, defaults[i]);
      // Texts 95 to 98 are also the first four page titles, so the order of keys must match
      // theirs.
      facts.folderLabels[i] = CVemoSkins::GetString(95 + i);
      facts.folderKb[i] = CFileSystem::GetFileSize(folder, 1);
    }
  }
  DrawStorageOverview(*m_Screen.GetDC(), *m_Background.GetDC(), *m_Titles.GetFont(), facts, *CVemoSkins::GetSkinInfo());
  const RECT area = kOverviewArea.Rect();
  InvalidateRect(&area, FALSE);
}
