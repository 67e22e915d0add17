// The phone coming up against the simulated module: to the idle screen for both module kinds and
// firmware on either side of 0x203, and the failure screens.
#include <core/core_cmd.h>

#include "phone_fixture.h"

namespace vemo::telephone::testing {
namespace {

struct Module {
  int kind;
  int version;
};

// SetUp runs for each parameter pair, so every combination starts with its own copy of the skins
// and phone assets.
class PhoneStartTest : public PhoneScreenTest, public ::testing::WithParamInterface<Module> {};

TEST_P(PhoneStartTest, ComesUpToTheIdleScreen) {
  InChild([&] {
    CVemoSkins::Init();
    Phone phone(GetParam().kind, GetParam().version);
    ASSERT_TRUE(phone.simulator.IsReady());
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << "stuck in " << phone.ScreenText();
    // The dash stands for no screen: the first transition is recorded when the machine enters its
    // first state.
    EXPECT_EQ(phone.transitions.front(), L"- -> STATE_INITIALIZING");
    EXPECT_EQ(phone.View().LeftLabel(), 64);
  });
}

INSTANTIATE_TEST_SUITE_P(KindsAndFirmware, PhoneStartTest,
                         ::testing::Values(Module{300, 0x203}, Module{300, 0x204}, Module{200, 0x203},
                                           Module{200, 0x204}),
                         [](const auto& info) {
                           // googletest needs unique names of letters, digits and underscores. The
                           // version is printed in decimal, so 0x203 gives "Kind300Firmware515".
                           return "Kind" + std::to_string(info.param.kind) + "Firmware" +
                                  std::to_string(info.param.version);
                         });

TEST_F(PhoneScreenTest, AKind200ModuleInPairingModeOpensTheConnectableScreenWhoseBackKeyGoesIdle) {
  InChild([&] {
    CVemoSkins::Init();
    // The handset is still paired with the module but not connected, which is what leads to the
    // connectable screen instead of the idle one.
    Phone phone(200, 0x204, false);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"State_CONNECTABLE", 20s)) << phone.ScreenText();
    phone.View().OnKey(PHONE_KEY_SOFT_RIGHT);
    // Checked without pumping messages, so the key has to change the screen before OnKey returns.
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN");
  });
}

TEST_F(PhoneScreenTest, ASilentModuleShowsTheNoModuleTextWithoutARetry) {
  InChild([&] {
    CVemoSkins::Init();
    Phone phone(300, 0x204);
    // Silenced before Open, so the module is already mute when the window is created.
    phone.simulator.SetSilent(true);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_FAILUE", 30s));
    EXPECT_EQ(phone.View().RightLabel(), -1) << "no module: nothing to retry";
    phone.View().OnKey(PHONE_KEY_SOFT_RIGHT);
    // With no label on the right soft key, pressing it must leave the failure screen in place.
    EXPECT_EQ(phone.Screen(), L"STATE_FAILUE");
  });
}

TEST_F(PhoneScreenTest, WithoutADeviceTheStartFailsOnThePortAndOffersARetry) {
  InChild([&] {
    CVemoSkins::Init();
    // The constructor points VEMO_COM4 at the simulator, so the override below must come after it,
    // and before Open for the start to meet the missing device.
    Phone phone(300, 0x204);
    ::setenv("VEMO_COM4", (session_.Base() / "no-such-device").c_str(), 1);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_FAILUE"));
    // Unlike the silent module's -1, a port failure puts a label on the right soft key.
    EXPECT_EQ(phone.View().RightLabel(), 196);
    EXPECT_EQ(phone.View().Engine().GetStartErrorText(PHONE_START_PORT_ERROR), L"Open COM port error");
  });
}

}  // namespace
}  // namespace vemo::telephone::testing
