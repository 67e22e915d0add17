/*
 * Checks how the set of running programs is packed into a status word, saved to a file, taken back
 * once and turned into restore codes. A fake registry plays both the core and the launcher, so the
 * tests choose what runs and read back what was closed and in which order. The file tests work in
 * the session's private root and look at the result through its host path, beside the functions
 * under test.
 */
#include "manager/app/app_status.h"

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace vemo::manager {
namespace {

// Programs that run, and one log of what was done to them, in order.
class Registry : public mcu::ICoreFacade, public ILauncherActions {
 public:
  std::set<int> running;
  std::vector<std::string> log;
  std::function<void()> onFirstAction;

  int SendAppMsg(int, LPARAM, DWORD) override { return 0; }
  // IsAppRunning and GetAppStatus answer from the same set, so the code under test may ask either
  // way. Ending a program is only logged and does not take it out of the set.
  bool IsAppRunning(int id) override { return running.contains(id); }
  DWORD GetAppStatus(int id) override { return running.contains(id) ? APP_STATUS_RUNNING : 0; }
  void SetAppStatus(int, DWORD) override {}
  void EndApp(int id) override { Act("end " + std::to_string(id)); }
  bool PostToAppWindow(int, UINT, WPARAM, LPARAM) override { return false; }
  int RunFunction(int) override { return 0; }
  int RunApplication(int, std::optional<std::wstring>, int) override { return 0; }
  void CloseNavigation() override { Act("close navigation"); }
  void BeginNaviVoice() override {}

 private:
  void Act(std::string what) {
    // The hook is emptied before it is called, so it runs once, and it runs before the first
    // action reaches the log.
    if (onFirstAction) std::exchange(onFirstAction, nullptr)();
    log.push_back(std::move(what));
  }
};

class AppStatusTest : public test::SessionTest {
 protected:
  std::wstring path_ = L"\\NAND FLASH\\Profile\\AppStatus.dat";
  std::filesystem::path Host() const { return session_.HostPath("NAND FLASH/Profile/AppStatus.dat"); }
};

TEST(AppStatusCodes, FollowTheRestoreOrderWhateverTheBitOrder) {
  EXPECT_EQ(RestoreCodes(0), std::vector<DWORD>{});
  EXPECT_EQ(RestoreCodes(kStatusRadio | kStatusDvd), (std::vector<DWORD>{23, 21}));
  // 0x7FF sets the lowest eleven bits, and each gives one code. Radio's 23 comes before the DVD's
  // 21 here too, as in the pair above.
  EXPECT_EQ(RestoreCodes(0x7FF), (std::vector<DWORD>{24, 88, 89, 22, 23, 87, 21, 26, 18, 20, 97}));
  EXPECT_EQ(RestoreCodes(kStatusCardMap | 0xFFFFF800), std::vector<DWORD>{89});  // unknown bits are ignored
}

TEST(AppStatusCollect, EachProgramAndVideoSourceGivesItsBit) {
  struct Case {
    std::set<int> running;
    int video;
    DWORD flags;
  };
  // Video source 0 adds no bit, while 1 to 4 each add their own to that of the running program. In
  // the last case the telephone and the video player run as well but leave no trace in the word.
  const Case cases[] = {
      {{}, 0, 0},
      {{APP_ID_NAVIGATION}, 0, kStatusNavigation},
      {{APP_ID_AUDIO_PLAYER}, 0, kStatusAudioPlayer},
      {{APP_ID_RADIO}, 1, kStatusRadio | kStatusDvd},
      {{APP_ID_PLAYER_DOCK}, 2, kStatusPlayerDock | kStatusTv},
      {{APP_ID_MAP_VIEWER}, 3, kStatusMapViewer | kStatusInput3},
      {{APP_ID_CARD_MAP}, 4, kStatusCardMap | kStatusChangerVideo},
      {{APP_ID_SATELLITE_TUNER, APP_ID_TELEPHONE, APP_ID_VIDEO_PLAYER}, 0, kStatusSatellite},
  };
  for (const Case& c : cases) {
    Registry registry;
    registry.running = c.running;
    EXPECT_EQ(CollectAppStatus(registry, c.video), c.flags) << "video " << c.video;
  }
}

// The word is on the disk before the first program is asked to close, and only the programs the
// restore starts again are ended (Stelmar and the map programs keep running).
TEST_F(AppStatusTest, SaveWritesTheWordBeforeClosingAnything) {
  Registry registry;
  registry.running = {APP_ID_NAVIGATION,  APP_ID_AUDIO_PLAYER, APP_ID_RADIO,
                      APP_ID_PLAYER_DOCK, APP_ID_MAP_VIEWER,   APP_ID_SATELLITE_TUNER};
  bool writtenFirst = false;
  // Looks at the disk at the moment of the first close. The flag also stays false if nothing is
  // ever closed, so the check below covers both.
  registry.onFirstAction = [&] { writtenFirst = std::filesystem::exists(Host()); };
  const DWORD flags = SaveAppStatus(registry, registry, 0, path_);
  EXPECT_EQ(flags, kStatusNavigation | kStatusAudioPlayer | kStatusRadio | kStatusPlayerDock | kStatusMapViewer |
                       kStatusSatellite);
  EXPECT_TRUE(writtenFirst);
  EXPECT_EQ(registry.log, (std::vector<std::string>{"close navigation", "end 1", "end 6", "end 27"}));

  std::ifstream in(Host(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The word is 0x0000054B, stored low byte first, with six bits set for the six programs. The
  // length is given because the literal holds zero bytes, at which a plain conversion would stop.
  EXPECT_EQ(bytes, std::string("\x4B\x05\x00\x00", 4));
}

TEST_F(AppStatusTest, NothingRunningWritesNoFileAndTheNextStartRestoresNothing) {
  Registry registry;
  EXPECT_EQ(SaveAppStatus(registry, registry, 0, path_), 0u);
  EXPECT_FALSE(std::filesystem::exists(Host()));
  EXPECT_EQ(TakeAppStatus(path_), std::nullopt);
}

TEST_F(AppStatusTest, TakeReadsTheWordOnceAndDeletesTheFile) {
  ASSERT_TRUE(WriteAppStatus(path_, kStatusRadio | kStatusDvd));
  EXPECT_EQ(TakeAppStatus(path_), kStatusRadio | kStatusDvd);
  EXPECT_FALSE(std::filesystem::exists(Host()));
  EXPECT_EQ(TakeAppStatus(path_), std::nullopt);
}

TEST_F(AppStatusTest, ACutFileRestoresNothingAndIsRemoved) {
  // Both contents, of 0 and 2 bytes, are shorter than the four-byte word.
  for (const std::string& content : {std::string(), std::string("\x08\x00", 2)}) {
    session_.WriteFile("NAND FLASH/Profile/AppStatus.dat", content);
    EXPECT_EQ(TakeAppStatus(path_), std::nullopt) << content.size() << " bytes";
    EXPECT_FALSE(std::filesystem::exists(Host()));
  }
}

TEST_F(AppStatusTest, AnUnwritableFolderLosesTheWordQuietly) {
  // A plain file in the folder's place makes the write fail whatever rights the test runs with.
  session_.WriteFile("NAND FLASH/Profile", "a file where the folder should be");
  EXPECT_FALSE(WriteAppStatus(path_, kStatusRadio));
  EXPECT_EQ(TakeAppStatus(path_), std::nullopt);
}

}  // namespace
}  // namespace vemo::manager
