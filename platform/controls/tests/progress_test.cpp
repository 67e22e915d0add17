// Progress bars: the range and position they keep, and how much of themselves they fill.
#include <controls/progress.h>

#include <climits>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

// One test sends a series of messages to a single bar and checks each answer; the other makes a
// new bar for each case and counts its coloured pixels.
class ProgressTest : public ControlsTest {};

// All the calls go to the same bar, so each starts from the state the one before it left, and
// moving or adding a row changes what later rows expect. For the messages that set something, the
// result is the previous value.
struct Call {
  const char* what;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result;
  int pos;  // PBM_GETPOS afterwards
};

// Widens with the sign, so a negative number survives the trip through an unsigned WPARAM and
// reads as the same int on the other side.
WPARAM Signed(int v) { return static_cast<WPARAM>(static_cast<std::intptr_t>(v)); }

TEST_F(ProgressTest, KeepsItsPositionWithinItsRange) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND bar = MakeControl(parent, PROGRESS_CLASS, L"", 0, 1011, RECT{20, 20, 220, 40});
    // Positions are held to the range: -300 from 10 stops at -100. A step past the top wraps by
    // the excess instead: 90 + 30 is 20 over 100, which gives -100 + 20 = -80. The old range comes
    // back packed in two 16-bit halves, hence the cast of -100 to WORD.
    const Call calls[] = {
        {"default low", PBM_GETRANGE, TRUE, 0, 0, 0},
        {"default high", PBM_GETRANGE, FALSE, 0, 100, 0},
        {"set", PBM_SETPOS, 40, 0, 0, 40},
        {"above the range", PBM_SETPOS, 150, 0, 40, 100},
        {"below the range", PBM_SETPOS, Signed(-5), 0, 100, 0},
        {"16-bit range pulls the position in", PBM_SETRANGE, 0, MAKELPARAM(10, 50), MAKELPARAM(0, 100), 10},
        {"32-bit range with negatives", PBM_SETRANGE32, Signed(-100), 100, MAKELPARAM(10, 50), 10},
        {"delta below the bottom", PBM_DELTAPOS, Signed(-300), 0, 10, -100},
        {"delta up", PBM_DELTAPOS, 25, 0, -100, -75},
        {"step is 10 at first", PBM_SETSTEP, 30, 0, 10, -75},
        {"step it", PBM_STEPIT, 0, 0, -75, -45},
        {"near the top", PBM_SETPOS, 90, 0, -45, 90},
        {"stepping past the top starts over", PBM_STEPIT, 0, 0, 90, -80},
        {"bar colour starts as the default", PBM_SETBARCOLOR, 0, RGB(255, 0, 0), static_cast<LRESULT>(CLR_DEFAULT),
         -80},
        {"and gives back the last one", PBM_SETBARCOLOR, 0, RGB(0, 255, 0), RGB(255, 0, 0), -80},
        {"background colour likewise", PBM_SETBKCOLOR, 0, RGB(0, 0, 255), static_cast<LRESULT>(CLR_DEFAULT), -80},
        {"empty range", PBM_SETRANGE32, 5, 5, MAKELPARAM(static_cast<WORD>(-100), 100), 5},
        {"stepping an empty range stays put", PBM_STEPIT, 0, 0, 5, 5},
        {"setting an empty range stays put", PBM_SETPOS, 9, 0, 5, 5},
    };
    for (const Call& c : calls) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(SendMessage(bar, c.msg, c.wparam, c.lparam), c.result);
      EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.pos);
    }
    SendMessage(bar, PBM_SETRANGE32, Signed(-7), 70);
    PBRANGE range;
    // The return value holds only the end that wparam asks for, here the low one, while the
    // structure receives both.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -7);
    EXPECT_EQ(range.iLow, -7);
    EXPECT_EQ(range.iHigh, 70);
    Pump();  // paints without trouble after all that
  });
}

struct FillCase {
  const char* what;
  DWORD style;
  int low, high, pos;
  int filled;  // pixels along the bar, from the left (or the bottom when vertical)
};

constexpr COLORREF kBar = RGB(255, 0, 0), kBack = RGB(0, 0, 255);

TEST_F(ProgressTest, FillsItsPositionsShareOfItself) {
  // The fill is (pos - low) * 200 / (high - low), rounded down: 50 of 100 gives 100 pixels.
  // INT_MAX / 2 falls just short of half and gives 99, and its product with 200 does not fit in 32
  // bits. An empty range would divide by zero, so it has to fill nothing.
  const FillCase fills[] = {
      {"a quarter", 0, 0, 100, 25, 50},
      {"empty", 0, 0, 100, 0, 0},
      {"full", 0, 0, 100, 100, 200},
      {"offset range", 0, 50, 150, 100, 100},
      {"huge range without overflow", 0, 0, INT_MAX, INT_MAX / 2, 99},
      {"empty range fills nothing", 0, 7, 7, 7, 0},
      {"vertical, from the bottom", PBS_VERTICAL, 0, 100, 25, 50},
  };
  for (const FillCase& f : fills) {
    SCOPED_TRACE(f.what);
    InChild([f] {
      const HWND parent = MakeParent();
      const bool vertical = f.style & PBS_VERTICAL;
      // Both shapes are 200 pixels long and 20 across, so the expected counts hold for either
      // direction.
      const RECT r = vertical ? RECT{20, 20, 40, 220} : RECT{20, 20, 220, 40};
      const HWND bar = MakeControl(parent, PROGRESS_CLASS, L"", f.style, 1011, r);
      SendMessage(bar, PBM_SETBARCOLOR, 0, kBar);
      SendMessage(bar, PBM_SETBKCOLOR, 0, kBack);
      // The range has to come before the position, which would otherwise be cut to the default 0
      // to 100.
      SendMessage(bar, PBM_SETRANGE32, static_cast<WPARAM>(f.low), f.high);
      SendMessage(bar, PBM_SETPOS, static_cast<WPARAM>(f.pos), 0);
      Pump();
      int filled = 0;
      for (int i = 0; i < 200; ++i) {
        // Walks along the middle of the bar from its starting end: upwards from the bottom pixel
        // at 219, or rightwards from 20.
        const COLORREF c = vertical ? Shown(parent, 30, 219 - i) : Shown(parent, 20 + i, 30);
        ASSERT_TRUE(c == kBar || c == kBack) << "pixel " << i;
        filled += c == kBar;
      }
      EXPECT_EQ(filled, f.filled);
      // The fill is one run from the start.
      if (f.filled > 0) {
        // The count alone would also fit a bar filled from the wrong end, so the first pixel is
        // checked too.
        EXPECT_EQ(vertical ? Shown(parent, 30, 219) : Shown(parent, 20, 30), kBar);
      }
    });
  }
}

}  // namespace
}  // namespace vemo::controls::testing
