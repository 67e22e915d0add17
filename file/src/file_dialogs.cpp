// The information box entry point.
#include <file/file_system.h>
#include <skins/vemo_skins.h>

#include "file_info_dlg.h"

// Runs a modal box in information mode, with neither list set, until it closes.
void CFileSystem::ShowInfoDlg(const wchar_t* title, const wchar_t* text) {
  CFileInfoDlg dialog;
  dialog.SetTitle(title);
  dialog.SetText(text);
  dialog.DoModal();
}
