// Stelmar running under a private X server in a private session, with the skin the build draws, a simulated
// receiver behind COM5 and a stand-in for app 0 that logs what Stelmar tells Manager.
#pragma once

#include <satsim/sat_simulator.h>
#include <stelmar/sat_ini.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vemo::stelmar::screen {

using namespace std::chrono_literals;
using satsim::Bytes;
using test::Shot;

class StelmarOnScreen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts Stelmar (after the test has prepared Sat.ini or the receiver) and waits for its screen and for
  // the receiver's start-up commands.
  void Start();
  // Writes Sat.ini before the start.
  void WriteSettings(const SatSettings& settings);

  // Taps a point of the screen (root coordinates) with XTest.
  void Tap(POINT p);
  // A quick finger: press and release reach Stelmar together.
  void QuickTap(POINT p);
  // Holds the stylus down at p for the time given.
  void Hold(POINT p, std::chrono::milliseconds held);
  // Waits until the channel keypad shows.
  bool KeypadOpen();
  // Takes shots until two in a row agree; false when the screen never settled.
  bool Settle();
  // Waits until the receiver got a frame with this code after `after` frames; its index or -1.
  int WaitForCode(std::uint8_t code, std::size_t after, std::chrono::milliseconds timeout = 3s) {
    return sim_.WaitForCode(code, after, timeout);
  }
  std::size_t FramesSoFar() { return sim_.Received().size(); }
  // Pixels in a rectangle of the last shot that are close to a colour.
  int CountNear(RECT box, COLORREF colour, int tolerance = 40) const;
  // Columns of a rectangle that are dark from top to bottom but for a few pixels (a caret).
  int TallDarkColumns(RECT box) const;
  void SavePng(const std::string& name);
  // The _NET_WM_ICON property of Stelmar's X window (empty when it has none).
  std::vector<unsigned long> WindowIcon();
  // Lines "<µs> <code> <value>" that app 0 received.
  std::vector<std::pair<long long, unsigned long>> ManagerLog() const;

  test::ScopedSession session_;
  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  satsim::SatSimulator sim_;
  std::unique_ptr<test::ChildProcess> manager_;
  std::unique_ptr<test::ChildProcess> stelmar_;
  HWND dialog_ = nullptr;
  Shot shot_;
  std::filesystem::path managerLog_;
};

}  // namespace vemo::stelmar::screen
