// Test media made by GStreamer when a test asks for them (never downloaded): short MP3, WMA, MP4
// and WMV files, a video without sound, and the tag bytes tests append by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vemo::test {

enum class MediaKind {
  Mp3,        // sine, MPEG audio layer 3
  Wma,        // sine, WMA in ASF with title and artist ("Wma Title", "Wma Artist")
  Mp4,        // 320x240 picture and MP3 sound in MP4
  Wmv,        // 320x240 picture and WMA sound in ASF
  VideoOnly,  // 640x480 solid-colour picture in MP4, no sound
  Latin1Mp3,  // sine MP3 whose ID3 version 1 tag a tag writer stored in Latin-1 ("Café" by "Zoë")
};

// Writes a file of the kind, `seconds` long, to `path`; false when GStreamer cannot make it here.
bool MakeMedia(MediaKind kind, const std::filesystem::path& path, double seconds = 1.0);

// The made file of the kind and length, kept for the whole test program in a folder removed at its
// exit; copied to `path`. Making each kind once keeps the suite quick.
bool CopyMedia(MediaKind kind, const std::filesystem::path& path, double seconds = 1.0);

// A 128-byte ID3 version 1 block with the given 30-byte fields (cut or padded with `pad`).
std::vector<std::uint8_t> Id3v1Block(const std::string& title, const std::string& artist, char pad = '\0');

// An ASF header with the content description holding the UTF-16LE title and author.
std::vector<std::uint8_t> AsfHeader(const std::u16string& title, const std::u16string& author);

}  // namespace vemo::test
