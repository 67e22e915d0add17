#include "play_list_format.h"

#include <base/archive.h>

namespace vemo::file {

std::vector<std::byte> EncodePlayList(const std::vector<std::wstring>& paths) {
  ArchiveWriter writer;
  writer.WriteString(kPlayListHeader);
  for (const std::wstring& path : paths) writer.WriteString(path);
  writer.WriteString(kPlayListEnd);
  // Current index, resume position and play mode: the player fills them in.
  writer.WriteDword(0);
  writer.WriteDword(0);
  writer.WriteDword(0);
  return writer.Take();
}

std::vector<std::byte> EncodePathFile(std::wstring_view path) {
  ArchiveWriter writer;
  writer.WriteString(path);
  return writer.Take();
}

}  // namespace vemo::file
