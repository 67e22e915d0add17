// The list control wrappers: texts of any length come back whole as CString, item data and
// spacing round trips, and an image list object frees its list.
#include <mfc/combobox.h>
#include <mfc/imagelist.h>
#include <mfc/listbox.h>
#include <mfc/listctrl.h>

#include <string>

#include <controls/controls.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

// Fills list view, list box and combo box wrappers and reads the contents back, then checks who
// frees an image list. The controls' window classes are registered before a list is created. Each
// control is a child of a plain popup window, declared first so that it outlives them.
class ListControlsTest : public WindowTest {};

TEST_F(ListControlsTest, TextsOfAnyLengthComeBackWhole) {
  InChild([] {
    ASSERT_TRUE(vemo::controls::RegisterStandardControls());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    // At 700 characters, a wrapper reading into a fixed buffer of, say, 512 would return a cut
    // text.
    const std::wstring long_text(700, L'x');

    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_ICON | WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
    EXPECT_EQ(list.InsertItem(0, L"short"), 0);
    EXPECT_EQ(list.InsertItem(1, long_text.c_str(), 3), 1);
    EXPECT_EQ(std::wstring(list.GetItemText(1, 0).GetString()), long_text);
    EXPECT_EQ(std::wstring(list.GetItemText(0, 0).GetString()), L"short");
    EXPECT_TRUE(list.SetItemData(1, 42));
    EXPECT_EQ(list.GetItemData(1), 42u);
    list.SetIconSpacing(120, 90);
    // The first call's answer is the control's own default and is not checked; it sets the 120 by
    // 90 that this call must return.
    EXPECT_EQ(list.SetIconSpacing(100, 80), CSize(120, 90)) << "answers the spacing before";
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    // -1 starts the search before the first item, so item 0 is looked at and passed over.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);

    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 2));
    box.AddString(long_text.c_str());
    CString text;
    box.GetText(0, text);
    EXPECT_EQ(std::wstring(text.GetString()), long_text);
    // The string still holds the 700 characters of row 0, so an empty result shows that a failed
    // read clears it.
    box.GetText(5, text);
    EXPECT_TRUE(text.IsEmpty()) << "no such row";

    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 3));
    combo.AddString(L"zone");
    combo.SetItemData(0, 7);
    combo.GetLBText(0, text);
    EXPECT_EQ(std::wstring(text.GetString()), L"zone");
    EXPECT_EQ(combo.GetItemData(0), 7u);
  });
}

TEST_F(ListControlsTest, AnImageListObjectOwnsItsListAndTheListViewOnlyBorrowsIt) {
  InChild([] {
    ASSERT_TRUE(vemo::controls::RegisterStandardControls());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4));
    CBitmap strip;
    // 64 pixels wide at 32 per image makes two images. Add answers the index of the first new one,
    // 0.
    ASSERT_TRUE(strip.CreateBitmap(64, 32, 1, 32, nullptr));
    EXPECT_EQ(images.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    {
      CListCtrl list;
      ASSERT_TRUE(list.Create(LVS_ICON | WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
      // Null because no image list was set before.
      EXPECT_EQ(list.SetImageList(&images, LVSIL_NORMAL), nullptr);
      EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), images.m_hImageList);
    }
    EXPECT_EQ(images.GetImageCount(), 2) << "the list's end leaves the image list alone";
    EXPECT_TRUE(images.DeleteImageList());
    // The first call freed the list and let go of the handle, so nothing is left to delete.
    EXPECT_FALSE(images.DeleteImageList());
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
