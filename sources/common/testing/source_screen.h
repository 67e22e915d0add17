// A source program (Dockel, Vantis, Discaro) on a private X server in a private session holding the
// skin the build draws: start it, wait for its window, read the screen back once it has settled,
// keep shots as artefacts and tap it as the touch panel would.
#pragma once

#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vemo::test {

using namespace std::chrono_literals;

// Generous: a sanitizer build on a loaded machine starts and draws much more slowly.
inline constexpr auto kScreenPatience = std::chrono::seconds(60);

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kScreenPatience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// Antialiased drawing blends into its background; its middle still comes close to the ink colour.
inline bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline int CountNear(const Shot& shot, const RECT& rect, COLORREF colour, int tolerance = 40) {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) n += Near(shot.At(x, y), colour, tolerance) ? 1 : 0;
  }
  return n;
}

inline int ChangedIn(const Shot& a, const Shot& b, const RECT& rect) {
  int changed = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return changed;
}

inline std::size_t ColoursIn(const Shot& shot, const RECT& rect) {
  std::set<COLORREF> colours;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) colours.insert(shot.At(x, y));
  }
  return colours.size();
}

class SourceScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    const std::filesystem::path home = session_.HostPath("Vemo");
    std::filesystem::create_directories(home);
    std::filesystem::copy(std::filesystem::path(SKIN_OUT_DIR) / "Skins", home / "Skins",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(SKIN_OUT_DIR) / "Strings", home / "Strings",
                          std::filesystem::copy_options::recursive);
    // The test reads the same skin to know the colours the screen should show.
    CVemoSkins::Init();
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
  }

  void TearDown() override {
    if (program_ && program_->Running()) {
      CVemoCore::SendAppMsg(appId_, 0, 2);
      program_->WaitExit(10s);
    }
    program_.reset();
    screen_.reset();
    server_.reset();
  }

  // Starts the program with extra environment entries and waits until its main window is shown.
  void Start(const std::string& program, int appId, std::vector<std::string> env,
             const std::vector<std::string>& args = {}) {
    appId_ = appId;
    env.push_back("DISPLAY=" + server_->display());
    env.push_back("VEMO_DISPLAY=x11");
    program_ = std::make_unique<ChildProcess>(program, env, args);
    ASSERT_TRUE(program_->Started());
    std::uint64_t window = 0;
    ASSERT_TRUE(WaitFor([&] {
      const HWND hwnd = CVemoCore::GetAppMainWnd(appId);
      if (hwnd && IsWindowVisible(hwnd)) window = screen_->WindowOf(hwnd);
      return window != 0 || !program_->Running();
    }));
    ASSERT_NE(window, 0u) << "the program never showed its window";
    window_ = window;
  }

  // The whole screen once two shots in a row agree.
  Shot Settle() {
    const auto deadline = std::chrono::steady_clock::now() + kScreenPatience;
    std::optional<Shot> last;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(150ms);
      std::optional<Shot> now = screen_->Capture(screen_->Root());
      if (now && last && *now == *last) return *now;
      last = std::move(now);
    }
    ADD_FAILURE() << "the screen never settled";
    return last.value_or(Shot{});
  }
  // Settles until `done` holds for the shot.
  Shot SettleUntil(const std::function<bool(const Shot&)>& done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + kScreenPatience;
    Shot shot = Settle();
    while (!done(shot) && std::chrono::steady_clock::now() < deadline) shot = Settle();
    EXPECT_TRUE(done(shot)) << what;
    return shot;
  }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(std::filesystem::path(ARTIFACT_DIR) / (name + ".png")));
  }
  void Tap(POINT at) { ASSERT_TRUE(screen_->Click(at.x, at.y)); }

  ScopedSession session_;
  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> program_;
  std::uint64_t window_ = 0;
  int appId_ = 0;
};

}  // namespace vemo::test
