// The records the browser and the copy and delete dialog pass around: one listed entry, and one
// copy job. Paths are the system's device paths ("\USB Disk\Music\a.mp3"), at most 259 characters.
#pragma once

#include <base/wintypes.h>

// One entry of the browser's listing.
struct FILE_ITEM {
  wchar_t szName[MAX_PATH] = {};  // the shown name
  wchar_t szPath[MAX_PATH] = {};  // the full path
  int nType = 0;                  // FILETYPE_ (FILETYPE_FOLDER for a folder)
  int nImage = 0;                 // index into the list's image list
};

// One item of a copy: the source, the full target path and the source's type.
struct COPY_ITEM {
  wchar_t szSource[MAX_PATH] = {};
  wchar_t szTarget[MAX_PATH] = {};
  int nType = 0;  // FILETYPE_ (FILETYPE_FOLDER for a folder)
};
