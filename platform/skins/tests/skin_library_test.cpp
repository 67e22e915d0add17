#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_store.h"
#include "skin_library.h"
#include "time_zones.h"

using namespace vemo::skins;

namespace {

// The store and the clock, as the library sees them.
class FakeHost : public vemo::skins::test::FakeStoreOf<SkinHost> {
 public:
  bool ApplyTimeZone(const std::string& ianaId) override {
    if (ianaId == refusedZone) return false;
    applied.push_back(ianaId);
    return true;
  }
  std::string HostTimeZone() override { return hostZone; }
  int HostUtcOffsetMinutes() override { return hostOffset; }
  // Standard offsets, as on a December day.
  std::optional<int> UtcOffsetMinutes(std::string_view ianaId) override {
    const int at = FindTimeZone(ianaId);
    if (at < 0) return std::nullopt;
    static const std::map<std::string_view, int> offsets{
        {"Etc/GMT+12", -720},  {"America/New_York", -300}, {"Europe/London", 0},   {"Atlantic/Reykjavik", 0},
        {"Europe/Berlin", 60}, {"Asia/Kolkata", 330},      {"Asia/Shanghai", 480}, {"Pacific/Auckland", 780}};
    const auto found = offsets.find(ianaId);
    return found == offsets.end() ? std::optional<int>(9999) : std::optional<int>(found->second);
  }

  std::vector<std::string> applied;
  std::string refusedZone = "(none)";
  std::string hostZone = "UTC";
  int hostOffset = 0;
};

class SkinLibraryTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    // Folder and file names in mixed case: lookups must not care.
    session_.WriteFile("Vemo/Skins/1/Images/MAGR_MAIN.png", "png-1");
    session_.WriteFile("Vemo/Skins/1/Images/close.PNG", "close-1");
    session_.WriteFile("Vemo/Skins/1/Images/Both.bmp", "bmp");
    session_.WriteFile("Vemo/Skins/1/Images/Both.png", "png");
    session_.WriteFile("Vemo/Skins/1/Images/notes.txt", "not an image");
    session_.WriteFile("Vemo/Skins/1/colours.txt", "0=0x00000001\n70=0x00F4EAE4\n");
    session_.WriteFile("Vemo/Skins/2/images/MAGR_MAIN.bmp", "bmp-2");
    session_.WriteFile("Vemo/Skins/2/COLOURS.TXT", "0=0x00000002\n");
    session_.WriteFile("Vemo/Strings/0.txt", "1\tEnglish\n68\tCannot start navigation: %s\n221\tTalking %02d:%02d\n");
    session_.WriteFile("Vemo/Strings/1.txt", "68\t无法启动导航：%d\n221\t通话中 %02d:%02d\n430\t(UTC-12:00) 西\n");
  }

  std::filesystem::path Image(const char* relative) { return session_.HostPath(relative); }

  FakeHost host_;
  SkinLibrary skins_{host_};
};

TEST_F(SkinLibraryTest, FindsImagesWithoutRegardToCase) {
  EXPECT_EQ(skins_.FindImage(L"MAGR_MAIN"), Image("Vemo/Skins/1/Images/MAGR_MAIN.png"));
  EXPECT_EQ(skins_.FindImage(L"magr_main"), Image("Vemo/Skins/1/Images/MAGR_MAIN.png"));
  EXPECT_EQ(skins_.FindImage(L"CLOSE"), Image("Vemo/Skins/1/Images/close.PNG"));
  EXPECT_EQ(skins_.FindImage(L"Close"), Image("Vemo/Skins/1/Images/close.PNG"));
  EXPECT_EQ(skins_.FindImage(L"BOTH"), Image("Vemo/Skins/1/Images/Both.png"));  // PNG before BMP
  EXPECT_EQ(skins_.FindImage(L"MIN"), std::nullopt);
  EXPECT_EQ(skins_.FindImage(L"notes"), std::nullopt);
}

TEST_F(SkinLibraryTest, RefusesNamesThatCouldLeaveTheSkinFolder) {
  for (const wchar_t* name : {L"", L"..\\Skins\\1\\Images\\CLOSE", L"../CLOSE", L"images/CLOSE", L"CLOSE.png"})
    EXPECT_EQ(skins_.FindImage(name), std::nullopt) << name;
}

TEST_F(SkinLibraryTest, SetSkinStoresTheNumberAndTellsEveryProgram) {
  EXPECT_EQ(skins_.GetSkinInfo()->crMainButton, 1u);
  EXPECT_EQ(skins_.GetSkinInfo()->crSetupListBk, 0x00F4EAE4u);
  const SKIN_INFO* info = skins_.GetSkinInfo();
  skins_.SetSkin(1);
  EXPECT_EQ(host_.params[kSelectedSkinParam], 2);
  EXPECT_EQ(host_.broadcasts, 1);
  EXPECT_EQ(skins_.GetSkin(), 1);
  EXPECT_EQ(skins_.GetSkinInfo(), info);  // the same record, rewritten
  EXPECT_EQ(info->crMainButton, 2u);
  EXPECT_EQ(info->crSetupListBk, 0x00FFFFFFu);  // not given by skin 2
  EXPECT_EQ(skins_.FindImage(L"MAGR_MAIN"), Image("Vemo/Skins/2/images/MAGR_MAIN.bmp"));
  EXPECT_EQ(skins_.FindImage(L"CLOSE"), std::nullopt);
}

TEST_F(SkinLibraryTest, SetSkinWithoutAFolderChangesNothing) {
  EXPECT_EQ(skins_.GetSkin(), 0);
  for (const int index : {-1, 2, 1000}) skins_.SetSkin(index);
  EXPECT_EQ(host_.params[kSelectedSkinParam], 1);
  EXPECT_EQ(host_.broadcasts, 0);
  EXPECT_EQ(skins_.GetSkin(), 0);
}

TEST_F(SkinLibraryTest, FollowsASelectionMadeByAnotherProgram) {
  EXPECT_EQ(skins_.GetSkinInfo()->crMainButton, 1u);
  host_.params[kSelectedSkinParam] = 2;  // another process stored it
  EXPECT_EQ(skins_.GetSkinInfo()->crMainButton, 2u);
  host_.params[kSelectedSkinParam] = 7;  // a skin that is not there: the first one serves
  EXPECT_EQ(skins_.GetSkinInfo()->crMainButton, 1u);
  EXPECT_TRUE(skins_.FindImage(L"CLOSE").has_value());
  host_.params[kLanguageParam] = 1;
  EXPECT_EQ(skins_.GetLanguage(), VEMO_LANG_CHINESE);
}

TEST_F(SkinLibraryTest, TextsComeFromTheLanguageThenFromEnglish) {
  EXPECT_STREQ(skins_.GetString(1), L"English");
  const wchar_t* english221 = skins_.GetString(221);
  skins_.SetLanguage(VEMO_LANG_CHINESE);
  EXPECT_EQ(host_.params[kLanguageParam], 1);
  EXPECT_EQ(host_.broadcasts, 1);
  EXPECT_STREQ(skins_.GetString(221), L"通话中 %02d:%02d");
  EXPECT_STREQ(skins_.GetString(1), L"English");  // missing in Chinese
  EXPECT_STREQ(skins_.GetString(430), L"(UTC-12:00) 西");
  EXPECT_STREQ(english221, L"Talking %02d:%02d");  // earlier texts stay valid
  const wchar_t* unknown = skins_.GetString(9999);
  ASSERT_NE(unknown, nullptr);
  EXPECT_STREQ(unknown, L"");
  skins_.SetLanguage(VEMO_LANG_HEBREW);  // no table at all
  EXPECT_STREQ(skins_.GetString(221), L"Talking %02d:%02d");
  // Another program's change shows at the very next text, without waiting.
  host_.params[kLanguageParam] = VEMO_LANG_CHINESE;
  EXPECT_STREQ(skins_.GetString(221), L"通话中 %02d:%02d");
}

TEST_F(SkinLibraryTest, TextsAloneStillFollowTheZoneWithinASecond) {
  EXPECT_STREQ(skins_.GetString(1), L"English");
  ASSERT_EQ(host_.applied.size(), 1u);
  host_.params[kTimeZoneParam] = 24;  // set by another program
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (host_.applied.size() == 1 && std::chrono::steady_clock::now() < deadline) {
    skins_.GetString(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(host_.applied.size(), 2u);
  EXPECT_EQ(host_.applied.back(), "Europe/London");
}

TEST_F(SkinLibraryTest, UnknownLanguagesAreRefusedOrReadAsEnglish) {
  for (const int language : {-1, static_cast<int>(VEMO_LANG_COUNT)}) skins_.SetLanguage(language);
  EXPECT_EQ(host_.broadcasts, 0);
  EXPECT_EQ(skins_.GetLanguage(), VEMO_LANG_ENGLISH);
  host_.params[kLanguageParam] = 77;  // a stored value from elsewhere
  EXPECT_EQ(skins_.GetLanguage(), VEMO_LANG_ENGLISH);
}

TEST_F(SkinLibraryTest, FormatsAreUsedOnlyWhenTheirConversionsMatch) {
  skins_.SetLanguage(VEMO_LANG_CHINESE);
  EXPECT_STREQ(skins_.GetFormatString(221, "dd"), L"通话中 %02d:%02d");
  // The Chinese 68 takes %d where callers pass a string: the English text serves instead.
  EXPECT_STREQ(skins_.GetFormatString(68, "s"), L"Cannot start navigation: %s");
  // Neither table fits: a plain format of the conversions alone.
  EXPECT_STREQ(skins_.GetFormatString(221, "sd"), L"%s %d");
  EXPECT_STREQ(skins_.GetFormatString(9999, "lds"), L"%ld %s");
  EXPECT_STREQ(skins_.GetFormatString(9999, "n"), L"");
  EXPECT_STREQ(skins_.GetFormatString(9999, ""), L"");
}

// A unit whose user never chose a zone follows the host's: nothing of the list is applied, and
// the list shows the host's entry. A zone the user applies is stored and holds.
TEST_F(SkinLibraryTest, WithoutAChosenZoneLocalTimeFollowsTheHostUntilOneIsApplied) {
  struct Case {
    const char* hostZone;
    int hostOffset;
    int shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"America/New_York", -300, 13},  // by name, west of UTC
           {"Pacific/Auckland", 780, 69},   // by name, far east
           {"Asia/Calcutta", 330, 46},      // another name of a listed zone: by offset
           {"UTC", 0, 24},                  // the first zone at UTC now
           {"EST5EDT", -300, 13},           // a rule rather than a name
           {"Pacific/Chatham", 825, -1},    // no entry at that offset
       }) {
    FakeHost host;
    host.hostZone = c.hostZone;
    host.hostOffset = c.hostOffset;
    SkinLibrary skins(host);
    EXPECT_EQ(skins.GetTimeZoneIndex(), c.shown) << c.hostZone;
    EXPECT_EQ(host.applied, std::vector<std::string>{""}) << c.hostZone;  // the host's zone, nothing else
    EXPECT_EQ(host.params[kTimeZoneParam], kHostTimeZone);
  }

  host_.hostZone = "America/New_York";
  host_.hostOffset = -300;
  EXPECT_EQ(skins_.GetTimeZoneIndex(), 13);
  skins_.SetTimeZone(24);
  EXPECT_EQ(host_.params[kTimeZoneParam], 24);
  EXPECT_EQ(host_.applied.back(), "Europe/London");
  EXPECT_EQ(skins_.GetTimeZoneIndex(), 24);
  EXPECT_EQ(host_.applied.size(), 2u);  // not applied twice

  // A later start with the stored choice applies it, whatever the host's zone.
  {
    FakeHost later;
    later.params[kTimeZoneParam] = 24;
    later.hostZone = "Asia/Shanghai";
    SkinLibrary skins(later);
    EXPECT_EQ(skins.GetTimeZoneIndex(), 24);
    EXPECT_EQ(later.applied, std::vector<std::string>{"Europe/London"});
  }

  host_.refusedZone = "Asia/Tokyo";
  skins_.SetTimeZone(58);
  skins_.SetTimeZone(-1);
  skins_.SetTimeZone(72);
  EXPECT_EQ(host_.params[kTimeZoneParam], 24);
  EXPECT_EQ(skins_.GetTimeZoneIndex(), 24);

  host_.params[kTimeZoneParam] = 4;  // set by another program
  EXPECT_EQ(skins_.GetTimeZoneIndex(), 4);
  EXPECT_EQ(host_.applied.back(), "America/Los_Angeles");
  host_.params[kTimeZoneParam] = 500;  // damage reads as no choice
  EXPECT_EQ(skins_.GetTimeZoneIndex(), 13);
  EXPECT_EQ(host_.applied.back(), "");
}

TEST(TimeZones, SeventyTwoZonesWithConsecutiveLabelsKnownToTheDatabase) {
  const auto zones = TimeZones();
  ASSERT_EQ(zones.size(), 72u);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    EXPECT_EQ(zones[i].stringId, 430 + static_cast<int>(i));
    EXPECT_EQ(FindTimeZone(zones[i].ianaId), static_cast<int>(i));
    const auto file = std::filesystem::path("/usr/share/zoneinfo") / std::string(zones[i].ianaId);
    if (std::filesystem::exists("/usr/share/zoneinfo")) {
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
  }
  EXPECT_EQ(FindTimeZone("Mars/Olympus"), -1);
}

}  // namespace
