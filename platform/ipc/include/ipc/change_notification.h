// Folder-change notifications with Win32 names, over inotify.
//
// FindFirstChangeNotification gives a waitable handle (WaitForSingleObject,
// WaitForMultipleObjects, MsgWaitForMultipleObjects) that becomes signalled when a change of one
// of the filter's kinds happens in the folder (and, with watchSubtree, in every folder below it).
// It stays signalled until FindNextChangeNotification re-arms it; changes that happen meanwhile are
// not lost: they signal it again after the re-arm. Removing or renaming the watched folder itself
// signals it too.
//
// Paths are virtual ("\", "\USB Disk") or host paths starting with '/'. Name changes of entries
// that are gone by the time the change is looked at count as both file and folder changes, and a
// link to a folder counts as a folder, since removable disks are links to their mount points.
#pragma once

#include <base/wintypes.h>

constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x00000001;
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x00000002;
constexpr DWORD FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x00000004;
constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x00000008;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x00000010;
constexpr DWORD FILE_NOTIFY_CHANGE_LAST_ACCESS = 0x00000020;
constexpr DWORD FILE_NOTIFY_CHANGE_CREATION = 0x00000040;
constexpr DWORD FILE_NOTIFY_CHANGE_SECURITY = 0x00000100;

// INVALID_HANDLE_VALUE on failure: ERROR_PATH_NOT_FOUND for a missing folder or a path that is
// not a folder, ERROR_INVALID_PARAMETER for an empty or unknown filter.
HANDLE FindFirstChangeNotificationW(LPCWSTR path, BOOL watchSubtree, DWORD filter);
// Re-arms the handle: it is signalled again at the next change.
BOOL FindNextChangeNotification(HANDLE handle);
BOOL FindCloseChangeNotification(HANDLE handle);

#define FindFirstChangeNotification FindFirstChangeNotificationW
