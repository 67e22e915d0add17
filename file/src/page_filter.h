// Which files a page of the browser lists. The browser's scan and the copy and delete workers
// (which take the same files inside a chosen folder) both ask here.
#pragma once

namespace vemo::file {

// Pages of the browser.
inline constexpr int kPageAudio = 0;
inline constexpr int kPageVideo = 1;
inline constexpr int kPagePhoto = 2;
inline constexpr int kPageOther = 3;
inline constexpr int kPageOverview = 4;
inline constexpr int kPagePrograms = 5;

// The FILETYPE_ a file gets in the page's listing, or -1 when the page does not list it. The
// programs page also takes executables without an extension (a regular file with an execute
// bit), so the path should name an existing file there.
int GetPageFileType(int page, const wchar_t* path);

inline bool PageListsFile(int page, const wchar_t* path) { return GetPageFileType(page, path) >= 0; }

}  // namespace vemo::file
