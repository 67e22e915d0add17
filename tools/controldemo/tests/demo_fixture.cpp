#include "demo_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <mfc/dialog.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include "layout.h"

namespace fs = std::filesystem;

namespace vemo::controldemo::testing {
namespace {

// Generous: a sanitizer build starts and draws much more slowly.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollStep = std::chrono::milliseconds(50);

}  // namespace

void DemoOnScreen::SetUp() {
  server_ = std::make_unique<vemo::test::Xvfb>();
  ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  const fs::path home = session_.HostPath("Vemo");
  fs::create_directories(home);
  if (WithSkin()) {
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  }

  screen_ = std::make_unique<XScreen>(server_->display());
  ASSERT_TRUE(screen_->Open());
  demo_ = std::make_unique<ChildProcess>(CONTROLDEMO_PROGRAM,
                                         std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
  ASSERT_TRUE(demo_->Started());

  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!window_ && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(demo_->Running()) << "the demo ended before showing its screen";
    dialog_ = FindWindow(CDialog::kClassName, kTitle);
    if (dialog_ && IsWindowVisible(dialog_)) window_ = screen_->WindowOf(dialog_);
    if (!window_) std::this_thread::sleep_for(kPollStep);
  }
  ASSERT_NE(window_, 0u) << "no window titled \"Control demo\" reached the screen";
  ASSERT_TRUE(Settle()) << "the screen never settled";
  if (WithSkin()) {
    EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / "controldemo.png"));
  }
}

bool DemoOnScreen::Settle() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<Shot> last;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The whole screen: pop-ups and child dialogs are top-level windows of their own.
    std::optional<Shot> now = screen_->Capture(screen_->Root());
    if (now && last && *now == *last) {
      shot_ = std::move(*now);
      return true;
    }
    last = std::move(now);
  }
  return false;
}

bool DemoOnScreen::TapAndSettle(POINT point) { return screen_->Tap(window_, point.x, point.y) && Settle(); }

bool DemoOnScreen::DragAndSettle(POINT from, POINT to) { return screen_->Drag(window_, from, to, 20) && Settle(); }

bool DemoOnScreen::TypeAndSettle(const std::string& keys) { return screen_->Type(window_, keys) && Settle(); }

bool DemoOnScreen::KeyAndSettle(const std::string& name) { return screen_->Key(window_, name) && Settle(); }

void DemoOnScreen::TearDown() {
  if (!demo_ || !demo_->Started()) return;
  // The demo ends as any dialog program does when its window is closed, and cleanly.
  if (dialog_) PostMessage(dialog_, WM_CLOSE, 0, 0);
  const std::optional<int> code = demo_->WaitExit(kPatience);
  EXPECT_EQ(code, std::optional<int>(0)) << "the demo did not end cleanly when its window was closed";
  demo_.reset();
  screen_.reset();
  server_.reset();
}

}  // namespace vemo::controldemo::testing
