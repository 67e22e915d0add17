// The menu's rows without a window: sizes, hit testing, the row limit and row changes.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include <gui/cool_menu.h>

namespace {

// Fills menus through AddItem without calling Init, so no window exists, and checks the row
// arithmetic and stored row data. Heights and hit tests both follow from the stacked rows, 40
// pixels for a command and 2 for a separator. Changes by id go through the same rows that
// GetMenuItem returns.
TEST(CoolMenuRows, TotalHeightCountsCommandsSeparatorsAndTheFrame) {
  struct Case {
    std::vector<UINT> ids;
    int height;
  };
  // The frame adds 4 even to an empty menu; the mixed case is 40 + 2 + 40 + 4 = 86.
  for (const Case& c : {Case{{}, 4}, Case{{101}, 44}, Case{{101, COOLMENU_SEPARATOR, 102}, 86},
                        Case{{COOLMENU_SEPARATOR, COOLMENU_SEPARATOR}, 8}}) {
    CCoolMenu menu;
    for (UINT id : c.ids) menu.AddItem(id, L"row");
    EXPECT_EQ(menu.GetTotalHeight(), c.height) << c.ids.size() << " rows";
  }
}

TEST(CoolMenuRows, AnEleventhRowIsIgnored) {
  CCoolMenu menu;
  for (UINT id = 1; id <= COOLMENU_MAX_ITEMS; ++id) menu.AddItem(id, L"row");
  const int full = menu.GetTotalHeight();
  menu.AddItem(999, L"one too many");
  EXPECT_EQ(menu.GetMenuItem(999), nullptr);
  EXPECT_EQ(menu.GetTotalHeight(), full);
  // Without the frame's 4 pixels this is the first y below the last row, where one more row would
  // have begun.
  EXPECT_EQ(menu.GetItemFromPoint(CPoint(10, full - 4)), -1);
}

TEST(CoolMenuRows, PointsFindTheRowStackedFromTheTop) {
  CCoolMenu menu;
  menu.AddItem(101, L"a");
  menu.AddItem(COOLMENU_SEPARATOR, nullptr);
  menu.AddItem(102, L"b");
  struct Case {
    CPoint point;
    int row;
  };
  // The rows end at 40, 42 and 82 and the default width is 300; each end is exclusive.
  for (const Case& c :
       {Case{{0, 0}, 0}, Case{{299, 39}, 0}, Case{{10, 40}, 1}, Case{{10, 41}, 1}, Case{{10, 42}, 2}, Case{{10, 81}, 2},
        Case{{10, 82}, -1}, Case{{300, 10}, -1}, Case{{-1, 10}, -1}, Case{{10, -1}, -1}}) {
    EXPECT_EQ(menu.GetItemFromPoint(c.point), c.row) << c.point.x << "," << c.point.y;
  }
  menu.SetMenuWidth(400);
  EXPECT_EQ(menu.GetItemFromPoint(CPoint(350, 10)), 0);
}

TEST(CoolMenuRows, ChangesReachTheFirstRowWithTheIdAndUnknownIdsAreIgnored) {
  CCoolMenu menu;
  menu.AddItem(101, L"first");
  menu.AddItem(101, L"second");
  menu.AddItem(102, nullptr);
  ASSERT_NE(menu.GetMenuItem(102), nullptr);
  EXPECT_STREQ(menu.GetMenuItem(102)->text, L"");
  EXPECT_FALSE(menu.GetMenuItem(102)->disabled);
  EXPECT_FALSE(menu.GetMenuItem(102)->checked);

  menu.Enable(101, FALSE);
  menu.SetCheck(101, TRUE);
  menu.SetItemText(101, L"renamed");
  // NULL leaves the text alone here, whereas AddItem turns it into an empty one.
  menu.SetItemText(101, nullptr);
  menu.Enable(555, FALSE);
  menu.SetCheck(555, TRUE);
  menu.SetItemText(555, L"nobody");
  const MENUITEM* first = menu.GetMenuItem(101);
  EXPECT_TRUE(first->disabled);
  EXPECT_TRUE(first->checked);
  EXPECT_STREQ(first->text, L"renamed");
  // The second row with the same id is another row and stays as it was.
  const MENUITEM& second = first[1];
  EXPECT_FALSE(second.disabled);
  EXPECT_STREQ(second.text, L"second");
}

TEST(CoolMenuRows, LongTextsAreCutTo49Characters) {
  const std::wstring longText(80, L'x');
  CCoolMenu menu;
  menu.AddItem(101, longText.c_str());
  menu.AddItem(102, L"short");
  // The limit holds for replaced texts as well as added ones.
  menu.SetItemText(102, longText.c_str());
  for (UINT id : {101u, 102u}) {
    EXPECT_EQ(std::wcslen(menu.GetMenuItem(id)->text), 49u) << id;
  }
}

}  // namespace
