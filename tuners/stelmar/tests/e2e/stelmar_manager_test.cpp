// Stelmar beside the real Manager, with the MCU and the satellite receiver simulated: Manager passes
// the receiver's line state on to the MCU, and ends Stelmar in order.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <satsim/sat_simulator.h>

#include <cstdlib>

#include "manager_process_fixture.h"

namespace vemo::manager {
namespace {

class StelmarThroughManager : public ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    ASSERT_TRUE(sim_.IsReady());
    ::setenv("VEMO_COM5", sim_.DevicePath().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VEMO_COM5");
    ManagerProcessTest::TearDown();
  }
  satsim::SatSimulator sim_;
};

TEST_F(StelmarThroughManager, ReceiverLineStateReachesTheMcuAndCloseShutsTheReceiverDown) {
  auto manager = StartManager();
  Child stelmar(STELMAR_PROGRAM, {}, Log("stelmar.out"));
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_SATELLITE_TUNER) != nullptr; }, 20s))
      << ReadAll(Log("manager.log"));
  // The receiver hears the start-up; the MCU hears that the accessory line is on.
  EXPECT_GE(sim_.WaitForCode(0x26, 0, 10s), 0);
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$o+") >= 1; }, 10s));

  const std::size_t before = sim_.Received().size();
  CVemoCore::SendAppMsg(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT);
  EXPECT_GE(sim_.WaitForCode(0x21, before, 10s), 0);
  EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$o-") >= 1; }, 10s));
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_SATELLITE_TUNER) == APP_STATUS_NONE; }, 10s));
  EXPECT_EQ(stelmar.Wait(10s), std::optional<int>(0));
  EXPECT_TRUE(manager->Running());
}

}  // namespace
}  // namespace vemo::manager
