// Writes the device sounds Manager plays when a disk comes or goes: a short rising chime
// ("Plugin.wav") and a falling one ("Plugout.wav"), 16-bit mono PCM. Run by the build.
//
//   manager-wavgen OUTPUT_FOLDER
#include <wav_writer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;

// Two notes of 150 ms each with a soft attack and decay.
std::vector<std::int16_t> Chime(std::initializer_list<double> notes) {
  std::vector<std::int16_t> samples;
  const std::uint32_t perNote = kRate * 150 / 1000;
  for (const double frequency : notes) {
    for (std::uint32_t i = 0; i < perNote; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::fmin(1.0, i / (kRate * 0.005));
      const double envelope = attack * std::exp(-t * 12.0);
      const double value = 0.5 * envelope * std::sin(2 * std::numbers::pi * frequency * t);
      samples.push_back(static_cast<std::int16_t>(value * 32767));
    }
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: manager-wavgen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    vemo::wav::WriteBytes(folder / "Plugin.wav", vemo::wav::MonoPcm16(Chime({880.0, 1318.5}), kRate));
    vemo::wav::WriteBytes(folder / "Plugout.wav", vemo::wav::MonoPcm16(Chime({1318.5, 880.0}), kRate));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "manager-wavgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
