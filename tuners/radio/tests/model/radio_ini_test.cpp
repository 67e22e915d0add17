// Radio.ini: the bytes written, and what a missing, foreign, cut or damaged file loads.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <base/archive.h>
#include <base/strings.h>
#include <support/temp_file.h>

#include "fake_radio_host.h"

namespace radio_test {
namespace {

using Bytes = std::vector<std::byte>;

// Checks the stored form of the tuner model by writing it, loading it back and feeding it built or
// shortened data. The Fill functions put known presets into a model on a fake host, and MakeFile
// composes files with values a case needs. The layout is five header words, then a mask for AM and
// each of FM1 to FM4; a mask's high half is the selected index, and its low bits name the slots
// that follow it.
Bytes Hex(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}

Bytes ReadGolden(const char* name) {
  std::ifstream file(std::string(RADIO_GOLDEN_DIR) + "/" + name, std::ios::binary);
  // A missing file only records a failure here; the caller's comparison then runs against empty
  // data.
  EXPECT_TRUE(file) << name;
  std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Bytes bytes(data.size());
  std::memcpy(bytes.data(), data.data(), data.size());
  return bytes;
}

struct Tuner {
  // Must stay declared before tuner: members are built in this order, and the model is given a
  // reference to the host.
  FakeRadioHost host;
  CRadioTuner tuner{host};
};

void FillOneFm(CRadioTuner& t) {
  Store(t, BAND_FM2, 3, 10110, L"Radio Ten");
  t.Bank(BAND_FM2)[3].userNamed = 1;
  // Tune and SetBankIndex work on the current band, so it is chosen first.
  t.SetBand(BAND_FM2);
  t.Tune(10110);
  t.SetBankIndex(3);
}

// Stores six presets, the number the cut test ends on, and leaves an index in FM2 as well as in
// AM, the current band.
void FillMixed(CRadioTuner& t) {
  Store(t, BAND_AM, 0, 531, L"531 KHz");
  Store(t, BAND_AM, 5, 1620, L"\u4E2D\u592E");
  Store(t, BAND_FM1, 0, 8750, L" 87.5 MHz");
  Store(t, BAND_FM2, 0, 9000, L"A");
  Store(t, BAND_FM2, 3, 9100, L"B");
  Store(t, BAND_FM4, 5, 10800, std::wstring(32, L'x'));
  t.SetBand(BAND_FM2);
  t.SetBankIndex(3);
  t.SetBand(BAND_AM);
  t.SetBankIndex(5);
  t.Tune(1620);
}

TEST(RadioIniTest, WritesTheGoldenBytes) {
  {
    Tuner t;
    // A fresh model gives 40 bytes, five header words and five masks, as no slot is valid.
    EXPECT_EQ(t.tuner.Serialize(),
              Hex({0x31, 0x30, 0x44, 0x52, 0,    0,    0, 0, 0,    0,    0, 0, 0x01, 0,    0, 0, 0x2E, 0x22, 0, 0, 0, 0,
                   0xFF, 0xFF, 0,    0,    0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
  }
  {
    Tuner t;
    FillOneFm(t.tuner);
    const Bytes bytes = t.tuner.Serialize();
    EXPECT_EQ(bytes, ReadGolden("one_fm.ini"));
    // The FM2 block: mask 0x00030008, then 10110, named 1, the archive string.
    vemo::ArchiveReader in(bytes);
    std::uint32_t word = 0;
    // The eighth word is the FM2 mask, because the empty AM and FM1 masks have no slots behind
    // them. Its high half 3 is the index, and 8 is 1 << 3, the bit of slot 3.
    for (int i = 0; i < 8; ++i) in.ReadDword(word);
    EXPECT_EQ(word, 0x00030008u);
  }
  {
    Tuner t;
    FillMixed(t.tuner);
    EXPECT_EQ(t.tuner.Serialize(), ReadGolden("mixed.ini"));
  }
}

TEST(RadioIniTest, SavedFilesLoadBackWhole) {
  Tuner a;
  FillMixed(a.tuner);
  Store(a.tuner, BAND_FM2, 0, 9000, L"A");
  Tuner b;
  b.tuner.Deserialize(a.tuner.Serialize());
  EXPECT_EQ(b.tuner.Serialize(), a.tuner.Serialize());
  EXPECT_EQ(b.tuner.GetBand(), BAND_AM);
  EXPECT_EQ(b.tuner.GetFreq(), 1620);
  EXPECT_EQ(b.tuner.GetIndexOf(BAND_FM2), 3);
  EXPECT_EQ(b.tuner.Bank(BAND_AM)[5].name, L"\u4E2D\u592E");
  // The kind is not among a slot's stored fields, so it must come from the bank; ClampedCode
  // depends on it.
  EXPECT_EQ(b.tuner.Bank(BAND_AM)[5].band, PRESET_KIND_AM);
  EXPECT_EQ(b.tuner.Bank(BAND_FM4)[5].freq, 10800);

  const Bytes bytes = a.tuner.Serialize();
  vemo::ArchiveReader in(bytes);
  std::uint32_t word = 0;
  // Skips the header. In the mask that follows, 5 is the index and 0x21 is 0x01 + 0x20, slots 0
  // and 5.
  for (int i = 0; i < 5; ++i) in.ReadDword(word);
  // AM block: mask 0x00050021, two slots.
  std::uint32_t mask = 0;
  in.ReadDword(mask);
  EXPECT_EQ(mask, 0x00050021u);
}

// A file built field by field for the load cases.
struct FileBuilder {
  vemo::ArchiveWriter out;
  FileBuilder& Long(std::int32_t v) {
    out.WriteLong(v);
    return *this;
  }
  FileBuilder& Dword(std::uint32_t v) {
    out.WriteDword(v);
    return *this;
  }
  FileBuilder& Text(const std::wstring& s) {
    out.WriteString(s);
    return *this;
  }
  Bytes Take() { return out.Take(); }
};

// Header with band code and frequency, then five masks whose slots are filled from `slots`.
Bytes MakeFile(std::int32_t bandCode, std::int32_t freq, std::array<std::uint32_t, 5> masks, std::int32_t slotFreq,
               const std::wstring& name) {
  FileBuilder f;
  f.Dword(CRadioTuner::kFileMagic).Long(7).Long(8).Long(bandCode).Long(freq);
  for (std::uint32_t mask : masks) {
    f.Dword(mask);
    for (int slot = 0; slot < 6; ++slot) {
      // Only a slot whose bit is set has data: mask 0x00020007 writes slots 0, 1 and 2.
      if (mask & (1u << slot)) f.Long(slotFreq).Long(0).Text(name);
    }
  }
  return f.Take();
}

TEST(RadioIniTest, LoadCases) {
  struct Case {
    const char* what;
    Bytes file;
    int band, freq, amIndex, fm1Index;
    int validFm1;
  };
  const std::array<std::uint32_t, 5> none{0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
  // A frequency outside the plan is expected at the nearer limit: AM 5000 loads as 1620, FM 100 as
  // 8750. Index 9 names no slot and becomes -1, while index 5 is kept although its slot is empty.
  const std::vector<Case> cases = {
      {"empty", {}, BAND_FM1, 8750, -1, -1, 0},
      {"foreign magic", Hex({0x31, 0x30, 0x44, 0x53, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}), BAND_FM1, 8750, -1, -1, 0},
      {"band 7", MakeFile(7, 9000, none, 0, L""), BAND_FM, 9000, -1, -1, 0},
      {"band AM", MakeFile(0, 999, none, 0, L""), BAND_AM, 999, -1, -1, 0},
      {"AM beyond the plan", MakeFile(0, 5000, none, 0, L""), BAND_AM, 1620, -1, -1, 0},
      {"FM below the plan", MakeFile(1, 100, none, 0, L""), BAND_FM1, 8750, -1, -1, 0},
      {"mask 0xFFFF0000", MakeFile(1, 9000, {0xFFFF0000u, 0x00020007u, 0, 0, 0}, 9500, L"n"), BAND_FM1, 9000, -1, 2, 3},
      {"index 9", MakeFile(1, 9000, {0x00090000u, 0x00090001u, 0, 0, 0}, 9500, L"n"), BAND_FM1, 9000, -1, -1, 1},
      {"index 5 of an empty slot", MakeFile(2, 9000, {0x00050000u, 0x00050000u, 0, 0, 0}, 0, L""), BAND_FM2, 9000, 5, 5,
       0},
  };
  for (const Case& c : cases) {
    Tuner t;
    t.tuner.Deserialize(c.file);
    EXPECT_EQ(t.tuner.GetBand(), c.band) << c.what;
    EXPECT_EQ(t.tuner.GetFreq(), c.freq) << c.what;
    EXPECT_EQ(t.tuner.GetIndexOf(BAND_AM), c.amIndex) << c.what;
    EXPECT_EQ(t.tuner.GetIndexOf(BAND_FM1), c.fm1Index) << c.what;
    int valid = 0;
    for (int slot = 0; slot < 6; ++slot) valid += t.tuner.Bank(BAND_FM1)[slot].valid;
    EXPECT_EQ(valid, c.validFm1) << c.what;
  }
}

TEST(RadioIniTest, ACutFileKeepsWhatWasReadAndLeavesTheSlotBeingReadEmpty) {
  Tuner full;
  FillMixed(full.tuner);
  const Bytes bytes = full.tuner.Serialize();
  int lastValid = 0;
  // Runs from no bytes to the whole file, so cuts inside a mask or a name are tried too.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    Tuner t;
    t.tuner.Deserialize(std::span<const std::byte>(bytes.data(), cut));
    int valid = 0;
    for (int band : {BAND_AM, BAND_FM1, BAND_FM2, BAND_FM3, BAND_FM4}) {
      for (int slot = 0; slot < 6; ++slot) {
        const RADIO_PRESET& r = t.tuner.Bank(band)[slot];
        valid += r.valid;
        if (r.valid) {
          ASSERT_EQ(r.name, full.tuner.Bank(band)[slot].name) << "cut at " << cut;
          ASSERT_EQ(r.freq, full.tuner.Bank(band)[slot].freq) << "cut at " << cut;
        } else {
          // A slot cut in its middle must look untouched, not hold a frequency without a name.
          ASSERT_EQ(r.freq, 0) << "cut at " << cut;
          ASSERT_EQ(r.name, L"") << "cut at " << cut;
        }
      }
    }
    ASSERT_GE(valid, lastValid) << "a longer file never loads fewer presets; cut at " << cut;
    lastValid = valid;
    // The band code is the fourth header word, bytes 12 to 15, so it counts from 16 bytes on.
    ASSERT_EQ(t.tuner.GetBand(), cut >= 16 ? BAND_AM : BAND_FM1) << "cut at " << cut;
  }
  EXPECT_EQ(lastValid, 6);
}

TEST(RadioIniTest, LongNamesAreCutAndAHostileLengthReadsNothing) {
  Tuner t;
  // The second mask belongs to FM1, and its value 1 fills slot 0.
  t.tuner.Deserialize(MakeFile(1, 9000, {0, 1, 0, 0, 0}, 9500, std::wstring(40, L'n')));
  EXPECT_EQ(t.tuner.Bank(BAND_FM1)[0].name, std::wstring(32, L'n'));

  // A length of 0x7FFFFFFF units with a few bytes behind it.
  FileBuilder f;
  f.Dword(CRadioTuner::kFileMagic).Long(0).Long(0).Long(1).Long(9000).Dword(0).Dword(1).Long(9500).Long(0);
  Bytes bytes = f.Take();
  for (int b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x61, 0x00}) {
    bytes.push_back(static_cast<std::byte>(b));
  }
  Tuner h;
  h.tuner.Deserialize(bytes);
  // The unreadable text leaves its slot empty, but the header read before it is kept.
  EXPECT_EQ(h.tuner.Bank(BAND_FM1)[0].valid, 0);
  EXPECT_EQ(h.tuner.GetFreq(), 9000);
}

TEST(RadioIniTest, SaveReplacesTheFileWholeAndLoadReadsIt) {
  vemo::test::TempFile file("radio", ".ini");
  Tuner a;
  a.tuner.SetFilePath(vemo::Utf8ToWide(file.String()));
  FillMixed(a.tuner);
  a.tuner.SaveFile();
  Tuner b;
  b.tuner.SetFilePath(a.tuner.FilePath());
  b.tuner.LoadFile();
  EXPECT_EQ(b.tuner.Serialize(), a.tuner.Serialize());
  // Nothing but the file is left in its folder.
  for (const auto& entry : std::filesystem::directory_iterator(file.Path().parent_path())) {
    // Looks for the file's name followed by a dot, so unrelated files in the folder do not fail
    // the test.
    EXPECT_EQ(entry.path().string().find(file.Path().filename().string() + "."), std::string::npos) << entry.path();
  }
  Tuner missing;
  missing.tuner.SetFilePath(L"/nonexistent/folder/Radio.ini");
  // Loading from a path that does not exist must leave the starting values, and saving there must
  // return normally.
  missing.tuner.LoadFile();
  missing.tuner.SaveFile();
  EXPECT_EQ(missing.tuner.GetFreq(), 8750);
}

}  // namespace
}  // namespace radio_test
