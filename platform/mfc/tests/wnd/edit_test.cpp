// CEdit over the platform's edit control: the member functions reach the control, and a derived
// edit can answer its own colour request reflected back from the parent.
#include <mfc/edit.h>
#include <win/headless.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

// Creates real edit controls under a popup parent and checks CEdit from both sides. One test calls
// member functions in sequence, each relying on the text, selection and flags left by the calls
// before it, so their order matters. The other follows a colour request from the control to its
// parent and back to CColourEdit::OnChildNotify, then reads the painted pixels.
class EditWrapperTest : public WindowTest {};

TEST_F(EditWrapperTest, MemberFunctionsDriveTheControl) {
  InChild([] {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 300, 200), &parent, 1000));
    wchar_t cls[16] = {};
    GetClassName(edit, cls, 16);
    EXPECT_STREQ(cls, WC_EDIT);
    EXPECT_EQ(edit.GetDlgCtrlID(), 1000);

    edit.SetLimitText(10);
    EXPECT_EQ(edit.GetLimitText(), 10u);
    edit.ReplaceSel(L"one\r\ntwo three four", TRUE);
    CString text;
    edit.GetWindowText(text);
    // The line break counts as two characters: "one" and the break use 5 of the 10, which leaves
    // room for "two t".
    EXPECT_EQ(text, CString(L"one\r\ntwo t")) << "the limit holds for replacements";
    EXPECT_EQ(edit.GetLineCount(), 2);
    edit.SetSel(0, -1);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(edit.GetSel(), static_cast<DWORD>(MAKELONG(0, 10)));
    edit.SetSel(MAKELONG(6, 8));
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 8);
    EXPECT_TRUE(edit.GetModify());
    edit.SetModify(FALSE);
    EXPECT_FALSE(edit.GetModify());
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    // The edit was empty before ReplaceSel, so undoing that one change leaves nothing. Clearing
    // the modify flag did not clear the undo.
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    EXPECT_TRUE(edit.LineScroll(1));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0) << "nothing to scroll in an empty edit";
  });
}

// Answers its own colour request, as a skinned edit does.
class CColourEdit : public CEdit {
 public:
  COLORREF text = RGB(255, 255, 0);
  // The control paints with this brush after OnChildNotify returns, so it belongs to the object
  // and is not made anew for each request.
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  ~CColourEdit() override { DeleteObject(brush); }

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wparam, LPARAM, LRESULT* result) override {
    // FALSE leaves the other notifications to the parent.
    if (msg != WM_CTLCOLOREDIT) return FALSE;
    SetTextColor(reinterpret_cast<HDC>(wparam), text);
    *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
};

TEST_F(EditWrapperTest, ADerivedEditAnswersItsReflectedColourRequest) {
  InChild([] {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CColourEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(10, 10, 300, 60), &parent, 100));
    CFont font;
    // Without smoothing, glyph pixels have the exact text colour, which the search below compares
    // for.
    font.CreateFont(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, L"DejaVu Sans");
    edit.SetFont(&font);
    edit.SetWindowText(L"HHH");
    parent.UpdateWindow();
    edit.UpdateWindow();
    // Two pixels inside the edit's corner at (10, 10), so the brush shows here.
    EXPECT_EQ(Shown(parent, 12, 12), RGB(0, 0, 255));
    bool text_seen = false;
    for (int x = 10; x < 100 && !text_seen; ++x) {
      for (int y = 10; y < 60 && !text_seen; ++y) text_seen = Shown(parent, x, y) == RGB(255, 255, 0);
    }
    EXPECT_TRUE(text_seen);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
