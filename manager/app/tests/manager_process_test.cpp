// Manager as a real process, headless, in a private session and root, with the MCU simulator and stub
// programs standing in for the unit's programs.
#include "manager_process_fixture.h"

namespace vemo::manager {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The home screen is painted, the MCU is asked for its version 100 ms later, and its temperature line
// comes back to Manager through Core.
TEST_F(ManagerProcessTest, StartsRegistersAndAsksTheMcuForItsVersion) {
  auto manager = StartManager();
  EXPECT_EQ(mcu_.CountReceived("$R"), 1u);
  EXPECT_TRUE(InWindowProcess([] { return CVemoCore::IsAppRunning(APP_ID_MANAGER) == 1; }));
  EXPECT_NE(CVemoCore::GetAppMainWnd(APP_ID_MANAGER), nullptr);
  EXPECT_TRUE(InWindowProcess([] { return CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT) == 1; }));
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_NONE);
}

// The driver sees the home screen before the phone is started, since starting it waits for it to
// register. The phone here says on Manager's output that it started, and ends.
TEST_F(ManagerProcessTest, PaintsTheHomeScreenBeforeItStartsThePhone) {
  const fs::path phone = session_.HostPath("Vemo/Telephone.exe");
  std::ofstream(phone) << "#!/bin/sh\necho 'phone started'\n";
  fs::permissions(phone, fs::perms::owner_all);
  auto manager = StartManager();
  ASSERT_TRUE(WaitUntil([&] { return ReadAll(Log("manager.log")).find("phone started") != std::string::npos; }, 10s));
  const std::string log = ReadAll(Log("manager.log"));
  EXPECT_LT(log.find(kHomePaintedLine), log.find("phone started")) << log;
  EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT));
  EXPECT_EQ(manager->Wait(10s), 0);
}

TEST_F(ManagerProcessTest, ASecondManagerRaisesTheFirstAndEnds) {
  auto first = StartManager();
  Child second(MANAGER_PROGRAM, {}, Log("second.log"));
  EXPECT_EQ(second.Wait(5s), 0);
  EXPECT_EQ(ReadAll(Log("second.log")).find(kHomePaintedLine), std::string::npos);
  EXPECT_TRUE(first->Running());
  EXPECT_TRUE(InWindowProcess([] { return CVemoCore::IsAppRunning(APP_ID_MANAGER) == 1; }));
}

// SIGTERM takes the exit of code 2: the programs Manager knows are ended with it.
TEST_F(ManagerProcessTest, TerminateEndsManagerAndItsPrograms) {
  auto manager = StartManager();
  Child radio(STUBAPP_PROGRAM, {"--id", "6", "--log", Log("radio.log").string()}, Log("radio.out"));
  ASSERT_TRUE(WaitUntil(RadioRegistered, 5s));
  manager->Signal(SIGTERM);
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_TRUE(radio.Wait(5s).has_value());
  EXPECT_NE(ReadAll(Log("radio.log")).find(" 2 "), std::string::npos) << ReadAll(Log("radio.log"));
}

// ACC off with Radio running: the word is written and Radio ended; the next start, 2 s in, starts
// Radio again (here the stub installed under Radio's name).
TEST_F(ManagerProcessTest, AccOffSavesRadioAndTheNextStartRestoresIt) {
  {
    auto manager = StartManager();
    Child radio(STUBAPP_PROGRAM, {"--id", "6"}, Log("radio.out"));
    ASSERT_TRUE(WaitUntil(RadioRegistered, 5s));
    mcu_.SendKey("ACC_OFF");
    const fs::path saved = session_.HostPath("NAND FLASH/Profile/AppStatus.dat");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved); }, 5s));
    EXPECT_EQ(ReadAll(saved), std::string("\x08\x00\x00\x00", 4));
    EXPECT_TRUE(radio.Wait(5s).has_value());
    test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    EXPECT_EQ(manager->Wait(10s), 0);
  }
  auto manager = StartManager("second.log");
  EXPECT_TRUE(WaitUntil(RadioRegistered, 8s)) << ReadAll(Log("second.log"));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND FLASH/Profile/AppStatus.dat")));
  test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_FALSE(WaitUntil(RadioRegistered, 0ms));
}

}  // namespace
}  // namespace vemo::manager
