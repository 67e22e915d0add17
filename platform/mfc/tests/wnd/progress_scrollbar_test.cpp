// The progress bar and scroll bar objects over the platform's controls: calls reach the control
// and its answers come back, and a scroll bar's requests reach the parent object's handler.
#include <mfc/progress.h>
#include <mfc/scrollbar.h>
#include <win/input.h>

#include "window_test.h"

namespace vemo::mfc::testing {
namespace {

class ControlWrapperTest : public WindowTest {};

// Records the vertical scroll requests its child bars send.
class CListener : public CWnd {
 public:
  // Filled together, so requests[i] was sent by the bar in senders[i].
  std::vector<WORD> requests;
  std::vector<HWND> senders;

  static const CMessageMap& GetThisMessageMap() {
    static const CMessageMap map{&CWnd::GetThisMessageMap(), {On::Message<&CListener::OnVScroll>(WM_VSCROLL)}};
    return map;
  }
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 private:
  LRESULT OnVScroll(WPARAM wparam, LPARAM lparam) {
    // The low word of wparam is the request code; the high word can carry a thumb position and is
    // dropped. lparam holds the bar's handle.
    requests.push_back(LOWORD(wparam));
    senders.push_back(reinterpret_cast<HWND>(lparam));
    return 0;
  }
};

TEST_F(ControlWrapperTest, ProgressCtrlDrivesTheBar) {
  InChild([] {
    CListener parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(20, 176, 390, 224), &parent, 1011));
    wchar_t cls[32] = {};
    GetClassName(bar.m_hWnd, cls, 32);
    EXPECT_STREQ(cls, PROGRESS_CLASS);

    bar.SetRange(0, 100);
    // SetPos returns the position before the call, 0, and the new one is cut from 140 to the upper
    // limit of 100.
    EXPECT_EQ(bar.SetPos(140), 0);
    EXPECT_EQ(bar.GetPos(), 100);
    // The new range pulls the position from 100 down to 50. That is why OffsetPos(-30) returns 50
    // as the old position, leaving 20.
    bar.SetRange32(-50, 50);
    int lower = 0, upper = 0;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, -50);
    EXPECT_EQ(upper, 50);
    EXPECT_EQ(bar.OffsetPos(-30), 50);
    // SetStep returns the previous step, 10 by default. StepIt then returns the old position, 20,
    // and moves on by 5 to 25.
    EXPECT_EQ(bar.SetStep(5), 10);
    EXPECT_EQ(bar.StepIt(), 20);
    EXPECT_EQ(bar.GetPos(), 25);
    EXPECT_EQ(bar.SetBarColor(RGB(1, 2, 3)), CLR_DEFAULT);
    // Each colour call returns the colour it replaces, so resetting to the default gives back the
    // one just set.
    EXPECT_EQ(bar.SetBarColor(CLR_DEFAULT), RGB(1, 2, 3));
    EXPECT_EQ(bar.SetBkColor(RGB(4, 5, 6)), CLR_DEFAULT);
  });
}

TEST_F(ControlWrapperTest, ScrollBarKeepsItsRangeAndTellsTheParentObject) {
  InChild([] {
    CListener parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ::SetForegroundWindow(parent.m_hWnd);
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, CRect(350, 20, 370, 220), &parent, 7));

    bar.SetScrollRange(0, 100);
    SCROLLINFO info;
    // Only the page is set; the range from SetScrollRange stays.
    info.fMask = SIF_PAGE;
    info.nPage = 10;
    EXPECT_TRUE(bar.SetScrollInfo(&info));
    // With a page the last reachable position is maximum - page + 1, here 100 - 10 + 1 = 91.
    // SetScrollPos(200) is therefore cut to 91, while the range itself still reads 0 to 100.
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    EXPECT_EQ(bar.SetScrollPos(200), 0);
    EXPECT_EQ(bar.GetScrollPos(), 91);
    int min = -1, max = -1;
    bar.GetScrollRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    SCROLLINFO read;
    ASSERT_TRUE(bar.GetScrollInfo(&read));
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_EQ(read.nPos, 91);
    EXPECT_FALSE(bar.GetScrollInfo(nullptr));

    PumpPending();
    // A tap on the lower arrow.
    win::InjectMouse(WM_LBUTTONDOWN, POINT{360, 215}, MK_LBUTTON);
    // The point lies midway across the bar (x 350 to 370) and 5 pixels above its bottom edge at
    // 220. The parent sits at the origin, so its coordinates and the screen's agree.
    win::InjectMouse(WM_LBUTTONUP, POINT{360, 215}, 0);
    PumpPending();
    // One press gives one line request, and the release closes it with SB_ENDSCROLL.
    EXPECT_EQ(parent.requests, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    for (HWND sender : parent.senders) EXPECT_EQ(sender, bar.m_hWnd);
  });
}

}  // namespace
}  // namespace vemo::mfc::testing
