#include "stelmar_fixture.h"

#include <X11/Xlib.h>

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <support/app_message.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/visible_dialog.h>
#include <win/window.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace vemo::stelmar::screen {
namespace {

constexpr auto kPatience = test::kScreenPatience;

}  // namespace

void StelmarOnScreen::SetUp() {
  ASSERT_TRUE(sim_.IsReady());
  server_ = std::make_unique<test::Xvfb>();
  ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  // WriteSettings opens a file in this folder, and an ofstream does not create missing folders.
  fs::create_directories(session_.HostPath("NAND FLASH/Profile"));
  test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
  screen_ = std::make_unique<test::XScreen>(server_->display());
  ASSERT_TRUE(screen_->Open());
  managerLog_ = session_.Base() / "app0.log";
  manager_ = std::make_unique<test::ChildProcess>(STUBAPP_PROGRAM, std::vector<std::string>{},
                                                  std::vector<std::string>{"--id", "0", "--log", managerLog_.string()});
  ASSERT_TRUE(manager_->Started());
  test::WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_MANAGER) != nullptr; }, 10s);
  ASSERT_NE(CVemoCore::GetAppMainWnd(APP_ID_MANAGER), nullptr);
}

// The stream closes when the function returns, so the file is complete before a following Start
// launches Stelmar.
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
  // The screen is up once the window layer shows it; the settled shot below waits for the server.
  test::WaitFor(
      [this] {
        // Also stops waiting when the process has ended, so an early exit fails at once with its
        // own message and not after the whole of kPatience.
        dialog_ = test::VisibleDialog(L"Stelmar");
        return dialog_ || !stelmar_->Running();
      },
      kPatience);
  ASSERT_NE(dialog_, nullptr) << (stelmar_->Running() ? "" : "Stelmar ended before showing its screen");
  // Open: service type, start-up, start-up; then the stored channel with its text requests.
  ASSERT_GE(WaitForCode(0x2B, 0, 10s), 0) << "the receiver never heard from Stelmar";
  ASSERT_TRUE(Settle());
}

// GoogleTest calls this even when SetUp or the test failed part way, hence the null checks. A test
// that has already ended Stelmar skips the exit message and the exit code check.
void StelmarOnScreen::TearDown() {
  if (stelmar_ && stelmar_->Started() && stelmar_->Running()) {
    test::SendAppMsgFromFreshProcess(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT);
    EXPECT_EQ(stelmar_->WaitExit(kPatience), std::optional<int>(0)) << "Stelmar did not end cleanly";
  }
  stelmar_.reset();
  if (manager_ && manager_->Running()) test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
  if (manager_) manager_->WaitExit(10s);
  manager_.reset();
  // The screen is a connection to the server, so it goes first.
  screen_.reset();
  server_.reset();
}

void StelmarOnScreen::Tap(POINT p) { ASSERT_TRUE(screen_->Click(p.x, p.y)); }

void StelmarOnScreen::QuickTap(POINT p) { ASSERT_TRUE(screen_->QuickTap(*stelmar_, p.x, p.y)); }

void StelmarOnScreen::Hold(POINT p, std::chrono::milliseconds held) {
  ASSERT_TRUE(screen_->Press(p.x, p.y));
  std::this_thread::sleep_for(held);
  ASSERT_TRUE(screen_->Release());
}

bool StelmarOnScreen::Settle() {
  test::SettledShot settled = test::Settle(*screen_);
  // A failed settle leaves the earlier shot in place, so callers must check the result before they
  // count pixels.
  if (settled.settled) shot_ = std::move(settled.shot);
  return settled.settled;
}

int StelmarOnScreen::CountNear(RECT box, COLORREF colour, int tolerance) const {
  return test::CountNear(shot_, box, colour, tolerance);
}

int StelmarOnScreen::TallDarkColumns(RECT box) const {
  int columns = 0;
  for (int x = box.left; x < box.right; ++x) {
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      const COLORREF c = shot_.At(x, y);
      if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60) ++dark;
    }
    // Nine tenths of the height is enough, multiplied first to keep the integer division exact
    // enough: a box 50 high needs 45 dark pixels. Text strokes rarely reach that, a caret does.
    if (dark >= (box.bottom - box.top) * 9 / 10) ++columns;
  }
  return columns;
}

void StelmarOnScreen::SavePng(const std::string& name) {
  fs::create_directories(ARTIFACT_DIR);
  EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name));
}

std::vector<unsigned long> StelmarOnScreen::WindowIcon() {
  std::vector<unsigned long> values;
  const std::uint64_t window = screen_->WindowOf(dialog_);
  Display* display = XOpenDisplay(server_->display().c_str());
  if (!display || !window) return values;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  // The length argument counts 32-bit units, so up to 65536 values are read, well above the 3332
  // the two icons take.
  if (XGetWindowProperty(display, window, icon, 0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    // Xlib hands back 32-bit properties as an array of long, even where long has 64 bits, so the
    // data must be read as longs.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
    XFree(data);
  }
  XCloseDisplay(display);
  return values;
}

// Reads the log afresh on each call, so callers can poll it while app 0 is still writing. The
// third number is read to stay in step with the lines and then dropped; a missing file gives an
// empty list.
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
