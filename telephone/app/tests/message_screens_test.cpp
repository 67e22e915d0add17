// The message screens: the room left in a message, and a message from its arrival on the AT channel
// through reading it to a reply sent back through the phone.
#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

TEST(SmsRoom, CountsSeptetsForTheGsmAlphabetElseUtf16Units) {
  struct Case {
    std::wstring text;
    int left;
    int limit;
  };
  const Case kCases[] = {
      {L"", 160, 160},
      {std::wstring(150, L'a'), 10, 160},
      {std::wstring(150, L'a') + L"é", 9, 160},  // é is in the GSM alphabet
      {std::wstring(150, L'a') + L"€", 8, 159},  // the euro sign takes two septets
      {std::wstring(150, L'a') + L"ж", 70 - 151, 70},
      {L"你好", 68, 70},
      {L"\U0001F600", 68, 69},  // outside the first plane: two UTF-16 units
  };
  for (const Case& c : kCases) {
    const SMS_ROOM room = SmsRoom(c.text);
    EXPECT_EQ(room.left, c.left) << c.text.size();
    EXPECT_EQ(room.limit, c.limit) << c.text.size();
  }
}

class MessageScreenTest : public PhoneScreenTest {};

TEST_F(MessageScreenTest, ANewMessageIsAnnouncedReadOnceAndRepliedTo) {
  InChild([&] {
    CVemoSkins::Init();
    Phone phone(200, 0x204);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
    CPhoneView& view = phone.View();
    phone.simulator.DeliverMessage("5550123", U"Running late", "26121709300000");
    ASSERT_TRUE(phone.WaitScreen(L"State_SMS_UNREAD", 10s)) << phone.ScreenText();
    EXPECT_EQ(view.m_nUnreadMessages, 1);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_TRUE(phone.WaitScreen(L"State_SMS_LIST", 10s)) << phone.ScreenText();
    ASSERT_GE(view.m_nRowCount, 1);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SMS_VIEW");
    EXPECT_EQ(view.EditText(), L"Running late");
    EXPECT_EQ(view.m_nUnreadMessages, 0);
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // opened again: still read
    EXPECT_EQ(view.m_nUnreadMessages, 0);

    view.OnKey(PHONE_KEY_SOFT_LEFT);  // options
    ASSERT_EQ(phone.Screen(), L"State_SMS_OPTIONS");
    view.OnKeypad(PHONE_KEY_DOWN);  // reply
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SMS_EDIT");
    EXPECT_EQ(view.States().smsEdit()->number, L"5550123");
    view.SetEditText(L"OK");
    Pump();
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SMS_EDIT_OPTIONS");
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // send
    ASSERT_EQ(phone.Screen(), L"State_EDIT_TEXT");
    EXPECT_EQ(view.EditText(), L"5550123") << "the recipient is filled in";
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_SMS_SENDING");
    ASSERT_TRUE(phone.WaitScreen(L"State_INFO", 10s));
    EXPECT_EQ(view.States().info()->text, CVemoSkins::GetString(308));
    EXPECT_TRUE(phone.simulator.WaitForAtLine("AT+CMGS", 1s));
  });
}

// The on-screen keyboard's Back key reaches the phone as a backspace key on the focused window (a
// key down and up, which the window's loop turns into the character); in the message being written it
// deletes the character before the caret and leaves the typing mode alone.
TEST_F(MessageScreenTest, TheKeyboardsBackKeyDeletesTheCharacterBeforeTheCaret) {
  InChild([&] {
    CVemoSkins::Init();
    Phone phone(200, 0x204);
    ASSERT_TRUE(phone.Open());
    ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
    phone.dialog->ShowPhone(1);
    Pump();
    CPhoneView& view = phone.View();
    const std::wstring draft = L"See you";
    EnterSmsEdit(view, nullptr, &draft, view.States().main());
    Pump();
    ASSERT_EQ(phone.Screen(), L"State_SMS_EDIT");
    ASSERT_TRUE(view.KeypadTyping()) << "the keyboard is up";
    const int mode = view.MultiTap().GetMode();
    auto back = [] {
      const HWND focus = ::GetFocus();
      ASSERT_NE(focus, nullptr);
      ::PostMessage(focus, WM_KEYDOWN, VK_BACK, 1);
      ::PostMessage(focus, WM_KEYUP, VK_BACK, 0xC0000001);
      Pump();
    };
    back();
    EXPECT_EQ(view.EditText(), L"See yo");
    EXPECT_EQ(view.MultiTap().GetMode(), mode) << "the typing mode stays";
    // In the middle of the text it takes the character before the caret.
    view.Edit().SetSel(3, 3);
    back();
    EXPECT_EQ(view.EditText(), L"Se yo");
    // A letter typed on the keypad after it starts afresh.
    view.Edit().SetSel(5, 5);
    view.OnKeypad(4 + 2);  // key 2
    Pump();
    back();
    view.OnKeypad(4 + 2);
    Pump();
    EXPECT_EQ(view.EditText(), L"Se yoa");
    EXPECT_EQ(phone.Screen(), L"State_SMS_EDIT");
  });
}

}  // namespace
}  // namespace vemo::telephone::testing
