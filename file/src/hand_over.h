// Handing chosen files to the programs that play or show them: play lists for the players, one-line
// path files for the picture viewer and the memo, and the outside opener for everything else.
#pragma once

#include <file/file_items.h>

#include <span>

namespace vemo::file {

// Writes Last.list (page 0) or Video.list (page 1) from the selected items, in list order; a
// folder stands for the files of the page's type below it. The file is saved whole; only then,
// and only when it holds at least one path, Manager is told (CORE_CMD_MP3 or CORE_CMD_MP4).
// Returns the number of paths handed over (0 when nothing was saved or sent).
int WritePlayList(int page, std::span<const FILE_ITEM* const> selected);

// Hands one file over by its FILETYPE_: pictures and texts through Photo.path and Note.path, any
// other file to the outside opener (an information box says so when it cannot start).
// Returns 1 when the hand-over was made.
int LaunchFile(const wchar_t* path, int type);

}  // namespace vemo::file
