// The parameter store through CVemoCore: stores and lookups in the shared table, the file it saves.
#include "core_fixture.h"

#include "configfile.h"

#include <core/paramkeys.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace vemo::core::test {
namespace {

using ParamsTest = CoreSessionTest;

constexpr const wchar_t* kConfig = L"\\Vemo\\Config.ini";

// Binary mode keeps CR LF as stored. A missing file reads as an empty string, the same as an empty
// one.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ConfigFileTest : public ParamsTest {
 protected:
  // Saving needs a path remembered from a successful load, so each test starts by loading an empty
  // file, which counts as a success and leaves the table without entries.
  void SetUp() override {
    session_.WriteFile("Vemo/Config.ini", "");
    ASSERT_EQ(CVemoCore::LoadParams(kConfig), 1);
  }
  std::string Saved() const { return ReadBytes(session_.HostPath("Vemo/Config.ini")); }
};

// Eight keys are created, five of them with types that are saved. The temporary ones take slots
// too but leave no gap or blank line in the file.
TEST_F(ConfigFileTest, WritesSavedTypesInSlotOrderByteForByte) {
  // The read stores its default under the new name, so this key gets the first slot and the first
  // line of the file.
  EXPECT_EQ(CVemoCore::GetIntParam(L"radio_ta", 7), 7);
  // The length is in bytes at two per character, terminator included: five letters make 12, and
  // the 17 characters of the audio path below make 36.
  ASSERT_EQ(CVemoCore::SetParam(L"bt_name", PARAM_STRING, L"VM800", 12), 1);
  ASSERT_EQ(CVemoCore::SetParam(L"mcu_version", PARAM_TEMP_STRING, L"V1.2", 10), 1);
  const int slide = 1;
  ASSERT_EQ(CVemoCore::SetParam(L"slide", PARAM_TEMP_INT, &slide, 4), 1);
  const int bass = -5;
  ASSERT_EQ(CVemoCore::SetParam(L"audio_bass", PARAM_INT, &bass, 4), 1);
  wchar_t pin[PARAM_TEXT_CHARS] = {};
  EXPECT_EQ(CVemoCore::GetStrParam(L"bt_pin", pin, L"5807"), 0);
  const unsigned char media[26] = {1, 2, 3};
  ASSERT_EQ(CVemoCore::SetParam(L"media_info", PARAM_TEMP_DATA, media, sizeof media), 1);
  ASSERT_EQ(CVemoCore::SetParam(L"audio_path", PARAM_STRING, L"\\NAND Flash\\Audio", 36), 1);

  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  EXPECT_EQ(Saved(),
            "radio_ta=\t\tint,7\r\n"
            "bt_name=\t\tstring,\"VM800\"\r\n"
            "audio_bass=\t\tint,-5\r\n"
            "bt_pin=\t\tstring,\"5807\"\r\n"
            "audio_path=\t\tstring,\"\\NAND Flash\\Audio\"\r\n");

  // The file reads back into the same values.
  PARAM_INFO reloaded[PARAM_SLOT_COUNT]{};
  // Five, not eight: the temporary entries were never written.
  EXPECT_EQ(ParseConfigText(Saved(), ParamTable(reloaded)), 5);
  // Formatting the reloaded table must give the same bytes, which checks names, types, values and
  // order in one comparison.
  EXPECT_EQ(FormatConfigText(reloaded), Saved());
}

// Writing an existing name changes its type in place, and the type decides whether the entry is
// saved. Reading with GetIntParam leaves it temporary.
TEST_F(ConfigFileTest, KeyKeepsTheTypeOfItsLastWriter) {
  const int band = 2;
  ASSERT_EQ(CVemoCore::SetParam(L"radio_band", PARAM_TEMP_INT, &band, 4), 1);
  EXPECT_EQ(CVemoCore::GetIntParam(L"radio_band", 9), 2) << "found, so not created again";
  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  // The save succeeds with nothing to write and leaves an empty file.
  EXPECT_EQ(Saved(), "");
  ASSERT_EQ(CVemoCore::SetParam(L"radio_band", PARAM_INT, &band, 4), 1);
  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  EXPECT_EQ(Saved(), "radio_band=\t\tint,2\r\n");
}

TEST_F(ConfigFileTest, TextsInTheAnsiCodePage) {
  // Two characters and the terminator are 6 bytes in the table, while in the file each character
  // takes three bytes.
  ASSERT_EQ(CVemoCore::SetParam(L"skin1_chinese_name", PARAM_STRING, L"\u84dd\u8272", 6), 1);
  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  EXPECT_EQ(Saved(), "skin1_chinese_name=\t\tstring,\"\xe8\x93\x9d\xe8\x89\xb2\"\r\n");
}

// Built on ParamsTest, because ConfigFileTest would already have loaded a file and so made saving
// possible.
TEST_F(ParamsTest, SaveWithoutASuccessfulLoadFails) {
  EXPECT_EQ(CVemoCore::SaveParams(), 0);
  EXPECT_EQ(CVemoCore::LoadParams(L"\\Vemo\\Missing.ini"), 0);
  EXPECT_EQ(CVemoCore::SaveParams(), 0) << "a failed load remembers nothing";
  EXPECT_FALSE(std::filesystem::exists(session_.HostPath("Vemo/Missing.ini")));
}

// A repeated name is not merged: both entries keep their slots, lookups return the earlier value
// 1, and saving writes both back.
TEST_F(ParamsTest, LoadFillsSlotsFromTheFirstOnAndLookupsFindTheFirst) {
  session_.WriteFile("Vemo/Config.ini",
                     "radio_ta=\t\tint,1\r\n"
                     "bt_name=\t\tstring,\"Abcdef\"\r\n"
                     "radio_ta=\t\tint,5\r\n"
                     "radio_local=\t\tint,2");  // no CR LF: lost
  ASSERT_EQ(CVemoCore::LoadParams(kConfig), 1);
  EXPECT_EQ(CVemoCore::GetIntParam(L"radio_ta", 0), 1);
  wchar_t name[PARAM_TEXT_CHARS];
  EXPECT_EQ(CVemoCore::GetParam(L"bt_name", name), 14);
  EXPECT_STREQ(name, L"Abcdef");
  // The unfinished last line took no slot, so the save below also removes it from the file.
  EXPECT_EQ(CVemoCore::GetParam(L"radio_local", nullptr), 0);
  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  EXPECT_EQ(ReadBytes(session_.HostPath("Vemo/Config.ini")),
            "radio_ta=\t\tint,1\r\nbt_name=\t\tstring,\"Abcdef\"\r\nradio_ta=\t\tint,5\r\n");
}

TEST_F(ParamsTest, DefaultsAreCreatedOnFirstRead) {
  EXPECT_EQ(CVemoCore::GetIntParam(L"bt_module", -1), -1);
  int stored = 0;
  // A length of 4 shows that the read above really stored its default and did not just return it.
  EXPECT_EQ(CVemoCore::GetParam(L"bt_module", &stored), 4);
  EXPECT_EQ(stored, -1);

  wchar_t out[PARAM_TEXT_CHARS] = L"untouched";
  // Without a default, a missing key leaves the caller's buffer as it was.
  EXPECT_EQ(CVemoCore::GetStrParam(L"mcu_version", out, nullptr), 0);
  EXPECT_STREQ(out, L"untouched");
  EXPECT_EQ(CVemoCore::GetParam(L"mcu_version", nullptr), 0) << "nothing created without a default";

  // The result tells where the text came from: 0 when the default was used, 1 when the key was
  // found.
  EXPECT_EQ(CVemoCore::GetStrParam(L"bt_name", out, L"VM800"), 0);
  EXPECT_STREQ(out, L"VM800");
  // Overwritten so that the next check can pass only if the call fills the buffer from the table.
  wcscpy(out, L"x");
  EXPECT_EQ(CVemoCore::GetStrParam(L"bt_name", out, L"other"), 1);
  EXPECT_STREQ(out, L"VM800");
}

TEST_F(ParamsTest, LengthsAndNames) {
  const unsigned char bytes[300] = {};
  // Lengths from 1 to 256 bytes are accepted; 0, 257 and negative ones are refused.
  EXPECT_EQ(CVemoCore::SetParam(L"data", PARAM_TEMP_DATA, bytes, 0), 0);
  EXPECT_EQ(CVemoCore::SetParam(L"data", PARAM_TEMP_DATA, bytes, 257), 0);
  EXPECT_EQ(CVemoCore::SetParam(L"data", PARAM_TEMP_DATA, bytes, -4), 0);
  EXPECT_EQ(CVemoCore::SetParam(L"data", PARAM_TEMP_DATA, bytes, 256), 1);
  EXPECT_EQ(CVemoCore::GetParam(L"data", nullptr), 256);

  // Names are cut to 31 characters and found again by their cut form.
  const std::wstring longName(40, L'n');
  const int value = 12;
  ASSERT_EQ(CVemoCore::SetParam(longName.c_str(), PARAM_INT, &value, 4), 1);
  EXPECT_EQ(CVemoCore::GetIntParam(longName.c_str(), 0), 12);
  EXPECT_EQ(CVemoCore::GetIntParam(longName.substr(0, 31).c_str(), 0), 12);
  // Only whole names match: the 30-character beginning of a stored 31-character name is a
  // different key.
  EXPECT_EQ(CVemoCore::GetParam(longName.substr(0, 30).c_str(), nullptr), 0);

  // Text that would break its line of the file is refused, as are names that would.
  EXPECT_EQ(CVemoCore::SetParam(L"bt_name", PARAM_STRING, L"a\r\nb", 10), 0);
  // The check covers temporary texts as well, although they are not written to the file.
  EXPECT_EQ(CVemoCore::SetParam(L"debug", PARAM_TEMP_STRING, L"a\tb", 8), 0);
  // The first '=' ends the name in the file, so a name containing one would read back as something
  // else.
  EXPECT_EQ(CVemoCore::SetParam(L"a=b", PARAM_INT, &value, 4), 0);
  EXPECT_EQ(CVemoCore::SetParam(L"a\nb", PARAM_INT, &value, 4), 0);
  // A slot with an empty name counts as free, so such an entry could not be told from an unused
  // slot.
  EXPECT_EQ(CVemoCore::SetParam(L"", PARAM_INT, &value, 4), 0);
  // The refused text must not have created the key.
  EXPECT_EQ(CVemoCore::GetParam(L"bt_name", nullptr), 0);

  // A text is read no further than its length says, and kept terminated.
  ASSERT_EQ(CVemoCore::SetParam(L"bt_name", PARAM_STRING, L"abcdef", 8), 1);
  wchar_t text[PARAM_TEXT_CHARS];
  // 8 bytes are four characters: `abc` and the terminator, which replaces the `d` of the source.
  EXPECT_EQ(CVemoCore::GetParam(L"bt_name", text), 8);
  EXPECT_STREQ(text, L"abc");
  wchar_t small[3];
  // GetParam refuses a buffer that is too small instead of filling part of it.
  EXPECT_EQ(CVemoCore::GetParam(L"bt_name", small, sizeof small), 0) << "does not fit";
  // GetStrParam takes its size in characters and cuts instead: room for 3 gives two letters and
  // the terminator.
  EXPECT_EQ(CVemoCore::GetStrParam(L"bt_name", small, 3, nullptr), 1);
  EXPECT_STREQ(small, L"ab");
}

TEST_F(ParamsTest, TheTableHoldsSixtyFourNames) {
  for (int i = 0; i < PARAM_SLOT_COUNT; ++i) {
    const std::wstring name = L"key" + std::to_wstring(i);
    ASSERT_EQ(CVemoCore::SetParam(name.c_str(), PARAM_INT, &i, 4), 1) << i;
  }
  const int value = 99;
  // All 64 slots are taken, so a new name is refused, while a write to an existing one further
  // down needs no new slot.
  EXPECT_EQ(CVemoCore::SetParam(L"one_more", PARAM_INT, &value, 4), 0);
  EXPECT_EQ(CVemoCore::GetIntParam(L"one_more", 5), 5) << "the default, though it cannot be stored";
  EXPECT_EQ(CVemoCore::GetParam(L"one_more", nullptr), 0);
  EXPECT_EQ(CVemoCore::SetParam(L"key63", PARAM_INT, &value, 4), 1) << "a stored name still changes";
  EXPECT_EQ(CVemoCore::GetIntParam(L"key63", 0), 99);
}

TEST_F(ParamsTest, HomeAndProfilePaths) {
  EXPECT_STREQ(CVemoCore::GetHomePath(), L"\\Vemo");
  wchar_t out[MAX_PATH];
  CVemoCore::GetPath(out, L"Navigator.ini", 1);
  EXPECT_STREQ(out, L"\\Vemo\\Navigator.ini");
  // A path that starts with a backslash is already complete and is returned without the home path
  // in front.
  CVemoCore::GetPath(out, L"\\Storage Card\\x.exe", 1);
  EXPECT_STREQ(out, L"\\Storage Card\\x.exe");

  CVemoCore::SetHomePath(L"\\Storage Card\\Vemo");
  EXPECT_STREQ(CVemoCore::GetHomePath(), L"\\Storage Card\\Vemo");
  CVemoCore::GetPath(out, L"Config.ini", 1);
  EXPECT_STREQ(out, L"\\Storage Card\\Vemo\\Config.ini");
  // A null path is ignored and the earlier home path stays.
  CVemoCore::SetHomePath(nullptr);
  EXPECT_STREQ(CVemoCore::GetHomePath(), L"\\Storage Card\\Vemo");

  // Checked before the call, to show that GetPath itself creates the profile directory when its
  // last argument is 0.
  EXPECT_FALSE(std::filesystem::exists(session_.HostPath("NAND FLASH/Profile")));
  CVemoCore::GetPath(out, L"AppStatus.dat", 0);
  EXPECT_STREQ(out, L"\\NAND FLASH\\Profile\\AppStatus.dat");
  EXPECT_TRUE(std::filesystem::is_directory(session_.HostPath("NAND FLASH/Profile")));

  const std::wstring longHome(300, L'h');
  CVemoCore::SetHomePath(longHome.c_str());
  // The home path is cut to leave room for its terminator, unlike a combined path, which is given
  // up whole.
  EXPECT_EQ(std::wstring(CVemoCore::GetHomePath()), longHome.substr(0, MAX_PATH - 1));
  // A known text in the buffer shows that the failing call empties it rather than leaving it
  // alone.
  wcscpy(out, L"x");
  CVemoCore::GetPath(out, L"Config.ini", 1);
  EXPECT_STREQ(out, L"") << "a path that does not fit is not cut";
}

// Every key of the system is stored and found under its own name; the saved ones reach the file
// and come back with their type.
TEST_F(ConfigFileTest, EveryKeyOfTheSystemRoundTrips) {
  std::string expected;
  // Gives each key its own value, so two keys that shared a slot or were mixed up would show in
  // the saved text.
  int index = 0;
  for (const PARAM_KEY_INFO& key : PARAM_SYSTEM_KEYS) {
    SCOPED_TRACE(testing::Message() << key.name);
    // Strictly less, because the terminator needs a place as well. A longer name would be cut and
    // could then collide with another key.
    EXPECT_LT(std::wcslen(key.name), static_cast<std::size_t>(PARAM_NAME_CHARS));
    const std::string name(key.name, key.name + std::wcslen(key.name));
    if (key.type == PARAM_STRING || key.type == PARAM_TEMP_STRING) {
      const std::wstring text = L"text" + std::to_wstring(index);
      ASSERT_EQ(CVemoCore::SetParam(key.name, key.type, text.c_str(), static_cast<int>((text.size() + 1) * 2)), 1);
      // Only the saved types add a line, in table order, since each new key takes the next slot.
      if (key.type == PARAM_STRING) expected += name + "=\t\tstring,\"text" + std::to_string(index) + "\"\r\n";
    } else {
      // Every key that is not a text is stored as four bytes.
      ASSERT_EQ(CVemoCore::SetParam(key.name, key.type, &index, 4), 1);
      if (key.type == PARAM_INT) expected += name + "=\t\tint," + std::to_string(index) + "\r\n";
    }
    ++index;
  }
  ASSERT_EQ(CVemoCore::SaveParams(), 1);
  EXPECT_EQ(Saved(), expected);
  PARAM_INFO reloaded[PARAM_SLOT_COUNT]{};
  // The returned count is not needed: a missing or extra entry would change the formatted text
  // compared next.
  ParseConfigText(Saved(), ParamTable(reloaded));
  EXPECT_EQ(FormatConfigText(reloaded), expected);
}

}  // namespace
}  // namespace vemo::core::test
