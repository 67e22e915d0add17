/*
 * Converts the player's track list to and from archive bytes: a header string, the paths, an end
 * marker, then the numbers. Writing uses the current header, while reading accepts the older one
 * as well and reports which it met.
 */
#include <media_engine/audio_engine.h>
#include <media_engine/play_list_file.h>

#include <base/archive.h>
#include <base/strings.h>

PlayListContent ParsePlayList(std::span<const std::byte> bytes) {
  PlayListContent content;
  vemo::ArchiveReader reader(bytes);
  std::wstring header;
  if (!reader.ReadString(header)) return content;
  if (vemo::EqualsNoCase(header, kAudioPlayListHeader)) {
    content.version = 13;
  } else if (vemo::EqualsNoCase(header, kAudioPlayListHeaderV12)) {
    content.version = 12;
  } else {
    return content;
  }
  std::wstring path;
  bool ended = false;
  while (reader.ReadString(path)) {
    if (path == kAudioPlayListEnd) {
      ended = true;
      break;
    }
    content.paths.push_back(path);
  }
  // Without the end marker the paths read so far are still returned, but no numbers are read.
  if (!ended) return content;
  // This order must match the WriteLong calls in EncodePlayList. Version 12 carries the index
  // alone; values_read tells the caller how many numbers were really there.
  std::int32_t* values[] = {&content.index, &content.seconds, &content.mode};
  const int wanted = content.version == 13 ? 3 : 1;
  for (int i = 0; i < wanted; ++i) {
    if (!reader.ReadLong(*values[i])) break;
    ++content.values_read;
  }
  return content;
}

std::vector<std::byte> EncodePlayList(const std::vector<std::wstring>& paths, std::int32_t index, std::int32_t seconds,
                                      std::int32_t mode) {
  vemo::ArchiveWriter writer;
  writer.WriteString(kAudioPlayListHeader);
  for (const auto& path : paths) writer.WriteString(path);
  writer.WriteString(kAudioPlayListEnd);
  writer.WriteLong(index);
  writer.WriteLong(seconds);
  writer.WriteLong(mode);
  return writer.Take();
}
