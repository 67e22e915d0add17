/*
 * Checks the inventory readers by writing small texts to a temporary file and reading them back.
 * Well-formed text is compared field by field, and malformed text must throw std::runtime_error.
 * TempFile writes in its constructor and deletes in its destructor, so a reader has to run while
 * its object is alive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "inventory.h"

namespace fs = std::filesystem;
using namespace vemo::skingen;

namespace {

class TempFile {
 public:
  // The name comes from the seed and the current test, so two objects in one test share a path and
  // the later one overwrites the earlier text. Read each file before creating the next.
  explicit TempFile(const std::string& text)
      : path_(fs::temp_directory_path() /
              ("skingen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::ofstream(path_) << text;
  }
  // When objects share a path, the later removals find nothing, and fs::remove then returns false
  // without throwing.
  ~TempFile() { fs::remove(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

TEST(Inventory, ReadsNameSizeKindFocusArtAndChecks) {
  TempFile file(
      "# comment\n\n"
      "KEY_OK   96 70 button yes glyph=handset tint=0x0040D040\n"
      "MP4     800 85 scene  no  fill(0,0,800,2,0x00A05A28) @625,58=0x00381C0C\n");
  const auto specs = ReadInventory(file.path());
  // ASSERT rather than EXPECT, since the lines below index into the result.
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].name, "KEY_OK");
  EXPECT_EQ(specs[0].width, 96);
  EXPECT_EQ(specs[0].height, 70);
  EXPECT_EQ(specs[0].focus, FocusForm::Always);
  EXPECT_EQ(specs[0].Key(), ColourKey::Magenta);
  EXPECT_EQ(specs[0].Attribute("tint"), "0x0040D040");
  // A key must match whole: "tin" is only the start of "tint".
  EXPECT_EQ(specs[0].Attribute("tin"), std::nullopt);
  EXPECT_EQ(specs[1].Key(), ColourKey::None);
  ASSERT_EQ(specs[1].checks.size(), 1u);
  EXPECT_EQ(specs[1].checks[0].x, 625);
  EXPECT_EQ(specs[1].checks[0].colour, 0x00381C0Cu);
  // The @625,58 token went to checks, leaving the fill as the only art.
  EXPECT_EQ(specs[1].art.size(), 1u);
}

TEST(Inventory, RefusesMalformedLinesNamingTheLine) {
  const char* bad[] = {
      "A 10 10 button\n",                        // too few words
      "A 0 10 button no -\n",                    // empty size
      "A 10 10 sprite no -\n",                   // unknown kind
      "A 10 10 button maybe -\n",                // unknown focus word
      "A 10 10 scene no @10,0=0xFF\n",           // check outside the image
      "A 10 10 scene no @1,1=0x1000000\n",       // colour wider than a COLORREF
      "A 10 10 button no -\nA 5 5 icon no -\n",  // duplicate
  };
  for (const char* text : bad) {
    TempFile file(text);
    try {
      ReadInventory(file.path());
      // Reached only if the reader accepted the text; an exception of another type escapes the
      // catch and fails the test too.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(":"), std::string::npos);
    }
  }
}

TEST(Inventory, TextIdsAndColourWords) {
  TempFile ids("# x\n1\t-\n336\tsd\n");
  const auto list = ReadTextIds(ids.path());
  ASSERT_EQ(list.size(), 2u);
  // A lone "-" stands for no conversions and reads as an empty string.
  EXPECT_EQ(list[0].fields, "");
  EXPECT_EQ(list[1].fields, "sd");
  TempFile badIds("5\tx\n");
  EXPECT_THROW(ReadTextIds(badIds.path()), std::runtime_error);

  // Covers a CRLF ending, a gap between indexes and a decimal value in one file.
  TempFile colours("0=0x00FFEBDC\r\n70=15\n");
  const auto words = ReadColourWords(colours.path());
  EXPECT_EQ(words.at(0), 0x00FFEBDCu);
  EXPECT_EQ(words.at(70), 15u);
  TempFile badColours("x=1\n");
  EXPECT_THROW(ReadColourWords(badColours.path()), std::runtime_error);
}
