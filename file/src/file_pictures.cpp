// Pictures: finding a folder that holds photos and driving the image viewer program to it.
#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>
#include <controls/edit.h>
#include <file/file_system.h>
#include <ipc/process.h>
#include <sys/clock.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <string>
#include <string_view>
#include <vector>

#include "folder_walk.h"
#include "opener.h"

namespace {

constexpr wchar_t kViewerTitle[] = L"Image Viewer";
constexpr wchar_t kViewerProgram[] = L"\\Windows\\ImageViewer.exe";
constexpr DWORD kViewerPollMs = 100;
constexpr DWORD kViewerWaitMs = 5000;
constexpr DWORD kViewerStepMs = 200;
// Window trees are shallow; the bound only keeps a malformed tree from exhausting the stack.
constexpr int kMaxWindowDepth = 64;

bool EndsWithNoCase(std::wstring_view text, std::wstring_view tail) {
  return text.size() >= tail.size() && vemo::EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool IsJpegName(std::wstring_view name) {
  return name.size() > 4 && (EndsWithNoCase(name, L".jpg") || EndsWithNoCase(name, L".jpeg"));
}

int SearchFolder(const std::wstring& folder, wchar_t* out, int depth) {
  std::vector<vemo::file::FolderEntry> entries;
  if (depth > vemo::file::kMaxFolderDepth || !vemo::file::ListFolder(folder, entries)) return 0;
  for (const vemo::file::FolderEntry& entry : entries) {
    if (entry.folder) {
      if (SearchFolder(entry.path, out, depth + 1)) return 1;
      continue;
    }
    if (entry.file && IsJpegName(vemo::file::LastComponent(entry.path))) {
      vemo::CopyText(folder, out, MAX_PATH);
      return 1;
    }
  }
  return 0;
}

HWND FindDescendant(HWND parent, std::wstring_view className, int depth) {
  if (depth > kMaxWindowDepth) return nullptr;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[256] = {};
    // Class names are matched without regard to case, as the window system registers them.
    if (GetClassName(child, name, 256) > 0 && vemo::EqualsNoCase(name, className)) return child;
    if (HWND found = FindDescendant(child, className, depth + 1)) return found;
  }
  return nullptr;
}

// The viewer program under the root when there is one; otherwise the configured opener is given
// the folder, which shows it in whatever viewer the desktop has.
void StartViewer(const wchar_t* folder) {
  PROCESS_INFORMATION process;
  STARTUPINFOW startup;
  startup.cb = sizeof startup;
  if (CreateProcessW(kViewerProgram, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return;
  }
  if (const auto host = vemo::ResolveAnyPath(folder)) vemo::file::StartOpener(*host);
}

HWND WaitForViewer() {
  for (DWORD waited = 0;; waited += kViewerPollMs) {
    if (HWND viewer = FindWindow(nullptr, kViewerTitle)) return viewer;
    if (waited >= kViewerWaitMs) return nullptr;
    Sleep(kViewerPollMs);
  }
}

}  // namespace

int CFileSystem::IsPictureFile(wchar_t* name) { return name != nullptr && IsJpegName(name) ? 1 : 0; }

int CFileSystem::SearchPictures(const wchar_t* folder, wchar_t* out) {
  if (folder == nullptr || out == nullptr) return 0;
  return SearchFolder(folder, out, 0);
}

void CFileSystem::ExplorePictures(const wchar_t* folder) {
  if (folder == nullptr) return;
  HWND viewer = FindWindow(nullptr, kViewerTitle);
  if (viewer != nullptr) {
    SetForegroundWindow(viewer);
  } else {
    StartViewer(folder);
    viewer = WaitForViewer();
    if (viewer == nullptr) return;
  }

  Sleep(kViewerStepMs);
  HWND combo = FindChildWnd(viewer, L"combobox");
  if (combo == nullptr) return;
  Sleep(kViewerStepMs);
  HWND edit = FindChildWnd(combo, L"Edit");
  if (edit == nullptr) return;
  Sleep(kViewerStepMs);
  SetFocus(edit);

  // The viewer's own thread reads the path as if typed into its address box, then Enter.
  PostMessage(edit, EM_SETSEL, 0, -1);
  for (const wchar_t* c = folder; *c != L'\0'; ++c) PostMessage(edit, WM_CHAR, static_cast<WPARAM>(*c), 1);
  PostMessage(edit, WM_SETFOCUS, 0, 0);
  PostMessage(edit, WM_CHAR, L'\r', 1);
  PostMessage(edit, WM_CHAR, L'\r', 1);
  PostMessage(edit, WM_KILLFOCUS, 0, 0);
}

HWND CFileSystem::FindChildWnd(HWND parent, const wchar_t* className) {
  if (parent == nullptr || className == nullptr) return nullptr;
  return FindDescendant(parent, className, 0);
}
