/*
 * Pins the settings file down to the byte and checks how the reader copes with damaged input. The
 * expected files are built by hand with Hex and Str, so the writer is not checked against itself.
 * TwoBanks supplies the filled settings that the golden, cut and altered files start from. One
 * test goes through the tuner instead, from received frames to the saved file.
 */
#include <stelmar/sat_ini.h>

#include "tuner_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vemo::stelmar::test {
namespace {

std::vector<std::byte> Hex(std::initializer_list<int> bytes) {
  std::vector<std::byte> out;
  for (int b : bytes) out.push_back(static_cast<std::byte>(b));
  return out;
}

void Append(std::vector<std::byte>& out, const std::vector<std::byte>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// An archive string of ASCII text: FF FE FF, length, UTF-16LE.
std::vector<std::byte> Str(std::string_view text) {
  // The length goes into a single byte, so this form suits only texts shorter than 255 characters.
  auto out = Hex({0xFF, 0xFE, 0xFF, static_cast<int>(text.size())});
  for (char c : text) Append(out, Hex({c, 0}));
  return out;
}

SatSettings TwoBanks() {
  SatSettings s;
  s.satType = 1;
  s.band = 2;
  s.channel = 40;
  // Cleared records carry channel 0 and every bank starts without a current slot, so only the
  // three presets below count.
  s.banks.ClearAll();
  auto set = [&](int bank, int slot, int channel, const wchar_t* name, const wchar_t* category) {
    SAT_PRESET& p = s.banks.At(bank, slot);
    p.channel = static_cast<std::uint8_t>(channel);
    p.SetName(name);
    p.SetCategory(category);
    p.valid = 1;
  };
  set(0, 1, 7, L"A", L"B");
  set(2, 0, 12, L"Rock", L"R");
  set(2, 5, 40, L"C", L"");
  s.banks.index = {1, -1, 5, -1};
  return s;
}

TEST(SatIni, GoldenFiles) {
  SatSettings empty;
  EXPECT_EQ(WriteSatIni(empty), Hex({0x31, 0x30, 0x4D, 0x58, 0,    0,    0, 0, 0,    0,    0, 0, 0x01, 0,   0,
                                     0xFF, 0xFF, 0,    0,    0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
  // 4 bytes each for magic, type and band, 1 for the channel and 4 for each of the four masks: 13
  // + 16 = 29.
  EXPECT_EQ(WriteSatIni(empty).size(), 29u);

  auto two = Hex({0x31, 0x30, 0x4D, 0x58, 1, 0, 0, 0, 2, 0, 0, 0, 40});
  // Low half 0x0002 marks slot 1 as valid, high half 1 makes it current, and the 7 is the channel
  // of its record.
  Append(two, Hex({0x02, 0, 1, 0, 7}));
  Append(two, Str("A"));
  Append(two, Str("B"));
  Append(two, Hex({0, 0, 0xFF, 0xFF}));
  // 0x21 has bits 0 and 5 set for the two valid slots, and the upper half names slot 5 as current.
  // The records follow in slot order, whichever is current.
  Append(two, Hex({0x21, 0, 5, 0, 12}));
  Append(two, Str("Rock"));
  Append(two, Str("R"));
  Append(two, Hex({40}));
  Append(two, Str("C"));
  Append(two, Str(""));
  Append(two, Hex({0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(WriteSatIni(TwoBanks()), two);

  // Writing the loaded settings again compares every stored field at once.
  SatSettings back;
  ASSERT_TRUE(ReadSatIni(two, back));
  EXPECT_EQ(WriteSatIni(back), two);
}

TEST_F(TunerTest, StoringWithDefaultTextsSavesThem) {
  tuner_->SetChannel(32);
  // Both frames end where their text would begin, so the tuner puts in its default texts, and
  // those are what the preset stores.
  tuner_->HandleFrame(Bytes{3, 0x21, 1, 32});
  tuner_->HandleFrame(Bytes{4, 0x22, 1, 32, 0});
  tuner_->StorePreset(0);
  std::ifstream in(IniFile(), std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto expected = Hex({0x31, 0x30, 0x4D, 0x58, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0x01, 0, 0, 0, 32});
  Append(expected, Str("No Station Name"));
  Append(expected, Str("No Station Type"));
  for (int b = 0; b < 3; ++b) Append(expected, Hex({0, 0, 0xFF, 0xFF}));
  EXPECT_EQ(std::as_bytes(std::span<const char>(raw)).size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), std::as_bytes(std::span<const char>(raw)).begin()));
}

TEST(SatIni, LoadCases) {
  const auto full = WriteSatIni(TwoBanks());
  struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    bool magic;
    std::int32_t type;
    int band;
    int channel;
    int validPresets;
  };
  auto cut = [&](std::size_t n) { return std::vector<std::byte>(full.begin(), full.begin() + n); };
  auto withBand = [&](int band) {
    auto b = full;
    // Byte 8 is the low byte of the band, after 4 bytes of magic and 4 of type. The reader passes
    // over a band of 9 but goes on with the fields behind it.
    b[8] = static_cast<std::byte>(band);
    return b;
  };
  auto hugeName = cut(18);  // magic, type, band, channel, mask of Band1, the channel of its preset
  // The name claims far more characters than follow, so reading it must fail and leave the preset
  // invalid.
  Append(hugeName, Hex({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 0}));
  auto foreign = full;
  foreign[0] = std::byte{0x30};
  // The cuts follow the field sizes: 13 bytes up to the channel, 4 for the mask, 1 for the
  // preset's channel and 6 for each one-letter text, so 30 bytes end the first bank. A cut at 20
  // falls inside the mark that opens the first name.
  const std::vector<Case> cases = {
      {"empty", {}, false, 0, 0, 1, 0},
      {"foreign", foreign, false, 0, 0, 1, 0},
      {"magic only", cut(4), true, 0, 0, 1, 0},
      {"cut in the band", cut(10), true, 1, 0, 1, 0},
      {"up to the channel", cut(13), true, 1, 2, 40, 0},
      {"cut in the first name", cut(20), true, 1, 2, 40, 0},
      {"first bank whole", cut(13 + 4 + 1 + 6 + 6), true, 1, 2, 40, 1},
      {"whole", full, true, 1, 2, 40, 3},
      {"band 9 keeps the band", withBand(9), true, 1, 0, 40, 3},
      {"huge text length", hugeName, true, 1, 2, 40, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SatSettings s;  // the defaults: type 0, Band1, channel 1, nothing stored
    EXPECT_EQ(ReadSatIni(c.bytes, s), c.magic);
    EXPECT_EQ(s.satType, c.type);
    EXPECT_EQ(s.band, c.band);
    EXPECT_EQ(s.channel, c.channel);
    int valid = 0;
    for (const auto& bank : s.banks.presets) {
      // valid is 0 or 1 here, so the sum counts the presets.
      for (const auto& p : bank) valid += p.valid;
    }
    EXPECT_EQ(valid, c.validPresets);
  }
  // Every cut point reads without harm and never yields more presets than the whole file.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SatSettings s;
    ReadSatIni(cut(n), s);
    int valid = 0;
    for (const auto& bank : s.banks.presets) {
      for (const auto& p : bank) valid += p.valid;
    }
    EXPECT_LE(valid, 3);
  }
}

TEST(SatIni, RecordsAreClearedLongTextsCutAndBadIndexesDropped) {
  SatSettings source = TwoBanks();
  // The writer stores an index as it is, so 7 reaches the upper half of the mask and the reader
  // has to turn it into -1.
  source.banks.index[1] = 7;  // not a slot
  auto bytes = WriteSatIni(source);
  // Replace "Rock" by a 40-character name.
  SatSettings longName = TwoBanks();
  auto withLong = WriteSatIni(longName);
  const auto rock = Str("Rock");
  auto at = std::search(withLong.begin(), withLong.end(), rock.begin(), rock.end());
  ASSERT_NE(at, withLong.end());
  auto forty = Hex({0xFF, 0xFE, 0xFF, 40});
  for (int i = 0; i < 40; ++i) Append(forty, Hex({'a' + i % 26, 0}));
  // The mark and length are replaced together with the characters, which keeps the records behind
  // the name readable. The insertion uses the iterator that erase returns.
  at = withLong.erase(at, at + static_cast<long>(rock.size()));
  withLong.insert(at, forty.begin(), forty.end());

  SatSettings loaded;  // records from construction carry channel 0xFF
  ASSERT_TRUE(ReadSatIni(withLong, loaded));
  // 40 characters are in the file, and the field keeps the first 32.
  EXPECT_EQ(std::wstring(loaded.banks.At(2, 0).name).size(), kPresetTextChars);
  EXPECT_EQ(loaded.banks.At(0, 0).channel, 0);  // cleared, not the 0xFF of a never-used slot
  EXPECT_EQ(loaded.banks.At(0, 0).valid, 0);

  SatSettings badIndex;
  ASSERT_TRUE(ReadSatIni(bytes, badIndex));
  EXPECT_EQ(badIndex.banks.index[1], -1);
}

}  // namespace
}  // namespace vemo::stelmar::test
