// The list box: sorted adding with the data kept by its row, deleting around the selection, and
// selection by taps with LBN_SELCHANGE and LBN_DBLCLK.
#include <controls/listbox.h>

#include <string>
#include <vector>

#include "list_fixture.h"

namespace vemo::controls::testing {
namespace {

// CommandCodes() picks WM_COMMAND entries by this number in their low word, so each list box here
// is made with it.
constexpr int kListId = 77;
constexpr RECT kBoxRect{10, 10, 210, 130};

// LB_GETTEXT takes no buffer size, so the length is asked for first: at most 63 characters fit
// beside the terminator. The buffer starts as zeros, so a read that writes nothing gives an empty
// string.
std::wstring RowText(HWND box, int i) {
  wchar_t buffer[64] = {};
  EXPECT_LT(SendMessage(box, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0), 64);
  SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// The list box answers the row's rectangle in its own client coordinates as currently scrolled,
// and Tap() wants the parent's, hence the conversion. The row has to be in view for the tap to
// land on it.
void TapRow(HWND box, int i) {
  RECT r{};
  SendMessage(box, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  const POINT p = CentreInParent(box, r);
  Tap(p.x, p.y);
}

class ListBoxTest : public ControlsTest {};

TEST_F(ListBoxTest, SortedAddingPlacesRowsByTextAndTheirDataGoesWithThem) {
  InChild([] {
    const HWND box = MakeControl(MakeListParent(), WC_LISTBOX, L"", LBS_SORT | LBS_NOTIFY, kListId, kBoxRect);
    const wchar_t* inputs[] = {L"Oslo", L"berlin", L"Athens", L"Berlin"};
    // Case is ignored and an equal text goes after its twin. berlin goes before Oslo (0), Athens
    // before both (0), and Berlin behind berlin in Athens, berlin, Oslo (2).
    const int expected_at[] = {0, 0, 0, 2};
    for (int i = 0; i < 4; ++i) {
      const auto at = static_cast<int>(SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(inputs[i])));
      EXPECT_EQ(at, expected_at[i]) << "adding " << i;
      // The data is 100 plus the order of adding, set at the row just returned. Later rows push it
      // along, so reading it back tells which input each row came from.
      SendMessage(box, LB_SETITEMDATA, static_cast<WPARAM>(at), 100 + i);
    }
    const std::vector<std::wstring> order{L"Athens", L"berlin", L"Berlin", L"Oslo"};
    const std::vector<LPARAM> data{102, 101, 103, 100};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(RowText(box, i), order[static_cast<std::size_t>(i)]);
      EXPECT_EQ(SendMessage(box, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), data[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(L"zz")), 1)
        << "inserting ignores the order";
    // Five rows exist by now, so index 9 is out of range for both questions.
    EXPECT_EQ(SendMessage(box, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_GETITEMDATA, 9, 0), LB_ERR);
  });
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsRowOrClearsIt) {
  InChild([] {
    const HWND box = MakeControl(MakeListParent(), WC_LISTBOX, L"", LBS_NOTIFY, kListId, kBoxRect);
    for (const wchar_t* s : {L"a", L"b", L"c", L"d"}) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The selection is on "c". Deleting row 0 moves "c" from 2 to 1, and the selection index has
    // to follow.
    SendMessage(box, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, 0, 0), 3) << "answers the rows left";
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(RowText(box, 1), L"c");
    // This deletes the selected row itself, so no selection is left, rather than one passed on to
    // the neighbour.
    SendMessage(box, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR);
    // Only "b" and "d" remain, so row 5 is refused by both messages.
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_SETCURSEL, 5, 0), LB_ERR);
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Log().commands.empty()) << "changes by the program are not notified";
  });
}

struct TapCase {
  const char* name;
  DWORD style;
  std::vector<WORD> first_tap;   // notifications of a tap on row 1
  std::vector<WORD> second_tap;  // of a second tap on it 200 ms later
};

TEST_F(ListBoxTest, TapsSelectTheirRowAndNotifyOnlyWithLbsNotify) {
  const TapCase cases[] = {
      {"notify", LBS_NOTIFY, {LBN_SELCHANGE}, {LBN_DBLCLK}},
      {"quiet", 0, {}, {}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      // The clock is in place before the first tap, so the gap between taps is exactly what
      // Advance() adds.
      FakeClock& clock = UseFakeClock();
      const HWND box = MakeControl(MakeListParent(), WC_LISTBOX, L"", c.style, kListId, kBoxRect);
      for (const wchar_t* s : {L"a", L"b", L"c"}) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      Pump();
      TapRow(box, 1);
      EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);
      EXPECT_EQ(CommandCodes(kListId), c.first_tap);
      ClearLogs();
      clock.Advance(200);
      TapRow(box, 1);
      EXPECT_EQ(CommandCodes(kListId), c.second_tap) << "the same row again is no change";
      ClearLogs();
      // Two silences meet here: the gap is too long for LBN_DBLCLK, and row 1 is already selected,
      // so there is no LBN_SELCHANGE either.
      clock.Advance(1000);
      TapRow(box, 1);
      EXPECT_TRUE(CommandCodes(kListId).empty()) << "too late for a double click";
      EXPECT_EQ(GetCapture(), nullptr);
    });
  }
}

TEST_F(ListBoxTest, RowsBeyondTheBottomScrollIntoReach) {
  InChild([] {
    const HWND box = MakeControl(MakeListParent(), WC_LISTBOX, L"", LBS_NOTIFY, kListId, kBoxRect);
    for (int i = 0; i < 20; ++i) {
      SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"row " + std::to_wstring(i)).c_str()));
    }
    EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 0);
    // Selecting from the program also scrolls: 20 rows do not fit in the 120 pixels of the box, so
    // the top row has to move off 0.
    SendMessage(box, LB_SETCURSEL, 19, 0);
    RECT r{};
    SendMessage(box, LB_GETITEMRECT, 19, reinterpret_cast<LPARAM>(&r));
    RECT client;
    GetClientRect(box, &client);
    EXPECT_LE(r.bottom, client.bottom) << "the selected row is brought into view";
    EXPECT_GT(SendMessage(box, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(box, LB_SETTOPINDEX, 3, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 3);
    Pump();
    // With row 3 on top, row 4 is the second one visible. A hit test that forgot the scroll
    // position would choose row 1 instead.
    TapRow(box, 4);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 4) << "taps land on the scrolled rows";
  });
}

}  // namespace
}  // namespace vemo::controls::testing
