// Calls against the simulated module: an incoming call answered and ended, one that stops ringing,
// one rejected, a dialled call with far-end ringing and key tones, and the codes Manager gets.
#include <core/core_cmd.h>

#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

class CallScreenTest : public PhoneScreenTest {
 protected:
  static void WithIdlePhone(int kind, const std::function<void(Phone&)>& body) {
    InChild([&] {
      CVemoSkins::Init();
      Phone phone(kind, 0x204);
      ASSERT_TRUE(phone.Open());
      ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
      body(phone);
    });
  }
};

// Both kinds of module: the call's audio comes to the unit once the call is taken, so Manager is
// told to switch to the phone and back.
TEST_F(CallScreenTest, AnIncomingCallRingsIsAnsweredAndEndsWithItsDurationAndLogEntry) {
  for (const int kind : {200, 300}) {
    SCOPED_TRACE(kind);
    WithIdlePhone(kind, [kind](Phone& phone) {
      const int received = phone.View().Engine().GetCallCount(CALL_LIST_RECEIVED);
      phone.simulator.IncomingCall("5550177", 2);
      ASSERT_TRUE(phone.WaitScreen(L"State_COMMING_CALL", 5s)) << phone.ScreenText();
      EXPECT_TRUE(phone.dialog->IsWindowVisible()) << "a call shows the hidden phone";
      ASSERT_TRUE(PumpUntil([&] { return phone.View().m_strCallerNumber == L"5550177"; }, 5s));
      ASSERT_FALSE(phone.sounds.played.empty());
      EXPECT_EQ(phone.sounds.played.back(), L"\\Vemo\\Telephone\\Tone\\Ring\\Ring1.wav (repeat)");
      EXPECT_NE(phone.sounds.playing, 0);

      phone.View().OnKeypad(PHONE_KEY_CALL);
      ASSERT_TRUE(phone.WaitScreen(L"State_TALKING", 5s)) << phone.ScreenText();
      EXPECT_EQ(phone.sounds.playing, 0) << "the ring stops with its screen";
      // The call's audio comes to the unit while it is talking.
      EXPECT_TRUE(PumpUntil(
          [&] {
            const auto codes = phone.host.CodesToManager();
            return std::find(codes.begin(), codes.end(), CORE_CMD_PHONE_AUDIO_ON) != codes.end();
          },
          3s));
      phone.View().OnKeypad(PHONE_KEY_HANGUP);
      ASSERT_TRUE(phone.WaitScreen(L"State_INFO", 5s)) << phone.ScreenText();
      // A kind-200 unit keeps its own log; a kind-300 unit's lists are what the phone sends when they
      // are fetched, on the phone's own time.
      if (kind == 200) {
        ASSERT_TRUE(
            PumpUntil([&] { return phone.View().Engine().GetCallCount(CALL_LIST_RECEIVED) == received + 1; }, 5s));
        EXPECT_EQ(phone.View().Engine().GetCallEntry(0, CALL_LIST_RECEIVED)->number, L"5550177");
      }

      const auto codes = phone.host.CodesToManager();
      EXPECT_EQ(std::count(codes.begin(), codes.end(), CORE_CMD_CALL_START), 2) << "ringing screen and talking";
      EXPECT_EQ(std::count(codes.begin(), codes.end(), CORE_CMD_CALL_END), 1);
      EXPECT_EQ(codes.back(), CORE_CMD_CALL_END);
      const auto audioOn = std::find(codes.begin(), codes.end(), CORE_CMD_PHONE_AUDIO_ON);
      ASSERT_NE(audioOn, codes.end()) << "the call's audio came on";
      EXPECT_EQ(std::count(codes.begin(), codes.end(), CORE_CMD_PHONE_AUDIO_ON), 1);
      EXPECT_EQ(std::find(audioOn, codes.end(), CORE_CMD_PHONE_AUDIO_OFF) - audioOn, 1) << "and went with the call";
    });
  }
}

TEST_F(CallScreenTest, ACallThatStopsRingingBecomesAMissedCallWithTheHandsetShown) {
  WithIdlePhone(200, [](Phone& phone) {
    const int missed = phone.View().m_nMissedCalls;
    phone.simulator.IncomingCall("5550188", 1);
    ASSERT_TRUE(phone.WaitScreen(L"State_COMMING_CALL", 5s));
    phone.simulator.RemoteHangsUp();
    ASSERT_TRUE(phone.WaitScreen(L"State_MISSING_CALL", 5s)) << phone.ScreenText();
    EXPECT_EQ(phone.View().m_nMissedCalls, missed + 1);
    EXPECT_EQ(phone.View().LeftLabel(), 208);
    phone.View().OnKey(PHONE_KEY_SOFT_RIGHT);
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN");
  });
}

TEST_F(CallScreenTest, RejectingAnIncomingCallStopsTheRingAndReturnsToTheIdleScreen) {
  WithIdlePhone(200, [](Phone& phone) {
    phone.simulator.IncomingCall("5550199", 2);
    ASSERT_TRUE(phone.WaitScreen(L"State_COMMING_CALL", 5s));
    phone.View().OnKey(PHONE_KEY_SOFT_RIGHT);
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN");
    EXPECT_EQ(phone.sounds.playing, 0);
  });
}

TEST_F(CallScreenTest, ADialledCallShowsFarEndRingingAndSendsKeyTonesWhileTalking) {
  WithIdlePhone(200, [](Phone& phone) {
    CPhoneView& view = phone.View();
    for (const int key : {4 + 5, 4 + 5, 4 + 5, 4 + 1}) {
      view.OnKeypad(key);
      Pump();  // the typed character arrives as a message
    }
    ASSERT_EQ(phone.Screen(), L"State_INPUT_NUMBER");
    EXPECT_EQ(view.EditText(), L"5551");
    view.OnKeypad(PHONE_KEY_CALL);
    ASSERT_EQ(phone.Screen(), L"State_DIALLING");
    ASSERT_TRUE(PumpUntil([&] { return view.States().dialling()->farEndRinging; }, 5s));
    phone.simulator.RemoteAnswers();
    ASSERT_TRUE(phone.WaitScreen(L"State_TALKING", 5s)) << phone.ScreenText();
    view.OnKeypad(4 + 7);
    view.OnKeypad(15);
    EXPECT_EQ(view.States().talking()->dtmf, L"7#");
    phone.simulator.RemoteHangsUp();
    ASSERT_TRUE(phone.WaitScreen(L"State_INFO", 5s)) << phone.ScreenText();
    EXPECT_EQ(view.Engine().GetCallEntry(0, CALL_LIST_DIALLED)->number, L"5551");
  });
}

}  // namespace
}  // namespace vemo::telephone::testing
