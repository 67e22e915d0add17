// The video list the file browser hands over ("Video.list"): the play-list header, then the paths
// up to the end marker. The player reads the paths only; the trailer is not its business.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vemo::cinevo {

// A list is a few hundred paths at most; a file larger than this is read only this far.
constexpr std::size_t kMaxVideoListBytes = 4 * 1024 * 1024;

// The paths of a list with the header "Vemo Play List Version 1.3" (any case) up to
// "_end_of_playlist_" (any case) or the first string that cannot be read; nothing for another
// header.
std::vector<std::wstring> ReadVideoPlayList(std::span<const std::byte> bytes);

// What the bar shows for a path: the part after its last '\' or '/', the whole path without
// either, "No Video File" without a path.
std::wstring VideoFileTitle(const wchar_t* path);

}  // namespace vemo::cinevo
