// The viewer's window on the headless display and a fake message clock: what it draws where, the
// stepping, the slide show and the toolbar.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <mfc/wnd.h>
#include <support/skin_home.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "layout.h"
#include "picture_viewer_dlg.h"
#include "viewer_fixture.h"

namespace vemo::jotterel {
namespace {

namespace fs = std::filesystem;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::Near;

void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void Key(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
  Pump();
}

void Tap(int x, int y) {
  win::InjectMouse(WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON);
  win::InjectMouse(WM_LBUTTONUP, POINT{x, y}, 0);
  Pump();
}

COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Command(HWND viewer, unsigned long code) {
  ::PostMessage(viewer, WM_CORE_COMMAND, code, 0);
  Pump();
}

class ViewerTest : public test::WindowSessionTest {
 protected:
  void SetUp() override {
    test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    // a.png (red, 4:3) and b.png (green, 5:1) in one folder, with a picture that does not decode.
    session_.WriteFile("Pics/a.png", testing::SolidPicture(1600, 1200, kRed));
    session_.WriteFile("Pics/b.png", testing::SolidPicture(1000, 200, kGreen));
  }

  // Runs the viewer in a child on a fake clock.
  template <typename Body>
  void WithViewer(Body body) {
    InChild([&body] {
      FakeClock clock;
      win::UseMessageClock(&clock);
      {
        CPictureViewerDlg viewer;
        ASSERT_TRUE(viewer.Create(kViewerTemplate, nullptr));
        Pump();
        body(viewer, clock);
        viewer.DestroyWindow();
      }
      win::UseMessageClock(nullptr);
    });
  }
};

// The 4:3 picture fills the height between x 80 and 720; the 5:1 one the width between y 160 and
// 320; black around both.
void ExpectRed(HWND w) {
  for (POINT p : {POINT{80, 0}, POINT{719, 479}, POINT{400, 240}}) EXPECT_TRUE(Near(Shown(w, p.x, p.y), kRed));
  for (POINT p : {POINT{79, 240}, POINT{720, 240}, POINT{0, 479}}) EXPECT_EQ(Shown(w, p.x, p.y), RGB(0, 0, 0));
}
void ExpectGreen(HWND w) {
  for (POINT p : {POINT{0, 160}, POINT{799, 319}, POINT{400, 240}}) EXPECT_TRUE(Near(Shown(w, p.x, p.y), kGreen));
  for (POINT p : {POINT{400, 159}, POINT{400, 320}, POINT{799, 479}}) EXPECT_EQ(Shown(w, p.x, p.y), RGB(0, 0, 0));
}

TEST_F(ViewerTest, DrawsTheHandedOverPictureFittedAndStepsAroundTheList) {
  testing::HandOver(session_, L"\\Pics\\b.png");
  WithViewer([](CPictureViewerDlg& viewer, FakeClock&) {
    const HWND w = viewer.GetSafeHwnd();
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_PICTURE_VIEWER), nullptr) << "status is the application's to set";
    ExpectGreen(w);
    Key(VK_NEXT);  // from the last to the first
    ExpectRed(w);
    Key(VK_LEFT);
    ExpectGreen(w);
    Key(VK_RIGHT);
    ExpectRed(w);
    Key(VK_PRIOR);
    ExpectGreen(w);
    Command(w, CORE_CMD_NEXT);
    ExpectRed(w);
    Command(w, CORE_CMD_PREV);
    ExpectGreen(w);
  });
}

TEST_F(ViewerTest, NothingHandedOverLeavesTheScreenEmptyAndKeysDoNothing) {
  WithViewer([](CPictureViewerDlg& viewer, FakeClock&) {
    const HWND w = viewer.GetSafeHwnd();
    Key(VK_NEXT);
    Command(w, CORE_CMD_NEXT);
    EXPECT_EQ(Shown(w, 400, 240), RGB(0, 0, 0));
    EXPECT_TRUE(viewer.IsWindowVisible());
  });
}

TEST_F(ViewerTest, APictureThatDoesNotDecodeIsBlackAtItsPlace) {
  // A JPEG frame header declaring 256 x 256 and nothing after it that decodes.
  static constexpr char kBroken[] = "\xFF\xD8\xFF\xC0\x00\x11\x08\x01\x00\x01\x00garbage";
  session_.WriteFile("Pics/c.jpg", std::string(kBroken, sizeof kBroken - 1));
  testing::HandOver(session_, L"\\Pics\\a.png");
  WithViewer([](CPictureViewerDlg& viewer, FakeClock&) {
    const HWND w = viewer.GetSafeHwnd();
    ExpectRed(w);
    Key(VK_NEXT);
    ExpectGreen(w);
    Key(VK_NEXT);  // c.jpg
    for (POINT p : {POINT{400, 240}, POINT{100, 100}, POINT{700, 400}}) EXPECT_EQ(Shown(w, p.x, p.y), RGB(0, 0, 0));
    Key(VK_NEXT);
    ExpectRed(w);
  });
}

TEST_F(ViewerTest, CodeReadyAddsTheNewFolderAndShowsThePicture) {
  session_.WriteFile("More/z.png", testing::SolidPicture(300, 300, kBlue));
  testing::HandOver(session_, L"\\Pics\\a.png");
  WithViewer([this](CPictureViewerDlg& viewer, FakeClock&) {
    const HWND w = viewer.GetSafeHwnd();
    ExpectRed(w);
    testing::HandOver(session_, L"\\More\\z.png");
    Command(w, CORE_CMD_PHOTO_READY);
    EXPECT_TRUE(Near(Shown(w, 400, 240), kBlue));
    EXPECT_EQ(Shown(w, 159, 240), RGB(0, 0, 0));
    EXPECT_TRUE(Near(Shown(w, 160, 240), kBlue));
    Key(VK_NEXT);  // z.png is last in \More after \Pics: on to a.png
    ExpectRed(w);
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    ExpectGreen(w);
  });
}

// Toolbar cells at the top of the toolbar, above its buttons.
constexpr POINT kPlayCellPoint{kToolbarRect.left + 2, 1};
constexpr POINT kPauseCellPoint{kToolbarRect.left + 42, 1};

TEST_F(ViewerTest, SlideShowMovesEveryThreeSecondsAndMarksItsButton) {
  testing::HandOver(session_, L"\\Pics\\a.png");
  WithViewer([](CPictureViewerDlg& viewer, FakeClock& clock) {
    const HWND w = viewer.GetSafeHwnd();
    EXPECT_EQ(Shown(w, kPlayCellPoint.x, kPlayCellPoint.y), kToolbarColour);
    Command(w, CORE_CMD_PLAY);
    EXPECT_EQ(Shown(w, kPlayCellPoint.x, kPlayCellPoint.y), kChosenColour);
    EXPECT_EQ(Shown(w, kPauseCellPoint.x, kPauseCellPoint.y), kToolbarColour);

    clock.Advance(2990);
    Pump();
    ExpectRed(w);
    clock.Advance(20);
    Pump();
    ExpectGreen(w);
    clock.Advance(3000);
    Pump();
    ExpectRed(w);  // from the last on to the first

    // A step by hand starts the three seconds again.
    clock.Advance(2000);
    Pump();
    Key(VK_RIGHT);
    ExpectGreen(w);
    clock.Advance(2000);
    Pump();
    ExpectGreen(w);
    clock.Advance(1010);
    Pump();
    ExpectRed(w);

    // Enter toggles it off again: no more steps, the pause cell is chosen.
    Key(VK_RETURN);
    EXPECT_EQ(Shown(w, kPauseCellPoint.x, kPauseCellPoint.y), kChosenColour);
    EXPECT_EQ(Shown(w, kPlayCellPoint.x, kPlayCellPoint.y), kToolbarColour);
    clock.Advance(9000);
    Pump();
    ExpectRed(w);
  });
}

TEST_F(ViewerTest, ToolbarHidesAfterThreeSecondsAndATapBringsItBack) {
  testing::HandOver(session_, L"\\Pics\\a.png");
  WithViewer([](CPictureViewerDlg& viewer, FakeClock& clock) {
    const HWND w = viewer.GetSafeHwnd();
    const HWND toolbar = ::GetWindow(w, GW_CHILD);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(::IsWindowVisible(toolbar));
    clock.Advance(3010);
    Pump();
    EXPECT_FALSE(::IsWindowVisible(toolbar));
    EXPECT_TRUE(Near(Shown(w, kToolbarRect.left + 100, 15), kRed)) << "the picture shows where the toolbar was";
    Tap(400, 400);
    EXPECT_TRUE(::IsWindowVisible(toolbar));
    EXPECT_EQ(Shown(w, kToolbarRect.left + 2, 1), kToolbarColour);

    // The toolbar's next button steps and keeps the toolbar up for three more seconds.
    clock.Advance(2000);
    Pump();
    Tap(kToolbarRect.left + 127 + 13, 15);
    ExpectGreen(w);
    clock.Advance(2000);
    Pump();
    EXPECT_TRUE(::IsWindowVisible(toolbar));
    Tap(kToolbarRect.left + 87 + 13, 15);
    ExpectRed(w);

    // Its close button ends the viewer.
    Tap(kToolbarRect.left + 167 + 13, 15);
    EXPECT_FALSE(viewer.IsWindowVisible());
  });
}

TEST_F(ViewerTest, EscapeEndsTheViewer) {
  testing::HandOver(session_, L"\\Pics\\a.png");
  WithViewer([](CPictureViewerDlg& viewer, FakeClock&) {
    Key(VK_ESCAPE);
    EXPECT_FALSE(viewer.IsWindowVisible());
  });
}

}  // namespace
}  // namespace vemo::jotterel
