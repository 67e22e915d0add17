// The header of a RIFF WAVE file: checked before a file is handed to a pipeline, so that a file
// that is missing, not a WAV file or cut short fails at once instead of inside the pipeline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace vemo::sound {

struct WavInfo {
  uint16_t format = 0;  // 1 integer PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;  // bytes per frame of all channels
  uint16_t bitsPerSample = 0;
  uint64_t dataOffset = 0;  // first byte of the samples
  uint64_t dataBytes = 0;   // sample bytes present in the file (whole frames)
};

// Reads up to `size` bytes at `offset` into `out`; returns how many were read.
using ReadAtFn = std::function<size_t(uint64_t offset, void* out, size_t size)>;

// Walks the chunks of a file of `fileSize` bytes. Accepts PCM, float and extensible formats with
// sane fields and a data chunk holding at least one whole frame; a data chunk that claims more
// bytes than the file holds is taken for what is there. nullopt for anything else.
std::optional<WavInfo> ParseWavHeader(const ReadAtFn& readAt, uint64_t fileSize);

// The same for a file on disk; nullopt when it cannot be opened.
std::optional<WavInfo> ReadWavHeader(const std::filesystem::path& file);

}  // namespace vemo::sound
