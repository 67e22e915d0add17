// The drop-down combo box: the field takes one row's height, a tap opens the list as a pop-up,
// a tap on an entry chooses it, a tap outside gives it up; the notifications and their order.
#include <controls/combobox.h>

#include <algorithm>
#include <string>
#include <vector>

#include "list_fixture.h"

namespace vemo::controls::testing {
namespace {

// Drives a drop-down list combo with messages and injected taps, and checks where its list opens,
// what it selects and which notifications reach the parent. MakeCombo leaves entry 1 chosen and
// the logs empty; TapField then opens the list, and CB_GETDROPPEDCONTROLRECT tells where it lies.
// That rectangle is in screen coordinates while Tap takes points of the parent's client area, so
// points derived from it go through TapScreen or InjectMouse. Codes are compared as whole ordered
// lists, so the logs must be cleared after opening wherever just the closing is checked.
constexpr int kComboId = 103;
// Field and list together, as a dialog gives them.
constexpr RECT kComboRect{30, 20, 330, 250};

// The data goes to the index CB_ADDSTRING returns, so it stays with its entry even if style sorts
// the list; unsorted, entry i carries 1000 + i. At least two entries are needed for entry 1 to
// become the choice.
HWND MakeCombo(HWND parent, int entries, DWORD style = 0) {
  const HWND combo = MakeControl(parent, WC_COMBOBOX, L"", CBS_DROPDOWNLIST | WS_VSCROLL | style, kComboId, kComboRect);
  for (int i = 0; i < entries; ++i) {
    const auto at =
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"zone " + std::to_wstring(i)).c_str()));
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), 1000 + i);
  }
  // The pump comes before ClearLogs so that messages left over from the setup cannot add codes to
  // a later comparison.
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  Pump();
  ClearLogs();
  return combo;
}

// Works as a toggle: it opens a closed list and closes an open one, so a caller must know which
// state the combo is in.
void TapField(HWND combo) {
  RECT field;
  GetClientRect(combo, &field);
  const POINT p = CentreInParent(combo, field);
  Tap(p.x, p.y);
}

// The open list's row i, in screen coordinates.
POINT ListRow(HWND combo, int i) {
  RECT list{};
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  RECT field;
  GetClientRect(combo, &field);
  // The field is one row high, so its client height serves as the height of a list row.
  const int row = field.bottom - field.top;
  // The 1 steps over the list's frame and row / 2 aims at the middle of the row: with rows of 30,
  // row 3 is hit 1 + 90 + 15 = 106 below the list's top. Rows are counted from the visible top, so
  // i is an entry's index only while the list is unscrolled.
  return POINT{list.left + 20, list.top + 1 + row * i + row / 2};
}

class ComboBoxTest : public ControlsTest {};

TEST_F(ComboBoxTest, TheFieldIsOneRowHighAndTheListOpensBelowItWithinTheGivenHeight) {
  InChild([] {
    const HWND combo = MakeCombo(MakeListParent(), 30);
    RECT field;
    GetWindowRect(combo, &field);
    EXPECT_LT(field.bottom - field.top, 60) << "one row, not the whole given height";
    EXPECT_EQ(field.right - field.left, kComboRect.right - kComboRect.left);

    TapField(combo);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // An exact match, so a focus or selection code sent along with the opening would fail here
    // too.
    EXPECT_EQ(CommandCodes(kComboId), std::vector<WORD>{CBN_DROPDOWN});
    RECT list{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_EQ(list.top, field.bottom);
    // In screen coordinates the limit is 50 + 250 = 300; the given height counts from the field's
    // top, not from where the list begins.
    EXPECT_LE(list.bottom, kParentY + kComboRect.bottom) << "thirty entries scroll within the given height";
    EXPECT_EQ(GetCapture(), combo) << "the open list holds the touch";
  });
}

TEST_F(ComboBoxTest, WithoutRoomBelowTheListOpensAboveTheField) {
  InChild([] {
    // Made without MakeCombo, which has a fixed place. This field starts at screen y 50 + 260 =
    // 310, and its given height would carry the list down to 510.
    const HWND combo =
        MakeControl(MakeListParent(), WC_COMBOBOX, L"", CBS_DROPDOWNLIST, kComboId, RECT{30, 260, 330, 460});
    for (int i = 0; i < 30; ++i) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"entry"));
    TapField(combo);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT field;
    GetWindowRect(combo, &field);
    RECT list{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    EXPECT_EQ(list.bottom, field.top);
    EXPECT_LE(list.bottom - list.top, 200);
  });
}

// One way to close the open list. MakeCombo has chosen entry 1, so row 1 is a tap on the present
// choice, which ends with CBN_SELENDOK but without CBN_SELCHANGE.
struct ChoiceCase {
  const char* name;
  int row;  // the row tapped in the open list, -1 for a tap outside it
  int selected_after;
  std::vector<WORD> notices;
};

TEST_F(ComboBoxTest, ATapOnAnEntryChoosesItAndATapElsewhereClosesWithoutAChange) {
  const ChoiceCase cases[] = {
      {"another entry", 3, 3, {CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
      {"the chosen entry", 1, 1, {CBN_SELENDOK, CBN_CLOSEUP}},
      {"outside", -1, 1, {CBN_SELENDCANCEL, CBN_CLOSEUP}},
  };
  // A child for each case gives it a new combo and empty logs, so an earlier choice cannot affect
  // the next one.
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      const HWND combo = MakeCombo(MakeListParent(), 5);
      TapField(combo);
      ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
      // Drops the CBN_DROPDOWN of the opening tap; the lists in the cases hold the closing codes
      // alone.
      ClearLogs();
      if (c.row >= 0) {
        TapScreen(ListRow(combo, c.row));
      } else {
        // The field ends at x 330 and the list no lower than y 250, so this point misses both yet
        // lies within the 400 by 300 parent.
        Tap(380, 280);  // on the parent, away from field and list
      }
      EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
      EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), c.selected_after);
      EXPECT_EQ(CommandCodes(kComboId), c.notices);
      EXPECT_EQ(GetCapture(), nullptr);
      EXPECT_EQ(FindWindow(WC_LISTBOX, nullptr), nullptr) << "the pop-up is gone";
      const auto chosen = SendMessage(combo, CB_GETCURSEL, 0, 0);
      // Ties the index to its entry through the data: after a tap on row 3 this must give 1003.
      EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0), 1000 + chosen);
    });
  }
}

TEST_F(ComboBoxTest, ATapOnTheFieldClosesTheOpenListAndTheListScrollsWithoutChoosing) {
  InChild([] {
    const HWND combo = MakeCombo(MakeListParent(), 30);
    TapField(combo);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The list's bar, low down: a page further, still open, nothing chosen.
    RECT list{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    // Near the bottom of the bar, below the thumb of a list still close to its start, so the tap
    // pages down instead of dragging.
    TapScreen(POINT{list.right - 8, list.bottom - 8});
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    const HWND popup = FindWindow(WC_LISTBOX, nullptr);
    ASSERT_NE(popup, nullptr);
    // The list staying open would not show that the tap did anything; a top index above 0 does.
    EXPECT_GT(SendMessage(popup, LB_GETTOPINDEX, 0, 0), 0);

    ClearLogs();
    TapField(combo);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Closing by the field counts as giving up, with the same codes as a tap outside.
    EXPECT_EQ(CommandCodes(kComboId), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  });
}

// The open list shows whole rows only: it is as high as the rows that fit, and scrolled anywhere,
// to its end as well, its first and last rows are whole.
TEST_F(ComboBoxTest, TheOpenListShowsWholeRowsWhereverItIsScrolled) {
  InChild([] {
    const HWND combo = MakeCombo(MakeListParent(), 23);
    RECT field;
    GetWindowRect(combo, &field);
    const int row = field.bottom - field.top;
    TapField(combo);
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT list{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    const int height = list.bottom - list.top;
    // With rows of 30 the field leaves 200 of the given 230; six rows and the frame take 182,
    // while a seventh would need 212.
    EXPECT_EQ((height - 2) % row, 0) << "a one-pixel frame around whole rows";
    const HWND popup = FindWindow(WC_LISTBOX, nullptr);
    ASSERT_NE(popup, nullptr);
    // Compares item rectangles with the pop-up's client area less its frame. It reads the top
    // index afresh, so it can be called after any scrolling.
    const auto expectWholeRows = [&](const char* where) {
      SCOPED_TRACE(where);
      RECT inner;
      GetClientRect(popup, &inner);
      InflateRect(&inner, -1, -1);
      const auto top = static_cast<int>(SendMessage(popup, LB_GETTOPINDEX, 0, 0));
      RECT first{}, last{};
      SendMessage(popup, LB_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first));
      EXPECT_EQ(first.top, inner.top);
      // Near the end fewer entries may remain than fit; the smaller number keeps the index asked
      // for at 22 or below.
      const int shown = std::min((height - 2) / row, 23 - top);
      SendMessage(popup, LB_GETITEMRECT, static_cast<WPARAM>(top + shown - 1), reinterpret_cast<LPARAM>(&last));
      EXPECT_LE(last.bottom, inner.bottom);
    };
    expectWholeRows("at the start");
    // A drag of the thumb part of the way down, then taps below it to the end.
    const POINT thumb{list.right - 8, list.top + 12};
    // Injected directly because these are screen points already, and Mouse would add the parent's
    // offset again. Pumping after each step lets the list take the press before the move arrives.
    win::InjectMouse(WM_LBUTTONDOWN, thumb, MK_LBUTTON);
    Pump();
    win::InjectMouse(WM_MOUSEMOVE, POINT{thumb.x, thumb.y + 37}, MK_LBUTTON);
    Pump();
    win::InjectMouse(WM_LBUTTONUP, POINT{thumb.x, thumb.y + 37}, 0);
    Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    expectWholeRows("dragged");
    // Taps left over once the end is reached must neither close the list nor move it off whole
    // rows.
    for (int i = 0; i < 10; ++i) TapScreen(POINT{list.right - 8, list.bottom - 4});
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    RECT end{};
    SendMessage(popup, LB_GETITEMRECT, 22, reinterpret_cast<LPARAM>(&end));
    RECT inner;
    GetClientRect(popup, &inner);
    // This rectangle was not deflated, so the frame's bottom pixel is taken off here.
    EXPECT_LE(end.bottom, inner.bottom - 1) << "the last entry whole at the end";
    expectWholeRows("at the end");
  });
}

TEST_F(ComboBoxTest, EntriesKeepOrderDataAndSelectionThroughEdits) {
  InChild([] {
    const HWND combo =
        MakeControl(MakeListParent(), WC_COMBOBOX, L"", CBS_DROPDOWNLIST | CBS_SORT, kComboId, kComboRect);
    for (const wchar_t* s : {L"Oslo", L"athens", L"Bern"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    wchar_t text[16] = {};
    SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    // The sort ignores case: by character code the small "a" would put athens behind Bern and
    // Oslo.
    EXPECT_EQ(std::wstring(text), L"athens");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 4);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "nothing chosen at first";
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    // CB_INSERTSTRING puts the entry where it is told, even in a sorted list, so Oslo moves from 2
    // to 3 and the choice has to follow.
    SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3) << "the choice moves with its entry";
    // Four entries exist, so 9 is out of range; the failed call also clears the choice, as the
    // next check shows.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), CB_ERR);
    // The log was not cleared in this test, so this covers the additions, both selections and the
    // reset alike.
    EXPECT_TRUE(Log().commands.empty()) << "changes by the program are not notified";
  });
}

}  // namespace
}  // namespace vemo::controls::testing
