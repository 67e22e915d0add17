/*
 * Decodes archived strings into playable paths and cuts a display name from one path; the two
 * functions share no state.
 */
#include "cinevo/video_list.h"

#include <base/archive.h>
#include <base/strings.h>

namespace vemo::cinevo {

namespace {
constexpr wchar_t kHeader[] = L"Vemo Play List Version 1.3";
constexpr wchar_t kEnd[] = L"_end_of_playlist_";
}  // namespace

std::vector<std::wstring> ReadVideoPlayList(std::span<const std::byte> bytes) {
  ArchiveReader reader(bytes.first(std::min(bytes.size(), kMaxVideoListBytes)));
  std::wstring text;
  if (!reader.ReadString(text) || !EqualsNoCase(text, kHeader)) return {};
  // The loop moves text out on each pass; the next ReadString fills it again before it is
  // compared.
  std::vector<std::wstring> paths;
  while (reader.ReadString(text) && !EqualsNoCase(text, kEnd)) paths.push_back(std::move(text));
  return paths;
}

std::wstring VideoFileTitle(const wchar_t* path) {
  if (path == nullptr) return L"No Video File";
  const std::wstring_view whole(path);
  // "\Films\a.mp4" gives 6, so the title is "a.mp4"; a path ending in a slash gives an empty
  // title.
  const std::size_t slash = whole.find_last_of(L"\\/");
  return std::wstring(slash == std::wstring_view::npos ? whole : whole.substr(slash + 1));
}

}  // namespace vemo::cinevo
