// The tab strip: which page windows it shows, what it tells them, where its titles lie and what it
// draws. Window work runs in a forked child with its own session.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include <gui/cool_tab_ctrl.h>
#include <gui/mem_surface.h>
#include <support/window_session.h>
#include <win/queue.h>
#include <win/window.h>

namespace {

using TabTest = vemo::test::WindowSessionTest;

struct Told {
  int page;  // index into the strip, -1 for a window that is no page
  WPARAM active;
  bool operator==(const Told&) const = default;
};

void PrintTo(const Told& t, std::ostream* os) { *os << "(page " << t.page << ", " << t.active << ")"; }

// An owner window with child page windows, all hidden at first, and a strip over (10, 10)-(790, 470).
struct Screen {
  HWND owner = nullptr;
  std::vector<HWND> pages;
  CRect area{10, 10, 790, 470};
  CMemSurface background;
  CCoolTabCtrl tabs;

  explicit Screen(int count, std::vector<int> widths = {150, 110, 110, 100, 100}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"TabTestWindow";
    RegisterClass(&wc);
    owner = CreateWindowEx(0, L"TabTestWindow", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr,
                           nullptr, nullptr);
    CDC screen;
    background.Create(&screen, 800, 480);
    EXPECT_EQ(tabs.Init(background.GetDC(), &area, owner), 1);
    for (int i = 0; i < count; ++i) {
      pages.push_back(
          CreateWindowEx(0, L"TabTestWindow", L"page", WS_CHILD, 20, 70, 760, 380, owner, nullptr, nullptr, nullptr));
      EXPECT_EQ(tabs.InsertPage(L"Page", widths[static_cast<std::size_t>(i)], pages.back()), 1);
    }
  }

  // What the pages were told since the last call, in posting order.
  std::vector<Told> TakeTold() {
    std::vector<Told> told;
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_TABPAGE_ACTIVATE, WM_TABPAGE_ACTIVATE, PM_REMOVE)) {
      EXPECT_EQ(msg.lParam, 0);
      int page = -1;
      for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i] == msg.hwnd) page = static_cast<int>(i);
      }
      told.push_back({page, msg.wParam});
    }
    return told;
  }

  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (HWND p : pages) shown.push_back(IsWindowVisible(p) != FALSE);
    return shown;
  }
};

TEST_F(TabTest, InitRefusesMissingArgumentsAndTitlesFollowEachOther) {
  InChild([] {
    Screen s(0);
    CCoolTabCtrl unset;
    RECT area{10, 10, 790, 470};
    EXPECT_EQ(unset.Init(nullptr, &area, s.owner), 0);
    EXPECT_EQ(unset.Init(s.background.GetDC(), nullptr, s.owner), 0);
    EXPECT_EQ(unset.Init(s.background.GetDC(), &area, nullptr), 0);

    const int widths[] = {120, 150, 90, 60, 70};
    for (int w : widths) EXPECT_EQ(s.tabs.InsertPage(L"T", w, nullptr), 1);
    EXPECT_EQ(s.tabs.GetTitleRect(0), CRect(10, 10, 130, 60));
    EXPECT_EQ(s.tabs.GetTitleRect(1), CRect(130, 10, 280, 60));
    EXPECT_EQ(s.tabs.GetTitleRect(4), CRect(430, 10, 500, 60));

    // A sixth page is refused and leaves the strip as it was.
    EXPECT_EQ(s.tabs.InsertPage(L"six", 50, s.owner), 0);
    EXPECT_EQ(s.tabs.GetPageCount(), 5);
    EXPECT_EQ(s.tabs.GetTitleRect(4), CRect(430, 10, 500, 60));
    // Inserting shows nothing and selects nothing though the index reads 0.
    EXPECT_EQ(s.tabs.GetSelectedIndex(), 0);
  });
}

// One step of a walk over a three-page strip that starts with page 0 selected.
struct Step {
  const char* what;
  std::function<int(CCoolTabCtrl&)> act;
  int result;
  std::vector<bool> shown;
  std::vector<Told> told;
  int selected;
};

TEST_F(TabTest, SelectionShowsOnePageAndTellsThePagesThatChange) {
  InChild([] {
    Screen s(3);
    s.tabs.SelectPage(0);
    EXPECT_EQ(s.TakeTold(), (std::vector<Told>{{0, 1}}));
    const auto select = [](int i) {
      return [i](CCoolTabCtrl& t) {
        t.SelectPage(i);
        return 0;
      };
    };
    const auto key = [](BYTE k) { return [k](CCoolTabCtrl& t) { return t.OnKeyPress(k); }; };
    const auto tap = [](int x, int y) { return [x, y](CCoolTabCtrl& t) { return t.OnMouseClick(POINT{x, y}); }; };
    const std::vector<Step> steps = {
        {"reselecting posts nothing", select(0), 0, {true, false, false}, {}, 0},
        {"select 2", select(2), 0, {false, false, true}, {{0, 0}, {2, 1}}, 2},
        {"PgDn on the last wraps to the first", key(VK_NEXT), 1, {true, false, false}, {{2, 0}, {0, 1}}, 0},
        {"PgUp on the first wraps to the last", key(VK_PRIOR), 1, {false, false, true}, {{0, 0}, {2, 1}}, 2},
        {"PgUp goes back one", key(VK_PRIOR), 1, {false, true, false}, {{2, 0}, {1, 1}}, 1},
        {"other keys are not taken", key(VK_RETURN), 0, {false, true, false}, {}, 1},
        {"tap on the first title", tap(60, 30), 1, {true, false, false}, {{1, 0}, {0, 1}}, 0},
        {"tap on the border of the second", tap(160, 10), 1, {false, true, false}, {{0, 0}, {1, 1}}, 1},
        {"tap right of the last title", tap(400, 30), 0, {false, true, false}, {}, 1},
        {"tap below the title row", tap(60, 60), 0, {false, true, false}, {}, 1},
        {"index past the table changes nothing", select(5), 0, {false, true, false}, {}, 1},
        {"negative index changes nothing", select(-1), 0, {false, true, false}, {}, 1},
        {"index without a page hides the shown one", select(3), 0, {false, false, false}, {{1, 0}}, 1},
        {"PgDn from the kept index", key(VK_NEXT), 1, {false, false, true}, {{2, 1}}, 2},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      EXPECT_EQ(step.act(s.tabs), step.result);
      EXPECT_EQ(s.Shown(), step.shown);
      const std::vector<Told> told = s.TakeTold();
      EXPECT_EQ(told, step.told);
      EXPECT_EQ(s.tabs.GetSelectedIndex(), step.selected);
    }
    EXPECT_EQ(s.tabs.GetSelectedWnd(), s.pages[2]);
  });
}

TEST_F(TabTest, KeysOnAnEmptyStripAreTakenWithoutEffect) {
  InChild([] {
    Screen s(0);
    EXPECT_EQ(s.tabs.OnKeyPress(VK_NEXT), 1);
    EXPECT_EQ(s.tabs.OnKeyPress(VK_PRIOR), 1);
    EXPECT_EQ(s.tabs.GetSelectedIndex(), 0);
    EXPECT_EQ(s.tabs.OnMouseClick(POINT{20, 20}), 0);
  });
}

// ---- drawing ---------------------------------------------------------------------------------------

constexpr COLORREF kBackground = RGB(10, 60, 20);
constexpr COLORREF kTarget = RGB(200, 0, 200);
constexpr COLORREF kTitle = RGB(255, 0, 0);
constexpr COLORREF kSelected = RGB(0, 0, 255);

// True when the colour lies on one of the pixels a 2-pixel line through (x, y) may cover.
bool LineAt(CDC* dc, int x, int y, bool vertical, COLORREF colour) {
  for (int d = -1; d <= 1; ++d) {
    if (dc->GetPixel(vertical ? x + d : x, vertical ? y : y + d) == colour) return true;
  }
  return false;
}

int CountColour(CDC* dc, CRect r, COLORREF colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) == colour;
  }
  return n;
}

TEST_F(TabTest, DrawsTheBackgroundThenTitlesWithTheSelectedOneFramedAndOnTop) {
  InChild([] {
    Screen s(2, {120, 150});
    s.background.GetDC()->FillSolidRect(0, 0, 800, 480, kBackground);
    s.tabs.SetColor(kTitle, kSelected);
    CMemSurface target;
    CDC screen;
    target.Create(&screen, 800, 480);
    CDC* dc = target.GetDC();

    // Without a page only the background is copied, and only over the area.
    dc->FillSolidRect(0, 0, 800, 480, kTarget);
    CCoolTabCtrl empty;
    ASSERT_EQ(empty.Init(s.background.GetDC(), &s.area, s.owner), 1);
    empty.Draw(dc);
    EXPECT_EQ(dc->GetPixel(400, 200), kBackground);
    EXPECT_EQ(dc->GetPixel(5, 5), kTarget);
    EXPECT_EQ(dc->GetPixel(795, 475), kTarget);

    s.tabs.SelectPage(0);
    dc->FillSolidRect(0, 0, 800, 480, kTarget);
    CFont* before = dc->GetCurrentFont();
    s.tabs.Draw(dc);
    EXPECT_EQ(dc->GetCurrentFont()->m_hObject, before->m_hObject) << "the DC's font is put back";

    // Selected title 10..130, unselected 130..280; the row runs from y 10 to 60.
    EXPECT_TRUE(LineAt(dc, 10, 40, true, kSelected)) << "left side of the selected title";
    EXPECT_TRUE(LineAt(dc, 70, 10, false, kSelected)) << "top of the selected title";
    EXPECT_TRUE(LineAt(dc, 130, 40, true, kSelected)) << "the shared side belongs to the selected title";
    EXPECT_TRUE(LineAt(dc, 200, 10, false, kTitle)) << "top of the other title";
    EXPECT_TRUE(LineAt(dc, 280, 40, true, kTitle)) << "right side of the other title";
    // Bevelled corners: the corner pixel itself stays background.
    EXPECT_EQ(dc->GetPixel(11, 11), kBackground);
    // The frame round the page area, open under the selected title.
    EXPECT_TRUE(LineAt(dc, 400, 60, false, kSelected)) << "top of the page frame right of the title";
    EXPECT_FALSE(LineAt(dc, 70, 60, false, kSelected)) << "no line under the selected title";
    EXPECT_TRUE(LineAt(dc, 10, 300, true, kSelected)) << "left of the frame";
    EXPECT_TRUE(LineAt(dc, 790, 300, true, kSelected)) << "right of the frame";
    EXPECT_TRUE(LineAt(dc, 400, 470, false, kSelected)) << "bottom of the frame";
    EXPECT_EQ(dc->GetPixel(400, 300), kBackground) << "the page area itself is left alone";
    EXPECT_EQ(dc->GetPixel(5, 5), kTarget);

    // Each title's text is in its own colour, inside its own title.
    EXPECT_GT(CountColour(dc, CRect(20, 15, 120, 55), kSelected), 20);
    EXPECT_EQ(CountColour(dc, CRect(20, 15, 120, 55), kTitle), 0);
    EXPECT_GT(CountColour(dc, CRect(140, 15, 270, 55), kTitle), 20);

    // Selecting the other page moves the frame's opening.
    s.tabs.SelectPage(1);
    s.tabs.Draw(dc);
    EXPECT_TRUE(LineAt(dc, 70, 60, false, kSelected));
    EXPECT_FALSE(LineAt(dc, 200, 60, false, kSelected));
    EXPECT_TRUE(LineAt(dc, 10, 40, true, kTitle));

    s.tabs.Draw(nullptr);  // nothing to draw on
  });
}

}  // namespace
