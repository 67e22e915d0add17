// The lists as they reach the screen: the list box's selected row, the combo box's choice and the
// list view's icons.
#include <iterator>

#include <controls/combobox.h>
#include <gtest/gtest.h>
#include <skins/vemo_skins.h>
#include <win/queue.h>
#include <win/window.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

TEST_F(DemoOnScreen, ListsShowTheirRowsChoicesAndIcons) {
  // The selected row of the list box is the only highlighted one, one row down.
  const Box top_row{kListBox.left + 2, kListBox.top + 2, kListBox.left + 60, kListBox.top + 6};
  EXPECT_EQ(CountIn(shot_, top_row, IsDark), 0) << "the first row is highlighted";
  EXPECT_GT(CountIn(shot_, LeftPart(kListBox, 2), IsDark), 100) << "no row is highlighted";
  EXPECT_GT(CountIn(shot_, Inside(kCombo), IsDark), 30) << "the combo box shows no choice";

  // The icons of the unselected items are drawn as they are (a selected one is tinted).
  for (int i = 0; i < static_cast<int>(std::size(kListIcons)); ++i) {
    if (i == kListViewSelected) continue;
    const std::optional<Picture> icon = LoadSkinPicture(kListIcons[i]);
    ASSERT_TRUE(icon.has_value());
    bool found = false;
    for (int y = kListView.top; y + icon->height <= kListView.bottom && !found; ++y) {
      for (int x = kListView.left; x + icon->width <= kListView.right && !found; ++x) {
        found = ComparePicture(shot_, *icon, {x, y}, Box{0, 0, icon->width, icon->height}, kListIconKey, std::nullopt)
                    .empty();
      }
    }
    EXPECT_TRUE(found) << "icon " << i << " of the image list is missing from the list view";
  }
  EXPECT_EQ(shot_.At(kListView.right - 4, kListView.bottom - 4), CVemoSkins::GetSkinInfo()->crSetupListBk);
}

TEST_F(DemoOnScreen, ComboBoxOpensItsListBelowAndTakesTheRowTapped) {
  const HWND combo = InSession([&] { return GetDlgItem(dialog_, kIdCombo); });
  ASSERT_NE(combo, nullptr);
  const auto ask = [combo](UINT message) { return InSession([=] { return SendMessage(combo, message, 0, 0); }); };
  ASSERT_TRUE(TapAndSettle({(kCombo.left + kCombo.right) / 2, (kCombo.top + kCombo.bottom) / 2}));
  ASSERT_TRUE(ask(CB_GETDROPPEDSTATE)) << "the list did not open";
  // The open list hangs below the field in its frame; its last row is the last choice.
  constexpr COLORREF kListFrame = RGB(96, 96, 96);
  int bottom = kCombo.bottom;
  while (bottom + 1 < kScreenHeight && shot_.At(kCombo.left, bottom + 1) == kListFrame) ++bottom;
  ASSERT_GT(bottom, kCombo.bottom + 20) << "no list below the field";
  EXPECT_GT(CountIn(shot_, Box{kCombo.left + 2, kCombo.bottom + 2, kCombo.right - 2, bottom - 1}, IsDark), 100)
      << "the list shows no rows";

  ASSERT_TRUE(TapAndSettle({(kCombo.left + kCombo.right) / 2, bottom - 6}));
  EXPECT_FALSE(ask(CB_GETDROPPEDSTATE)) << "the list stayed open";
  EXPECT_EQ(ask(CB_GETCURSEL), static_cast<LRESULT>(std::size(kComboRows) - 1));
  EXPECT_NE(shot_.At(kCombo.left, kCombo.bottom + 10), kListFrame) << "the list is still on the screen";
}

}  // namespace
}  // namespace vemo::controldemo::testing
