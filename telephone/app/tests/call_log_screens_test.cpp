// The call-log screens: missed calls grouped by caller with the handset mark, viewing a group marks
// its calls looked at, deleting a group removes exactly its calls, and lists the module cannot fetch
// show at once.
#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

class CallLogScreenTest : public PhoneScreenTest {};

int GroupOf(CPhoneView& view, const std::wstring& name) {
  for (int i = 0; i < view.GetCallGroupCount(); ++i) {
    if (view.GetCallGroup(i)->name == name) return i;
  }
  return -1;
}

int CountCalls(CBtPhone& engine, int list, const std::wstring& number) {
  int count = 0;
  for (int i = 0; i < engine.GetCallCount(list); ++i) count += engine.GetCallEntry(i, list)->number == number;
  return count;
}

TEST_F(CallLogScreenTest, MissedCallsGroupByCallerViewingMarksThemSeenAndDeletingRemovesOnlyThem) {
  InChild([&] {
    CVemoSkins::Init();
    Phone phone(200, 0x204);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
    CPhoneView& view = phone.View();
    CBtPhone& engine = view.Engine();
    // Interleaved, so the group's calls sit apart in the list.
    for (const wchar_t* number : {L"5551234", L"5559999", L"5551234", L"5551234"}) {
      engine.InsertCallRecord({number, L"12-01 08:00:00", 1}, CALL_LIST_MISSED);
    }
    const int others = engine.GetCallCount(CALL_LIST_MISSED) - 4;
    view.m_nMissedCalls = 4;

    view.OnKeypad(PHONE_KEY_CALL);
    ASSERT_EQ(phone.Screen(), L"State_CALLREG_LIST") << "the call key opens the dialled calls";
    view.Machine().SetState(view.States().main());
    EnterCallRegList(view, CALL_LIST_MISSED, view.States().main());
    ASSERT_TRUE(PumpUntil([&] { return GroupOf(view, L"5551234") >= 0; }, 5s));
    const int group = GroupOf(view, L"5551234");
    EXPECT_EQ(view.GetCallGroup(group)->count, 3);
    EXPECT_EQ(view.GetCallGroup(group)->total, 3);

    view.m_nSelectedRow = group;
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_CALLREG_OPTIONS");
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // row 0: the group's calls
    ASSERT_EQ(phone.Screen(), L"State_CALLREG_VIEW");
    EXPECT_EQ(view.m_nRowCount, 3);
    EXPECT_EQ(view.m_nMissedCalls, 1);
    EXPECT_EQ(engine.GetCallListTotal(CALL_LIST_MISSED), 1 + others) << "only the other caller's call counts";
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    ASSERT_EQ(phone.Screen(), L"State_CALLREG_OPTIONS");

    view.OnKeypad(PHONE_KEY_DOWN);  // row 1: delete
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_INFO");
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // yes
    EXPECT_EQ(CountCalls(engine, CALL_LIST_MISSED, L"5551234"), 0);
    EXPECT_EQ(CountCalls(engine, CALL_LIST_MISSED, L"5559999"), 1);
    EXPECT_EQ(engine.GetCallCount(CALL_LIST_MISSED), 1 + others);
  });
}

struct FetchCase {
  const char* name;
  int kind;
  bool asked;  // the module is asked for the list
};

// A missed call leads to the missed-call list. A kind-200 module has no list to fetch, so the unit's
// own log shows at once with its soft keys and no download is left waiting; a kind-300 module is asked.
TEST_F(CallLogScreenTest, TheMissedCallsShowAtOnceWhenTheModuleCannotFetchThem) {
  const FetchCase cases[] = {{"kind 200", 200, false}, {"kind 300", 300, true}};
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      CVemoSkins::Init();
      Phone phone(c.kind, 0x204);
      ASSERT_TRUE(phone.Open());
      ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
      // The phone connects: a kind-300 unit calls it up at start, to a kind-200 one it reports itself.
      if (c.kind == 200) phone.simulator.ConnectPhone(kPhoneAddress);
      ASSERT_TRUE(PumpUntil([&] { return phone.host.Posted(PHONE_EVENT_CONNECTED) > 0; }, 5s));
      Pump();
      CPhoneView& view = phone.View();
      CBtPhone& engine = view.Engine();
      EXPECT_EQ(engine.SupportsDownload(), c.asked);
      phone.simulator.IncomingCall("5550188", 1);
      ASSERT_TRUE(phone.WaitScreen(L"State_COMMING_CALL", 5s));
      phone.simulator.RemoteHangsUp();
      ASSERT_TRUE(phone.WaitScreen(L"State_MISSING_CALL", 5s)) << phone.ScreenText();
      phone.simulator.ClearReceived();

      view.OnKey(PHONE_KEY_SOFT_LEFT);
      ASSERT_EQ(phone.Screen(), L"State_CALLREG_LIST");
      EXPECT_EQ(phone.simulator.WaitForFrame(0x26, 1s), c.asked);
      Pump();
      EXPECT_EQ(engine.IsCallListDownloading(), c.asked);
      if (c.asked) return;
      ASSERT_EQ(view.m_nRowCount, 1);
      EXPECT_EQ(view.GetCallGroup(0)->name, L"5550188");
      EXPECT_EQ(view.LeftLabel(), 45);
      EXPECT_EQ(view.RightLabel(), 206);
      // The other lists open at once as well, with no message about a list being fetched.
      view.Machine().SetState(view.States().callReg());
      view.OnKeypad(PHONE_KEY_DOWN);
      view.OnKey(PHONE_KEY_SOFT_LEFT);
      EXPECT_EQ(phone.Screen(), L"State_CALLREG_LIST");
      EXPECT_EQ(view.States().callRegList()->list, CALL_LIST_RECEIVED);
      EXPECT_EQ(view.RightLabel(), 206);
      EXPECT_TRUE(phone.simulator.Received().empty()) << "nothing is asked of the module";
    });
  }
}

}  // namespace
}  // namespace vemo::telephone::testing
