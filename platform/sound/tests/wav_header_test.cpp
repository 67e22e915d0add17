/*
 * Checks ParseWavHeader against WAV images built in memory, and ReadWavHeader against real paths.
 * The images are put together from FormatBody, Chunk and RiffWave, so a case can spoil one field
 * or size and leave the rest well formed. Two tables feed parameterised tests through Parse: one
 * pairs images with the format, sample offset and sample length they must yield, the other lists
 * images that must yield nothing. The last test writes a tone to a temporary folder, which has to
 * exist until the folder itself has been tried as a file.
 */
#include "wav_header.h"

#include <wav_writer.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace vemo::wav;
using namespace std::string_literals;
using vemo::sound::ParseWavHeader;
using vemo::sound::WavInfo;

std::optional<WavInfo> Parse(const std::string& bytes) {
  const auto readAt = [&bytes](uint64_t offset, void* out, size_t size) -> size_t {
    // Handles offsets at or past the end first, because the unsigned subtraction below would
    // otherwise wrap to a huge count.
    if (offset >= bytes.size()) return 0;
    // A read that crosses the end is cut short, as with a file: 8 bytes asked at offset 40 of a
    // 44-byte string give 4.
    const size_t n = std::min<size_t>(size, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, n);
    return n;
  };
  return ParseWavHeader(readAt, bytes.size());
}

const std::string kFmt16 = Chunk("fmt ", FormatBody(1, 2, 44100, 16));
// Sixteen bytes make four frames of kFmt16, whose frame is 2 channels of 2 bytes.
const std::string kFourFrames(16, '\x10');

struct Accepted {
  const char* name;
  std::string bytes;
  uint16_t format;
  uint64_t dataOffset;
  uint64_t dataBytes;
};

class WavHeaderAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(WavHeaderAccepts, FindsFormatAndSamples) {
  const auto info = Parse(GetParam().bytes);
  // Stops the test here on an empty result, since the lines below dereference info.
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->format, GetParam().format);
  EXPECT_EQ(info->dataOffset, GetParam().dataOffset);
  EXPECT_EQ(info->dataBytes, GetParam().dataBytes);
}

// The canonical offset 44 is 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk
// header. A 40-byte format body moves it to 68, and a "LIST" chunk of 8 + 3 + 1 pad bytes moves it
// to 56. In the overlong case 18 bytes are present, which hold four whole 4-byte frames, so 16 are
// expected.
INSTANTIATE_TEST_SUITE_P(
    Files, WavHeaderAccepts,
    ::testing::Values(
        Accepted{"CanonicalPcm", RiffWave({kFmt16, Chunk("data", kFourFrames)}), 1, 44, 16},
        Accepted{"Float", RiffWave({Chunk("fmt ", FormatBody(3, 1, 48000, 32)), Chunk("data", kFourFrames)}), 3, 44,
                 16},
        // Extensible headers are longer than 16 bytes; the extra bytes are skipped.
        Accepted{"Extensible",
                 RiffWave({Chunk("fmt ", FormatBody(0xFFFE, 2, 44100, 16) + std::string(24, '\0')),
                           Chunk("data", kFourFrames)}),
                 0xFFFE, 68, 16},
        // An odd-sized chunk is followed by a pad byte.
        Accepted{"OddChunkBeforeData", RiffWave({kFmt16, Chunk("LIST", "abc"), Chunk("data", kFourFrames)}), 1, 56, 16},
        // A data size larger than the file is taken for the whole frames that are there.
        Accepted{"DataLongerThanFile", RiffWave({kFmt16, Chunk("data", kFourFrames + "xy", 100000)}), 1, 44, 16}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
  const char* name;
  std::string bytes;
};

class WavHeaderRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(WavHeaderRefuses, GivesNothing) { EXPECT_FALSE(Parse(GetParam().bytes).has_value()); }

// A well-formed file of 60 bytes, cut below at 10, 30 and 40: inside the RIFF header, inside the
// format body (which spans 20 to 36) and inside the data chunk's header.
const std::string kGood = RiffWave({kFmt16, Chunk("data", kFourFrames)});

// Cases that pass an explicit block align do so to isolate one fault: with no channels the derived
// value would be 0, and 12 bits would count as one byte. The "Avi" literal needs its s suffix, or
// the string would end at the first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, WavHeaderRefuses,
    ::testing::Values(
        Refused{"Empty", ""}, Refused{"Text", "This is not a sound file at all, just text.\n"},
        Refused{"Avi", "RIFF\x10\0\0\0AVI LIST\0\0\0\0"s}, Refused{"CutInRiffHeader", kGood.substr(0, 10)},
        Refused{"CutInFormat", kGood.substr(0, 30)}, Refused{"CutBeforeData", kGood.substr(0, 40)},
        Refused{"NoSamples", RiffWave({kFmt16, Chunk("data", "")})},
        Refused{"LessThanOneFrame", RiffWave({kFmt16, Chunk("data", "abc")})},
        Refused{"DataBeforeFormat", RiffWave({Chunk("data", kFourFrames), kFmt16})},
        Refused{"NoDataChunk", RiffWave({kFmt16, Chunk("LIST", "info")})},
        Refused{"ShortFormat",
                RiffWave({Chunk("fmt ", FormatBody(1, 1, 8000, 16).substr(0, 14)), Chunk("data", kFourFrames)})},
        Refused{"MuLaw", RiffWave({Chunk("fmt ", FormatBody(7, 1, 8000, 8)), Chunk("data", kFourFrames)})},
        Refused{"NoChannels", RiffWave({Chunk("fmt ", FormatBody(1, 0, 8000, 16, 2)), Chunk("data", kFourFrames)})},
        Refused{"NoRate", RiffWave({Chunk("fmt ", FormatBody(1, 1, 0, 16)), Chunk("data", kFourFrames)})},
        Refused{"OddBits", RiffWave({Chunk("fmt ", FormatBody(1, 1, 8000, 12, 2)), Chunk("data", kFourFrames)})},
        Refused{"WrongBlockAlign",
                RiffWave({Chunk("fmt ", FormatBody(1, 2, 8000, 16, 3)), Chunk("data", kFourFrames)})},
        // A chunk size that points far past the end must not be followed.
        Refused{"HugeChunkBeforeData",
                RiffWave({kFmt16, Chunk("LIST", "ab", 0xFFFFFFF0u), Chunk("data", kFourFrames)})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavHeaderFile, ReadsFilesAndRefusesFoldersAndMissingFiles) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("wav_header_test." + std::to_string(getpid()));
  WriteBytes(folder / "tone.wav", MakeTone({.duration = std::chrono::milliseconds(50)}));
  const auto info = vemo::sound::ReadWavHeader(folder / "tone.wav");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->sampleRate, 8000u);
  EXPECT_EQ(info->dataBytes, 800u);  // 400 frames of 16-bit mono
  EXPECT_FALSE(vemo::sound::ReadWavHeader(folder).has_value());
  EXPECT_FALSE(vemo::sound::ReadWavHeader(folder / "missing.wav").has_value());
  std::filesystem::remove_all(folder);
}

}  // namespace
