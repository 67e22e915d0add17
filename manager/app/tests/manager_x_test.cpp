// Manager on a private X server, driven by real X clicks and keys (XTest), with the clock started at
// a fixed moment so that the calendar shows the same date on every run. The screenshots are kept in
// the build's artifacts folder.
#include <manager/home/button_record.h>
#include <support/xvfb.h>

#include <support/app_message.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_picture.h>
#include <support/x_screen.h>
#include "manager_process_fixture.h"

#include <array>

namespace vemo::manager {
namespace {

using test::Shot;
using test::XScreen;

// Saturday, 14 March 2026, 10:30:00 UTC.
constexpr const char* kFixedStart = "1773484200";

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

using test::ColoursIn;
std::size_t Differences(const Shot& a, const Shot& b, const RECT& rect) {
  return static_cast<std::size_t>(test::ChangedIn(a, b, rect));
}

constexpr RECT kScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr RECT kCalendar{10, 15, 790, 165};

class ManagerOnX : public ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    server_ = std::make_unique<test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    for (const auto& [name, value] : std::array<std::pair<const char*, std::string>, 3>{{
             {"DISPLAY", server_->display()},
             {"VEMO_DISPLAY", "x11"},
             {"VEMO_CLOCK_START", kFixedStart},
         }}) {
      const char* old = ::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      ::setenv(name, value.c_str(), 1);
    }
  }
  void TearDown() override {
    manager_.reset();
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ManagerProcessTest::TearDown();
  }

  void WriteLanguage(int language) {
    session_.WriteFile("Vemo/Config.ini", "language=\t\tint," + std::to_string(language) + "\r\n");
  }

  static constexpr test::SettleOptions kSettle{.limit = 30s};
  // The whole screen once two shots in a row agree.
  Shot Settle() {
    test::SettledShot settled = test::Settle(*screen_, kSettle);
    if (!settled.settled) ADD_FAILURE() << "the screen never settled";
    return std::move(settled.shot);
  }
  // Settles, keeps the shot as artifacts/manager_<name>.png and returns it.
  Shot Keep(const std::string& name) {
    Shot shot = Settle();
    EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / ("manager_" + name + ".png")));
    return shot;
  }
  // Settles until `done` holds for the shot, or fails after a while.
  Shot SettleUntil(const std::function<bool(const Shot&)>& done) {
    test::SettledShot settled = test::SettleUntil(*screen_, done, kSettle);
    EXPECT_TRUE(settled.settled);
    return std::move(settled.shot);
  }

  Shot StartHome(const std::string& name) {
    manager_ = StartManager();
    return Keep(name);
  }

  // Every home button shows its caption and icon over the background.
  static void ExpectHomeButtons(const Shot& shot) {
    for (const RECT& rect : home::kHomeRects) EXPECT_GT(ColoursIn(shot, rect), 8u) << rect.left << "," << rect.top;
  }
  static bool HomeButtonsAsIn(const Shot& shot, const Shot& home) {
    for (const RECT& rect : home::kHomeRects) {
      if (Differences(shot, home, rect) != 0) return false;
    }
    return true;
  }

  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<Child> manager_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The same moment in English and in Chinese: the version, the buttons and the calendar are drawn,
// and the calendar and the captions change with the language.
TEST_F(ManagerOnX, HomeScreenInEnglishAndChineseAtAFixedDate) {
  WriteLanguage(0);
  const Shot english = StartHome("home_en");
  ExpectHomeButtons(english);
  EXPECT_GT(ColoursIn(english, kVersionRect), 2u);
  EXPECT_GT(ColoursIn(english, kCalendar), 8u);
  EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT));
  ASSERT_EQ(manager_->Wait(15s), 0);

  WriteLanguage(1);
  const Shot chinese = StartHome("home_zh");
  ExpectHomeButtons(chinese);
  EXPECT_GT(Differences(english, chinese, kCalendar), 500u);
  for (const RECT& rect : home::kHomeRects) EXPECT_GT(Differences(english, chinese, rect), 100u);
}

// The version is a watermark on the lighter band at the top of the background: none of its ink
// lies beside the band, where it would read against the darker title band instead.
TEST_F(ManagerOnX, VersionTextLiesOnItsBand) {
  const Shot home = StartHome("home_version");
  const auto background = test::LoadSkinPicture(L"MAGR_MAIN");
  ASSERT_TRUE(background);
  const COLORREF band = background->At(kVersionRect.left, kVersionRect.top);
  int ink = 0;
  int offBand = 0;
  for (int y = kVersionRect.top; y < kVersionRect.bottom; ++y) {
    for (int x = kVersionRect.left; x < kVersionRect.right; ++x) {
      if (test::Near(home.At(x, y), background->At(x, y), 4)) continue;
      ++ink;
      if (background->At(x, y) != band) ++offBand;
    }
  }
  EXPECT_GT(ink, 30) << "no version text";
  EXPECT_EQ(offBand, 0) << "of " << ink << " pixels of the text";
}

// With no zone stored the home clock and date are the host's, from TZ, on either side of UTC; a zone
// the user stored holds across restarts whatever the host's zone. The fixed moment is 10:30 UTC on
// a Saturday: 06:30 in New York, 23:30 in Auckland, 18:30 in Beijing.
TEST_F(ManagerOnX, HomeClockIsTheHostsUntilTheUserStoresAZone) {
  const char* old = ::getenv("TZ");
  saved_.emplace_back("TZ", old ? std::optional<std::string>(old) : std::nullopt);
  const auto home = [this](const std::string& name) {
    const Shot shot = StartHome(name);
    EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT));
    EXPECT_EQ(manager_->Wait(15s), 0);
    return shot;
  };
  const auto storeZone = [this](int index) {
    session_.WriteFile("Vemo/Config.ini", "time_zone=\t\tint," + std::to_string(index) + "\r\n");
  };
  struct Case {
    const char* zone;
    int index;  // its entry in the zone list
  };
  for (const Case& c : {Case{"America/New_York", 13}, Case{"Pacific/Auckland", 69}}) {
    SCOPED_TRACE(c.zone);
    const std::string name = std::string(c.zone).substr(std::string(c.zone).find('/') + 1);
    // The settings as shipped. A zone left in the session's clock by an earlier run must not
    // outlive them.
    std::filesystem::copy_file(SHIPPED_CONFIG_INI, session_.HostPath("Vemo/Config.ini"),
                               std::filesystem::copy_options::overwrite_existing);
    ::setenv("TZ", c.zone, 1);
    const Shot host = home("zone_host_" + name);
    storeZone(c.index);
    ::setenv("TZ", "UTC", 1);
    const Shot chosen = home("zone_chosen_" + name);
    EXPECT_EQ(Differences(host, chosen, kCalendar), 0u);
    storeZone(53);
    ::setenv("TZ", c.zone, 1);
    const Shot beijing = home("zone_beijing_" + name);
    EXPECT_GT(Differences(host, beijing, kCalendar), 100u);
  }
}

// Standby hides the buttons over the standby background; leaving it shows them as before.
TEST_F(ManagerOnX, StandbyHidesTheButtonsAndComesBack) {
  const Shot home = StartHome("home");
  mcu_.SendKey("ST+");
  const Shot standby = SettleUntil([&](const Shot& shot) { return !HomeButtonsAsIn(shot, home); });
  EXPECT_TRUE(standby.SavePng(fs::path(ARTIFACT_DIR) / "manager_standby.png"));
  // Nothing of a button is left: its caption and icon were the only light pixels there.
  for (const RECT& rect : home::kHomeRects) {
    std::size_t light = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) {
        const COLORREF c = standby.At(x, y);
        light += GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 96 ? 1 : 0;
      }
    }
    EXPECT_EQ(light, 0u) << rect.left << "," << rect.top;
  }
  mcu_.SendKey("ST-");
  SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });
}

// A tap on Menu opens the menu screen, a tap on Files there the browser; the Home key closes both.
TEST_F(ManagerOnX, MenuOpensTheBrowserAndHomeClosesIt) {
  const Shot home = StartHome("home_before_menu");
  ASSERT_TRUE(screen_->Click(Centre(home::kHomeRects[5]).x, Centre(home::kHomeRects[5]).y));
  const Shot menu = SettleUntil([&](const Shot& shot) { return Differences(shot, home, kScreen) > 20000; });
  EXPECT_TRUE(menu.SavePng(fs::path(ARTIFACT_DIR) / "manager_menu.png"));
  for (const RECT& rect : home::kMenuRects) EXPECT_GT(ColoursIn(menu, rect), 8u);

  ASSERT_TRUE(screen_->Click(Centre(home::kMenuRects[4]).x, Centre(home::kMenuRects[4]).y));
  const Shot browser = SettleUntil([&](const Shot& shot) { return Differences(shot, menu, kScreen) > 20000; });
  EXPECT_TRUE(browser.SavePng(fs::path(ARTIFACT_DIR) / "manager_browser.png"));

  ASSERT_TRUE(screen_->Key(screen_->FocusedWindow(), "Home"));
  const Shot back = SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });
  EXPECT_TRUE(back.SavePng(fs::path(ARTIFACT_DIR) / "manager_home_after_browser.png"));
  EXPECT_TRUE(manager_->Running());
}

// The DRIVE box and a failed navigation start each show File's information box over the home
// screen, which closes by itself.
TEST_F(ManagerOnX, DriveBoxAndFailureBox) {
  const Shot home = StartHome("home_before_boxes");
  mcu_.SendKey("DRIVE");
  const Shot drive = SettleUntil([&](const Shot& shot) { return Differences(shot, home, kScreen) > 5000; });
  EXPECT_TRUE(drive.SavePng(fs::path(ARTIFACT_DIR) / "manager_drive_box.png"));
  SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });

  ASSERT_TRUE(screen_->Click(Centre(home::kHomeRects[0]).x, Centre(home::kHomeRects[0]).y));
  const Shot failure = SettleUntil([&](const Shot& shot) { return Differences(shot, home, kScreen) > 5000; });
  EXPECT_TRUE(failure.SavePng(fs::path(ARTIFACT_DIR) / "manager_failure_box.png"));
  EXPECT_GT(Differences(failure, drive, kScreen), 100u) << "the two boxes say different things";
  SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });
}

// The Network button of a unit without the network console says so, as navigation does.
TEST_F(ManagerOnX, NetworkButtonWithoutItsProgramShowsABox) {
  session_.WriteFile("Vemo/Programs.txt", "33, 1, \\NAND FLASH\\StoreTool\\StoreTool.exe\n");
  const Shot home = StartHome("home_before_network");
  ASSERT_TRUE(screen_->Click(Centre(home::kHomeRects[4]).x, Centre(home::kHomeRects[4]).y));
  const Shot box = SettleUntil([&](const Shot& shot) { return Differences(shot, home, kScreen) > 5000; });
  EXPECT_TRUE(box.SavePng(fs::path(ARTIFACT_DIR) / "manager_network_box.png"));
  SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });
}

// The menu's Notes and Games start programs the unit may not have: a tap on either says so (the
// menu closes on the tap, as for every program) instead of leaving the screen as it was.
TEST_F(ManagerOnX, MenuProgramsThatAreMissingShowABox) {
  const Shot home = StartHome("home_before_menu_programs");
  for (const auto& [index, name] : {std::pair{5, "notes"}, std::pair{6, "games"}}) {
    ASSERT_TRUE(screen_->Click(Centre(home::kHomeRects[5]).x, Centre(home::kHomeRects[5]).y)) << name;
    const Shot menu = SettleUntil([&](const Shot& shot) { return Differences(shot, home, kScreen) > 20000; });
    ASSERT_TRUE(screen_->Click(Centre(home::kMenuRects[index]).x, Centre(home::kMenuRects[index]).y)) << name;
    const Shot box = SettleUntil([&](const Shot& shot) {
      return Differences(shot, menu, kScreen) > 5000 && Differences(shot, home, kScreen) > 5000;
    });
    EXPECT_TRUE(box.SavePng(fs::path(ARTIFACT_DIR) / (std::string("manager_menu_") + name + "_box.png")));
    SettleUntil([&](const Shot& shot) { return HomeButtonsAsIn(shot, home); });
  }
}

}  // namespace
}  // namespace vemo::manager
