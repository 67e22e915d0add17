// The message box: answered by the environment, by keys and by taps, with its owner disabled
// meanwhile, and from within another modal loop.
#include <controls/message_box.h>

#include <cstdlib>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

// MessageBoxW returns only once the box is answered, so most tests post WM_APP to the parent
// first. The box's own message loop delivers it, and the on_app hook then examines and answers the
// box while it is up. The preset answer is removed before each test, because with it set no box
// would open and the hook would have nothing to answer.
class MessageBoxTest : public ControlsTest {
 protected:
  void SetUp() override { ::unsetenv("VEMO_MESSAGE_BOX_ANSWER"); }
};

struct Preset {
  const char* answer;
  UINT type;
  int result;
};

// Case does not matter, as "NO" shows. An answer that names no button of the box falls back to its
// negative one: "yes" to MB_OKCANCEL gives IDCANCEL and "maybe" to MB_YESNO gives IDNO.
TEST_F(MessageBoxTest, ThePresetAnswerComesWithoutAWindow) {
  for (const Preset& c : {Preset{"yes", MB_YESNO, IDYES}, Preset{"NO", MB_YESNO, IDNO}, Preset{"ok", MB_OK, IDOK},
                          Preset{"ok", MB_OKCANCEL, IDOK}, Preset{"cancel", MB_OKCANCEL, IDCANCEL},
                          Preset{"yes", MB_OKCANCEL, IDCANCEL}, Preset{"maybe", MB_YESNO, IDNO}}) {
    SCOPED_TRACE(std::string(c.answer) + " " + std::to_string(c.type));
    InChild([c] {
      ::setenv("VEMO_MESSAGE_BOX_ANSWER", c.answer, 1);
      const HWND parent = MakeParent();
      EXPECT_EQ(MessageBoxW(parent, L"Replace it?", L"File", c.type), c.result);
      EXPECT_EQ(FindWindow(kMessageBoxClass, nullptr), nullptr);
      EXPECT_TRUE(IsWindowEnabled(parent));
    });
  }
}

// The centre of a button of the box, on the screen.
POINT ButtonCentre(int id) {
  const HWND box = FindWindow(kMessageBoxClass, nullptr);
  RECT r{};
  GetWindowRect(GetDlgItem(box, id), &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct KeyCase {
  UINT type;
  UINT vk;
  int result;
};

// With MB_OK alone Esc gives IDOK, as there is no other button. MB_DEFBUTTON2 moves the default to
// the second button, so Enter on MB_YESNO then answers IDNO.
TEST_F(MessageBoxTest, EnterChoosesTheDefaultAndEscTheNegativeButton) {
  for (const KeyCase& c : {KeyCase{MB_YESNO, VK_RETURN, IDYES}, KeyCase{MB_YESNO, VK_ESCAPE, IDNO},
                           KeyCase{MB_OKCANCEL, VK_ESCAPE, IDCANCEL}, KeyCase{MB_OK, VK_ESCAPE, IDOK},
                           KeyCase{MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO}}) {
    SCOPED_TRACE(c.vk);
    InChild([c] {
      const HWND parent = MakeParent();
      // The hook runs inside the MessageBoxW call below, so parent is still alive when it is used
      // by reference.
      Log().on_app = [&] {
        const HWND box = FindWindow(kMessageBoxClass, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetForegroundWindow(), box);
        EXPECT_FALSE(IsWindowEnabled(parent)) << "the owner is disabled while the box is up";
        RECT r{};
        GetWindowRect(box, &r);
        // The centre (400, 240) belongs to a screen of 800 x 480; another screen size would need
        // other numbers.
        EXPECT_EQ((r.left + r.right) / 2, 400) << "centred on the screen";
        EXPECT_EQ((r.top + r.bottom) / 2, 240);
        win::InjectKey(WM_KEYDOWN, c.vk);
        win::InjectKey(WM_KEYUP, c.vk);
      };
      PostMessage(parent, WM_APP, 0, 0);
      EXPECT_EQ(MessageBoxW(parent, L"A question that is long enough to be wrapped over two lines of the box",
                            L"Question", c.type),
                c.result);
      EXPECT_TRUE(IsWindowEnabled(parent));
      EXPECT_EQ(FindWindow(kMessageBoxClass, nullptr), nullptr);
      // Closing the box hands the foreground back to its owner as well as enabling it.
      EXPECT_EQ(GetForegroundWindow(), parent);
    });
  }
}

TEST_F(MessageBoxTest, ATapOnAButtonAnswers) {
  for (const int id : {IDYES, IDNO}) {
    SCOPED_TRACE(id);
    InChild([id] {
      const HWND parent = MakeParent();
      Log().on_app = [id] {
        const POINT at = ButtonCentre(id);
        win::InjectMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        win::InjectMouse(WM_LBUTTONUP, at);
      };
      PostMessage(parent, WM_APP, 0, 0);
      EXPECT_EQ(MessageBoxW(parent, L"Sure?", L"Question", MB_YESNO), id);
    });
  }
}

TEST_F(MessageBoxTest, TapsOnTheDisabledOwnerDoNothing) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND button = MakeControl(parent, WC_BUTTON, L"Go", BS_PUSHBUTTON, 5, RECT{0, 0, 60, 40});
    Pump();
    // The hook runs twice. The first call taps the owner and posts WM_APP again, so that the
    // second comes after the tap. The second checks that the box is still in front and ends it
    // with Enter.
    int calls = 0;
    Log().on_app = [&] {
      if (++calls == 1) {
        // The owner's button lies outside the box: the tap must not reach it.
        win::InjectMouse(WM_LBUTTONDOWN, POINT{kParentX + 30, kParentY + 20}, MK_LBUTTON);
        win::InjectMouse(WM_LBUTTONUP, POINT{kParentX + 30, kParentY + 20});
        PostMessage(parent, WM_APP, 0, 0);
      } else {
        EXPECT_EQ(GetForegroundWindow(), FindWindow(kMessageBoxClass, nullptr)) << "the box stays in front";
        win::InjectKey(WM_KEYDOWN, VK_RETURN);
      }
    };
    PostMessage(parent, WM_APP, 0, 0);
    EXPECT_EQ(MessageBoxW(parent, L"Sure?", L"Question", MB_OK), IDOK);
    // Had the tap reached the button, its WM_COMMAND would be in this log.
    EXPECT_TRUE(Log().commands.empty());
    (void)button;
  });
}

TEST_F(MessageBoxTest, ABoxInsideAModalLoopReturnsToIt) {
  InChild([] {
    const HWND parent = MakeParent();
    bool dialog_running = true;
    int inner = 0;
    int calls = 0;
    Log().on_app = [&] {
      // The outer loop delivers the first WM_APP, and that call posts another before it opens the
      // box. The box's loop delivers the second one here, nested inside the first, and Esc answers
      // IDNO. The first call then goes on and ends the outer loop.
      if (++calls == 2) {  // the box is up: answer it
        win::InjectKey(WM_KEYDOWN, VK_ESCAPE);
        return;
      }
      PostMessage(parent, WM_APP, 0, 0);
      inner = MessageBoxW(parent, L"Leave?", L"Question", MB_YESNO);
      EXPECT_TRUE(dialog_running) << "the outer loop still runs";
      dialog_running = false;
    };
    PostMessage(parent, WM_APP, 0, 0);
    EXPECT_TRUE(RunModalLoop([&] { return dialog_running; }));
    EXPECT_EQ(inner, IDNO);
    EXPECT_TRUE(IsWindowEnabled(parent));
  });
}

}  // namespace
}  // namespace vemo::controls::testing
