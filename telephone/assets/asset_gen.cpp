// Writes the phone's sounds and wallpapers under OUTPUT_FOLDER/Telephone, in the layout of the
// home folder:
//   Tone/Ring/Ring1..4.wav, Tone/Sms/Tips1..3.wav, Tone/Dtmf/latched.wav and DTMF_*.wav,
//   Wallpaper/1 Sky.bmp .. 5 Plain.bmp
// Run by the build.
//
//   telephone-assetgen OUTPUT_FOLDER
#include <wav_writer.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "tones.h"
#include "wallpapers.h"

namespace {

using vemo::telephone::assets::Sound;

void WriteSounds(const std::filesystem::path& folder, const std::vector<Sound>& sounds) {
  for (const Sound& sound : sounds) {
    vemo::wav::WriteBytes(folder / (sound.name + ".wav"),
                          vemo::wav::MonoPcm16(sound.samples, vemo::telephone::assets::kToneRate));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: telephone-assetgen OUTPUT_FOLDER\n");
    return 2;
  }
  namespace assets = vemo::telephone::assets;
  const std::filesystem::path phone = std::filesystem::path(argv[1]) / "Telephone";
  try {
    WriteSounds(phone / "Tone" / "Ring", assets::RingTones());
    WriteSounds(phone / "Tone" / "Sms", assets::MessageTones());
    auto keys = assets::DtmfTones();
    keys.push_back(assets::KeyClick());
    WriteSounds(phone / "Tone" / "Dtmf", keys);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "telephone-assetgen: %s\n", error.what());
    return 1;
  }
  if (!assets::WriteWallpapers(phone / "Wallpaper")) {
    std::fprintf(stderr, "telephone-assetgen: cannot write the wallpapers\n");
    return 1;
  }
  return 0;
}
