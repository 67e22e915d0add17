// WAV files made by the build and by tests: a sine tone in a canonical 44-byte header, and the pieces to build
// unusual or broken files chunk by chunk.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::wav {

struct ToneSpec {
  uint32_t sampleRate = 8000;
  uint16_t channels = 1;
  uint16_t bitsPerSample = 16;  // 8, 16 or 32 (integer PCM)
  std::chrono::milliseconds duration{100};
  double frequency = 440.0;
};

// The body of a "fmt " chunk (16 bytes); blockAlign and byteRate follow from the others unless
// blockAlign is given.
std::string FormatBody(uint16_t format, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                       std::optional<uint16_t> blockAlign = std::nullopt);
// Sine samples for the spec, little-endian, interleaved.
std::string ToneSamples(const ToneSpec& spec);
// A chunk: id, size (the body's length unless declared otherwise), body, pad byte when odd.
std::string Chunk(std::string_view id, const std::string& body, std::optional<uint32_t> declaredSize = std::nullopt);
// "RIFF", size, "WAVE" and the chunks.
std::string RiffWave(const std::vector<std::string>& chunks);

// A complete PCM tone file.
std::string MakeTone(const ToneSpec& spec);
// A complete mono 16-bit PCM file of these samples.
std::string MonoPcm16(const std::vector<int16_t>& samples, uint32_t sampleRate);
// Writes bytes to a host file, creating its folder.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace vemo::wav
