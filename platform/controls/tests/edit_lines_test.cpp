// Multi-line edits: lines from breaks and from wrapping, scrolling by lines and to the caret; a
// single line scrolls sideways to keep the caret in view.
#include "edit_fixture.h"

namespace vemo::controls::testing {
namespace {

// A box three lines of the 24-pixel font high.
constexpr RECT kThreeLines{20, 20, 320, 20 + 4 + 3 * 28 + 10};

int LineCount(HWND edit) { return static_cast<int>(SendMessage(edit, EM_GETLINECOUNT, 0, 0)); }
// On a single-line edit the same message answers with the first visible character instead of a
// line. The sideways scrolling test below relies on that.
int FirstVisible(HWND edit) { return static_cast<int>(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }

TEST_F(EditTest, LinesComeFromBreaksAndFromWrappingAtTheWidth) {
  struct Case {
    const char* name;
    DWORD style;
    const wchar_t* text;
    // The exact count, or -1 where it depends on glyph widths and only a lower bound can be
    // checked.
    int lines;
  };
  // With no space in it, this text can only wrap if the edit breaks inside a word.
  const std::wstring long_line(60, L'w');
  const std::wstring words = L"one two three four five six seven eight nine ten eleven twelve";
  // The cases keep bare pointers into long_line and words, so both strings must outlive the array.
  const Case cases[] = {
      {"empty", ES_MULTILINE, L"", 1},
      {"breaks", ES_MULTILINE, L"a\r\nb\r\nc", 3},
      {"a trailing break opens a line", ES_MULTILINE, L"a\r\n", 2},
      {"words wrap", ES_MULTILINE, words.c_str(), -1},
      {"a long word breaks too", ES_MULTILINE, long_line.c_str(), -1},
      {"no wrapping with sideways scrolling", ES_MULTILINE | ES_AUTOHSCROLL, words.c_str(), 1},
      {"a single line never breaks", 0, L"a\r\nb", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      const EditWindow w = MakeEdit(c.style, c.text, kThreeLines);
      if (c.lines > 0) {
        EXPECT_EQ(LineCount(w.edit), c.lines);
      } else {
        EXPECT_GE(LineCount(w.edit), 3) << "300 pixels hold far less than the text";
      }
    });
  }
}

TEST_F(EditTest, ScrollingByLinesStaysWithinTheText) {
  InChild([] {
    // Each line is a digit and a two-character break, so line n starts at 3n and the text ends at
    // 7 * 3 + 1 = 22. With three of the eight lines in view, the last valid first line is 8 - 3 =
    // 5.
    const EditWindow w = MakeEdit(ES_MULTILINE, L"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", kThreeLines);
    EXPECT_EQ(LineCount(w.edit), 8);
    EXPECT_EQ(FirstVisible(w.edit), 0);
    EXPECT_TRUE(SendMessage(w.edit, EM_LINESCROLL, 0, 2));
    EXPECT_EQ(FirstVisible(w.edit), 2);
    SendMessage(w.edit, EM_LINESCROLL, 0, 100);
    EXPECT_EQ(FirstVisible(w.edit), 5) << "the last line stays at the bottom";
    SendMessage(w.edit, EM_LINESCROLL, 0, -100);
    EXPECT_EQ(FirstVisible(w.edit), 0);

    SendMessage(w.edit, EM_LINESCROLL, 0, 3);
    Mouse(WM_LBUTTONDOWN, 25, kThreeLines.top + 10);
    Mouse(WM_LBUTTONUP, 25, kThreeLines.top + 10);
    EXPECT_EQ(SelOf(w.edit), std::pair(9, 9)) << "a tap on the top line reaches line 3";

    Select(w.edit, 0, 0);
    EXPECT_EQ(FirstVisible(w.edit), 0) << "the caret is scrolled into view";
    Select(w.edit, 22, 22);
    EXPECT_EQ(FirstVisible(w.edit), 5);
    // Scrolling by lines moves the view and leaves the caret at 22, which gives EM_SCROLLCARET
    // something to bring back.
    SendMessage(w.edit, EM_LINESCROLL, 0, -5);
    EXPECT_TRUE(SendMessage(w.edit, EM_SCROLLCARET, 0, 0));
    EXPECT_EQ(FirstVisible(w.edit), 5);

    const EditWindow single = MakeEdit(0, L"x", RECT{20, 200, 320, 240});
    EXPECT_FALSE(SendMessage(single.edit, EM_LINESCROLL, 0, 1)) << "a single line has no lines to scroll";
  });
}

TEST_F(EditTest, TypingPastTheBottomOrTheRightEdgeFollowsTheCaret) {
  InChild([] {
    const EditWindow w = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, L"", kThreeLines);
    // Key names no window, so the edit needs the focus for the arrow keys below. Chars sends to
    // the handle and would work without it.
    SetFocus(w.edit);
    Chars(w.edit, L"a\rb\rc\rd\re");
    EXPECT_EQ(LineCount(w.edit), 5);
    EXPECT_EQ(FirstVisible(w.edit), 2);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(FirstVisible(w.edit), 1);
    SetWindowText(w.edit, L"fresh");
    EXPECT_EQ(FirstVisible(w.edit), 0) << "new text starts at the top";

    // With a brush set, the parent answers WM_CTLCOLOREDIT with white paper and its default black
    // text. The search for ink below needs that known background.
    Seen().edit_brush = CreateSolidBrush(RGB(255, 255, 255));
    const RECT r{20, 200, 220, 240};
    const EditWindow line = MakeEdit(ES_AUTOHSCROLL, L"", r);
    SetFocus(line.edit);
    Chars(line.edit, L"abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_GT(FirstVisible(line.edit), 0) << "the start scrolled out";
    Pump();
    // The box ends at x = 220, so the last inked column must lie beyond 208.
    const auto [first, last] = InkColumns(line.parent, r, RGB(255, 255, 255));
    EXPECT_GT(last, r.right - 12) << "the end of the text is in view";
    Key(VK_HOME);
    EXPECT_EQ(FirstVisible(line.edit), 0);
    Chars(line.edit, L"\b");
    // The z replaces the whole selection. One character fits easily, so the view must not keep an
    // offset that suited the long text.
    Select(line.edit, 0, -1);
    Chars(line.edit, L"z");
    EXPECT_EQ(FirstVisible(line.edit), 0) << "short text scrolls back";
  });
}

// The edit lays out again only the paragraphs a change touched; what it answers afterwards must
// not depend on the text's history.
TEST_F(EditTest, AChangedTextAnswersAsTheSameTextSetAfresh) {
  // The changes are applied in turn to one edit, so start and end count in the text the earlier
  // rows left. The first row, for example, adds 37 characters to the initial 8 and hands 45 to the
  // second.
  struct Change {
    const char* name;
    int start;  // -1: the end
    int end;
    const wchar_t* insert;
  };
  const Change changes[] = {
      {"lines appended", -1, -1, L"mcu ready\r\nradio on 87.5\r\nvolume 12\r\n"},
      {"a long line appended", -1, -1, L"one two three four five six seven eight nine ten eleven twelve\r\n"},
      {"typed into the first line", 3, 3, L" and a few more words that wrap"},
      {"a break splits the second paragraph", 50, 50, L"\r\n"},
      {"a break deleted joins two", 4, 4, L""},
      {"the oldest characters dropped", 0, 30, L""},
      {"a Hebrew line and a neutral one", -1, -1, L"שלום עולם\r\n12:30\r\n"},
  };
  InChild([&changes] {
    constexpr DWORD kStyle = ES_MULTILINE | WS_VSCROLL;
    const EditWindow w = MakeEdit(kStyle, L"boot 1\r\n", kThreeLines);
    // What the edit answers: its lines, where the end scrolls to, what taps on the three lines in
    // view hit and where the keys take the caret from there.
    const auto answers = [](HWND edit) {
      std::vector<int> seen{LineCount(edit)};
      // Both edits begin from the end of their text, so the answers do not depend on where the
      // last change left the caret.
      const int length = GetWindowTextLength(edit);
      Select(edit, length, length);
      seen.push_back(FirstVisible(edit));
      for (const int x : {10, 120, 290}) {
        for (int line = 0; line < 3; ++line) {
          // These are client coordinates: y is 6, 34 and 62, one point in each 28-pixel row. The
          // messages go straight to the handle because the two parents lie at the same place on
          // the screen, where real mouse input could reach the wrong edit.
          const LPARAM at = MAKELPARAM(x, 6 + 28 * line);
          SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, at);
          SendMessage(edit, WM_LBUTTONUP, 0, at);
          seen.push_back(SelOf(edit).first);
        }
      }
      // Each key records the caret and the view. With the line count, the first view and nine
      // taps, the list has 1 + 1 + 9 + 14 = 25 numbers for either edit.
      for (const UINT vk : {VK_UP, VK_END, VK_UP, VK_LEFT, VK_HOME, VK_DOWN, VK_RIGHT}) {
        SendMessage(edit, WM_KEYDOWN, vk, 0);
        seen.push_back(SelOf(edit).first);
        seen.push_back(FirstVisible(edit));
      }
      return seen;
    };
    for (const Change& c : changes) {
      SCOPED_TRACE(c.name);
      const int length = GetWindowTextLength(w.edit);
      // The -1 is turned into the length here, because EM_SETSEL takes a start of -1 as a request
      // to drop the selection, not as the end of the text.
      Select(w.edit, c.start < 0 ? length : c.start, c.start < 0 ? length : c.end);
      ReplaceSel(w.edit, c.insert);
      // Same style, size and text, but laid out in one go. A difference in the answers therefore
      // comes from what the changed edit kept from before.
      const EditWindow fresh = MakeEdit(kStyle, TextOf(w.edit).c_str(), kThreeLines);
      EXPECT_GE(LineCount(w.edit), 3);
      EXPECT_EQ(answers(w.edit), answers(fresh.edit));
      DestroyWindow(fresh.parent);
    }
  });
}

TEST_F(EditTest, TheScrollBarTurnsPagesAndItsThumbDrags) {
  InChild([] {
    std::wstring text;
    // Twenty broken lines and the last one make 21, so the furthest first line is 21 - 3 = 18.
    for (int i = 0; i < 20; ++i) text += L"line\r\n";
    text += L"last";
    const EditWindow w = MakeEdit(ES_MULTILINE | ES_READONLY | WS_VSCROLL, text.c_str(), kThreeLines);
    const int bar_x = kThreeLines.right - 5;
    EXPECT_EQ(Shown(w.parent, bar_x, kThreeLines.bottom - 3), RGB(224, 224, 224)) << "the bar's track";
    // Near the bottom the press falls on the track below the thumb and turns one page, which is
    // the three lines in view.
    Mouse(WM_LBUTTONDOWN, bar_x, kThreeLines.bottom - 3);
    Mouse(WM_LBUTTONUP, bar_x, kThreeLines.bottom - 3);
    EXPECT_EQ(FirstVisible(w.edit), 3) << "a page down";
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 0)) << "the caret stays";
    EXPECT_NE(GetFocus(), w.edit);
    Mouse(WM_LBUTTONDOWN, bar_x, kThreeLines.top + 1);
    Mouse(WM_LBUTTONUP, bar_x, kThreeLines.top + 1);
    EXPECT_EQ(FirstVisible(w.edit), 0) << "a page up";

    // The thumb starts at the top of the bar; dragged to the bottom it shows the last lines.
    Mouse(WM_LBUTTONDOWN, bar_x, kThreeLines.top + 4);
    // Both drag points lie far outside the edit. The moves still reach it through the mouse
    // capture, and the position is held to the ends of the range, 18 and 0.
    Mouse(WM_MOUSEMOVE, bar_x, kThreeLines.bottom + 200);
    EXPECT_EQ(FirstVisible(w.edit), 18);
    Mouse(WM_MOUSEMOVE, bar_x, kThreeLines.top - 200);
    EXPECT_EQ(FirstVisible(w.edit), 0);
    Mouse(WM_LBUTTONUP, bar_x, kThreeLines.top);
    // A capture kept after the release would go on drawing later mouse input to the edit.
    EXPECT_EQ(GetCapture(), nullptr);
  });
}

}  // namespace
}  // namespace vemo::controls::testing
