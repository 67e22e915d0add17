// The view's long timers on a fake clock: a ring no longer reported ends as a missed call, failed
// reconnect attempts slow down, and a stalled download is given up. The module and the engine keep
// real time; only the window timers and the view's clock are driven, so minutes pass in moments.
#include <core/core_cmd.h>
#include <sys/clock.h>

#include <thread>

#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

constexpr DWORD kStepMs = 100;

class LongTimerTest : public PhoneScreenTest {
 protected:
  // The phone up on the idle screen, its view and window timers on `clock_`.
  static void WithPhone(int kind, bool connected, const std::function<void(Phone&, FakeClock&)>& body) {
    InChild([&] {
      CVemoSkins::Init();
      FakeClock clock;
      clock.SetTickCount(1'000'000);
      win::UseMessageClock(&clock);
      {
        Phone phone(kind, 0x204, connected, clock);
        ASSERT_TRUE(phone.Open());
        // The start-up waits on the module in real time; its own timers need the fake clock to move.
        ASSERT_TRUE(PumpUntil(
            [&] {
              clock.Advance(10);
              return phone.Screen() == L"STATE_MAIN";
            },
            20s))
            << phone.ScreenText();
        body(phone, clock);
      }
      win::UseMessageClock(nullptr);
    });
  }
};

// Lets fake time pass, handling whatever each step makes due.
void Pass(FakeClock& clock, DWORD ms) {
  for (DWORD passed = 0; passed < ms; passed += kStepMs) {
    clock.Advance(kStepMs);
    Pump();
  }
}

// Waits in real time until the engine has posted `count` events of `code`, then handles them.
bool AwaitPosted(Phone& phone, int code, int count) {
  const bool posted = PumpUntil([&] { return phone.host.Posted(code) >= count; }, 5s);
  Pump();
  return posted;
}

struct RingCase {
  const char* name;
  int kind;
  std::vector<DWORD> reportsAt;  // ms after the first report
  DWORD endsAt;                  // ms after the first report
};

TEST_F(LongTimerTest, ARingNoLongerReportedFor15SecondsEndsAsAMissedCall) {
  const RingCase cases[] = {
      {"one report, kind 200", 200, {0}, 15000},
      {"one report, kind 300", 300, {0}, 15000},
      {"reports 10 s apart restart the wait", 200, {0, 10000, 20000}, 35000},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    WithPhone(c.kind, true, [&](Phone& phone, FakeClock& clock) {
      CPhoneView& view = phone.View();
      const int missed = view.m_nMissedCalls;
      const int missedLogged = view.Engine().GetCallCount(CALL_LIST_MISSED);
      DWORD now = 0;
      int reports = phone.host.Posted(PHONE_EVENT_NUMBER);
      for (const DWORD at : c.reportsAt) {
        Pass(clock, at - now);
        now = at;
        phone.simulator.IncomingCall("5550177");
        ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_NUMBER, ++reports));
        ASSERT_EQ(phone.Screen(), L"State_COMMING_CALL") << "at " << now << " ms";
      }
      Pass(clock, c.endsAt - now - kStepMs);
      EXPECT_EQ(phone.Screen(), L"State_COMMING_CALL") << "still ringing just before the time-out";
      EXPECT_NE(phone.sounds.playing, 0);
      Pass(clock, kStepMs);
      Pump();  // the posted end of the call
      EXPECT_EQ(phone.Screen(), L"State_MISSING_CALL");
      EXPECT_EQ(view.m_nMissedCalls, missed + 1);
      EXPECT_EQ(phone.sounds.playing, 0) << "the ring stops";
      ASSERT_EQ(view.Engine().GetCallCount(CALL_LIST_MISSED), missedLogged + 1);
      EXPECT_EQ(view.Engine().GetCallEntry(0, CALL_LIST_MISSED)->number, L"5550177");
      const auto codes = phone.host.CodesToManager();
      ASSERT_FALSE(codes.empty());
      EXPECT_EQ(codes.back(), CORE_CMD_CALL_END);
    });
  }
}

TEST_F(LongTimerTest, AnAnsweredCallOutlastsTheRingTimeout) {
  WithPhone(200, true, [](Phone& phone, FakeClock& clock) {
    phone.simulator.IncomingCall("5550177");
    ASSERT_TRUE(phone.WaitScreen(L"State_COMMING_CALL", 5s));
    phone.View().OnKeypad(PHONE_KEY_CALL);
    ASSERT_TRUE(phone.WaitScreen(L"State_TALKING", 5s)) << phone.ScreenText();
    Pass(clock, 60000);
    EXPECT_EQ(phone.Screen(), L"State_TALKING") << "the time-out only ends a ringing screen";
  });
}

// A kind-200 module goes back to the phone it lost, which has gone out of reach: the module refuses
// every connection until it is back.
TEST_F(LongTimerTest, FailedReconnectsComeEvery10SecondsThenEvery30UntilThePhoneIsBack) {
  WithPhone(200, true, [](Phone& phone, FakeClock& clock) {
    // Shown, the phone polls the module quickly, so each attempt's exchange takes little real time.
    phone.dialog->ShowPhone(1);
    btsim::SimPhone other;
    other.address = "665544332211";
    other.name = "Other phone";
    phone.simulator.AddPhone(other);
    phone.simulator.ConnectPhone(kPhoneAddress);
    ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTED, 1));
    phone.simulator.ConnectPhone(other.address);
    ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTED, 2));
    phone.simulator.SetRefuse(0x07, true);
    phone.simulator.LoseConnection();
    ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTION_LOST, 1));
    ASSERT_FALSE(phone.View().Engine().IsConnected());
    phone.simulator.ClearReceived();

    struct Point {
      DWORD at;      // ms since the loss
      int attempts;  // connection requests the module has seen by then
    };
    const Point points[] = {
        {9900, 0}, {10000, 1}, {20000, 2}, {160000, 16}, {170000, 17}, {199900, 17}, {200000, 18}, {230000, 19},
    };
    DWORD now = 0;
    for (const Point& p : points) {
      Pass(clock, p.at - now);
      now = p.at;
      // Connection requests go out without waiting for the module, so they may still be on the line.
      const auto attempts = static_cast<std::size_t>(p.attempts);
      if (attempts > 0) phone.simulator.WaitForFrame(0x07, 2s, attempts);
      EXPECT_EQ(phone.simulator.CountReceived(0x07), attempts) << "at " << p.at << " ms";
    }
    for (const auto& frame : phone.simulator.Received()) {
      if (frame.code != 0x07) continue;
      ASSERT_EQ(frame.data.size(), 13u);
      EXPECT_EQ(std::string(frame.data.begin() + 1, frame.data.end()), other.address) << "the phone lost";
    }

    phone.simulator.SetRefuse(0x07, false);
    Pass(clock, 30000);
    ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTED, 3));
    EXPECT_TRUE(phone.View().Engine().IsConnected());
    EXPECT_EQ(phone.simulator.ConnectedAddress(), other.address);
    ASSERT_TRUE(phone.simulator.WaitForFrame(0x07, 2s, 20));
    Pass(clock, 120000);
    EXPECT_FALSE(phone.simulator.WaitForFrame(0x07, 200ms, 21)) << "a connected phone ends the attempts";
  });
}

struct ReconnectCase {
  const char* name;
  int kind;
  bool byMenu;           // the Bluetooth menu's Reconnect instead of the timer
  std::uint8_t request;  // the module's connection request
};

// The phone connects on its own (the module reports it), the link drops, and the unit brings the same
// phone back: by its reconnect timer 10 s later, or at once by the menu's Reconnect.
TEST_F(LongTimerTest, APhoneThatConnectedByItselfIsReconnectedAfterALoss) {
  const ReconnectCase cases[] = {
      {"kind 200, timer", 200, false, 0x07},
      {"kind 200, menu", 200, true, 0x07},
      {"kind 300, timer", 300, false, 0x1E},
      {"kind 300, menu", 300, true, 0x1E},
  };
  for (const ReconnectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A kind-200 module that reports no phone at start leaves the unit visible for pairing; one with
    // a phone (whose own report came before the unit listened) starts on the idle screen.
    WithPhone(c.kind, c.kind == 200, [&](Phone& phone, FakeClock& clock) {
      phone.dialog->ShowPhone(1);
      CPhoneView& view = phone.View();
      CBtPhone& engine = view.Engine();
      // A kind-300 unit may have called the phone up at start already; either way it ends connected
      // by the module's report.
      if (!engine.IsConnected()) phone.simulator.ConnectPhone(kPhoneAddress);
      ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTED, 1));
      ASSERT_TRUE(engine.IsConnected());
      Pass(clock, 1500);  // the "connected" message goes
      // A kind-300 unit then fetches the phone's lists and shows that while the module answers,
      // which takes longer in real time on a loaded machine.
      for (int wait = 0; wait < 100 && phone.Screen() != L"STATE_MAIN"; ++wait) {
        Pass(clock, 100);
        std::this_thread::sleep_for(50ms);
      }
      ASSERT_EQ(phone.Screen(), L"STATE_MAIN");

      phone.simulator.ClearReceived();
      phone.simulator.LoseConnection();
      ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTION_LOST, 1));
      ASSERT_FALSE(engine.IsConnected());
      const int connected = phone.host.Posted(PHONE_EVENT_CONNECTED);
      if (c.byMenu) {
        Pass(clock, 1500);
        view.Machine().SetState(view.States().bluetooth());
        view.OnKeypad(PHONE_KEY_DOWN);  // row 1: reconnect
        view.OnKey(PHONE_KEY_SOFT_LEFT);
      } else {
        Pass(clock, 9900);
        EXPECT_EQ(phone.simulator.CountReceived(c.request), 0u) << "not before 10 s";
        Pass(clock, 100);
      }
      ASSERT_TRUE(phone.simulator.WaitForFrame(c.request, 3s)) << "the module is asked to connect";
      for (const auto& frame : phone.simulator.Received()) {
        if (frame.code != c.request) continue;
        const std::string address(frame.data.end() - 12, frame.data.end());
        EXPECT_EQ(address, kPhoneAddress);
      }
      ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_CONNECTED, connected + 1));
      EXPECT_TRUE(engine.IsConnected());
      EXPECT_EQ(phone.simulator.ConnectedAddress(), kPhoneAddress);
    });
  }
}

struct StallCase {
  const char* name;
  DWORD progressAt;        // 0: none
  DWORD callFrom, callTo;  // 0, 0: no call
  DWORD givenUpAt;         // ms after the start
};

// The phone's book is asked for and nothing more comes, so only the watchdog can end the download.
TEST_F(LongTimerTest, AStalledPhoneBookDownloadIsGivenUpAfter30QuietSecondsOutsideCalls) {
  const StallCase cases[] = {
      {"nothing arrives", 0, 0, 0, 30500},
      {"a block at 20 s", 20000, 0, 0, 50500},
      {"a call from 10 s to 70 s", 0, 10000, 70000, 100500},
  };
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.name);
    WithPhone(300, true, [&](Phone& phone, FakeClock& clock) {
      CPhoneView& view = phone.View();
      CBtPhone& engine = view.Engine();
      phone.simulator.SetSilent(true);
      view.Machine().SetState(view.States().contacter());
      ASSERT_TRUE(engine.IsContactsDownloading());
      ASSERT_TRUE(phone.simulator.WaitForFrame(0x23, 2s)) << "the book is asked for";
      Pump();  // the posted start of the download

      std::vector<std::pair<DWORD, std::function<void()>>> script;
      if (c.progressAt) {
        script.emplace_back(c.progressAt, [&] {
          phone.simulator.SendFrame(0x1B, {'B', 'E', 'G', 'I', 'N'});
          ASSERT_TRUE(AwaitPosted(phone, PHONE_EVENT_DOWNLOAD_PROGRESS, 1));
        });
      }
      if (c.callTo) {
        script.emplace_back(c.callFrom, [&] {
          phone.simulator.IncomingCall("5550177");
          phone.simulator.RemoteAnswers();
          ASSERT_TRUE(phone.WaitScreen(L"State_TALKING", 5s)) << phone.ScreenText();
        });
        script.emplace_back(c.callTo, [&] {
          phone.simulator.RemoteHangsUp();
          ASSERT_TRUE(phone.WaitScreen(L"State_INFO", 5s)) << phone.ScreenText();
        });
      }
      DWORD now = 0;
      for (const auto& [at, step] : script) {
        Pass(clock, at - now);
        now = at;
        step();
        EXPECT_TRUE(engine.IsContactsDownloading()) << "at " << now << " ms";
      }
      Pass(clock, c.givenUpAt - now - kStepMs);
      EXPECT_TRUE(engine.IsContactsDownloading()) << "still waiting just before";
      Pass(clock, kStepMs);
      EXPECT_FALSE(engine.IsContactsDownloading());
      EXPECT_TRUE(engine.PhoneContactsLoaded());
      EXPECT_FALSE(engine.PhoneBookStale()) << "the book is not asked for again on the next visit";
    });
  }
}

// A call list that stops arriving is kept when part of it came, and asked for again when none did.
TEST_F(LongTimerTest, AStalledCallListCountsAsDownloadedOnlyWithCallsInIt) {
  for (const bool partial : {false, true}) {
    SCOPED_TRACE(partial ? "one call arrived" : "nothing arrived");
    WithPhone(300, true, [&](Phone& phone, FakeClock& clock) {
      CPhoneView& view = phone.View();
      CBtPhone& engine = view.Engine();
      engine.ClearCallList(CALL_LIST_RECEIVED);
      engine.SetCallListDownloaded(CALL_LIST_RECEIVED, false);
      phone.simulator.SetSilent(true);
      EnterCallRegList(view, CALL_LIST_RECEIVED, view.States().main());
      ASSERT_TRUE(phone.simulator.WaitForFrame(0x24, 2s)) << "the list is asked for";
      Pump();
      ASSERT_TRUE(engine.IsCallListDownloading());
      if (partial) engine.InsertCallRecord({L"5550142", L"12-01 08:00:00", 1}, CALL_LIST_RECEIVED);
      Pass(clock, 30500);
      EXPECT_FALSE(engine.IsCallListDownloading());
      EXPECT_EQ(engine.IsCallListDownloaded(CALL_LIST_RECEIVED), partial);

      phone.simulator.ClearReceived();
      view.Machine().SetState(view.States().main());
      EnterCallRegList(view, CALL_LIST_RECEIVED, view.States().main());
      Pump();
      EXPECT_EQ(phone.simulator.WaitForFrame(0x24, 500ms), !partial) << "asked for again only when empty";
    });
  }
}

}  // namespace
}  // namespace vemo::telephone::testing
