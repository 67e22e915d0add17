/*
 * Builds WAV images in memory as byte strings and writes them to disk. PutLe lays down the
 * little-endian numbers; FormatBody and ToneSamples produce chunk bodies, Chunk frames a body with
 * its id and size, and RiffWave joins the framed chunks under one header. MakeTone and MonoPcm16
 * run that sequence for complete files. Sizes and block align can be overridden without any
 * consistency check, which lets callers build malformed files.
 */
#include "wav_writer.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace vemo::wav {

namespace {

// Writes the low bytes of value, lowest first, and drops the rest: 0x1234 in 2 bytes becomes 34
// 12.
void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string FormatBody(uint16_t format, uint16_t channels, uint32_t sampleRate, uint16_t bitsPerSample,
                       std::optional<uint16_t> blockAlign) {
  // 16-bit stereo gives 2 * (16 / 8) = 4. A given align also feeds the byte rate below, so 44100
  // Hz with align 4 yields 176400.
  const uint16_t align = blockAlign.value_or(static_cast<uint16_t>(channels * (bitsPerSample / 8)));
  std::string body;
  PutLe(body, format, 2);
  PutLe(body, channels, 2);
  PutLe(body, sampleRate, 4);
  PutLe(body, uint64_t{sampleRate} * align, 4);
  PutLe(body, align, 2);
  PutLe(body, bitsPerSample, 2);
  return body;
}

std::string ToneSamples(const ToneSpec& spec) {
  // Multiplies before dividing so that short durations keep their frames: 8000 * 50 / 1000 is 400.
  // A fraction of a frame is dropped.
  const auto frames = static_cast<uint64_t>(spec.sampleRate) * spec.duration.count() / 1000;
  const int bytes = spec.bitsPerSample / 8;
  std::string out;
  out.reserve(frames * spec.channels * bytes);
  for (uint64_t i = 0; i < frames; ++i) {
    // The factor 0.5 holds peaks at half of full scale, so the rounded values below fit their
    // sample types.
    const double value = 0.5 * std::sin(2.0 * std::numbers::pi * spec.frequency * static_cast<double>(i) /
                                        static_cast<double>(spec.sampleRate));
    for (uint16_t c = 0; c < spec.channels; ++c) {
      switch (bytes) {
        case 1:  // 8-bit PCM is unsigned
          PutLe(out, static_cast<uint8_t>(128 + std::lround(value * 127)), 1);
          break;
        case 2: PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))), 2); break;
        case 4: PutLe(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 2147483647.0))), 4); break;
        default: throw std::invalid_argument("unsupported sample size");
      }
    }
  }
  return out;
}

std::string Chunk(std::string_view id, const std::string& body, std::optional<uint32_t> declaredSize) {
  std::string out(id);
  PutLe(out, declaredSize.value_or(static_cast<uint32_t>(body.size())), 4);
  out += body;
  // The pad byte is not counted in the size field: "abc" declares 3 but occupies 4. It depends on
  // the real body, not on declaredSize.
  if (body.size() % 2 != 0) out.push_back('\0');
  return out;
}

std::string RiffWave(const std::vector<std::string>& chunks) {
  std::string body = "WAVE";
  for (const auto& chunk : chunks) body += chunk;
  std::string out = "RIFF";
  // Counts "WAVE" and the chunks but not the 8 bytes before them, so a 60-byte file declares 52.
  PutLe(out, body.size(), 4);
  return out + body;
}

std::string MakeTone(const ToneSpec& spec) {
  return RiffWave({Chunk("fmt ", FormatBody(1, spec.channels, spec.sampleRate, spec.bitsPerSample)),
                   Chunk("data", ToneSamples(spec))});
}

std::string MonoPcm16(const std::vector<int16_t>& samples, uint32_t sampleRate) {
  std::string data;
  data.reserve(samples.size() * 2);
  for (const int16_t sample : samples) PutLe(data, static_cast<uint16_t>(sample), 2);
  return RiffWave({Chunk("fmt ", FormatBody(1, 1, sampleRate, 16)), Chunk("data", data)});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this test catches it too.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace vemo::wav
