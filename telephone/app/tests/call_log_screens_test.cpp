// The call-log screens: missed calls grouped by caller with the handset mark, viewing a group marks
// its calls looked at, and deleting a group removes exactly its calls.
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

}  // namespace
}  // namespace vemo::telephone::testing
