// The caret: keys move it by whole characters and lines, shift stretches the selection, taps put
// it where they land and a drag selects.
#include "edit_fixture.h"

namespace vemo::controls::testing {
namespace {

// Checks how keys, taps and drags move an edit's caret and selection, with positions counted in
// UTF-16 units, so that a line break takes two. The key tables use Move: the selection is set, one
// key is pressed with or without shift, and the resulting pair is compared. SelOf gives the lower
// end first, so a pair alone does not tell which end the caret is at. Keys reach the window with
// the focus, so tests focus the edit before pressing any, while the mouse test leaves that to the
// tap.
struct Move {
  const char* name;
  int start, end;  // selection before
  UINT vk;
  bool shift;
  std::pair<int, int> after;
};

TEST_F(EditTest, KeysMoveTheCaretAndShiftStretchesTheSelection) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"abcdef");
    SetFocus(w.edit);
    const Move moves[] = {
        {"left", 3, 3, VK_LEFT, false, {2, 2}},
        {"right", 3, 3, VK_RIGHT, false, {4, 4}},
        {"left at the start", 0, 0, VK_LEFT, false, {0, 0}},
        {"right at the end", 6, 6, VK_RIGHT, false, {6, 6}},
        {"home", 3, 3, VK_HOME, false, {0, 0}},
        {"end", 3, 3, VK_END, false, {6, 6}},
        {"left collapses a selection to its start", 2, 5, VK_LEFT, false, {2, 2}},
        {"right collapses a selection to its end", 2, 5, VK_RIGHT, false, {5, 5}},
        {"shift left stretches", 3, 3, VK_LEFT, true, {2, 3}},
        {"shift right stretches", 3, 3, VK_RIGHT, true, {3, 4}},
        {"shift home", 3, 3, VK_HOME, true, {0, 3}},
        {"shift end keeps the anchor", 1, 3, VK_END, true, {1, 6}},
        {"up on one line moves back", 3, 3, VK_UP, false, {2, 2}},
    };
    for (const Move& m : moves) {
      SCOPED_TRACE(m.name);
      // Setting the selection anew makes the rows independent of one another. The end given second
      // is the one that moves: from 1, 3 shift+End keeps 1 and carries 3 to 6.
      Select(w.edit, m.start, m.end);
      KeyWith(m.vk, m.shift);
      EXPECT_EQ(SelOf(w.edit), m.after);
    }
    EXPECT_EQ(TextOf(w.edit), L"abcdef") << "moving changes nothing";
    // Must come before the deletions below, which raise the count.
    EXPECT_EQ(CountOf(EN_CHANGE), 0);

    Select(w.edit, 1, 1);
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(w.edit), L"acdef");
    // Takes "cd" out of "acdef" in one step, so a deleted range counts as one change and the total
    // comes to two.
    Select(w.edit, 1, 3);
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(w.edit), L"aef");
    EXPECT_EQ(CountOf(EN_CHANGE), 2);
  });
}

TEST_F(EditTest, LineBreaksAndClustersAreSingleCaretSteps) {
  InChild([] {
    // "e" with a combining acute, then a line break.
    const EditWindow w = MakeEdit(ES_MULTILINE, L"ae\u0301\r\nb", RECT{20, 20, 320, 120});
    SetFocus(w.edit);
    Select(w.edit, 1, 1);
    // The units are a 0, e 1, the accent 2, \r 3, \n 4 and b 5, so one step right from 1 passes
    // the letter and its mark and lands on 3.
    Key(VK_RIGHT);
    EXPECT_EQ(SelOf(w.edit), std::pair(3, 3)) << "over the letter and its mark";
    Key(VK_RIGHT);
    EXPECT_EQ(SelOf(w.edit), std::pair(5, 5)) << "over the whole line break";
    Key(VK_LEFT);
    EXPECT_EQ(SelOf(w.edit), std::pair(3, 3));
    // Position 4 lies between \r and \n; the edit moves it back to 3 even when a program asks for
    // it.
    Select(w.edit, 4, 4);
    EXPECT_EQ(SelOf(w.edit), std::pair(3, 3)) << "never between the two halves of a line break";
    Select(w.edit, 5, 5);
    Chars(w.edit, L"\b");
    EXPECT_EQ(TextOf(w.edit), L"ae\u0301b") << "backspace takes the whole line break";
  });
}

TEST_F(EditTest, UpAndDownKeepTheColumnAcrossLines) {
  InChild([] {
    // The lines start at 0, 8 and 12. Position 9 is column 1 of the middle line, so Down gives 12
    // + 1 = 13; from column 5 of the first line the short middle line stops the caret at its end,
    // 10.
    const EditWindow w = MakeEdit(ES_MULTILINE, L"abcdef\r\nab\r\nabcdef", RECT{20, 20, 320, 140});
    SetFocus(w.edit);
    const Move moves[] = {
        {"down to a longer line", 9, 9, VK_DOWN, false, {13, 13}},
        {"down to a shorter line ends it", 5, 5, VK_DOWN, false, {10, 10}},
        {"up", 13, 13, VK_UP, false, {9, 9}},
        {"up on the first line stays", 2, 2, VK_UP, false, {2, 2}},
        {"down on the last line stays", 13, 13, VK_DOWN, false, {13, 13}},
        {"home of a middle line", 9, 9, VK_HOME, false, {8, 8}},
        {"end of a middle line", 9, 9, VK_END, false, {10, 10}},
        {"shift down", 2, 2, VK_DOWN, true, {2, 10}},
    };
    for (const Move& m : moves) {
      SCOPED_TRACE(m.name);
      Select(w.edit, m.start, m.end);
      KeyWith(m.vk, m.shift);
      EXPECT_EQ(SelOf(w.edit), m.after);
    }
  });
}

TEST_F(EditTest, TheEndOfAWrappedLineStaysOnThatLine) {
  InChild([] {
    // Each word fills most of the box, so every word gets a line of its own.
    const RECT r{20, 20, 120, 200};
    const EditWindow w = MakeEdit(ES_MULTILINE, L"wwww wwww wwww", r);
    // The positions below hold only if the words start at 0, 5 and 10 on three separate lines, so
    // another wrapping stops the test here.
    ASSERT_EQ(SendMessage(w.edit, EM_GETLINECOUNT, 0, 0), 3);
    SetFocus(w.edit);
    Select(w.edit, 6, 6);
    Key(VK_END);
    const int end = SelOf(w.edit).first;
    // The end may fall before or after the space at 9. Position 10 is also where the third line
    // starts, so the number alone does not say which line the caret is on; the Home that follows
    // does.
    EXPECT_TRUE(end == 9 || end == 10) << end;
    Key(VK_HOME);
    EXPECT_EQ(SelOf(w.edit), std::pair(5, 5)) << "still on the middle line";
    // The height is the 2 pixel margin and 5 more, inside the first line. Were the caret taken to
    // be on the second line, Home would give 5 instead of 0.
    Mouse(WM_LBUTTONDOWN, r.right - 2, r.top + 2 + 5);
    Mouse(WM_LBUTTONUP, r.right - 2, r.top + 2 + 5);
    Key(VK_HOME);
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 0)) << "a tap right of the first line stays on it";
  });
}

TEST_F(EditTest, ATapPlacesTheCaretAndADragSelects) {
  InChild([] {
    // A known plain background lets InkColumns tell the letters from the box.
    Seen().edit_brush = CreateSolidBrush(RGB(255, 255, 255));
    const RECT r{20, 20, 320, 60};
    const EditWindow w = MakeEdit(0, L"mmmmmmmmmm", r);
    const auto [first, last] = InkColumns(w.parent, r, RGB(255, 255, 255));
    ASSERT_GT(last, first);
    // Ten equal letters share the ink evenly. Both columns are inclusive, hence the + 1: ink from
    // 20 to 119 gives an advance of 10, and at(3.2) is then 52.
    const double advance = (last - first + 1) / 10.0;
    auto at = [&, left = first](double chars) { return left + static_cast<int>(chars * advance); };

    Mouse(WM_LBUTTONDOWN, at(3.2), 40);
    Mouse(WM_LBUTTONUP, at(3.2), 40);
    EXPECT_EQ(GetFocus(), w.edit) << "a tap focuses the edit";
    EXPECT_EQ(CountOf(EN_SETFOCUS), 1);
    EXPECT_EQ(SelOf(w.edit), std::pair(3, 3));
    // 6.8 is nearer to the boundary after the seventh letter, so the caret goes to 7, where 3.2
    // above went back to 3.
    Mouse(WM_LBUTTONDOWN, at(6.8), 40);
    Mouse(WM_LBUTTONUP, at(6.8), 40);
    EXPECT_EQ(SelOf(w.edit), std::pair(7, 7)) << "to the nearer side of the letter";
    Mouse(WM_LBUTTONDOWN, 300, 40);
    Mouse(WM_LBUTTONUP, 300, 40);
    EXPECT_EQ(SelOf(w.edit), std::pair(10, 10)) << "past the text: the end";

    Mouse(WM_LBUTTONDOWN, at(2.1), 40);
    // The edit takes the capture on the press, so it goes on getting the moves of a drag that
    // leaves its box.
    EXPECT_EQ(GetCapture(), w.edit);
    Mouse(WM_MOUSEMOVE, at(5.1), 45);
    EXPECT_EQ(SelOf(w.edit), std::pair(2, 5));
    // The anchor stays at 2 while the moving end crosses it to 1, so the pair turns round to 1, 2.
    Mouse(WM_MOUSEMOVE, at(0.9), 30);
    EXPECT_EQ(SelOf(w.edit), std::pair(1, 2)) << "back past the anchor";
    Mouse(WM_LBUTTONUP, at(0.9), 30);
    EXPECT_EQ(GetCapture(), nullptr);
    // Mouse passes MK_LBUTTON with moves as well, so the edit cannot go by that flag; the release
    // itself has to end the drag.
    Mouse(WM_MOUSEMOVE, at(8.1), 40);
    EXPECT_EQ(SelOf(w.edit), std::pair(1, 2)) << "after the release moving selects nothing";
    // Typing replaces the one letter still selected, which also shows that the selection outlived
    // the release.
    Chars(w.edit, L"X");
    EXPECT_EQ(TextOf(w.edit), L"mXmmmmmmmm");
  });
}

TEST_F(EditTest, TapsOnLaterLinesReachTheirText) {
  InChild([] {
    const RECT r{20, 20, 320, 140};
    const EditWindow w = MakeEdit(ES_MULTILINE, L"one\r\ntwo\r\nthree", r);
    TEXTMETRIC tm{};
    {
      const HDC dc = CreateCompatibleDC(nullptr);
      // Line height depends on the edit's own font, so that font is measured rather than the
      // default one of a new DC.
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(w.edit, WM_GETFONT, 0, 0)));
      GetTextMetrics(dc, &tm);
      DeleteDC(dc);
    }
    // Two full lines below the margin and half a line more: with a height of 20 this is 20 + 2 +
    // 40 + 10 = 72, the middle of "three", which runs from 10 to 15.
    const int line3 = r.top + 2 + 2 * tm.tmHeight + tm.tmHeight / 2;
    Mouse(WM_LBUTTONDOWN, 300, line3);
    Mouse(WM_LBUTTONUP, 300, line3);
    EXPECT_EQ(SelOf(w.edit), std::pair(15, 15));
    const int line2 = line3 - tm.tmHeight;
    // One pixel in is still within the left margin, and the tap goes to the start of "two" at 5.
    Mouse(WM_LBUTTONDOWN, r.left + 1, line2);
    Mouse(WM_LBUTTONUP, r.left + 1, line2);
    EXPECT_EQ(SelOf(w.edit), std::pair(5, 5));
    Mouse(WM_LBUTTONDOWN, 300, r.bottom - 2);
    Mouse(WM_LBUTTONUP, 300, r.bottom - 2);
    EXPECT_EQ(SelOf(w.edit), std::pair(15, 15)) << "below the text: its end";
  });
}

TEST_F(EditTest, FocusComesAndGoesWithNotifications) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"text");
    SetFocus(w.edit);
    SetFocus(w.parent);
    // The list holds every code since creation, so making the edit with its text must not notify
    // either.
    EXPECT_EQ(Seen().codes, (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    // The mask ignores other flags the edit may return. These two tell a dialog to leave
    // characters to the edit and that its text can be selected with EM_SETSEL.
    EXPECT_EQ(SendMessage(w.edit, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_HASSETSEL),
              static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_HASSETSEL));
  });
}

}  // namespace
}  // namespace vemo::controls::testing
