// The open menu: taps, the choice timer, keys, and what it draws.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gui/cool_menu.h>
#include <gui/mem_surface.h>

#include "gui_window_fixture.h"

namespace vemo::gui::testing {
namespace {

constexpr int kMenuX = 400, kMenuY = 100;
constexpr COLORREF kBackground = 0x9A3C3C;
constexpr COLORREF kHighlight = 0x0080FF;

// Rows, as the hit test stacks them from the menu's top: 101 at 0..39, a separator at 40..41,
// 102 at 42..81, 103 (disabled) at 82..121, 104 at 122..161.
struct RowTops {
  static constexpr int k101 = 0, kSeparator = 40, k102 = 42, k103 = 82, k104 = 122;
};

// The owner screen and its menu, opened.
struct OpenMenu {
  COwnerWnd owner;
  CCoolMenu menu;

  // image: a picture for the menu to load before it is first drawn.
  explicit OpenMenu(const wchar_t* image = nullptr) {
    EXPECT_TRUE(owner.Make());
    if (image) menu.LoadBitmaps(image, nullptr);
    menu.AddItem(101, L"Open");
    menu.AddItem(COOLMENU_SEPARATOR, nullptr);
    menu.AddItem(102, L"Save");
    menu.AddItem(103, L"Delete");
    menu.AddItem(104, L"Close");
    menu.Enable(103, FALSE);
    menu.Init(kMenuX, kMenuY, &owner);
    EXPECT_NE(menu.GetSafeHwnd(), nullptr);
    Track();
  }

  void Track() {
    menu.TrackMenu();
    Pump();
  }
  // A tap in the middle of the row that starts at top (menu coordinates).
  static void TapRow(int top, int height = 40) { Tap(kMenuX + 150, kMenuY + top + height / 2); }
  bool Open() const { return menu.IsWindowVisible() && ::GetCapture() == menu.GetSafeHwnd(); }
  bool Closed() const { return !menu.IsWindowVisible() && ::GetCapture() != menu.GetSafeHwnd(); }
  // The row's colour where no text reaches (drawn rows begin 2 pixels below their hit rows).
  COLORREF RowColour(int top) const { return Shown(menu.GetSafeHwnd(), 280, top + 2 + 20); }
};

using CoolMenuTest = GuiWindowTest;

TEST_F(CoolMenuTest, ATappedRowIsChosenWhenTheTimerEnds) {
  InClockedChild([](FakeClock& clock) {
    OpenMenu m;
    ASSERT_TRUE(m.Open());
    OpenMenu::TapRow(RowTops::k102);
    EXPECT_EQ(m.RowColour(RowTops::k102), kHighlight);
    clock.Advance(49);
    Pump();
    EXPECT_TRUE(m.owner.commands.empty());
    EXPECT_TRUE(m.Open());
    clock.Advance(1);
    Pump();
    ASSERT_EQ(m.owner.commands.size(), 1u);
    EXPECT_EQ(m.owner.commands[0], std::make_pair(WPARAM{102}, LPARAM{0}));
    EXPECT_TRUE(m.Closed());
    // The timer stopped itself: no second choice later.
    clock.Advance(500);
    Pump();
    EXPECT_EQ(m.owner.commands.size(), 1u);
  });
}

TEST_F(CoolMenuTest, SeparatorsAndDisabledRowsLightUpButChooseNothing) {
  for (int top : {RowTops::kSeparator, RowTops::k103}) {
    SCOPED_TRACE(top);
    InClockedChild([top](FakeClock& clock) {
      OpenMenu m;
      OpenMenu::TapRow(top, top == RowTops::kSeparator ? 2 : 40);
      if (top == RowTops::k103) {
        EXPECT_EQ(m.RowColour(top), kHighlight);
      }
      clock.Advance(100);
      Pump();
      Key(VK_RETURN);
      EXPECT_TRUE(m.owner.commands.empty());
      EXPECT_TRUE(m.Open());
    });
  }
}

TEST_F(CoolMenuTest, ATapOffTheRowsClosesTheMenuWithoutAChoice) {
  struct Case {
    const char* name;
    bool rowFirst;  // a row was tapped just before, its timer still running
    POINT where;
  };
  for (const Case& c :
       {Case{"left of the menu", false, {kMenuX - 10, kMenuY + 20}},
        Case{"below the rows, inside the frame", false, {kMenuX + 150, kMenuY + 163}},
        Case{"far away on the owner", false, {50, 400}}, Case{"during the choice delay", true, {50, 400}}}) {
    SCOPED_TRACE(c.name);
    InClockedChild([c](FakeClock& clock) {
      OpenMenu m;
      if (c.rowFirst) OpenMenu::TapRow(RowTops::k101);
      Tap(c.where.x, c.where.y);
      clock.Advance(100);
      Pump();
      EXPECT_TRUE(m.Closed());
      EXPECT_TRUE(m.owner.commands.empty());
    });
  }
}

TEST_F(CoolMenuTest, UpAndDownSkipSeparatorsAndDisabledRowsAndWrap) {
  struct Case {
    std::vector<UINT> keys;
    WPARAM chosen;
  };
  const std::vector<Case> cases{
      {{VK_DOWN}, 101},
      {{VK_DOWN, VK_DOWN}, 102},
      {{VK_DOWN, VK_DOWN, VK_DOWN}, 104},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 101},
      {{VK_UP}, 104},
      {{VK_UP, VK_UP}, 102},
      {{VK_UP, VK_UP, VK_UP}, 101},
      {{VK_UP, VK_UP, VK_UP, VK_UP}, 104},
      {{VK_DOWN, VK_UP}, 104},
  };
  InClockedChild([&cases](FakeClock&) {
    OpenMenu m;
    for (const Case& c : cases) {
      m.Track();
      for (UINT key : c.keys) Key(key);
      Key(VK_RETURN);
      ASSERT_FALSE(m.owner.commands.empty()) << c.keys.size() << " keys";
      EXPECT_EQ(m.owner.commands.back().first, c.chosen) << c.keys.size() << " keys, first " << c.keys[0];
      EXPECT_TRUE(m.Closed());
    }
    EXPECT_EQ(m.owner.commands.size(), cases.size());

    // Once enabled, the row is a stop like any other.
    m.menu.Enable(103, TRUE);
    m.Track();
    for (int i = 0; i < 3; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(m.owner.commands.back().first, WPARAM{103});
  });
}

TEST_F(CoolMenuTest, KeysShowTheHighlightBeforeAnythingIsChosen) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    EXPECT_EQ(m.RowColour(RowTops::k101), kBackground);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(m.RowColour(RowTops::k101), kBackground);
    EXPECT_EQ(m.RowColour(RowTops::k102), kHighlight);
    EXPECT_TRUE(m.owner.commands.empty());
    // Opening again starts without a highlight.
    m.Track();
    EXPECT_EQ(m.RowColour(RowTops::k102), kBackground);
  });
}

TEST_F(CoolMenuTest, WithNothingToChooseKeysFindNoRowAndTheMenuStaysOpen) {
  InClockedChild([](FakeClock&) {
    COwnerWnd owner;
    ASSERT_TRUE(owner.Make());
    CCoolMenu menu;
    menu.AddItem(COOLMENU_SEPARATOR, nullptr);
    menu.AddItem(201, L"Off");
    menu.Enable(201, FALSE);
    menu.Init(kMenuX, kMenuY, &owner);
    menu.TrackMenu();
    Pump();
    for (UINT key : {VK_DOWN, VK_UP, VK_RETURN}) Key(key);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_TRUE(menu.IsWindowVisible());
  });
}

TEST_F(CoolMenuTest, EscapeClosesTheMenuWithoutAChoice) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_TRUE(m.Closed());
    EXPECT_TRUE(m.owner.commands.empty());
  });
}

TEST_F(CoolMenuTest, TheWindowIsMadeOnceAtTheFirstPlaceAndSizedToTheRows) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    m.menu.SetMenuWidth(100);
    m.menu.Init(10, 10, &m.owner);
    CRect rect;
    m.menu.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(kMenuX, kMenuY, kMenuX + 300, kMenuY + 166));
  });
}

TEST_F(CoolMenuTest, RowsLieInsideABevelledFrameInTheMenuColours) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    const HWND w = m.menu.GetSafeHwnd();
    EXPECT_EQ(m.RowColour(RowTops::k104), kBackground);
    // The outer ring is white above and black below; each ring inwards fades towards the
    // background by a fifth of the distance, in whole steps per channel.
    EXPECT_EQ(Shown(w, 100, 0), RGB(255, 255, 255));
    EXPECT_EQ(Shown(w, 100, 165), RGB(0, 0, 0));
    EXPECT_EQ(Shown(w, 4, 100), RGB(255 - 4 * 39, 255 - 4 * 39, 255 - 4 * 20));
    EXPECT_EQ(Shown(w, 295, 100), RGB(4 * 12, 4 * 12, 4 * 30));
    // The separator: dark purple on top, white below.
    EXPECT_EQ(Shown(w, 100, 2 + RowTops::kSeparator), COLORREF{0x800040});
    EXPECT_EQ(Shown(w, 100, 2 + RowTops::kSeparator + 1), RGB(255, 255, 255));

    // Other colours are taken at the next opening.
    m.menu.ShowWindow(SW_HIDE);
    m.menu.SetBkColor(RGB(0, 100, 0));
    m.Track();
    EXPECT_EQ(m.RowColour(RowTops::k104), RGB(0, 100, 0));
  });
}

// Pixels of text colour in the left part of a row, where a check mark goes.
int MarkInk(HWND w, int top, COLORREF text) {
  int ink = 0;
  for (int x = 5; x < 24; ++x) {
    for (int y = top + 2; y < top + 42; ++y) ink += Shown(w, x, y) == text ? 1 : 0;
  }
  return ink;
}

// Pixels of one colour in a row's text area.
int RowInk(HWND w, int top, COLORREF colour) {
  int ink = 0;
  for (int x = 5; x < 200; ++x) {
    for (int y = top + 2; y < top + 42; ++y) ink += Shown(w, x, y) == colour ? 1 : 0;
  }
  return ink;
}

TEST_F(CoolMenuTest, ADisabledRowIsEngravedInGreyOverWhite) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    const HWND w = m.menu.GetSafeHwnd();
    constexpr COLORREF kGrey = 0x7F7F7F, kWhite = RGB(255, 255, 255);
    EXPECT_GT(RowInk(w, RowTops::k103, kGrey), 20);
    EXPECT_GT(RowInk(w, RowTops::k103, kWhite), 0);
    EXPECT_EQ(RowInk(w, RowTops::k104, kGrey), 0);
    EXPECT_GT(RowInk(w, RowTops::k104, kWhite), 20);
  });
}

TEST_F(CoolMenuTest, ACheckedRowShowsItsMarkOnceTheMenuIsDrawnAgain) {
  InClockedChild([](FakeClock&) {
    OpenMenu m;
    const HWND w = m.menu.GetSafeHwnd();
    EXPECT_EQ(MarkInk(w, RowTops::k104, RGB(255, 255, 255)), 0);
    m.menu.SetCheck(104, TRUE);
    Pump();
    EXPECT_EQ(MarkInk(w, RowTops::k104, RGB(255, 255, 255)), 0) << "not before it is drawn again";
    m.Track();
    EXPECT_GT(MarkInk(w, RowTops::k104, RGB(255, 255, 255)), 20);
  });
}

TEST_F(CoolMenuTest, WhileItsFirstImageIsLoadedTheRowsAreNotFilled) {
  InClockedChild([](FakeClock&) {
    // An image shipped beside the program, found by its name without the ending.
    const std::string name = "coolmenu-probe-" + std::to_string(::getpid());
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / (name + ".bmp");
    {
      CMemSurface image;
      CDC screen;
      image.Create(&screen, 4, 4);
      image.GetDC()->FillSolidRect(0, 0, 4, 4, RGB(1, 2, 3));
      image.SaveToBmp(CString(file.wstring().c_str()));
    }
    const std::wstring wide(name.begin(), name.end());
    {
      OpenMenu m(wide.c_str());
      EXPECT_NE(m.RowColour(RowTops::k104), kBackground);
      // The highlight is not filled either.
      Key(VK_UP);
      EXPECT_NE(m.RowColour(RowTops::k104), kHighlight);
      // Names that find nothing leave no image: the rows are filled again.
      m.menu.LoadBitmaps(L"no-such-image",
                         L"../"
                         L"escape");
      m.Track();
      EXPECT_EQ(m.RowColour(RowTops::k104), kBackground);
    }
    std::filesystem::remove(file);
  });
}

}  // namespace
}  // namespace vemo::gui::testing
