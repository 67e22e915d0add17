// Through the menus by keys: the selected row's look, the soft keys, the colour list with each row in
// its own scheme, the settings kept in "CellPhone.ini", and renaming the unit.
#include <core/vemocore.h>

#include <fstream>
#include <iterator>

#include "phone_fixture.h"
#include "phone_settings.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

// Drives the menus of an idle phone by key presses and checks three things: the screen reached,
// the pixels drawn and what was stored. WithIdlePhone brings the phone to its idle screen, shows
// it and then runs the test body. Menu rows are reached by counting Down presses from row 0, so
// inserting or moving a menu row breaks these counts. The two colour tables are indexed by scheme
// number and must stay in step with each other.
constexpr COLORREF kSchemeText[] = {0x5A3602, 0x006600, 0x00009A, 0xC800C8, 0x323232};
// A COLORREF holds blue in its high byte and red in its low one: 0xD6BE8E is red 8E, green BE,
// blue D6.
constexpr COLORREF kSchemeBack[] = {0xD6BE8E, 0xCCFFCD, 0x66CCFF, 0xFFCCFF, 0xCADFB9};

class MenuScreenTest : public PhoneScreenTest {
 protected:
  // A phone on its idle screen; with kind 300 the phone has been called up and the message saying so
  // has gone.
  static void WithIdlePhone(const std::function<void(Phone&)>& body, int kind = 200) {
    InChild([&] {
      CVemoSkins::Init();
      Phone phone(kind, 0x204);
      ASSERT_TRUE(phone.Open());
      ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
      if (kind == 300) {
        // The idle screen shows both before and after the connection message, so waiting for the
        // screen alone could succeed too early. The posted event comes first, then its handling,
        // then the wait for the idle screen.
        ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_CONNECTED) > 0; }, 5s));
        Pump();
        ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 5s)) << phone.ScreenText();
      }
      phone.dialog->ShowPhone(1);
      Pump();
      body(phone);
    });
  }
};

TEST_F(MenuScreenTest, TheMenuShowsTheSelectedRowInItsFillAndTheSoftKeysInTheTextColour) {
  WithIdlePhone([](Phone& phone) {
    CPhoneView& view = phone.View();
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_FUNCTION_LIST");
    view.OnKeypad(PHONE_KEY_DOWN);
    Pump();
    EXPECT_EQ(view.m_nSelectedRow, 1);
    // Rows are 52 pixels high and start at y 52, so row 1 begins at 104 and this point, y 107,
    // lies 3 pixels inside it.
    EXPECT_EQ(phone.ViewPixel(6, 52 + 52 + 3), CPhoneView::kSelectedFill) << "row 1 selected";
    EXPECT_EQ(phone.ViewPixel(6, 52 + 3), kSchemeBack[0]) << "row 0 not";
    EXPECT_EQ(phone.ViewPixel(20, 330), kSchemeText[0]) << "left soft key filled";
    EXPECT_EQ(phone.ViewPixel(380, 330), kSchemeText[0]) << "right soft key filled";
    // Up from the first row wraps to the last.
    view.OnKeypad(PHONE_KEY_UP);
    // From row 1 the first Up reaches row 0 and this second one wraps round.
    view.OnKeypad(PHONE_KEY_UP);
    EXPECT_EQ(view.m_nSelectedRow, view.m_nRowCount - 1);
    view.OnKeypad(PHONE_KEY_DOWN);
    EXPECT_EQ(view.m_nSelectedRow, 0);
    EXPECT_EQ(view.m_nTopRow, 0);
    view.OnKeypad(PHONE_KEY_HANGUP);
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN");
  });
}

TEST_F(MenuScreenTest, EachColourRowShowsItsSchemeAndAChosenSchemeIsKeptInTheSettingsFile) {
  WithIdlePhone([this](Phone& phone) {
    CPhoneView& view = phone.View();
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    for (int i = 0; i < 3; ++i) view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SETTING");
    view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SETTING_COLOR");
    view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKeypad(PHONE_KEY_DOWN);  // previews scheme 2
    Pump();
    for (int row = 0; row < 5; ++row) {
      // The selected row is drawn in the common fill, which hides its own scheme, so row 2 is the
      // one row whose background is not compared with the table.
      const COLORREF want = row == 2 ? CPhoneView::kSelectedFill : kSchemeBack[row];
      EXPECT_EQ(phone.ViewPixel(390, 52 + 52 * row + 3), want) << "row " << row;
    }
    EXPECT_EQ(phone.ViewPixel(20, 340), kSchemeText[2]) << "the soft keys take the previewed scheme";
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    EXPECT_EQ(phone.Screen(), L"State_SETTING");

    PHONE_SETTINGS saved;
    saved.colourScheme = 2;
    // The expected file is the default settings with only the scheme changed. The comparison is
    // byte for byte, so a change to any other setting fails here too.
    const auto want = WritePhoneSettings(saved);
    std::ifstream in(session_.HostPath("NAND FLASH/Profile/CellPhone.ini"), std::ios::binary);
    // The extra brackets round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(want.data()), want.size()));
  });
}

TEST_F(MenuScreenTest, TheBackKeyInTheColourListRestoresTheStoredColours) {
  WithIdlePhone([](Phone& phone) {
    CPhoneView& view = phone.View();
    view.Machine().SetState(view.States().settingColor());
    view.OnKeypad(PHONE_KEY_DOWN);
    // Moving the selection is enough to change the colours; nothing has been accepted yet.
    EXPECT_EQ(view.TextColour(), kSchemeText[1]);
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    EXPECT_EQ(phone.Screen(), L"State_SETTING");
    EXPECT_EQ(view.TextColour(), kSchemeText[0]);
    EXPECT_EQ(view.Settings().colourScheme, 0);
  });
}

TEST_F(MenuScreenTest, RenamingTheUnitStoresTheNameAndConfirms) {
  WithIdlePhone([](Phone& phone) {
    CPhoneView& view = phone.View();
    view.Machine().SetState(view.States().bluetooth());
    for (int i = 0; i < 4; ++i) view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_EDIT_TEXT");
    const std::wstring name = L"Car of twenty chars!";
    ASSERT_EQ(name.size(), 20u);
    view.SetEditText(name);
    Pump();
    EXPECT_EQ(view.LeftLabel(), 104) << "with text the left key accepts";
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    EXPECT_EQ(phone.Screen(), L"State_INFO");
    EXPECT_EQ(view.States().info()->text, CVemoSkins::GetString(299));
    // Zeroed so that a read which writes nothing compares as an empty name.
    wchar_t stored[PARAM_TEXT_CHARS] = {};
    CVemoCore::GetStrParam(L"bt_name", stored, PARAM_TEXT_CHARS, nullptr);
    EXPECT_EQ(std::wstring(stored), name);
    // The timed message returns to the Bluetooth menu.
    ASSERT_TRUE(phone.WaitScreen(L"State_BLUETOOTH", 3s));
  });
}

TEST_F(MenuScreenTest, ATextEntryBacksOutOneCharacterAtATimeThenLeaves) {
  WithIdlePhone([](Phone& phone) {
    CPhoneView& view = phone.View();
    view.Machine().SetState(view.States().bluetooth());
    for (int i = 0; i < 4; ++i) view.OnKeypad(PHONE_KEY_DOWN);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    view.OnKeypad(6);  // key 2 types its first letter
    Pump();
    EXPECT_EQ(view.EditText(), L"a");
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    Pump();
    EXPECT_EQ(phone.Screen(), L"State_EDIT_TEXT");
    EXPECT_EQ(view.EditText(), L"");
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    EXPECT_EQ(phone.Screen(), L"State_BLUETOOTH");
    // Leaving with the right key does not count as accepting the entry.
    EXPECT_EQ(view.States().deviceNameEntry()->accepted, 0);
  });
}

// Pair from the Bluetooth menu while a phone is connected: a kind-300 module lets that phone go so that
// another can pair, and the pairing screen stays up through the disconnection.
TEST_F(MenuScreenTest, OnePairReachesThePairingScreenWithAPhoneConnected) {
  for (const int kind : {300, 200}) {
    SCOPED_TRACE(kind);
    WithIdlePhone(
        [kind](Phone& phone) {
          CPhoneView& view = phone.View();
          if (kind == 200) {
            // WithIdlePhone waits for a connection only with kind 300, so kind 200 has to be
            // connected here.
            phone.simulator.ConnectPhone(kPhoneAddress);  // the phone reports itself
            ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_CONNECTED) > 0; }, 5s));
            Pump();
            ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 5s)) << phone.ScreenText();
          }
          ASSERT_TRUE(view.Engine().IsConnected());
          view.Machine().SetState(view.States().bluetooth());
          view.OnKey(PHONE_KEY_SOFT_LEFT);  // row 0: visible for pairing
          ASSERT_EQ(phone.Screen(), L"State_CONNECTABLE");
          if (kind == 300) {
            ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_DISCONNECTED) > 0; }, 5s));
            EXPECT_FALSE(view.Engine().IsConnected());
          }
          // Whatever the disconnection brings has time to show.
          PumpUntil([] { return false; }, 1500ms);
          // The condition of the wait above never holds, so messages are handled for the full 1.5
          // s before the screen is checked.
          EXPECT_EQ(phone.Screen(), L"State_CONNECTABLE");
          EXPECT_EQ(view.RightLabel(), 112);
          // A phone pairs and connects: the pairing screen ends with its name.
          btsim::SimPhone other;
          other.address = "665544332211";
          other.name = "Other phone";
          // The earlier connection has already been counted, so a wait for more than zero would
          // end at once; the new one must exceed this count.
          const int connected = phone.host.Posted(PHONE_EVENT_CONNECTED);
          phone.simulator.PairPhone(other);
          ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_CONNECTED) > connected; }, 5s));
          Pump();
          EXPECT_EQ(phone.Screen(), L"State_INFO");
        },
        kind);
  }
}

}  // namespace
}  // namespace vemo::telephone::testing
