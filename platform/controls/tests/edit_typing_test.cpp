// Typing into an edit: characters sent or posted, backspace, control characters, the limit and
// the notifications each change brings.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "edit_fixture.h"

namespace vemo::controls::testing {
namespace {

// Drives an edit through sent, posted and injected input and checks that its text, selection, undo
// state and notifications agree after each step. Input goes to the edit's handle, the text and
// selection are read back from it, and the codes come from Seen(), which the parent's window
// procedure fills. MakeEdit empties that log once the window is up, so counts start after
// creation. A test that wants the codes of one step clears the log again just before it.
TEST_F(EditTest, TypedCharactersGoInAtTheCaretAndEachChangeIsAnnounced) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"");
    Chars(w.edit, L"abc");
    EXPECT_EQ(TextOf(w.edit), L"abc");
    EXPECT_EQ(SelOf(w.edit), std::pair(3, 3));
    EXPECT_EQ(CountOf(EN_CHANGE), 3);
    Select(w.edit, 1, 1);
    Chars(w.edit, L"X");
    EXPECT_EQ(TextOf(w.edit), L"aXbc");
    // The caret stands at 2, after the X. The two backspaces take the X and then the a, which
    // leaves bc with the caret at 0.
    Chars(w.edit, L"\b\b");
    EXPECT_EQ(TextOf(w.edit), L"bc");
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 0));
    Seen().codes.clear();
    Chars(w.edit, L"\b");
    EXPECT_EQ(TextOf(w.edit), L"bc") << "backspace at the start deletes nothing";
    EXPECT_EQ(CountOf(EN_CHANGE), 0) << "and announces nothing";
    // The flag is still set by the earlier typing. The backspace without effect does not reset it.
    EXPECT_TRUE(SendMessage(w.edit, EM_GETMODIFY, 0, 0));
  });
}

TEST_F(EditTest, ControlCharactersAreNotInsertedButEnterBreaksMultiLineText) {
  struct Case {
    const char* name;
    DWORD style;
    const wchar_t* expected;
  };
  for (const Case& c : {Case{"single line", 0, L"ab"}, Case{"multi-line", ES_MULTILINE, L"a\r\n\t\r\nb"}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      const EditWindow w = MakeEdit(c.style, L"");
      // Multi-line text turns \r and \n each into \r\n and keeps the tab, while 0x01, 0x1B and
      // 0x7F vanish in both styles. The characters are listed singly because in a literal \x7F
      // followed by b would be read as one longer escape.
      Chars(w.edit, std::wstring{L'a', L'\r', L'\t', 0x01, 0x1B, L'\n', 0x7F, L'b'});
      EXPECT_EQ(TextOf(w.edit), c.expected);
    });
  }
}

TEST_F(EditTest, PostedCharactersAreTypedWhenTheQueueIsPumped) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"old");
    // The selection is posted too, so it stays ahead of the characters in the queue. The first
    // character then replaces all of the old text.
    PostMessage(w.edit, EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring_view(L"נתיב/路径")) PostMessage(w.edit, WM_CHAR, static_cast<WPARAM>(c), 1);
    PostMessage(w.edit, WM_CHAR, L'\r', 1);
    Pump();
    EXPECT_EQ(TextOf(w.edit), L"נתיב/路径");
    // Four Hebrew letters, the slash and two Chinese characters make seven. Replacing the old text
    // with the first one counts as a single change.
    EXPECT_EQ(CountOf(EN_CHANGE), 7) << "the Enter changes nothing";
  });
}

TEST_F(EditTest, CharactersPostedFromAnotherProcessAreTyped) {
  InChild([] {
    // The typist is forked before this process binds to the window core, as a separate program
    // would be; it learns the edit's handle through a pipe.
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // Output still buffered at the fork would be copied into the child and printed a second time
    // when it exits.
    std::fflush(nullptr);
    const pid_t typist = ::fork();
    if (typist == 0) {
      std::uintptr_t number = 0;
      // The read blocks until the edit exists and its handle is written. Exit code 100 cannot be
      // confused with a count of refused posts, which is at most 19.
      if (::read(pipe_fds[0], &number, sizeof(number)) != sizeof(number)) std::exit(100);
      const HWND edit = reinterpret_cast<HWND>(number);
      int refused = 0;
      for (wchar_t c : std::wstring_view(L"Tel Aviv תל אביב 北京")) {
        refused += !PostMessage(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
      }
      // Ends at once: what it posted must arrive all the same.
      std::exit(refused);
    }
    const EditWindow w = MakeEdit(0, L"");
    // The handle travels as a plain number. The typist never follows it as a pointer and only
    // passes it back to PostMessage.
    const auto number = reinterpret_cast<std::uintptr_t>(w.edit);
    ASSERT_EQ(::write(pipe_fds[1], &number, sizeof(number)), static_cast<ssize_t>(sizeof(number)));
    // The posts arrive through the session in their own time; a timer gives up instead of hanging.
    SetTimer(w.parent, 77, 10000, nullptr);
    MSG msg;
    // The text is checked before each GetMessage, so the loop ends at the 19th character and does
    // not block for another message. WM_CHAR arrives ready made, so there is no key message to
    // translate.
    while (TextOf(w.edit).size() < 19 && GetMessage(&msg, nullptr, 0, 0)) {
      // The window is compared as well, so a timer belonging to another window does not end the
      // wait.
      if (msg.message == WM_TIMER && msg.hwnd == w.parent) break;
      DispatchMessage(&msg);
    }
    EXPECT_EQ(TextOf(w.edit), L"Tel Aviv תל אביב 北京");
    int status = -1;
    // The exit status is the number of refused posts, so zero means that each one was accepted.
    ASSERT_EQ(::waitpid(typist, &status, 0), typist);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
  });
}

TEST_F(EditTest, TheLimitRefusesMoreButNeverCutsWhatIsThere) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"");
    EXPECT_EQ(SendMessage(w.edit, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(w.edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessage(w.edit, EM_GETLIMITTEXT, 0, 0), 4);
    // Four characters fit and bring four changes. The e and the f are refused one by one.
    Chars(w.edit, L"abcdef");
    EXPECT_EQ(TextOf(w.edit), L"abcd");
    EXPECT_EQ(CountOf(EN_CHANGE), 4);
    EXPECT_EQ(CountOf(EN_MAXTEXT), 2) << "one for each refused character";

    // The text is full at four. Removing bc first leaves two characters, so the X fits under the
    // limit.
    Select(w.edit, 1, 3);
    Chars(w.edit, L"X");
    EXPECT_EQ(TextOf(w.edit), L"aXd") << "typing over a selection makes room first";
    Select(w.edit, 1, 2);
    Seen().codes.clear();
    // Without the selected X two characters remain, which leaves room for 12 but not for the 3.
    // EN_MAXTEXT comes before the EN_CHANGE for the part that went in.
    ReplaceSel(w.edit, L"123");
    EXPECT_EQ(TextOf(w.edit), L"a12d") << "a replacement goes in as far as it fits";
    EXPECT_EQ(Seen().codes, (std::vector<WORD>{EN_MAXTEXT, EN_CHANGE}));

    SetWindowText(w.edit, L"longer than four");
    EXPECT_EQ(TextOf(w.edit), L"longer than four") << "setting the text ignores the limit";
    SendMessage(w.edit, EM_LIMITTEXT, 2, 0);
    EXPECT_EQ(TextOf(w.edit), L"longer than four") << "a lower limit cuts nothing";
    // 16 is the end of the text, already far above the limit of 2, so the next character is
    // refused without a change.
    Select(w.edit, 16, 16);
    Seen().codes.clear();
    Chars(w.edit, L"!");
    EXPECT_EQ(TextOf(w.edit), L"longer than four");
    EXPECT_EQ(Seen().codes, (std::vector<WORD>{EN_MAXTEXT}));
    Chars(w.edit, L"\b");
    EXPECT_EQ(TextOf(w.edit), L"longer than fou") << "deleting is always allowed";

    SendMessage(w.edit, EM_LIMITTEXT, 16, 0);
    // With 15 characters and a limit of 16 there is room for one, but the break needs two.
    // Insertion stops there, and the x behind it is not pulled forward.
    ReplaceSel(w.edit, L"\r\nx");
    EXPECT_EQ(TextOf(w.edit), L"longer than fou") << "never half a line break";

    SendMessage(w.edit, EM_LIMITTEXT, 0, 0);
    EXPECT_GT(SendMessage(w.edit, EM_GETLIMITTEXT, 0, 0), 1 << 30) << "zero lifts the limit";
  });
}

TEST_F(EditTest, SettingTheTextAnnouncesAChangeAndStartsAfresh) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"first");
    EXPECT_EQ(TextOf(w.edit), L"first") << "the creation text";
    // Typing first gives the edit something to undo and sets its modify flag, so the checks below
    // show that both are really reset.
    Select(w.edit, 5, 5);
    Chars(w.edit, L"!");
    ASSERT_TRUE(SendMessage(w.edit, EM_CANUNDO, 0, 0));
    Seen().codes.clear();
    EXPECT_TRUE(SetWindowText(w.edit, L"second"));
    EXPECT_EQ(Seen().codes, (std::vector<WORD>{EN_CHANGE}));
    EXPECT_EQ(TextOf(w.edit), L"second");
    EXPECT_EQ(GetWindowTextLength(w.edit), 6);
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 0));
    EXPECT_FALSE(SendMessage(w.edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessage(w.edit, EM_CANUNDO, 0, 0));
    wchar_t small[4] = {};
    // The buffer size includes the terminator, so four places hold three characters.
    EXPECT_EQ(GetWindowText(w.edit, small, 4), 3);
    EXPECT_STREQ(small, L"sec");
  });
}

TEST_F(EditTest, ReadOnlyRefusesTheUserButNotTheProgram) {
  InChild([] {
    const EditWindow w = MakeEdit(ES_READONLY, L"fixed");
    Select(w.edit, 5, 5);
    Chars(w.edit, L"x\b");
    SetFocus(w.edit);
    // Delete removes the character after the caret. At the end of the text it would have nothing
    // to remove, and the check would prove nothing.
    Select(w.edit, 0, 0);
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(w.edit), L"fixed");
    EXPECT_EQ(CountOf(EN_CHANGE), 0);
    ReplaceSel(w.edit, L">");
    EXPECT_EQ(TextOf(w.edit), L">fixed");

    SendMessage(w.edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_FALSE(GetWindowLongPtr(w.edit, GWL_STYLE) & ES_READONLY);
    // The program's insertion left the caret behind the >, so the x goes in at 1.
    Chars(w.edit, L"x");
    EXPECT_EQ(TextOf(w.edit), L">xfixed");
    SendMessage(w.edit, EM_SETREADONLY, TRUE, 0);
    Chars(w.edit, L"y");
    EXPECT_EQ(TextOf(w.edit), L">xfixed");
  });
}

TEST_F(EditTest, ReplacingTheSelectionAndUndoingTheLastChange) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"hello world");
    Select(w.edit, 6, -1);
    EXPECT_EQ(SelOf(w.edit), std::pair(6, 11)) << "-1 runs to the end";
    ReplaceSel(w.edit, L"there");
    EXPECT_EQ(TextOf(w.edit), L"hello there");
    EXPECT_EQ(SelOf(w.edit), std::pair(11, 11));
    Select(w.edit, 5, 0);
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 5)) << "a backwards selection reads in order";
    // The backwards selection from 5 to 0 left the caret at its 0 end, and that is where it
    // collapses.
    Select(w.edit, -1, 0);
    EXPECT_EQ(SelOf(w.edit), std::pair(0, 0)) << "-1 drops the selection, the caret stays";

    // Multi-tap typing: each repeat takes back exactly the character before it.
    Select(w.edit, 11, 11);
    Chars(w.edit, L"a");
    SendMessage(w.edit, EM_UNDO, 0, 0);
    Chars(w.edit, L"b");
    SendMessage(w.edit, EM_UNDO, 0, 0);
    Chars(w.edit, L"c");
    EXPECT_EQ(TextOf(w.edit), L"hello therec");
    EXPECT_EQ(SelOf(w.edit), std::pair(12, 12));
    Chars(w.edit, L"d");
    // There is one level of undo. The first call removes the d and records that removal, so the
    // second call puts the d back.
    EXPECT_TRUE(SendMessage(w.edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(w.edit), L"hello therec");
    EXPECT_TRUE(SendMessage(w.edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(w.edit), L"hello therecd") << "undoing the undo redoes";

    // Passing false also discards the record left by the calls above, so nothing older can be
    // undone either.
    ReplaceSel(w.edit, L"!", false);
    EXPECT_FALSE(SendMessage(w.edit, EM_CANUNDO, 0, 0)) << "a replacement that cannot be undone";
    EXPECT_FALSE(SendMessage(w.edit, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(w.edit), L"hello therecd!");
  });
}

}  // namespace
}  // namespace vemo::controls::testing
