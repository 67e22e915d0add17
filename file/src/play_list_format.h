// The bytes of the hand-over files: play lists (version 1.3) and the one-path files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::file {

inline constexpr wchar_t kPlayListHeader[] = L"Vemo Play List Version 1.3";
inline constexpr wchar_t kPlayListEnd[] = L"_end_of_playlist_";

// Header, one archive string per path, the end marker and the trailer 0, 0, 0.
std::vector<std::byte> EncodePlayList(const std::vector<std::wstring>& paths);
// One archive string.
std::vector<std::byte> EncodePathFile(std::wstring_view path);

}  // namespace vemo::file
