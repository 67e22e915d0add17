// The icon list view: sorted insertion, item fields through edits, selection by taps (single,
// multiple, band), double taps on the message clock, drags, scrolling and what it paints.
#include <controls/listview.h>

#include <string>
#include <vector>

#include "list_fixture.h"

namespace vemo::controls::testing {
namespace {

constexpr int kListViewId = 1001;
// The list sits at (10, 10) in the parent; cells are 100 x 80, three to a row.
constexpr RECT kListRect{10, 10, 330, 250};
// Three cells take 300 of the list's 320 pixels of width. The strip of 20 left over is the empty
// space that tests press on, 5 pixels past the last column.
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 80;

// The spacing is set before any item goes in, so every test can work out positions from the cell
// size: item 4 is in column 1 of row 1, at (100, 80) in the list.
HWND MakeList(HWND parent, DWORD style) {
  const HWND list = MakeControl(parent, WC_LISTVIEW, L"", LVS_ICON | style, kListViewId, kListRect);
  SendMessage(list, LVM_SETICONSPACING, 0, MAKELPARAM(kCellWidth, kCellHeight));
  return list;
}

// The default position lies far past the end and so appends in an unsorted list; a sorted list
// places the item by its label instead. Returns the index the item got, or -1 when it was refused.
// The cast is needed because LVITEM also serves for reading text and so has a non-const pointer.
int Insert(HWND list, const wchar_t* text, int at = 0x7FFF, LPARAM param = 0) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = at;
  item.pszText = const_cast<LPWSTR>(text);
  item.lParam = param;
  return static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

// The item index travels in wparam and the buffer with its size in the LVITEM. Labels over 63
// characters come back cut.
std::wstring TextOf(HWND list, int i) {
  wchar_t buffer[64] = {};
  LVITEM item;
  item.pszText = buffer;
  item.cchTextMax = 64;
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// LVM_GETNEXTITEM searches after the index it is given, so -1 starts at item 0 and each hit
// becomes the next starting point. The loop ends at the -1 that means no more, which gives the
// indexes in rising order.
std::vector<int> Selected(HWND list) {
  std::vector<int> out;
  for (int i = -1;
       (i = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;) {
    out.push_back(i);
  }
  return out;
}

// The message reads the wanted part from the left field of the same rectangle it then fills, so
// the part code goes in there first. The answer is in client coordinates and moves with scrolling:
// an item above the view has a negative top.
RECT ItemRect(HWND list, int i, int part) {
  RECT r{part, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return r;
}

// A tap on the icon of item i.
void TapItem(HWND list, int i) {
  const POINT p = CentreInParent(list, ItemRect(list, i, LVIR_ICON));
  Tap(p.x, p.y);
}

// In an empty, unsorted list item i ends up at index i with the label "item i", which lets the
// tests name items by number.
void Fill(HWND list, int count) {
  for (int i = 0; i < count; ++i) Insert(list, (L"item " + std::to_wstring(i)).c_str(), i);
}

// The tests drive a real list through messages and injected taps, then judge it by what it
// answers, by what its parent recorded in Notices(), or by the pixels on show. Most clear the logs
// after filling the list, so that only the notices of the taps are counted.
class ListViewTest : public ControlsTest {};

struct SortCase {
  const char* name;
  DWORD style;
  std::vector<std::wstring> order;
  // The index each insertion answered, in the order of the inputs and not of the sorted list.
  std::vector<int> returned;
};

// Traced for ascending: pear goes to 0, Apple before it to 0, fig between them to 1, apple behind
// its equal Apple to 1, and Zed at the end to 4. Descending turns the order of the labels round,
// but apple still goes behind Apple, at 3.
TEST_F(ListViewTest, SortedListsPlaceEachItemByLabelAndReturnWhereItWent) {
  // Equal labels (whatever their case) keep the order they came in.
  const std::vector<std::wstring> inputs{L"pear", L"Apple", L"fig", L"apple", L"Zed"};
  const SortCase cases[] = {
      {"ascending", LVS_SORTASCENDING, {L"Apple", L"apple", L"fig", L"pear", L"Zed"}, {0, 0, 1, 1, 4}},
      {"descending", LVS_SORTDESCENDING, {L"Zed", L"pear", L"fig", L"Apple", L"apple"}, {0, 1, 1, 3, 0}},
      {"unsorted, appended", 0, inputs, {0, 1, 2, 3, 4}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      const HWND list = MakeList(MakeListParent(), c.style);
      std::vector<int> returned;
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        // The item's data is the index of its input, so the check below can look up the label it
        // was inserted with, wherever sorting has put it.
        returned.push_back(Insert(list, inputs[i].c_str(), 0x7FFF, static_cast<LPARAM>(i)));
      }
      EXPECT_EQ(returned, c.returned);
      ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 5);
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TextOf(list, i), c.order[static_cast<std::size_t>(i)]) << "position " << i;
        LVITEM item;
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(inputs[static_cast<std::size_t>(item.lParam)], TextOf(list, i)) << "the data goes with its item";
      }
    });
  }
}

TEST_F(ListViewTest, ItemsKeepTheirFieldsThroughEditsAndDeletions) {
  InChild([] {
    const HWND list = MakeList(MakeListParent(), 0);
    // The refused insertion must leave the list empty, or the indexes that Fill() relies on would
    // be off by one.
    EXPECT_EQ(Insert(list, L"a", -1), -1) << "no negative position";
    Fill(list, 3);
    EXPECT_EQ(Insert(list, L"front", 0), 0);

    // Room for three letters and the terminator. The answer is the number of characters copied, 3,
    // and not the full length of "front", 5.
    wchar_t small[4] = {};
    LVITEM text;
    text.pszText = small;
    text.cchTextMax = 4;
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&text)), 3);
    EXPECT_EQ(std::wstring(small), L"fro") << "cut to the buffer with its terminator";

    LVITEM set;
    set.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_TEXT;
    // "front" pushed the others down, so index 2 is the item first labelled "item 1".
    set.iItem = 2;
    set.iImage = 7;
    set.lParam = 99;
    set.pszText = const_cast<LPWSTR>(L"renamed");
    EXPECT_TRUE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&set)));
    LVITEM get;
    get.mask = LVIF_IMAGE | LVIF_PARAM;
    get.iItem = 2;
    SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(get.iImage, 7);
    EXPECT_EQ(get.lParam, 99);
    EXPECT_EQ(TextOf(list, 2), L"renamed");

    LVITEM select;
    select.state = LVIS_SELECTED;
    // Only the state bits named in the mask change; the others stay as they are.
    select.stateMask = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&select));
    // Removing "front" moves the renamed item from 2 to 1. Its selection and its text have to
    // arrive there together.
    EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(Selected(list), std::vector<int>{1}) << "the selection moves down with its item";
    EXPECT_EQ(TextOf(list, 1), L"renamed");
    // Three items are left, at 0 to 2, so 3 is the first index past the end.
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 3, 0));
    EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  });
}

TEST_F(ListViewTest, ATapSelectsOneItemAndReportsTheChangeThenTheClick) {
  InChild([] {
    FakeClock& clock = UseFakeClock();
    const HWND list = MakeList(MakeListParent(), LVS_SINGLESEL);
    Fill(list, 5);
    Pump();
    // Filling the list may send notices of its own; they are dropped here so that the counts below
    // belong to the tap.
    ClearLogs();

    TapItem(list, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().code, NM_CLICK) << "the click comes after the change";
    EXPECT_EQ(Notices().back().item, 0);
    const auto changes = NoticesOf(LVN_ITEMCHANGED);
    // Gaining the selection and the focus is reported as one change, not as two.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].item, 0);
    EXPECT_EQ(changes[0].old_state & LVIS_SELECTED, 0u);
    EXPECT_NE(changes[0].new_state & LVIS_SELECTED, 0u);

    // Moves past the double tap time, so the next tap stands on its own.
    clock.Advance(1000);
    ClearLogs();
    TapItem(list, 2);
    EXPECT_EQ(Selected(list), std::vector<int>{2});
    // The tap on item 2 changes more than one item, and the order of the notices is left open. So
    // this searches for one about item 0 in which the selected bit goes from set to clear.
    bool lost = false;
    for (const Notice& n : NoticesOf(LVN_ITEMCHANGED)) {
      lost |= n.item == 0 && (n.old_state & LVIS_SELECTED) && !(n.new_state & LVIS_SELECTED);
    }
    EXPECT_TRUE(lost) << "the parent hears that item 0 lost the selection";

    // Selecting from the program keeps a single selection too.
    LVITEM select;
    select.state = LVIS_SELECTED;
    select.stateMask = LVIS_SELECTED;
    SendMessage(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&select));
    EXPECT_EQ(Selected(list), std::vector<int>{3});

    clock.Advance(1000);
    ClearLogs();
    Tap(kListRect.left + 3 * kCellWidth + 5, kListRect.top + 20);  // right of the last column
    EXPECT_TRUE(Selected(list).empty());
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().code, NM_CLICK);
    // A tap on empty space is still a click, but it carries item -1, which is how the parent tells
    // it from a tap on an item.
    EXPECT_EQ(Notices().back().item, -1);
    EXPECT_EQ(GetCapture(), nullptr);
  });
}

TEST_F(ListViewTest, MultipleSelectionNarrowsOnReleaseAndABandSelectsWhatItTouches) {
  InChild([] {
    FakeClock& clock = UseFakeClock();
    // Without LVS_SINGLESEL several items can be selected at once.
    const HWND list = MakeList(MakeListParent(), LVS_SHOWSELALWAYS);
    Fill(list, 5);
    LVITEM all;
    all.state = LVIS_SELECTED;
    all.stateMask = LVIS_SELECTED;
    // Index -1 applies the state to every item.
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 5);

    const POINT p = CentreInParent(list, ItemRect(list, 1, LVIR_ICON));
    Mouse(WM_LBUTTONDOWN, p.x, p.y);
    // The press may still turn into a drag of the whole group, so narrowing has to wait for the
    // release.
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 5) << "a press on the group keeps it";
    Mouse(WM_LBUTTONUP, p.x, p.y);
    EXPECT_EQ(Selected(list), std::vector<int>{1}) << "the tap narrows it to its item";

    // A band from empty space right of row 0 to the middle of the second column of row 1.
    clock.Advance(1000);
    ClearLogs();
    const int right_of_grid = kListRect.left + 3 * kCellWidth + 5;
    Mouse(WM_LBUTTONDOWN, right_of_grid, kListRect.top + 5);
    EXPECT_TRUE(Selected(list).empty()) << "a press on empty space clears the selection";
    // In list coordinates the band starts at (305, 5) and ends at (150, 100). It spans columns 1
    // and 2 of row 0, items 1 and 2, and reaches 20 pixels into row 1, where only item 4 lies to
    // the right of x = 150. Items 0 and 3 in column 0 stay out.
    Mouse(WM_MOUSEMOVE, kListRect.left + 150, kListRect.top + 60);
    Mouse(WM_MOUSEMOVE, kListRect.left + 150, kListRect.top + kCellHeight + 20);
    Mouse(WM_LBUTTONUP, kListRect.left + 150, kListRect.top + kCellHeight + 20);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(NoticesOf(NM_CLICK).empty()) << "a band is no click";
  });
}

struct SecondTap {
  const char* name;
  DWORD delay_ms;
  int item;  // the item of the second tap (the first is on item 0)
  // A double tap is one NM_CLICK for the first tap and one NM_DBLCLK for the second, so the second
  // adds no click. When the taps do not pair, each counts as a click.
  std::size_t double_clicks;
  std::size_t clicks;
};

// The limit has to lie between 200 and 600 ms. Time alone is not enough: the quick tap on item 1
// pairs with nothing, because the first was on item 0.
TEST_F(ListViewTest, ASecondTapOnTheSameItemWithinTheDoubleTapTimeIsADoubleClick) {
  const SecondTap cases[] = {
      {"in time", 200, 0, 1, 1},
      {"too late", 600, 0, 0, 2},
      {"another item", 200, 1, 0, 2},
  };
  for (const SecondTap& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      FakeClock& clock = UseFakeClock();
      const HWND list = MakeList(MakeListParent(), 0);
      Fill(list, 3);
      Pump();
      ClearLogs();
      TapItem(list, 0);
      clock.Advance(c.delay_ms);
      TapItem(list, c.item);
      const auto doubles = NoticesOf(NM_DBLCLK);
      EXPECT_EQ(doubles.size(), c.double_clicks);
      if (!doubles.empty()) {
        EXPECT_EQ(doubles[0].item, 0);
      }
      EXPECT_EQ(NoticesOf(NM_CLICK).size(), c.clicks);
      // Whether it pairs or not, the second tap leaves its own item selected, alone.
      EXPECT_EQ(Selected(list), std::vector<int>{c.item});
    });
  }
}

TEST_F(ListViewTest, SlidingOffAnItemStartsADragInsteadOfAClick) {
  InChild([] {
    UseFakeClock();
    const HWND list = MakeList(MakeListParent(), 0);
    Fill(list, 3);
    Pump();
    ClearLogs();
    const POINT p = CentreInParent(list, ItemRect(list, 1, LVIR_ICON));
    Mouse(WM_LBUTTONDOWN, p.x, p.y);
    // This is 5 pixels from the press and the next move is 50, so the drag threshold has to lie
    // between the two.
    Mouse(WM_MOUSEMOVE, p.x + 4, p.y + 3);
    EXPECT_TRUE(NoticesOf(LVN_BEGINDRAG).empty()) << "a wobble is still a tap";
    Mouse(WM_MOUSEMOVE, p.x + 40, p.y + 30);
    const auto drags = NoticesOf(LVN_BEGINDRAG);
    // The notice names the item that was pressed, although the pointer has left its icon by now.
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].item, 1);
    EXPECT_NE(GetCapture(), list) << "the drag is the parent's from here";
    // The list has given up the capture, so this release must not finish a click. The item stays
    // selected for the drag.
    Mouse(WM_LBUTTONUP, p.x + 40, p.y + 30);
    EXPECT_TRUE(NoticesOf(NM_CLICK).empty());
    EXPECT_EQ(Selected(list), std::vector<int>{1});
  });
}

TEST_F(ListViewTest, ItemsThatDoNotFitScrollIntoViewAndByTheBar) {
  InChild([] {
    UseFakeClock();
    const HWND list = MakeList(MakeListParent(), LVS_SINGLESEL);
    Fill(list, 30);
    Pump();
    RECT client;
    GetClientRect(list, &client);
    // A page is the height of the client area. The 30 items make 10 rows of 80 pixels, 800 in all,
    // far more than the 240 of the list.
    const int page = client.bottom - client.top;

    const RECT first = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(first.top, 0);
    // A tap low on the bar, below its thumb, pages down.
    const POINT low_on_bar =
        CentreInParent(list, RECT{client.right - 10, client.bottom - 12, client.right - 10, client.bottom - 12});
    Tap(low_on_bar.x, low_on_bar.y);
    EXPECT_EQ(ItemRect(list, 0, LVIR_BOUNDS).top, -page);
    EXPECT_TRUE(Selected(list).empty()) << "a tap on the bar selects nothing";

    // FALSE asks for the whole item and not just a part, so both edges are checked. The rest of
    // the test needs item 29 in view, hence the assertion.
    ASSERT_TRUE(SendMessage(list, LVM_ENSUREVISIBLE, 29, FALSE));
    const RECT last = ItemRect(list, 29, LVIR_BOUNDS);
    EXPECT_GE(last.top, client.top);
    EXPECT_LE(last.bottom, client.bottom);

    LVHITTESTINFO hit;
    const RECT icon = ItemRect(list, 29, LVIR_ICON);
    // The hit test takes client coordinates, and the rectangle already allows for the scroll
    // position.
    hit.pt = POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 29);
    EXPECT_EQ(hit.flags, LVHT_ONITEMICON);
    TapItem(list, 29);
    EXPECT_EQ(Selected(list), std::vector<int>{29}) << "taps land on the scrolled items";
  });
}

struct PaintCase {
  const char* name;
  DWORD style;
  bool label_highlighted;
};

TEST_F(ListViewTest, PaintsMaskedIconsOverItsBackgroundAndTheSelectionWhenAsked) {
  const PaintCase cases[] = {
      {"selection always shown", LVS_SHOWSELALWAYS, true},
      {"selection shown only with the focus", 0, false},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      const HWND parent = MakeListParent();
      const HWND list = MakeList(parent, c.style);
      // This button lies right of the list and is there to hold the focus, so that the list paints
      // as a control without it.
      const HWND other = MakeControl(parent, WC_BUTTON, L"x", BS_PUSHBUTTON, 7, RECT{340, 10, 390, 40});
      // A red 32 x 32 icon framed in magenta, the mask colour.
      std::vector<std::uint32_t> bits(32 * 32, 0xFF0000);
      // Each step colours four pixels, one on each edge: top row, bottom row, left column, right
      // column. The magenta has to match the mask colour given to ImageList_AddMasked exactly, or
      // the frame would be drawn.
      for (int i = 0; i < 32; ++i) bits[i] = bits[31 * 32 + i] = bits[i * 32] = bits[i * 32 + 31] = 0xFF00FF;
      const HBITMAP icon = CreateBitmap(32, 32, 1, 32, bits.data());
      const HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 1, 1);
      ImageList_AddMasked(images, icon, RGB(255, 0, 255));
      SendMessage(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
      SendMessage(list, LVM_SETBKCOLOR, 0, RGB(0, 0, 255));
      SendMessage(list, LVM_SETTEXTBKCOLOR, 0, RGB(0, 255, 0));
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
      item.pszText = const_cast<LPWSTR>(L"x");
      item.iImage = 0;
      item.state = item.stateMask = LVIS_SELECTED;
      SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
      SetFocus(other);
      // Painting has to be finished before any pixel is read, so messages are run and the list is
      // then updated at once.
      Pump();
      UpdateWindow(list);

      const RECT r = ItemRect(list, 0, LVIR_ICON);
      POINT corner{r.left, r.top};
      POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(list, &corner);
      ClientToScreen(list, &middle);
      EXPECT_EQ(Shown(parent, corner.x - kParentX, corner.y - kParentY), RGB(0, 0, 255)) << "the mask shows the list";
      // The list's own blue has no red in it, so any strong red here has to come from the icon.
      const COLORREF centre = Shown(parent, middle.x - kParentX, middle.y - kParentY);
      EXPECT_GT(GetRValue(centre), 100) << "the icon itself is drawn";

      const RECT label = ItemRect(list, 0, LVIR_LABEL);
      // One pixel inside the label's corner, so the background is read rather than the letter. The
      // item is selected but the list has no focus: only LVS_SHOWSELALWAYS then gives the
      // highlight, otherwise the green text background shows.
      POINT edge{label.left + 1, label.top + 1};
      ClientToScreen(list, &edge);
      EXPECT_EQ(Shown(parent, edge.x - kParentX, edge.y - kParentY),
                c.label_highlighted ? kHighlightColour : RGB(0, 255, 0));
      DestroyWindow(list);
      ImageList_Destroy(images);
      DeleteObject(icon);
    });
  }
}

}  // namespace
}  // namespace vemo::controls::testing
