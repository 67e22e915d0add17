// The removable disks, known by their root entries under the virtual root.
#include <base/file.h>
#include <base/strings.h>
#include <file/file_system.h>

#include <string>

namespace {

// Maps disk numbers to fixed root folders and tests presence by looking for those folders at the
// time of the call, with nothing cached. DiskRoot turns a number into a path, empty for an unknown
// one; FindDisk checks that path, and the counting and stepping functions are built on FindDisk.
std::wstring DiskRoot(int disk) {
  if (disk == DISKID_USB || disk == DISKID_USB_ALIAS) return L"\\USB Disk";
  if (disk > DISKID_USB && disk <= DISKID_USB_LAST) return L"\\USB Disk" + std::to_wstring(disk);
  if (disk == DISKID_SD || disk == DISKID_SD_ALIAS) return L"\\Storage Card";
  if (disk == DISKID_SD_LAST) return L"\\Storage Card2";
  return {};
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int CountPresent(int first, int last) {
  int count = 0;
  for (int disk = first; disk <= last; ++disk) count += CFileSystem::FindDisk(disk);
  return count;
}

// Searches upwards after current, then wraps to the numbers below it. With 1 and 3 present in a
// range of 1 to 4, current 3 tries 4, then returns 1. If no other disk is found, current comes
// back; a current outside the range is replaced by first beforehand.
int NextPresent(int current, int first, int last) {
  int start = current + 1;
  if (current < first || current > last) {
    current = first;
    start = first;
  }
  for (int disk = start; disk <= last; ++disk) {
    if (CFileSystem::FindDisk(disk)) return disk;
  }
  for (int disk = first; disk < current; ++disk) {
    if (CFileSystem::FindDisk(disk)) return disk;
  }
  return current;
}

}  // namespace

int CFileSystem::GetUSBDiskCount() { return CountPresent(DISKID_USB, DISKID_USB_LAST); }

int CFileSystem::GetSDCardCount() { return CountPresent(DISKID_SD, DISKID_SD_LAST); }

// The buffer must have room for MAX_PATH characters; an unknown number gives an empty text.
void CFileSystem::GetDiskPath(wchar_t* out, int disk) {
  if (out == nullptr) return;
  vemo::CopyText(DiskRoot(disk), out, MAX_PATH);
}

int CFileSystem::FindDisk(int disk) {
  const std::wstring root = DiskRoot(disk);
  return !root.empty() && Exists(root) ? 1 : 0;
}

int CFileSystem::GetNextUSBDisk(int current) { return NextPresent(current, DISKID_USB, DISKID_USB_LAST); }

int CFileSystem::GetNextSDCard(int current) { return NextPresent(current, DISKID_SD, DISKID_SD_LAST); }

int CFileSystem::IsUSBDiskReady() { return Exists(L"\\USB Disk") ? 1 : 0; }

int CFileSystem::IsSDCardReady() { return Exists(L"\\Storage Card") ? 1 : 0; }
