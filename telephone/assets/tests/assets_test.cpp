// The phone's sounds and wallpapers as the build made them: key tones that a DTMF decoder reads as
// their keys, ring and message tones that loop without clicks, and wallpapers of the view's size
// light enough for the schemes' dark text.
#include <gtest/gtest.h>
#include <imaging/imaging.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// The tests only read below this folder, so the generator must have filled its Tone and Wallpaper
// subfolders before they run.
const fs::path kPhone = PHONE_ASSETS_DIR;

struct Pcm {
  std::uint32_t rate = 0;
  std::vector<double> samples;  // -1..1
};

// Starts at the highest byte and shifts the lower ones in behind it, so 22 56 (hex) gives 0x5622 =
// 22050. The unsigned char cast keeps bytes from 0x80 up from sign-extending over the value. There
// is no bounds check: the caller must know that at + size lies within the bytes.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A mono 16-bit PCM file, walked chunk by chunk; nothing when it is anything else.
std::optional<Pcm> ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty and is turned away here too, so callers see one
  // kind of failure. The RIFF length at offset 4 is not looked at.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
  Pcm pcm;
  bool mono16 = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = Le(bytes, at + 4, 4);
    // A chunk that claims more bytes than the file holds means a truncated file. Stopping here
    // also keeps the sample loop below within the string.
    if (at + 8 + size > bytes.size()) return std::nullopt;
    if (id == "fmt ") {
      // Offsets count from the chunk header: the body starts at +8 with the format tag (1 is PCM),
      // then channels at +10, rate at +12 and bits per sample at +22.
      mono16 = Le(bytes, at + 8, 2) == 1 && Le(bytes, at + 10, 2) == 1 && Le(bytes, at + 22, 2) == 16;
      pcm.rate = Le(bytes, at + 12, 4);
    } else if (id == "data" && mono16) {
      // An odd last byte cannot form a sample and is dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        // The cast to int16_t brings back the sign that Le loses: 0x8000 becomes -32768 and so
        // exactly -1.0, while 0x7FFF stays just below 1.
        pcm.samples.push_back(static_cast<std::int16_t>(Le(bytes, at + 8 + i, 2)) / 32768.0);
      }
      return pcm;
    }
    // RIFF pads chunks to an even length without counting the pad byte in the size: a 5-byte chunk
    // takes 8 + 5 + 1 = 14 bytes. Without the pad the next id would be read one byte off.
    at += 8 + size + (size & 1);
  }
  // Also reached when the data chunk comes before a suitable format chunk, since it is then
  // skipped like an unknown one.
  return std::nullopt;
}

// The power of one frequency in the samples (Goertzel).
double Power(const Pcm& pcm, double frequency) {
  // One pass with two remembered values measures a single frequency, which is cheaper than a whole
  // spectrum for the seven that matter here.
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / pcm.rate);
  double previous = 0, beforePrevious = 0;
  for (const double sample : pcm.samples) {
    const double current = sample + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  // The result is a squared magnitude that grows with the number of samples, so it may be compared
  // only within one recording.
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

TEST(PhoneKeyTones, EachFileCarriesItsKeysRowAndColumnAboveEveryOtherDtmfFrequency) {
  constexpr double kRows[] = {697, 770, 852, 941};
  constexpr double kColumns[] = {1209, 1336, 1477};
  const std::pair<const char*, std::pair<int, int>> kKeys[] = {
      {"DTMF_1", {0, 0}}, {"DTMF_2", {0, 1}},    {"DTMF_3", {0, 2}}, {"DTMF_4", {1, 0}},
      {"DTMF_5", {1, 1}}, {"DTMF_6", {1, 2}},    {"DTMF_7", {2, 0}}, {"DTMF_8", {2, 1}},
      {"DTMF_9", {2, 2}}, {"DTMF_Star", {3, 0}}, {"DTMF_0", {3, 1}}, {"DTMF_Sharp", {3, 2}},
  };
  for (const auto& [name, cell] : kKeys) {
    SCOPED_TRACE(name);
    const auto pcm = ReadWav(kPhone / "Tone" / "Dtmf" / (std::string(name) + ".wav"));
    ASSERT_TRUE(pcm);
    // The generator truncates 0.150 * 22050 = 3307.5 to 3307 frames, so the length is near 150 ms
    // but not exact.
    EXPECT_NEAR(static_cast<double>(pcm->samples.size()) / pcm->rate, 0.150, 0.01);
    const double row = Power(*pcm, kRows[cell.first]);
    const double column = Power(*pcm, kColumns[cell.second]);
    // Rows are compared with rows and columns with columns. A factor of 50 in power is about 17
    // dB. A 150 ms tone separates frequencies some 7 Hz apart, far finer than the 73 Hz between
    // the closest rows.
    for (int r = 0; r < 4; ++r) {
      if (r != cell.first) {
        EXPECT_GT(row, 50 * Power(*pcm, kRows[r]));
      }
    }
    for (int c = 0; c < 3; ++c) {
      if (c != cell.second) {
        EXPECT_GT(column, 50 * Power(*pcm, kColumns[c]));
      }
    }
  }
}

TEST(PhoneTones, RingsAndMessageTonesHaveTheirLengthsAndStartAndEndSilentSoALoopDoesNotClick) {
  struct Case {
    const char* folder;
    const char* name;
    double minSeconds;
    double maxSeconds;
  };
  const Case kCases[] = {
      {"Ring", "Ring1", 3, 6},    {"Ring", "Ring2", 3, 6},         {"Ring", "Ring3", 3, 6},
      {"Ring", "Ring4", 3, 6},    {"Sms", "Tips1", 0.5, 1.5},      {"Sms", "Tips2", 0.5, 1.5},
      {"Sms", "Tips3", 0.5, 1.5}, {"Dtmf", "latched", 0.01, 0.05},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto pcm = ReadWav(kPhone / "Tone" / c.folder / (std::string(c.name) + ".wav"));
    ASSERT_TRUE(pcm);
    const double seconds = static_cast<double>(pcm->samples.size()) / pcm->rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // 0.01 of full scale is about 327 steps of 16 bits. The samples need not be exactly zero,
    // because a fade-out may stop one frame short of silence.
    EXPECT_LT(std::abs(pcm->samples.front()), 0.01);
    EXPECT_LT(std::abs(pcm->samples.back()), 0.01);
    double loudest = 0;
    for (const double s : pcm->samples) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.2) << "audible";
    EXPECT_LE(loudest, 1.0);
  }
}

TEST(PhoneWallpapers, FiveLightPicturesOfTheViewsSizeSortedSoTheFourthIsTheDefault) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kPhone / "Wallpaper")) names.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names must be sorted before the fourth
  // can be looked up.
  std::sort(names.begin(), names.end());
  // Stops the test before names[3] if files are missing; a stray extra file in the folder fails it
  // as well.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[3], "4 Mist.bmp");
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const auto decoded = vemo::imaging::DecodeFile(kPhone / "Wallpaper" / name);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.format, vemo::imaging::ImageFormat::Bmp);
    ASSERT_EQ(decoded.image.width(), 400);
    ASSERT_EQ(decoded.image.height(), 370);
    // Dark text must stand out anywhere: no pixel darker than a light grey.
    int darkest = 255;
    // Every fifth pixel each way gives 74 * 80 = 5920 samples, enough for pictures made of
    // gradients and large shapes.
    for (int y = 0; y < 370; y += 5) {
      for (int x = 0; x < 400; x += 5) {
        const COLORREF c = decoded.image.pixel(x, y);
        // The usual brightness weights add up to 1000, so white gives exactly 255 and the result
        // can be compared with the grey limit directly.
        darkest = std::min(darkest, (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000);
      }
    }
    EXPECT_GT(darkest, 170);
  }
}

}  // namespace
