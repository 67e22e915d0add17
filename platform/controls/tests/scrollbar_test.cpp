// Scroll bars: what taps and thumb drags ask of the parent, and the range, page and position the
// bar keeps through the scroll calls.
#include <controls/scrollbar.h>

#include <functional>
#include <ostream>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

class ScrollBarTest : public ControlsTest {};

// One scroll message as the parent saw it: the code comes from the low word of wparam and the
// position from the high word. The defaulted comparison lets whole vectors of requests be checked
// in one expectation.
struct Request {
  UINT msg;
  WORD code;
  WORD pos;
  bool operator==(const Request&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// vertical thumb request at 45 prints as V(4,45) instead of raw bytes.
void PrintTo(const Request& r, std::ostream* os) {
  *os << (r.msg == WM_HSCROLL ? "H" : r.msg == WM_VSCROLL ? "V" : "?") << "(" << r.code << "," << r.pos << ")";
}

struct ScrollLog {
  std::vector<Request> requests;
  std::vector<LPARAM> senders;
};

// A window procedure has no parameter for test state, so it and the test bodies share this one log
// through a function-local static.
ScrollLog& Scrolls() {
  static ScrollLog log;
  return log;
}

LRESULT ScrollParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The scroll messages stop here and the bar is never told to move. A position that stays put
  // after a tap therefore shows that the bar leaves the move to its parent.
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
    Scrolls().requests.push_back({msg, LOWORD(wparam), HIWORD(wparam)});
    Scrolls().senders.push_back(lparam);
    return 0;
  }
  return ParentProc(hwnd, msg, wparam, lparam);
}

// Swapping hands over the requests and leaves the log empty, so each check sees only what came
// since the previous one. The senders are not cleared and keep adding up.
std::vector<Request> TakeRequests() {
  std::vector<Request> taken;
  std::swap(taken, Scrolls().requests);
  return taken;
}

// A 200 x 20 bar, horizontal at (20, 100) or vertical at (300, 20), with its parent listening.
// Its arrows take 20 px at each end and the track the 160 between.
struct Bar {
  bool vertical;
  HWND parent = nullptr;
  HWND hwnd = nullptr;

  explicit Bar(bool vertical_bar) : vertical(vertical_bar) {
    parent = MakeParent();
    // The procedure is replaced before the bar exists, so no scroll message can miss the log.
    // Whatever is not a scroll message goes on to the fixture's ParentProc.
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollParentProc));
    const RECT r = vertical ? RECT{300, 20, 320, 220} : RECT{20, 100, 220, 120};
    hwnd = MakeControl(parent, WC_SCROLLBAR, L"", vertical ? SBS_VERT : SBS_HORZ, 55, r);
    Pump();
  }

  UINT Message() const { return vertical ? WM_VSCROLL : WM_HSCROLL; }
  // A point of the parent at an offset along the bar.
  POINT At(int offset) const { return vertical ? POINT{310, 20 + offset} : POINT{20 + offset, 110}; }
  void Down(int offset) const { Mouse(WM_LBUTTONDOWN, At(offset).x, At(offset).y); }
  void Move(int offset) const { Mouse(WM_MOUSEMOVE, At(offset).x, At(offset).y); }
  void Up(int offset) const { Mouse(WM_LBUTTONUP, At(offset).x, At(offset).y); }
  void Tap(int offset) const {
    Down(offset);
    Up(offset);
  }
  COLORREF ShownAt(int offset) const { return Shown(parent, At(offset).x, At(offset).y); }

  // Returns the position the bar settled on, which can differ from the one passed in when range
  // and page do not allow it. Pumping afterwards lets the repaint happen before a test reads
  // pixels.
  int Set(int min, int max, UINT page, int pos) const {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = min;
    info.nMax = max;
    info.nPage = page;
    info.nPos = pos;
    const int result = SetScrollInfo(hwnd, SB_CTL, &info, TRUE);
    Pump();
    return result;
  }
};

constexpr COLORREF kTrack = RGB(224, 224, 224);

struct PartTap {
  const char* what;
  int offset;
  std::vector<WORD> codes;  // requests, the thumb's carrying the position 45
};

TEST_F(ScrollBarTest, TapsOnEachPartAskTheParentAndLeaveThePositionToIt) {
  // Range 0..100 with a page of 10 at 45: the thumb lies over offsets 91..105.
  const PartTap taps[] = {
      {"first arrow", 5, {SB_LINEUP, SB_ENDSCROLL}},
      {"second arrow", 195, {SB_LINEDOWN, SB_ENDSCROLL}},
      {"page area before the thumb", 60, {SB_PAGEUP, SB_ENDSCROLL}},
      {"page area after the thumb", 160, {SB_PAGEDOWN, SB_ENDSCROLL}},
      {"thumb", 98, {SB_THUMBPOSITION, SB_ENDSCROLL}},
  };
  // The same offsets serve both directions, because only At() and Message() depend on the
  // orientation.
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    InChild([&taps, vertical] {
      Bar bar(vertical);
      // The offsets in the table hold only for this layout. The thumb takes 160 * 10 / 101, about
      // 15 px, which leaves 145 to travel. The last position is 100 - 10 + 1 = 91, so position 45
      // puts the thumb 45 * 145 / 91, about 71 px, into the track: 20 + 71 = 91.
      ASSERT_EQ(bar.Set(0, 100, 10, 45), 45);
      EXPECT_NE(bar.ShownAt(98), kTrack) << "the thumb is drawn where it lies";
      EXPECT_EQ(bar.ShownAt(60), kTrack);
      EXPECT_EQ(bar.ShownAt(160), kTrack);
      for (const PartTap& t : taps) {
        SCOPED_TRACE(t.what);
        bar.Tap(t.offset);
        std::vector<Request> expected;
        for (WORD code : t.codes) {
          // Only the thumb's request carries a position; the arrows, the page areas and the
          // closing SB_ENDSCROLL carry 0.
          expected.push_back({bar.Message(), code, static_cast<WORD>(code == SB_THUMBPOSITION ? 45 : 0)});
        }
        EXPECT_EQ(TakeRequests(), expected);
        // The unchanged position also keeps the thumb in place, so the offset of the next row
        // still hits the part it names.
        EXPECT_EQ(GetScrollPos(bar.hwnd, SB_CTL), 45);
      }
      // TakeRequests() leaves the senders alone, so this covers the messages of all five taps:
      // lparam must be the bar's own handle.
      for (LPARAM sender : Scrolls().senders) EXPECT_EQ(sender, reinterpret_cast<LPARAM>(bar.hwnd));
    });
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksItAndEndsWhereItWasLetGo) {
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    InChild([vertical] {
      Bar bar(vertical);
      bar.Set(0, 100, 10, 45);
      // Offset 98 is inside the thumb's 91..105, so the press takes hold of the thumb instead of
      // paging.
      bar.Down(98);
      EXPECT_TRUE(TakeRequests().empty()) << "taking the thumb asks for nothing yet";

      // 30 px of the 145 the thumb can travel is about 30 of the 91 positions.
      bar.Move(128);
      std::vector<Request> got = TakeRequests();
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].msg, bar.Message());
      EXPECT_EQ(got[0].code, SB_THUMBTRACK);
      // 30 * 91 / 145 is about 19, and 45 + 19 = 64. The tolerance of 1 absorbs the rounding
      // between pixels and positions.
      EXPECT_NEAR(got[0].pos, 64, 1);
      SCROLLINFO info;
      // During a drag the two values part: nTrackPos follows the thumb, while nPos keeps the last
      // position that was set.
      info.fMask = SIF_TRACKPOS | SIF_POS;
      ASSERT_TRUE(GetScrollInfo(bar.hwnd, SB_CTL, &info));
      EXPECT_EQ(info.nTrackPos, got[0].pos);
      EXPECT_EQ(info.nPos, 45) << "the bar waits for its owner to move it";
      bar.Move(128);
      EXPECT_TRUE(TakeRequests().empty()) << "no new position, no request";

      // Past either end the thumb stops at the first and the last position a page allows.
      bar.Move(-100);
      EXPECT_EQ(TakeRequests(), (std::vector<Request>{{bar.Message(), SB_THUMBTRACK, 0}}));
      bar.Move(400);
      EXPECT_EQ(TakeRequests(), (std::vector<Request>{{bar.Message(), SB_THUMBTRACK, 91}}));
      // At 91 the thumb has travelled all 145 px and lies over offsets 165..179, so 175 is on it
      // and its old place at 98 shows the track again.
      EXPECT_NE(bar.ShownAt(175), kTrack) << "the thumb is drawn where it is dragged";
      EXPECT_EQ(bar.ShownAt(98), kTrack);

      bar.Up(400);
      EXPECT_EQ(TakeRequests(),
                (std::vector<Request>{{bar.Message(), SB_THUMBPOSITION, 91}, {bar.Message(), SB_ENDSCROLL, 0}}));
      bar.Move(20);
      EXPECT_TRUE(TakeRequests().empty()) << "the drag is over";
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(bar.hwnd, SB_CTL, &info);
      // With no drag under way the track position falls back to the real position. That is still
      // 45, since the parent never acted on the 91 it was asked for.
      EXPECT_EQ(info.nTrackPos, 45);
    });
  }
}

// One step of a sequence on a single bar. Each row starts from the state the row before it left,
// so reordering or inserting rows changes the expected values after them.
struct Setting {
  const char* what;
  std::function<int(HWND)> call;
  int result;
  int pos;  // afterwards
};

SCROLLINFO Info(UINT mask, int min, int max, UINT page, int pos) {
  SCROLLINFO info;
  info.fMask = mask;
  info.nMin = min;
  info.nMax = max;
  info.nPage = page;
  info.nPos = pos;
  return info;
}

TEST_F(ScrollBarTest, KeepsThePositionWithinWhatTheRangeAndPageAllow) {
  InChild([] {
    Bar bar(false);
    // These helpers return closures holding their arguments by value, so the table only describes
    // the calls; the loop below makes them in order.
    const auto set_info = [](SCROLLINFO info) {
      return [info](HWND h) { return SetScrollInfo(h, SB_CTL, &info, TRUE); };
    };
    const auto set_pos = [](int pos) { return [pos](HWND h) { return SetScrollPos(h, SB_CTL, pos, TRUE); }; };
    const auto set_range = [](int min, int max) {
      return [min, max](HWND h) { return SetScrollRange(h, SB_CTL, min, max, TRUE); };
    };
    // The last position is max - page + 1. For 0..100 with page 10 that is 91, so 200 becomes 91.
    // Narrowing to 0..50 keeps the page and pulls 50 down to 41. A page of 500 is cut to the 51
    // positions of 0..50, which leaves only 0. SetScrollPos returns the previous position,
    // SetScrollInfo the new one and SetScrollRange just TRUE.
    const Setting settings[] = {
        {"past the last full page", set_info(Info(SIF_ALL, 0, 100, 10, 200)), 91, 91},
        {"below the range; the previous position is returned", set_pos(-5), 91, 0},
        {"within", set_pos(50), 0, 50},
        {"a narrower range pulls the position in", set_range(0, 50), TRUE, 41},
        {"a page beyond the range is cut to it", set_info(Info(SIF_PAGE, 0, 0, 500, 0)), 0, 0},
        {"without a page the last position is the maximum", set_info(Info(SIF_ALL, 10, 20, 0, 25)), 20, 20},
        {"position alone", set_info(Info(SIF_POS, 0, 0, 0, 15)), 15, 15},
        {"the window's own bars do not exist", [](HWND h) { return SetScrollPos(h, SB_HORZ, 12, TRUE); }, 0, 15},
    };
    for (const Setting& s : settings) {
      SCOPED_TRACE(s.what);
      EXPECT_EQ(s.call(bar.hwnd), s.result);
      EXPECT_EQ(GetScrollPos(bar.hwnd, SB_CTL), s.pos);
    }
    // Starting from -1 shows that the call really wrote both values. The range is the one from the
    // SIF_ALL row of 10..20, as the later rows touched only the position.
    int min = -1, max = -1;
    ASSERT_TRUE(GetScrollRange(bar.hwnd, SB_CTL, &min, &max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    set_info(Info(SIF_ALL, 0, 50, 500, 0))(bar.hwnd);
    ASSERT_TRUE(GetScrollInfo(bar.hwnd, SB_CTL, &info));
    // 0..50 holds 51 positions, both ends included, and the page is stored already cut to that.
    EXPECT_EQ(info.nPage, 51u);
    EXPECT_FALSE(GetScrollInfo(bar.hwnd, SB_VERT, &info));
    EXPECT_FALSE(GetScrollInfo(bar.hwnd, SB_CTL, nullptr));
  });
}

struct Empty {
  const char* what;
  int min, max;
  UINT page;
};

// In all three cases the minimum is the only position left. For 0..9 with page 10 the last one is
// 9 - 10 + 1 = 0, and the reversed range 10..5 settles on 10. The 3 passed to Set() therefore
// never survives.
TEST_F(ScrollBarTest, WithNothingToScrollThereIsNoThumbAndOnlyTheArrowsAsk) {
  const Empty cases[] = {
      {"empty range", 0, 0, 0},
      {"reversed range", 10, 5, 0},
      {"one page holds everything", 0, 9, 10},
  };
  for (const Empty& c : cases) {
    SCOPED_TRACE(c.what);
    InChild([c] {
      Bar bar(false);
      EXPECT_EQ(bar.Set(c.min, c.max, c.page, 3), c.min);
      // The samples sit near both ends and in the middle of the track, which covers offsets 20 to
      // 179.
      for (int offset : {21, 100, 178}) EXPECT_EQ(bar.ShownAt(offset), kTrack);
      // Each press is dragged 40 px and released, the last one beyond the bar's end at 210. None
      // may produce a request, not even SB_ENDSCROLL.
      for (int offset : {25, 100, 170}) {
        bar.Down(offset);
        bar.Move(offset + 40);
        bar.Up(offset + 40);
      }
      EXPECT_TRUE(TakeRequests().empty());
      bar.Tap(5);
      EXPECT_EQ(TakeRequests(), (std::vector<Request>{{WM_HSCROLL, SB_LINEUP, 0}, {WM_HSCROLL, SB_ENDSCROLL, 0}}));
      EXPECT_EQ(GetScrollPos(bar.hwnd, SB_CTL), c.min);
    });
  }
}

TEST_F(ScrollBarTest, ABarShorterThanItsTwoArrowsStillWorks) {
  InChild([] {
    const HWND parent = MakeParent();
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScrollParentProc));
    // This bar is 10 px long, while two full arrows would need 40. The presses at 22 and 28 are
    // offsets 2 and 8, one on each side of the middle, and must reach the first and the second
    // arrow.
    MakeControl(parent, WC_SCROLLBAR, L"", SBS_HORZ, 56, RECT{20, 100, 30, 120});
    SCROLLINFO info = Info(SIF_ALL, 0, 100, 10, 50);
    SetScrollInfo(GetDlgItem(parent, 56), SB_CTL, &info, TRUE);
    Pump();
    Mouse(WM_LBUTTONDOWN, 22, 110);
    Mouse(WM_LBUTTONUP, 22, 110);
    Mouse(WM_LBUTTONDOWN, 28, 110);
    Mouse(WM_LBUTTONUP, 28, 110);
    EXPECT_EQ(TakeRequests(), (std::vector<Request>{{WM_HSCROLL, SB_LINEUP, 0},
                                                    {WM_HSCROLL, SB_ENDSCROLL, 0},
                                                    {WM_HSCROLL, SB_LINEDOWN, 0},
                                                    {WM_HSCROLL, SB_ENDSCROLL, 0}}));
  });
}

}  // namespace
}  // namespace vemo::controls::testing
