/*
 * Checks the 12-byte RIFF/WAVE start, then steps from chunk to chunk until it meets the samples.
 * The format chunk has to come before the data chunk, because its frame size decides how many
 * sample bytes count. All reading goes through a callback, so the walk itself knows nothing of
 * files. ReadWavHeader supplies a callback over a stream that stays open until the parse returns.
 */
#include "wav_header.h"

#include <array>
#include <cstring>
#include <fstream>

namespace vemo::sound {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMaxSampleRate = 768000;
// A file with more chunks than this before its data is not a sound file we want to play.
constexpr int kMaxChunks = 64;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool ReadExactly(const ReadAtFn& readAt, uint64_t offset, void* out, size_t size) {
  return readAt(offset, out, size) == size;
}

bool IsSaneFormat(const WavInfo& info) {
  if (info.format != kFormatPcm && info.format != kFormatFloat && info.format != kFormatExtensible) return false;
  if (info.channels == 0 || info.channels > kMaxChannels) return false;
  if (info.sampleRate == 0 || info.sampleRate > kMaxSampleRate) return false;
  if (info.bitsPerSample == 0 || info.bitsPerSample > 64 || info.bitsPerSample % 8 != 0) return false;
  if (info.format == kFormatFloat && info.bitsPerSample != 32 && info.bitsPerSample != 64) return false;
  // Ties the fields together: 2 channels of 16 bits need a blockAlign of 4. Both factors are at
  // least 1 here, so an accepted blockAlign is never zero, and ParseWavHeader relies on that when
  // it divides by it.
  return info.blockAlign == info.channels * (info.bitsPerSample / 8);
}

}  // namespace

std::optional<WavInfo> ParseWavHeader(const ReadAtFn& readAt, uint64_t fileSize) {
  std::array<uint8_t, 12> riff{};
  if (fileSize < riff.size() || !ReadExactly(readAt, 0, riff.data(), riff.size())) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return std::nullopt;

  WavInfo info;
  bool haveFormat = false;
  uint64_t offset = riff.size();
  for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
    std::array<uint8_t, 8> header{};
    if (offset + header.size() > fileSize || !ReadExactly(readAt, offset, header.data(), header.size())) {
      return std::nullopt;  // no data chunk before the end
    }
    // Held in 64 bits so that adding a size near 4 GiB to an offset cannot wrap back into the
    // file.
    const uint64_t size = Le32(header.data() + 4);
    const uint64_t body = offset + header.size();
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<uint8_t, 16> format{};
      if (size < format.size() || body + format.size() > fileSize ||
          !ReadExactly(readAt, body, format.data(), format.size())) {
        return std::nullopt;
      }
      info.format = Le16(format.data());
      info.channels = Le16(format.data() + 2);
      info.sampleRate = Le32(format.data() + 4);
      info.blockAlign = Le16(format.data() + 12);
      info.bitsPerSample = Le16(format.data() + 14);
      if (!IsSaneFormat(info)) return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      const uint64_t present = std::min<uint64_t>(size, fileSize - std::min(fileSize, body));
      info.dataOffset = body;
      // Drops a partial last frame: 1001 bytes with a blockAlign of 4 count as 1000.
      info.dataBytes = present - present % info.blockAlign;
      if (info.dataBytes == 0) return std::nullopt;
      return info;
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26. An offset beyond the file
    // is caught by the bounds check of the next turn.
    offset = body + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

std::optional<WavInfo> ReadWavHeader(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto fileSize = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const ReadAtFn readAt = [&in](uint64_t offset, void* out, size_t size) -> size_t {
    // A read that came up short leaves the stream failed, and seekg does nothing on a failed
    // stream.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    return in ? size : static_cast<size_t>(in.gcount());
  };
  return ParseWavHeader(readAt, fileSize);
}

}  // namespace vemo::sound
