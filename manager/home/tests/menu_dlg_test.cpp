// The menu screen headless: what its buttons run, closing through the owner, the display-off
// button by MCU version, the wake-up tap and the arrow keys.
#include <gtest/gtest.h>
#include <manager/home/menu_dlg.h>
#include <skins/vemo_skins.h>

#include <filesystem>

#include "home_fixture.h"

using namespace vemo::home;
using namespace vemo::home::testing;

namespace {

class MenuDlgTest : public vemo::test::WindowSessionTest {
 protected:
  // Runs body with a menu screen open over an owner window.
  void WithMenu(const std::function<void(CMenuDlg&, FakeMenuHost&, HWND)>& body, int versionDigit = '2') {
    InChild([&] {
      InstallSkin(session_);
      const HWND owner = MakeOwner();
      CWnd ownerWnd;
      ownerWnd.Attach(owner);
      FakeMenuHost host;
      host.versionDigit = versionDigit;
      {
        CMenuDlg menu(&ownerWnd, host);
        ASSERT_TRUE(menu.Create());
        Pump();
        body(menu, host, owner);
      }
      ownerWnd.Detach();
      DestroyWindow(owner);
    });
  }

  static void Tap(POINT p) {
    vemo::win::InjectMouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
    vemo::win::InjectMouse(WM_LBUTTONUP, p);
    Pump();
  }
  static void Key(UINT vk) {
    vemo::win::InjectKey(WM_KEYDOWN, vk);
    vemo::win::InjectKey(WM_KEYUP, vk);
    Pump();
  }
};

TEST_F(MenuDlgTest, EachLauncherRunsItsFunction) {
  WithMenu([](CMenuDlg& menu, FakeMenuHost& host, HWND) {
    for (const RECT& r : kMenuRects) Tap(Centre(r));
    EXPECT_EQ(host.functions, (std::vector<int>{26, 5, 31, 19, 21, 9, 12, 10}));
    EXPECT_TRUE(IsWindowVisible(menu.GetSafeHwnd()));
    EXPECT_EQ(Owner().closeMenus, 0);

    std::filesystem::create_directories(ARTIFACT_DIR);
    HBITMAP shot = reinterpret_cast<HBITMAP>(::GetCurrentObject(menu.GetScreen().GetHandle(), OBJ_BITMAP));
    WriteBitmapToPng(shot, (std::filesystem::path(ARTIFACT_DIR) / "menu_screen_headless.png").c_str());
  });
}

TEST_F(MenuDlgTest, LaunchersShowTheirCaptionsInTheTextBand) {
  WithMenu([](CMenuDlg& menu, FakeMenuHost&, HWND) {
    CImageButton* phone = menu.GetLaunchers().FindById(1002);
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(phone->GetText().empty());
    EXPECT_TRUE(phone->HasImage());
    EXPECT_EQ(phone->GetStyle(), kMenuStyle);
    // Some caption pixels in the skin's colour 4 lie in the band at the bottom of the button.
    const COLORREF caption = CVemoSkins::GetSkinInfo()->crMenuButton;
    const RECT r = kMenuRects[0];
    int inBand = 0;
    for (int y = r.bottom - phone->GetTextBandHeight(); y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) inBand += menu.GetScreen().GetDC()->GetPixel(x, y) == caption;
    }
    EXPECT_GT(inBand, 20);
  });
}

TEST_F(MenuDlgTest, CloseButtonAndCancelAskTheOwnerToClose) {
  WithMenu([](CMenuDlg& menu, FakeMenuHost& host, HWND) {
    Tap(Centre(kMenuBarRects[1]));
    EXPECT_TRUE(host.functions.empty());
    EXPECT_EQ(Owner().closeMenus, 1);
    // Further requests while the owner has not yet closed it add nothing.
    menu.PostMessage(WM_CLOSE_MENU);
    Pump();
    EXPECT_EQ(Owner().closeMenus, 1);
  });
  WithMenu([](CMenuDlg& menu, FakeMenuHost&, HWND) {
    menu.PostMessage(WM_CLOSE_MENU);
    Pump();
    EXPECT_EQ(Owner().closeMenus, 1);
  });
}

TEST_F(MenuDlgTest, DisplayOffNeedsMcuVersionTwo) {
  WithMenu(
      [](CMenuDlg& menu, FakeMenuHost& host, HWND) {
        EXPECT_EQ(menu.GetBar().FindById(1014), nullptr);
        Tap(Centre(kMenuBarRects[0]));
        EXPECT_TRUE(host.functions.empty());
      },
      '1');
  WithMenu(
      [](CMenuDlg& menu, FakeMenuHost& host, HWND) {
        ASSERT_NE(menu.GetBar().FindById(1014), nullptr);
        Tap(Centre(kMenuBarRects[0]));
        EXPECT_EQ(host.functions, std::vector<int>{kFunctionDisplayOff});
        EXPECT_TRUE(host.displayOff);
        // The next tap only wakes the display.
        Tap(Centre(kMenuRects[0]));
        EXPECT_EQ(host.wakes, 1);
        EXPECT_EQ(host.functions, std::vector<int>{kFunctionDisplayOff});
        Tap(Centre(kMenuRects[0]));
        EXPECT_EQ(host.functions, (std::vector<int>{kFunctionDisplayOff, 26}));
      },
      '5');
  // Before the MCU has told its version the button stays hidden.
  WithMenu([](CMenuDlg& menu, FakeMenuHost&, HWND) { EXPECT_EQ(menu.GetBar().FindById(1014), nullptr); }, 0);
}

TEST_F(MenuDlgTest, ArrowKeysWalkTheGridAndEnterRuns) {
  WithMenu([](CMenuDlg& menu, FakeMenuHost& host, HWND) {
    struct Step {
      UINT key;
      UINT focus;
    } const steps[] = {
        {VK_RIGHT, 1002},  // no focus yet: the first button
        {VK_RIGHT, 1003}, {VK_DOWN, 1009}, {VK_DOWN, 1015}, {VK_LEFT, 1014},
        {VK_UP, 1008},    {VK_LEFT, 1007}, {VK_UP, 1007},  // neither 1001 nor 1013 exists: the focus stays
    };
    for (const Step& s : steps) {
      Key(s.key);
      EXPECT_EQ(menu.GetFocusId(), s.focus) << "key " << s.key;
    }
    Key(VK_RETURN);
    EXPECT_EQ(host.functions, std::vector<int>{9});
  });
}

}  // namespace
