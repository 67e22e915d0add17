#include "stelmar_fixture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <win/window.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace vemo::stelmar::screen {
namespace {

constexpr auto kPatience = std::chrono::seconds(60);

}  // namespace

void StelmarOnScreen::SetUp() {
  ASSERT_TRUE(sim_.IsReady());
  server_ = std::make_unique<test::Xvfb>();
  ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  const fs::path home = session_.HostPath("Vemo");
  fs::create_directories(home);
  fs::create_directories(session_.HostPath("NAND FLASH/Profile"));
  fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  screen_ = std::make_unique<test::XScreen>(server_->display());
  ASSERT_TRUE(screen_->Open());
  managerLog_ = session_.Base() / "app0.log";
  manager_ = std::make_unique<test::ChildProcess>(STUBAPP_PROGRAM, std::vector<std::string>{},
                                                  std::vector<std::string>{"--id", "0", "--log", managerLog_.string()});
  ASSERT_TRUE(manager_->Started());
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!CVemoCore::GetAppMainWnd(APP_ID_MANAGER) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(CVemoCore::GetAppMainWnd(APP_ID_MANAGER), nullptr);
}

void StelmarOnScreen::WriteSettings(const SatSettings& settings) {
  const auto bytes = WriteSatIni(settings);
  std::ofstream out(session_.HostPath("NAND FLASH/Profile/Sat.ini"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void StelmarOnScreen::Start() {
  stelmar_ = std::make_unique<test::ChildProcess>(
      STELMAR_PROGRAM,
      std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11", "VEMO_COM5=" + sim_.DevicePath()});
  ASSERT_TRUE(stelmar_->Started());
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!dialog_ && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(stelmar_->Running()) << "Stelmar ended before showing its screen";
    HWND found = FindWindow(CDialog::kClassName, L"Stelmar");
    if (found && IsWindowVisible(found)) dialog_ = found;
    if (!dialog_) std::this_thread::sleep_for(20ms);
  }
  ASSERT_NE(dialog_, nullptr);
  // Open: service type, start-up, start-up; then the stored channel with its text requests.
  ASSERT_GE(WaitForCode(0x2B, 0, 10s), 0) << "the receiver never heard from Stelmar";
  ASSERT_TRUE(Settle());
}

void StelmarOnScreen::TearDown() {
  if (stelmar_ && stelmar_->Started() && stelmar_->Running()) {
    CVemoCore::SendAppMsg(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT);
    EXPECT_EQ(stelmar_->WaitExit(kPatience), std::optional<int>(0)) << "Stelmar did not end cleanly";
  }
  stelmar_.reset();
  if (manager_ && manager_->Running()) CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
  if (manager_) manager_->WaitExit(10s);
  manager_.reset();
  screen_.reset();
  server_.reset();
}

void StelmarOnScreen::Tap(POINT p) { ASSERT_TRUE(screen_->Click(p.x, p.y)); }

void StelmarOnScreen::Hold(POINT p, std::chrono::milliseconds held) {
  Display* display = XOpenDisplay(server_->display().c_str());
  ASSERT_NE(display, nullptr);
  XTestFakeMotionEvent(display, -1, p.x, p.y, CurrentTime);
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(held);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
}

bool StelmarOnScreen::Settle() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<Shot> last;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(150ms);
    std::optional<Shot> now = screen_->Capture(screen_->Root());
    if (now && last && *now == *last) {
      shot_ = std::move(*now);
      return true;
    }
    last = std::move(now);
  }
  return false;
}

int StelmarOnScreen::CountNear(RECT box, COLORREF colour, int tolerance) const {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const COLORREF c = shot_.At(x, y);
      if (std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
          std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
          std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance) {
        ++count;
      }
    }
  }
  return count;
}

int StelmarOnScreen::TallDarkColumns(RECT box) const {
  int columns = 0;
  for (int x = box.left; x < box.right; ++x) {
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      const COLORREF c = shot_.At(x, y);
      if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) ++dark;
    }
    if (dark >= (box.bottom - box.top) * 9 / 10) ++columns;
  }
  return columns;
}

void StelmarOnScreen::SavePng(const std::string& name) {
  fs::create_directories(ARTIFACT_DIR);
  EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name));
}

std::vector<std::pair<long long, unsigned long>> StelmarOnScreen::ManagerLog() const {
  std::vector<std::pair<long long, unsigned long>> lines;
  std::ifstream in(managerLog_);
  long long at = 0;
  unsigned long code = 0;
  long value = 0;
  while (in >> at >> code >> value) lines.emplace_back(at, code);
  return lines;
}

}  // namespace vemo::stelmar::screen
