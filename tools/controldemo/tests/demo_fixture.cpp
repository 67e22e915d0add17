/*
 * Starts an X server, then the demo program on its display, and waits until the dialog is shown
 * and the picture has settled. The input helpers act through the X connection and then refresh the
 * shared shot_, which the tests read. TearDown closes the dialog, checks the exit code and
 * releases everything in reverse order.
 */
#include "demo_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <mfc/dialog.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <support/screen_wait.h>
#include <support/skin_home.h>
#include <support/visible_dialog.h>

#include "layout.h"

namespace fs = std::filesystem;

namespace vemo::controldemo::testing {
namespace {

constexpr auto kPatience = vemo::test::kScreenPatience;

}  // namespace

void DemoOnScreen::SetUp() {
  server_ = std::make_unique<vemo::test::Xvfb>();
  ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  const fs::path home = session_.HostPath("Vemo");
  fs::create_directories(home);
  // The skin has to be in place before the demo starts below.
  if (WithSkin()) vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, home);

  screen_ = std::make_unique<XScreen>(server_->display());
  ASSERT_TRUE(screen_->Open());
  demo_ = std::make_unique<ChildProcess>(CONTROLDEMO_PROGRAM,
                                         std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
  ASSERT_TRUE(demo_->Started());

  const auto shown = vemo::test::WaitForWindow(*screen_, *demo_, [] { return vemo::test::VisibleDialog(kTitle); });
  // Stored before the assertions that follow, so that TearDown can still close the dialog when one
  // of them fails.
  dialog_ = shown.hwnd;
  window_ = shown.window;
  ASSERT_NE(window_, 0u) << "no window titled \"Control demo\" reached the screen";
  ASSERT_TRUE(Settle()) << "the screen never settled";
  if (WithSkin()) {
    EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / "controldemo.png"));
  }
}

// The whole screen: pop-ups and child dialogs are top-level windows of their own.
bool DemoOnScreen::Settle() {
  vemo::test::SettledShot settled = vemo::test::Settle(*screen_);
  // When the screen does not settle, shot_ keeps the previous picture, so a caller must check the
  // result before reading it.
  if (settled.settled) shot_ = std::move(settled.shot);
  return settled.settled;
}

// Input that could not be sent returns false at once, without waiting for the screen.
bool DemoOnScreen::TapAndSettle(POINT point) { return screen_->Tap(window_, point.x, point.y) && Settle(); }

bool DemoOnScreen::DragAndSettle(POINT from, POINT to) { return screen_->Drag(window_, from, to, 20) && Settle(); }

bool DemoOnScreen::TypeAndSettle(const std::string& keys) { return screen_->Type(window_, keys) && Settle(); }

bool DemoOnScreen::KeyAndSettle(const std::string& name) { return screen_->Key(window_, name) && Settle(); }

void DemoOnScreen::TearDown() {
  // SetUp may have stopped before the demo ran; then there is nothing to close, and the members'
  // destructors release the rest.
  if (!demo_ || !demo_->Started()) return;
  // The demo ends as any dialog program does when its window is closed, and cleanly.
  if (dialog_) InSession([this] { return PostMessage(dialog_, WM_CLOSE, 0, 0); });
  // An empty result, from a demo still running when the wait ends, also differs from 0 and fails
  // the test.
  const std::optional<int> code = demo_->WaitExit(kPatience);
  EXPECT_EQ(code, std::optional<int>(0)) << "the demo did not end cleanly when its window was closed";
  // The demo and the screen connection both use the server's display, so the server goes last.
  demo_.reset();
  screen_.reset();
  server_.reset();
}

}  // namespace vemo::controldemo::testing
