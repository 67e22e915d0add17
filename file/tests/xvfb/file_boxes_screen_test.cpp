// File's boxes on a real X server, each in a process of its own (vemo-fileboxes), tapped through
// XTest as the touch panel would: the delete question, then its OK deleting the files; the help
// page, scrolled by a tap on its scroll bar. The screenshots are kept as test artefacts.
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>
#include <support/xvfb.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <support/child_process.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/skin_picture.h>
#include <support/x_screen.h>
#include "file_box_layout.h"

namespace {

namespace fs = std::filesystem;
namespace layout = vemo::file::layout;
using vemo::test::ChangedIn;
using vemo::test::ChildProcess;
using vemo::test::LoadSkinPicture;
using vemo::test::Near;
using vemo::test::Picture;
using vemo::test::Shot;
using vemo::test::XScreen;

constexpr auto kPatience = vemo::test::kScreenPatience;

RECT Offset(const RECT& rect, int dx, int dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}
RECT InBox(const RECT& rect) { return Offset(rect, layout::kInfoBox.left, layout::kInfoBox.top); }
POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The pixels of a rectangle that satisfy the test, and the smallest rectangle holding them.
struct Ink {
  int count = 0;
  RECT bounds{0, 0, 0, 0};
};
template <typename Pred>
Ink InkIn(const Shot& shot, const RECT& rect, Pred is_ink) {
  Ink ink;
  ink.bounds = RECT{rect.right, rect.bottom, rect.left, rect.top};
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (!is_ink(shot.At(x, y))) continue;
      ++ink.count;
      ink.bounds.left = std::min<LONG>(ink.bounds.left, x);
      ink.bounds.top = std::min<LONG>(ink.bounds.top, y);
      ink.bounds.right = std::max<LONG>(ink.bounds.right, x + 1);
      ink.bounds.bottom = std::max<LONG>(ink.bounds.bottom, y + 1);
    }
  }
  return ink;
}

// Text that is legible and whole: enough ink, drawn in its font's size (its capitals stand over
// half the font's cell height, where the DC's small default font stays below), and none of it on the
// rectangle's edge, where a clipped line or a cut-off caption would touch.
void ExpectWholeText(const Shot& shot, const RECT& rect, COLORREF ink_colour, int font_height, const char* what) {
  const Ink ink = InkIn(shot, rect, [&](COLORREF c) { return Near(c, ink_colour); });
  EXPECT_GT(ink.count, 80) << what << ": no legible text";
  if (ink.count == 0) return;
  EXPECT_GE(ink.bounds.bottom - ink.bounds.top, font_height / 2) << what << ": text smaller than its font";
  EXPECT_GT(ink.bounds.left, rect.left) << what << ": text cut at the left";
  EXPECT_GT(ink.bounds.top, rect.top) << what << ": text cut at the top";
  EXPECT_LT(ink.bounds.right, rect.right) << what << ": text cut at the right";
  EXPECT_LT(ink.bounds.bottom, rect.bottom) << what << ": text cut at the bottom";
}

// The part `part` of a skin picture, shown with its corner at `at`, pixel for pixel.
std::string ComparePart(const Shot& shot, const Picture& picture, const RECT& part, POINT at) {
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      const COLORREF got = shot.At(at.x + x - part.left, at.y + y - part.top);
      if (got != picture.At(x, y)) {
        return "picture pixel (" + std::to_string(x) + "," + std::to_string(y) + ") shows " + std::to_string(got);
      }
    }
  }
  return {};
}

// One box program under a private X server, in a private session holding the skin the build draws.
// The window core binds a process to the first session it sees, so this process never asks it
// about the box: the X server tells when the box shows, and the box ends with its process.
class FileBoxOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    // The test reads the same skin to know the colours and pictures the box should show.
    CVemoSkins::Init();
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
  }

  void TearDown() override {
    box_.reset();
    screen_.reset();
    server_.reset();
  }

  // Starts the program and waits until its box is on the screen and has settled.
  void Start(const std::vector<std::string>& args) {
    box_ = std::make_unique<ChildProcess>(
        FILEBOXES_PROGRAM, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"}, args);
    ASSERT_TRUE(box_->Started());
    ASSERT_TRUE(vemo::test::WaitFor([&] { return box_->Running() && ShownWindow() != 0; }))
        << "the box never reached the screen";
    ASSERT_TRUE(Settle()) << "the screen never settled";
  }

  // The box is the only program on this server: its window is the one that is mapped and viewable.
  std::uint64_t ShownWindow() {
    for (const std::uint64_t window : screen_->Stacking()) {
      if (screen_->Viewable(window)) return window;
    }
    return 0;
  }

  // Takes the whole screen until two shots in a row agree.
  bool Settle() { return TakeSettled(vemo::test::Settle(*screen_)); }

  // Waits until the screen shows something other than `before` (a slow machine may not have
  // answered a tap yet), then until it settles again.
  bool SettleAfterChange(const Shot& before) { return TakeSettled(vemo::test::SettleAfterChange(*screen_, before)); }

  bool TakeSettled(vemo::test::SettledShot settled) {
    if (settled.settled) shot_ = std::move(settled.shot);
    return settled.settled;
  }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> box_;
  Shot shot_;
};

TEST_F(FileBoxOnScreen, DeleteQuestionShowsItsFrameAndButtonsAndOkDeletesTheFiles) {
  const std::vector<std::string> files{"NAND Flash/Audio/one.mp3", "NAND Flash/Audio/two.mp3",
                                       "NAND Flash/Audio/Album/three.mp3"};
  for (const std::string& file : files) session_.WriteFile(file, "not really music");
  ASSERT_NO_FATAL_FAILURE(
      Start({"delete", "\\NAND Flash\\Audio\\one.mp3", "\\NAND Flash\\Audio\\two.mp3", "\\NAND Flash\\Audio\\Album"}));
  EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / "delete_question.png"));

  // The frame: its skin's corners exactly at the box's corners, so the box is 560 x 240 at 120, 120.
  const std::optional<Picture> frame = LoadSkinPicture(L"DLG_BK");
  ASSERT_TRUE(frame);
  const RECT& box = layout::kInfoBox;
  EXPECT_EQ(ComparePart(shot_, *frame, RECT{0, 0, 65, 52}, POINT{box.left, box.top}), "") << "top left corner";
  // The title bar's Close button (33 high at y 7) covers the middle of the top right corner.
  EXPECT_EQ(ComparePart(shot_, *frame, RECT{80, 0, 104, 7}, POINT{box.right - 24, box.top}), "") << "top right corner";
  EXPECT_EQ(ComparePart(shot_, *frame, RECT{80, 40, 104, 52}, POINT{box.right - 24, box.top + 40}), "")
      << "top right corner";
  EXPECT_EQ(ComparePart(shot_, *frame, RECT{0, 85, 22, 106}, POINT{box.left, box.bottom - 21}), "")
      << "bottom left corner";
  EXPECT_EQ(ComparePart(shot_, *frame, RECT{80, 85, 104, 106}, POINT{box.right - 24, box.bottom - 21}), "")
      << "bottom right corner";
  const COLORREF body = frame->At(20, 60);

  // The title in yellow in the title band, the question in the list colour in the text area.
  const int width = box.right - box.left;
  ExpectWholeText(shot_, InBox(RECT{65, 7, width - 102, 37}), RGB(255, 255, 0), 30, "title");
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  ExpectWholeText(shot_, InBox(layout::kInfoText), skin->crSetupList, 30, "question");

  // OK and Cancel: each a 3D-bordered button on the body colour with its caption inside.
  for (const RECT& button : {layout::kInfoOk, layout::kInfoCancel}) {
    const RECT on_screen = InBox(button);
    const RECT inside{on_screen.left + 3, on_screen.top + 3, on_screen.right - 3, on_screen.bottom - 3};
    ExpectWholeText(shot_, inside, skin->crSetupButton, 30, button.left == layout::kInfoOk.left ? "OK" : "Cancel");
    const Ink border = InkIn(shot_, RECT{on_screen.left, on_screen.top, on_screen.right, on_screen.top + 1},
                             [&](COLORREF c) { return c != body; });
    EXPECT_GT(border.count, (on_screen.right - on_screen.left) / 2) << "no border at the top of a button";
  }
  // The progress bar waits hidden until the work starts: the body shows where it will be, left of OK.
  const RECT progress = InBox(layout::kInfoProgress);
  const RECT left_of_ok{progress.left, progress.top, InBox(layout::kInfoOk).left - 2, progress.bottom};
  EXPECT_EQ(InkIn(shot_, left_of_ok, [&](COLORREF c) { return c != body; }).count, 0);

  const POINT ok = Centre(InBox(layout::kInfoOk));
  ASSERT_TRUE(screen_->Click(ok.x, ok.y));
  // The box deletes one file after another and ends with OK once all are gone.
  EXPECT_EQ(box_->WaitExit(kPatience), std::optional<int>(IDOK));
  for (const std::string& file : files) EXPECT_FALSE(fs::exists(session_.HostPath(file))) << file;
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Album"))) << "the emptied folder stays";
}

TEST_F(FileBoxOnScreen, HelpPageShowsItsPartsAndScrollsByATapOnItsScrollBar) {
  ASSERT_NO_FATAL_FAILURE(Start({"help"}));
  constexpr COLORREF kBackground = 0x00784020;
  const COLORREF ink = CVemoSkins::GetReserveColor(kBackground);

  // The icon at its own size with magenta showing the page behind it.
  const std::optional<Picture> icon = LoadSkinPicture(L"MAGR_BTN_CHESS");
  ASSERT_TRUE(icon);
  for (int y = 0; y < icon->height; ++y) {
    for (int x = 0; x < icon->width; ++x) {
      const COLORREF want = icon->At(x, y) == 0xFF00FF ? kBackground : icon->At(x, y);
      ASSERT_EQ(shot_.At(layout::kHelpIconAt.x + x, layout::kHelpIconAt.y + y), want) << "icon pixel " << x << "," << y;
    }
  }
  ExpectWholeText(shot_, layout::kHelpTitle, ink, 50, "title");
  const RECT close = layout::kHelpClose;
  ExpectWholeText(shot_, RECT{close.left + 4, close.top + 4, close.right - 4, close.bottom - 4}, ink, 36, "Close");

  // The text box: its border all round, its text on the page's colour, and a scroll bar at the right.
  const RECT text = layout::kHelpText;
  const COLORREF border = shot_.At(text.left, (text.top + text.bottom) / 2);
  EXPECT_NE(border, kBackground);
  EXPECT_EQ(shot_.At(text.right - 1, (text.top + text.bottom) / 2), border);
  EXPECT_EQ(shot_.At((text.left + text.right) / 2, text.top), border);
  EXPECT_EQ(shot_.At((text.left + text.right) / 2, text.bottom - 1), border);
  constexpr int kBar = 24;
  const RECT lines{text.left + 1, text.top + 1, text.right - 1 - kBar, text.bottom - 1};
  const Ink words = InkIn(shot_, lines, [&](COLORREF c) { return Near(c, ink); });
  EXPECT_GT(words.count, 2000) << "the help text is not legible";
  EXPECT_LT(words.bounds.right, lines.right) << "a line runs under the scroll bar";
  const RECT bar{text.right - 1 - kBar, text.top + 1, text.right - 1, text.bottom - 1};
  const Shot before = shot_;

  // A tap on the track below the thumb turns a page: the first line is another one afterwards.
  ASSERT_TRUE(screen_->Click((bar.left + bar.right) / 2, bar.bottom - 6));
  ASSERT_TRUE(SettleAfterChange(before)) << "the tap on the scroll bar changed nothing";
  EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / "help_page.png"));
  const RECT first_line{lines.left, lines.top, lines.right, lines.top + 40};
  EXPECT_GT(ChangedIn(shot_, before, first_line), 200) << "the first line did not change";
  EXPECT_GT(InkIn(shot_, lines, [&](COLORREF c) { return Near(c, ink); }).count, 500) << "the page went blank";
  EXPECT_GT(ChangedIn(shot_, before, bar), 0) << "the thumb did not move";
  EXPECT_EQ(ChangedIn(shot_, before, layout::kHelpTitle), 0) << "the title moved with the text";

  // Close ends the page and the program with it.
  const POINT x = Centre(close);
  ASSERT_TRUE(screen_->Click(x.x, x.y));
  EXPECT_EQ(box_->WaitExit(kPatience), std::optional<int>(IDOK));
}

}  // namespace
