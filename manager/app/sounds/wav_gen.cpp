// Writes the device sounds Manager plays when a disk comes or goes: a short rising chime
// ("Plugin.wav") and a falling one ("Plugout.wav"), 16-bit mono PCM. Run by the build.
//
//   manager-wavgen OUTPUT_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Two notes of 150 ms each with a soft attack and decay.
std::string Chime(std::initializer_list<double> notes) {
  std::string samples;
  const std::uint32_t perNote = kRate * 150 / 1000;
  for (const double frequency : notes) {
    for (std::uint32_t i = 0; i < perNote; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double attack = std::fmin(1.0, i / (kRate * 0.005));
      const double envelope = attack * std::exp(-t * 12.0);
      const double value = 0.5 * envelope * std::sin(2 * kPi * frequency * t);
      Put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)));
    }
  }
  std::string wav = "RIFF";
  Put32(wav, static_cast<std::uint32_t>(36 + samples.size()));
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, kRate);
  Put32(wav, kRate * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, static_cast<std::uint32_t>(samples.size()));
  return wav + samples;
}

bool Write(const std::filesystem::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: manager-wavgen OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const bool ok =
      Write(folder / "Plugin.wav", Chime({880.0, 1318.5})) && Write(folder / "Plugout.wav", Chime({1318.5, 880.0}));
  return ok ? 0 : 1;
}
