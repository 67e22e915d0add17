// What the phone window answers from outside: suspend and resume, a number to dial from another
// program (idle line only), the line-state request, Escape and hiding.
#include <core/core_cmd.h>

#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

class WindowRequestTest : public PhoneScreenTest {
 protected:
  static void WithIdlePhone(const std::function<void(Phone&)>& body, int kind = 200) {
    InChild([&] {
      CVemoSkins::Init();
      Phone phone(kind, 0x204);
      ASSERT_TRUE(phone.Open());
      ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
      if (kind == 300) {
        // The unit calls the phone up at start; the message saying so comes and goes first.
        ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_CONNECTED) > 0; }, 5s));
        Pump();
        ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 5s)) << phone.ScreenText();
      }
      body(phone);
    });
  }
};

LRESULT SendDialRequest(HWND window, const std::wstring& number, std::size_t bytes) {
  std::u16string units(number.begin(), number.end());
  COPYDATASTRUCT data{RegisterWindowMessage(L"WM_CMD_DOCALL"), static_cast<DWORD>(bytes), units.data()};
  return ::SendMessage(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(WindowRequestTest, SuspendAnswers208WithItsValueAndResumeStartsAgain) {
  WithIdlePhone([](Phone& phone) {
    const HWND window = phone.dialog->GetSafeHwnd();
    ::SendMessage(window, WM_CORE_COMMAND, CORE_CMD_PHONE_SUSPEND, 77);
    EXPECT_TRUE(phone.View().Engine().IsSuspended());
    EXPECT_EQ(phone.Screen(), L"STATE_INITIALIZING");
    const auto sent = phone.host.sent;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), std::make_tuple(APP_ID_MANAGER, 77, CORE_CMD_PHONE_SUSPENDED));
    ::SendMessage(window, WM_CORE_COMMAND, CORE_CMD_PHONE_RESUME, 0);
    // Back up again: idle, or visible for pairing when the module lost the phone meanwhile.
    EXPECT_TRUE(
        PumpUntil([&] { return phone.Screen() == L"STATE_MAIN" || phone.Screen() == L"State_CONNECTABLE"; }, 20s))
        << phone.ScreenText();
  });
}

// Both kinds of module: the line is idle from the start, before any call.
TEST_F(WindowRequestTest, AnotherProgramDialsOnlyOnAnIdleLineAndLearnsTheLineState) {
  for (const int kind : {200, 300}) {
    SCOPED_TRACE(kind);
    WithIdlePhone(
        [](Phone& phone) {
          const HWND window = phone.dialog->GetSafeHwnd();
          const UINT stateRequest = RegisterWindowMessage(L"WM_REQ_GETSTATE_LINE");
          EXPECT_EQ(::SendMessage(window, stateRequest, 0, 0), 4) << "idle";
          SendDialRequest(window, L"5", 2);
          EXPECT_EQ(phone.Screen(), L"STATE_MAIN") << "two bytes carry no number";
          SendDialRequest(window, L"555-0142", 18);
          ASSERT_EQ(phone.Screen(), L"State_DIALLING");
          EXPECT_EQ(phone.View().States().dialling()->number, L"5550142");
          ASSERT_TRUE(PumpUntil([&] { return phone.View().Engine().GetState() != 1; }, 5s));
          EXPECT_EQ(::SendMessage(window, stateRequest, 0, 0), 1) << "in a call";
          SendDialRequest(window, L"5550199", 16);
          EXPECT_EQ(phone.View().States().dialling()->number, L"5550142") << "a call in progress is left alone";
        },
        kind);
  }
}

TEST_F(WindowRequestTest, EscapeBacksOutOfAScreenAndOnTheIdleScreenHidesThePhone) {
  WithIdlePhone([](Phone& phone) {
    phone.dialog->ShowPhone(1);
    Pump();
    ASSERT_TRUE(phone.dialog->IsWindowVisible());
    phone.View().OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_FUNCTION_LIST");
    phone.dialog->OnCancel();
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN");
    EXPECT_TRUE(phone.dialog->IsWindowVisible());
    phone.dialog->OnCancel();
    EXPECT_FALSE(phone.dialog->IsWindowVisible());
  });
}

}  // namespace
}  // namespace vemo::telephone::testing
