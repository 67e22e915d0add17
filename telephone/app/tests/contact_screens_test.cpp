// The phone-book screens: a new entry by name, number and type; the search field narrowing the list
// as letters are typed; an entry's numbers and its options.
#include "phone_fixture.h"
#include "phone_states.h"

namespace vemo::telephone::testing {
namespace {

// Checks the phone-book screens from the key press down to the stored record. WithPhoneBook opens
// a phone, waits for the idle screen, replaces the local contacts with four known names and hands
// the phone to the test body. The body presses keys or sets the selected row directly, then
// compares the screen name, the row count and the engine's own records. Each screen is asserted
// before the next key, because the same soft key does something different on each one.
class ContactScreenTest : public PhoneScreenTest {
 protected:
  static void WithPhoneBook(const std::function<void(Phone&)>& body) {
    InChild([&] {
      CVemoSkins::Init();
      Phone phone(200, 0x204);
      ASSERT_TRUE(phone.Open());
      ASSERT_TRUE(phone.WaitScreen(L"STATE_MAIN", 20s)) << phone.ScreenText();
      CPhoneView& view = phone.View();
      view.Engine().ClearLocalContacts();
      for (const wchar_t* name : {L"Anna", L"Andrew", L"Bert", L"Carla"}) {
        // The digits after 555 are the code of the name's second letter, so Bert ('e', 101) gets
        // 555101. Anna and Andrew both have 'n' (110) and so share 555110; look them up by name,
        // not by number.
        view.Engine().AddContactNumber(name, std::wstring(L"555") + std::to_wstring(name[1]), CONTACT_CELL, true);
      }
      body(phone);
    });
  }
  static void Type(CPhoneView& view, std::initializer_list<int> keys) {
    for (const int key : keys) {
      view.OnKeypad(key);
      Pump();
    }
  }
};

// Returns the first exact match, or -1 when the name is absent, so check the result before passing
// it to GetContact.
int FindContact(CBtPhone& engine, const std::wstring& name) {
  for (int i = 0; i < engine.GetContactCount(); ++i) {
    if (engine.GetContact(i)->name == name) return i;
  }
  return -1;
}

TEST_F(ContactScreenTest, ANewEntryTakesItsNameThenNumberThenTypeAndIsConfirmed) {
  WithPhoneBook([](Phone& phone) {
    CPhoneView& view = phone.View();
    view.Machine().SetState(view.States().contacter());
    // A phone whose book was never fetched shows the download message first.
    if (phone.Screen() == L"State_INFO") {
      ASSERT_TRUE(phone.WaitScreen(L"State_CONTACTER", 3s));
    }
    view.m_nSelectedRow = 2;
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_EDIT_TEXT");
    view.SetEditText(L"Dora");
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_EDIT_TEXT") << "then the number";
    view.SetEditText(L"5550123");
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_CONTACTER_SELECT_TYPE");
    // The type constant doubles as the row number, so this holds only while the type list keeps
    // the order of the CONTACT_ values.
    view.m_nSelectedRow = CONTACT_WORK;
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_INFO");
    EXPECT_EQ(view.States().info()->text, CVemoSkins::GetString(299));
    const int dora = FindContact(view.Engine(), L"Dora");
    ASSERT_GE(dora, 0);
    const auto record = view.Engine().GetContact(dora);
    ASSERT_EQ(record->numbers.size(), 1u);
    EXPECT_EQ(record->numbers[0].number, L"5550123");
    EXPECT_EQ(record->numbers[0].type, CONTACT_WORK);
    std::wstring name;
    // The number was stored as 5550123, so the match has to ignore both the punctuation and the
    // leading +1.
    EXPECT_EQ(view.FindContactByNumber(L"+1 555-0123", name), CONTACT_WORK) << "the caller lookup knows it at once";
    EXPECT_EQ(name, L"Dora");
    ASSERT_TRUE(phone.WaitScreen(L"State_CONTACTER", 3s));
  });
}

TEST_F(ContactScreenTest, TypingInTheSearchFieldNarrowsTheListLetterByLetter) {
  WithPhoneBook([](Phone& phone) {
    CPhoneView& view = phone.View();
    EnterContactSearch(view, 0, SEARCH_BROWSE, true, nullptr, view.States().main());
    ASSERT_EQ(phone.Screen(), L"State_CONTACTER_SEARCH");
    EXPECT_EQ(view.m_nRowCount, 4);
    EXPECT_EQ(view.m_nVisibleRows, 4) << "the search field takes the fifth row";
    // Carla also contains an 'a' but is not counted, so a name matches by its beginning, and
    // without regard to case.
    Type(view, {6});  // key 2: 'a'
    EXPECT_EQ(view.EditText(), L"a");
    EXPECT_EQ(view.m_nRowCount, 2) << "Anna and Andrew";
    EXPECT_EQ(view.RightLabel(), 198) << "the right key deletes while the field holds text";
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    Pump();
    EXPECT_EQ(view.EditText(), L"");
    EXPECT_EQ(view.m_nRowCount, 4);
    view.OnKey(PHONE_KEY_SOFT_RIGHT);
    EXPECT_EQ(phone.Screen(), L"STATE_MAIN") << "backspace with an empty field leaves the search";
  });
}

TEST_F(ContactScreenTest, AnEntrysOptionsAddAndDeleteNumbersAndTheLastNumberLeavesThreeRows) {
  WithPhoneBook([](Phone& phone) {
    CPhoneView& view = phone.View();
    CBtPhone& engine = view.Engine();
    const int bert = FindContact(engine, L"Bert");
    EnterContactDetail(view, bert, false, nullptr, view.States().main());
    ASSERT_EQ(phone.Screen(), L"State_CONTACTER_DETAIL");
    EXPECT_EQ(view.m_nRowCount, 1);
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_CONTACTER_OPTIONS");
    EXPECT_EQ(view.m_nRowCount, 5);
    view.m_nSelectedRow = 2;  // delete this number
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_INFO");
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // yes
    ASSERT_EQ(phone.Screen(), L"State_INFO");
    EXPECT_EQ(view.States().info()->text, CVemoSkins::GetString(295));
    // The entry outlives its last number: it is still found by name, with an empty list.
    EXPECT_TRUE(engine.GetContact(FindContact(engine, L"Bert"))->numbers.empty());

    view.Machine().SetState(view.States().contacterOptions());
    EXPECT_EQ(view.m_nRowCount, 3) << "add number, rename, delete";
    // No row is set here, so the press relies on the options opening at row 0, although row 2 was
    // chosen last time.
    view.OnKey(PHONE_KEY_SOFT_LEFT);  // add a number
    view.SetEditText(L"5550777");
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    ASSERT_EQ(phone.Screen(), L"State_CONTACTER_SELECT_TYPE");
    view.m_nSelectedRow = CONTACT_HOME;
    view.OnKey(PHONE_KEY_SOFT_LEFT);
    const auto record = engine.GetContact(FindContact(engine, L"Bert"));
    // One number, not two: the deleted one has not come back beside the new one.
    ASSERT_EQ(record->numbers.size(), 1u);
    EXPECT_EQ(record->numbers[0].number, L"5550777");
    EXPECT_EQ(record->numbers[0].type, CONTACT_HOME);
  });
}

}  // namespace
}  // namespace vemo::telephone::testing
