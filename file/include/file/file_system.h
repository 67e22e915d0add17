// CFileSystem: the File library's one class. Its static operations classify files by extension,
// know the removable disks by their root folders, and open the browser, the open dialog, the help
// page and the information box. An object of it runs the optional watch of the root folder that
// tells Manager when "\USB Disk" goes.
#pragma once

#include <base/wintypes.h>
#include <util/vemothread.h>

// File types.
inline constexpr int FILETYPE_AUDIO = 0;
inline constexpr int FILETYPE_VIDEO = 1;
inline constexpr int FILETYPE_PICTURE = 2;
inline constexpr int FILETYPE_DOCUMENT = 3;
inline constexpr int FILETYPE_TEXT = 4;
inline constexpr int FILETYPE_PRESENTATION = 5;
inline constexpr int FILETYPE_SPREADSHEET = 6;
inline constexpr int FILETYPE_PDF = 7;
inline constexpr int FILETYPE_PLAYLIST = 8;
inline constexpr int FILETYPE_FOLDER = 9;
inline constexpr int FILETYPE_PROGRAM = 10;
inline constexpr int FILETYPE_UNKNOWN = 11;
inline constexpr int FILETYPE_COUNT = 12;

// Disk ids: 0 the internal storage, 1..10 the USB disks (31 stands for 1), 21..22 the SD cards
// (32 stands for 21).
inline constexpr int DISKID_NAND = 0;
inline constexpr int DISKID_USB = 1;
inline constexpr int DISKID_USB_LAST = 10;
inline constexpr int DISKID_USB_ALIAS = 31;
inline constexpr int DISKID_SD = 21;
inline constexpr int DISKID_SD_LAST = 22;
inline constexpr int DISKID_SD_ALIAS = 32;

// Flags of ShowBrowserDlg and ShowOpenDlg.
inline constexpr DWORD BROWSER_AUDIO = 0x1;
inline constexpr DWORD BROWSER_VIDEO = 0x2;
inline constexpr DWORD BROWSER_PROGRAMS = 0x20;
inline constexpr DWORD BROWSER_MODE_BROWSE = 0x1000000;
inline constexpr DWORD BROWSER_MODE_OPEN = 0x2000000;
inline constexpr DWORD BROWSER_SINGLE_SELECT = 0x4000000;
inline constexpr DWORD BROWSER_CLOSE = 0xFFFFFFFF;

class CFileSystem : public CVemoThread {
 public:
  CFileSystem() = default;
  // The monitor thread is not copied (see CVemoThread); the window is.
  CFileSystem(const CFileSystem&) = default;
  CFileSystem& operator=(const CFileSystem&) = default;

  // The root monitor's loop. The destructor, ThreadProc, StartMonitor and EndMonitor live together
  // in file_monitor.cpp: ThreadProc is declared first so the class's virtual table goes there.
  unsigned long ThreadProc() override;
  // Ends the monitor thread before the window member goes.
  ~CFileSystem() override;

  // ---- Types.
  // 1 when the upper-cased path ends with `extension` (given upper case with its dot, ".MP3").
  static int IsFileType(const wchar_t* path, const wchar_t* extension);
  // 1 when the path ends with one of the type's extensions; 0 for null or a type outside 0..11.
  static int IsFileType(const wchar_t* path, int type);
  // The first type from max(first, 0) to last (above 11 or negative: 11) whose extensions match;
  // FILETYPE_UNKNOWN when none does.
  static int GetFileType(const wchar_t* path, int first = 0, int last = FILETYPE_UNKNOWN);
  // 1 when a file or folder matches the path (wildcards allowed).
  static int FindFile(const wchar_t* path);
  // In KB, each file rounded down on its own; a folder sums its entries recursively.
  static DWORD GetFileSize(const wchar_t* path, int folder);

  // ---- Disks.
  static int GetUSBDiskCount();
  static int GetSDCardCount();
  // The disk's root folder; an empty text for ids outside the table. `out` holds MAX_PATH.
  static void GetDiskPath(wchar_t* out, int disk);
  static int FindDisk(int disk);
  // The next present disk after `current`, wrapping; `current` (or the first of the range when
  // it lies outside) when none is present.
  static int GetNextUSBDisk(int current);
  static int GetNextSDCard(int current);
  static int IsUSBDiskReady();
  static int IsSDCardReady();

  // ---- Dialogs.
  static int ShowBrowserDlg(DWORD flags);
  static int ShowOpenDlg(DWORD flags, int (*callback)(const wchar_t* path));
  // The information box: the title and text, Cancel only; closes itself after 3 s.
  static void ShowInfoDlg(const wchar_t* title, const wchar_t* text);
  // The full-screen help page; takes the icon over (it may be null).
  static void ShowHelpDlg(HBITMAP icon, const wchar_t* title, const wchar_t* text, COLORREF background);

  // ---- Root monitor.
  void StartMonitor(HWND window);
  void EndMonitor();

  // ---- Pictures.
  // 1 when the name is longer than 4 characters and ends with .jpg or .jpeg in any case.
  int IsPictureFile(wchar_t* name);
  // The first folder at or below `folder` holding a picture, written to `out` (MAX_PATH).
  int SearchPictures(const wchar_t* folder, wchar_t* out);
  // Drives the platform's image viewer to the folder.
  void ExplorePictures(const wchar_t* folder);
  // The first descendant window, depth first, of the class; null when none.
  HWND FindChildWnd(HWND parent, const wchar_t* className);

 protected:
  HWND monitor_window_ = nullptr;
};
