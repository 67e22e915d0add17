// The demo program running under a private X server in a private session, with the skin the build
// draws, and the screenshot of its screen once it has settled.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/xvfb.h>

#include <support/child_process.h>
#include <support/x_screen.h>

namespace vemo::controldemo::testing {

using vemo::test::ChildProcess;
using vemo::test::Shot;
using vemo::test::XScreen;

class DemoOnScreen : public ::testing::Test {
 protected:
  void SetUp() override;
  // Whether the demo's root holds the skin the build draws.
  virtual bool WithSkin() const { return true; }
  void TearDown() override;

  // The dialog's window and what the screen shows (taken again until two shots in a row agree).
  HWND dialog_ = nullptr;
  Shot shot_;
  // Takes the shot again once the screen has settled after an action; false when it did not.
  bool Settle();
  // Taps the screen at a point and waits for the screen to settle.
  bool TapAndSettle(POINT point);
  // Drags the stylus in small steps and waits for the screen to settle.
  bool DragAndSettle(POINT from, POINT to);
  // Types lower-case letters and digits on the keyboard and waits for the screen to settle.
  bool TypeAndSettle(const std::string& keys);
  // Presses one named key ("Escape") and waits for the screen to settle.
  bool KeyAndSettle(const std::string& name);

  // Runs window calls (finding, asking and posting to the demo's windows) in a fresh process and
  // hands back their plain result: the window layer binds a process to the first session it is
  // used in, a child to its parent's, and every case has a session of its own.
  template <typename Steps>
  static auto InSession(const Steps& steps) {
    return vemo::test::ValueFromFreshProcess(steps);
  }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> demo_;
  std::uint64_t window_ = 0;
};

}  // namespace vemo::controldemo::testing
