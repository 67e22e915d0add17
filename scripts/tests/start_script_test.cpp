// The start script run as a user runs it: the build installed into the test's own root, the script
// started as a process with the display it would find (none, a desktop, a kiosk screen), the home
// screen read back from the X server it ended up on, and every process of the session counted
// afterwards by the root it was given.
#include <core/vemocore.h>
#include <manager/app/home_layout.h>
#include <manager/home/button_record.h>
#include <support/scoped_session.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A started program; environment changes apply to the child only. Killed with its process group
// when the object goes and it still runs.
class Process {
 public:
  Process(std::vector<std::string> argv, const fs::path& output, std::map<std::string, std::optional<std::string>> env,
          bool ownGroup)
      : ownGroup_(ownGroup) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (ownGroup) ::setpgid(0, 0);
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      for (const auto& [name, value] : env) {
        if (value) {
          ::setenv(name.c_str(), value->c_str(), 1);
        } else {
          ::unsetenv(name.c_str());
        }
      }
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Process() {
    if (Running()) {
      ::kill(ownGroup_ ? -pid_ : pid_, SIGKILL);
      Wait(5s);
    }
  }
  pid_t Pid() const { return pid_; }
  bool Running() {
    if (ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
    }
    return !ended_;
  }
  // The exit code, or nothing when it did not end in time or ended by a signal.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    WaitUntil([&] { return !Running(); }, limit);
    if (!ended_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
  }
  // As the terminal sends Ctrl-C: to the whole foreground group.
  void Interrupt() { ::kill(ownGroup_ ? -pid_ : pid_, SIGINT); }

 private:
  pid_t pid_ = -1;
  bool ownGroup_ = false;
  bool ended_ = false;
  int status_ = 0;
};

// An X server of the test's own, found through -displayfd.
class XServer {
 public:
  explicit XServer(const std::string& geometry) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 3);
      ::unsetenv("VEMO_ROOT");  // the desktop is not part of the session it shows
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", geometry.c_str(), "-nolisten", "tcp", "-extension",
               "GLX", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() { Stop(SIGTERM); }
  // As a crash ends it: its clients find their connections broken.
  void Kill() { Stop(SIGKILL); }
  const std::string& Name() const { return display_; }

 private:
  void Stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

struct Rgb {
  int r, g, b;
};

bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A picture in memory, from a PNG file or from an X screen.
class Picture {
 public:
  static std::optional<Picture> FromPng(const fs::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return std::nullopt;
    }
    Picture picture(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height_; ++y) {
      for (int x = 0; x < picture.width_; ++x) {
        const std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        picture.pixels_[y * picture.width_ + x] = p & 0xFFFFFF;
      }
    }
    cairo_surface_destroy(surface);
    return picture;
  }

  // The 800x480 area at (left, top) of the display's root window.
  static std::optional<Picture> FromDisplay(Display* display, int left = 0, int top = 0) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, vemo::manager::kScreenWidth,
                              vemo::manager::kScreenHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    Picture picture(image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        picture.pixels_[y * picture.width_ + x] = XGetPixel(image, x, y) & 0xFFFFFF;  // TrueColor 24, 8-8-8
      }
    }
    XDestroyImage(image);
    return picture;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {
    const std::uint32_t p = pixels_[y * width_ + x];
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
  }
  // The mean difference per channel from another picture of the same size over a rectangle.
  double MeanDifference(const Picture& other, const RECT& r) const {
    double sum = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const Rgb a = At(x, y), b = other.At(x, y);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      }
    }
    return sum / (3.0 * (r.right - r.left) * (r.bottom - r.top));
  }

 private:
  Picture(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

// Radio's bit in AppStatus.dat.
constexpr std::uint32_t kRadioStatus = 0x8;

// Places on the home screen where nothing but the background shows: between and below the buttons.
constexpr POINT kBackgroundPoints[] = {{400, 200}, {400, 330}, {20, 460}, {780, 300}, {20, 190}};
// A strip at the foot of the menu screen's title band, left of its title, with the band's rule that
// the home screen draws higher up.
constexpr RECT kMenuBandStrip{10, 96, 110, 114};

// What makes the screen the home screen: not one colour, the skin's background where nothing is
// drawn, and six button faces standing out of it.
void ExpectHomeScreen(const Picture& screen, const Picture& background) {
  ASSERT_EQ(screen.Width(), vemo::manager::kScreenWidth);
  ASSERT_EQ(screen.Height(), vemo::manager::kScreenHeight);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < screen.Height(); y += 8) {
    for (int x = 0; x < screen.Width(); x += 8) {
      const Rgb c = screen.At(x, y);
      colours.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
    }
  }
  EXPECT_GT(colours.size(), 50u) << "the screen is nearly blank";
  for (const POINT& p : kBackgroundPoints) {
    EXPECT_TRUE(Near(screen.At(p.x, p.y), background.At(p.x, p.y)))
        << "at " << p.x << "," << p.y << ": " << screen.At(p.x, p.y) << " instead of the background's "
        << background.At(p.x, p.y);
  }
  for (const RECT& button : vemo::home::kHomeRects) {
    EXPECT_GT(screen.MeanDifference(background, button), 12.0)
        << "no button face at " << button.left << "," << button.top;
  }
}

// Whether a home button shows its caption in the focus colour (orange; the faces are blue and white).
bool ShowsFocus(const Picture& screen, const RECT& button) {
  int orange = 0;
  for (int y = button.top; y < button.bottom; ++y) {
    for (int x = button.left; x < button.right; ++x) {
      const Rgb c = screen.At(x, y);
      if (c.r > 180 && c.g > 100 && c.b < 100) ++orange;
    }
  }
  return orange > 30;
}

// The processes that were started with this root in their environment, other than the test itself.
std::vector<pid_t> ProcessesOfRoot(const fs::path& root) {
  const std::string marker = "VEMO_ROOT=" + root.string();
  std::vector<pid_t> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (pid == ::getpid()) continue;
    const std::string environment = ReadAll(entry.path() / "environ");
    std::size_t at = 0;
    while (at < environment.size()) {
      const std::size_t end = environment.find('\0', at);
      if (environment.compare(at, (end == std::string::npos ? environment.size() : end) - at, marker) == 0) {
        found.push_back(pid);
        break;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  return found;
}

std::string CommandOf(pid_t pid) {
  std::string command = ReadAll("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : command) {
    if (c == '\0') c = ' ';
  }
  return command;
}

class StartScriptTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    vemo_ = session_.Root() / "Vemo";
    Process install({CMAKE_PROGRAM, "--install", BUILD_DIR, "--prefix", vemo_.string()}, Log("install.log"), {}, false);
    ASSERT_EQ(install.Wait(120s), 0) << ReadAll(Log("install.log"));
    for (const char* folder : {"Audio", "Video", "Photo", "Other", "Profile"}) {
      fs::create_directories(session_.Root() / "NAND FLASH" / folder);
    }
    fs::create_directories(Temp());
    auto main = Picture::FromPng(vemo_ / "Skins/1/images/MAGR_MAIN.png");
    auto menu = Picture::FromPng(vemo_ / "Skins/1/images/MAGR_MENU.png");
    ASSERT_TRUE(main && menu);
    homeBackground_.emplace(*main);
    menuBackground_.emplace(*menu);
  }

  void TearDown() override {
    // Whatever a failed test left running goes, so that the next test starts clean.
    for (pid_t pid : ProcessesOfRoot(session_.Root())) ::kill(pid, SIGKILL);
    if (HasFailure()) std::fprintf(stderr, "start script said:\n%s\n", ReadAll(Log("start.log")).c_str());
  }

  fs::path Log(const std::string& name) const { return session_.Base() / name; }
  fs::path Temp() const { return session_.Base() / "tmp"; }

  // The script as run.sh runs it, in a process group of its own as a terminal's foreground job.
  std::unique_ptr<Process> StartScript(std::vector<std::string> args,
                                       std::map<std::string, std::optional<std::string>> env) {
    env.emplace("VEMO_COM2", std::nullopt);
    env.emplace("VEMO_DISPLAY", std::nullopt);
    env.emplace("VEMO_NESTED", std::nullopt);
    env.emplace("DISPLAY", std::nullopt);
    env["TMPDIR"] = Temp().string();
    std::vector<std::string> argv{"bash", START_SCRIPT};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<Process>(argv, Log("start.log"), env, true);
  }

  bool ScriptSays(const std::string& text) const { return ReadAll(Log("start.log")).find(text) != std::string::npos; }

  // The nested server's display, as the script announced it.
  std::string NestedDisplay() const {
    const std::string log = ReadAll(Log("start.log"));
    constexpr std::string_view kOpen = "(X display :";
    for (std::size_t at = log.find(kOpen); at != std::string::npos; at = log.find(kOpen, at + 1)) {
      const std::size_t digits = at + kOpen.size();
      std::size_t end = digits;
      while (end < log.size() && log[end] >= '0' && log[end] <= '9') ++end;
      if (end > digits && end < log.size() && log[end] == ')') return log.substr(digits - 1, end - digits + 1);
    }
    return std::string();
  }

  // Waits for every process of the session to end and for the script's work folder to go.
  ::testing::AssertionResult EverythingEnded(Process& script, std::chrono::milliseconds limit) {
    const bool ended = WaitUntil(
        [&] { return !script.Running() && ProcessesOfRoot(session_.Root()).empty() && fs::is_empty(Temp()); }, limit);
    if (ended) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (script.Running()) failure << "the script still runs; ";
    for (pid_t pid : ProcessesOfRoot(session_.Root())) failure << "left: " << pid << " " << CommandOf(pid) << "; ";
    if (!fs::is_empty(Temp())) failure << "its work folder is left";
    return failure;
  }

  // A program of the session that Manager must end with code 2 (a stub standing in for Radio).
  std::unique_ptr<Process> StartProgram() {
    auto radio = std::make_unique<Process>(
        std::vector<std::string>{(vemo_ / "vemo-stubapp").string(), "--id", "6", "--log", Log("radio.log").string()},
        Log("radio.out"), std::map<std::string, std::optional<std::string>>{{"VEMO_DISPLAY", "headless"}}, false);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) != nullptr; }, 10s))
        << ReadAll(Log("radio.out"));
    return radio;
  }

  // Manager's orderly exit: the program got code 2 and ended, and Manager cleared its own entry.
  void ExpectOrderlyExit() {
    std::istringstream lines(ReadAll(Log("radio.log")));
    bool exitCode = false;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      long long time = 0;
      unsigned long code = 0;
      if (fields >> time >> code && code == CORE_CMD_EXIT) exitCode = true;
    }
    EXPECT_TRUE(exitCode) << "the program was not told to end: " << ReadAll(Log("radio.log"));
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_NONE) << "Manager did not end its own way";
  }

  // The car was turned off before Manager ended: the programs to restore next time were saved.
  void ExpectAppStatusSaved(std::uint32_t flags) {
    const std::string bytes = ReadAll(session_.Root() / "NAND FLASH" / "Profile" / "AppStatus.dat");
    ASSERT_EQ(bytes.size(), 4u) << "no AppStatus.dat was saved";
    std::uint32_t saved = 0;
    for (int i = 3; i >= 0; --i) saved = saved << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(saved & flags, flags) << std::hex << "saved 0x" << saved;
    // The parameter file is still there, in its line form, for the next start.
    const std::string params = ReadAll(vemo_ / "Config.ini");
    EXPECT_NE(params.find("selected_skin=\t\tint,"), std::string::npos) << "Config.ini is gone or unreadable";
  }

  fs::path vemo_;
  std::optional<Picture> homeBackground_;
  std::optional<Picture> menuBackground_;
};

// ---- without a display ------------------------------------------------------------------------------

TEST_F(StartScriptTest, WithoutDisplayOnceTakesAHomeScreenshotAndLeavesNothing) {
  const fs::path shot = fs::path(ARTIFACT_DIR) / "start-once.png";
  fs::create_directories(shot.parent_path());
  fs::remove(shot);
  auto script = StartScript({"--once"}, {{"VEMO_SCREENSHOT", shot.string()}});
  EXPECT_EQ(script->Wait(60s), 0);
  EXPECT_TRUE(EverythingEnded(*script, 20s));
  const auto picture = Picture::FromPng(shot);
  ASSERT_TRUE(picture) << "no screenshot at " << shot;
  ExpectHomeScreen(*picture, *homeBackground_);
}

// ---- on a desktop: the nested server in the "Vemo" window -----------------------------------------

// The Vemo window on the desktop, found by its title among the root's children.
Window FindFrame(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name && std::string(name) == "Vemo") found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

void Tap(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XSync(display, False);
  std::this_thread::sleep_for(50ms);
  XTestFakeButtonEvent(display, 1, False, 0);
  XSync(display, False);
}

enum class Close { kWindowManager, kInterrupt };

struct CloseCase {
  const char* name;
  Close how;
};

class NestedCloseTest : public StartScriptTest, public ::testing::WithParamInterface<CloseCase> {};

// The desktop is larger than the unit's screen and the window stands away from its corner, as a
// window manager would place it.
TEST_P(NestedCloseTest, HomeScreenInTheWindowTapsReachManagerAndClosingEndsEverything) {
  XServer desktop("1024x768x24");
  ASSERT_FALSE(desktop.Name().empty());
  auto script = StartScript({}, {{"DISPLAY", desktop.Name()}});
  ASSERT_TRUE(WaitUntil([&] { return ScriptSays("Manager is running"); }, 60s));
  const std::string nestedName = NestedDisplay();
  ASSERT_FALSE(nestedName.empty());
  ASSERT_NE(nestedName, desktop.Name());

  Display* outer = XOpenDisplay(desktop.Name().c_str());
  ASSERT_NE(outer, nullptr);
  const Window frame = FindFrame(outer);
  ASSERT_NE(frame, 0u);
  constexpr int kLeft = 112, kTop = 64;
  XMoveWindow(outer, frame, kLeft, kTop);
  XSync(outer, False);

  // What the nested server shows is the home screen, and the desktop shows it in the window.
  Display* nested = XOpenDisplay(nestedName.c_str());
  ASSERT_NE(nested, nullptr);
  std::optional<Picture> inside;
  WaitUntil(
      [&] {
        inside = Picture::FromDisplay(nested);
        return inside && Near(inside->At(400, 200), homeBackground_->At(400, 200));
      },
      10s);
  ASSERT_TRUE(inside);
  ExpectHomeScreen(*inside, *homeBackground_);
  XCloseDisplay(nested);
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto seen = Picture::FromDisplay(outer, kLeft, kTop);
        return seen && seen->MeanDifference(*inside, {0, 0, 800, 480}) < 1.0;
      },
      10s));

  // The keyboard reaches Manager once the window has the focus, wherever the pointer is: Down moves
  // the focus from the first button to the one below it.
  XSetInputFocus(outer, frame, RevertToPointerRoot, CurrentTime);  // as a window manager gives it
  XTestFakeMotionEvent(outer, DefaultScreen(outer), 1000, 740, 0);
  XSync(outer, False);
  EXPECT_TRUE(WaitUntil(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(outer, &focus, &revert);
        return focus != frame && focus != PointerRoot && focus != None;
      },
      5s))
      << "the window did not hand the keyboard to the nested server";
  const RECT first = vemo::home::kHomeRects[0], below = vemo::home::kHomeRects[2];
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto seen = Picture::FromDisplay(outer, kLeft, kTop);
        return seen && ShowsFocus(*seen, first);
      },
      10s))
      << "the first button never took the focus";
  const KeyCode down = XKeysymToKeycode(outer, XK_Down);
  XTestFakeKeyEvent(outer, down, True, 0);
  XTestFakeKeyEvent(outer, down, False, 0);
  XSync(outer, False);
  EXPECT_TRUE(WaitUntil(
      [&] {
        auto seen = Picture::FromDisplay(outer, kLeft, kTop);
        return seen && ShowsFocus(*seen, below) && !ShowsFocus(*seen, first);
      },
      10s))
      << "the key did not move the focus";

  // The mouse on the desktop is the stylus: Menu opens the menu screen.
  const RECT menu = vemo::home::kHomeRects[5];
  Tap(outer, kLeft + (menu.left + menu.right) / 2, kTop + (menu.top + menu.bottom) / 2);
  ASSERT_GT(menuBackground_->MeanDifference(*homeBackground_, kMenuBandStrip), 6.0);
  double fromMenu = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        auto seen = Picture::FromDisplay(outer, kLeft, kTop);
        fromMenu = seen ? seen->MeanDifference(*menuBackground_, kMenuBandStrip) : 255;
        return fromMenu < 2.0;
      },
      10s))
      << "the tap did not open the menu screen (" << fromMenu << " from the menu's band, "
      << menuBackground_->MeanDifference(*homeBackground_, kMenuBandStrip) << " between the screens)";

  Process shot(
      {(vemo_ / "vemo-xshot").string(), std::string(ARTIFACT_DIR) + "/start-nested-" + GetParam().name + ".png"},
      Log("xshot.log"), {{"DISPLAY", desktop.Name()}}, false);
  EXPECT_EQ(shot.Wait(10s), 0) << ReadAll(Log("xshot.log"));

  auto radio = StartProgram();
  switch (GetParam().how) {
    case Close::kWindowManager: {
      // As a window manager's close button does.
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = frame;
      event.xclient.message_type = XInternAtom(outer, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(XInternAtom(outer, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(outer, frame, False, NoEventMask, &event);
      break;
    }
    case Close::kInterrupt: script->Interrupt(); break;
  }
  XSync(outer, False);
  // Within seconds, as against the half minute of a program that is never told (10 s: the sanitizer
  // build on a loaded machine takes up to 6 to end Manager, its programs and the simulators).
  EXPECT_TRUE(EverythingEnded(*script, 10s));
  EXPECT_EQ(FindFrame(outer), 0u) << "the window is still on the desktop";
  XCloseDisplay(outer);
  EXPECT_TRUE(radio->Wait(1s).has_value());
  ExpectOrderlyExit();
  ExpectAppStatusSaved(kRadioStatus);
}

INSTANTIATE_TEST_SUITE_P(Ways, NestedCloseTest,
                         ::testing::Values(CloseCase{"WindowManagerClose", Close::kWindowManager},
                                           CloseCase{"CtrlC", Close::kInterrupt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The nested server going (killed, crashed), or the window it draws into (its client killed), still
// ends the whole session, and Manager takes its orderly exit without a display to show it on.
enum class Loss { kServerKilled, kWindowClientKilled };

struct LossCase {
  const char* name;
  Loss how;
};

class NestedLossTest : public StartScriptTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(NestedLossTest, EndsTheSession) {
  XServer desktop("1024x768x24");
  ASSERT_FALSE(desktop.Name().empty());
  auto script = StartScript({}, {{"DISPLAY", desktop.Name()}});
  ASSERT_TRUE(WaitUntil([&] { return ScriptSays("Manager is running"); }, 60s));
  Display* outer = XOpenDisplay(desktop.Name().c_str());
  ASSERT_NE(outer, nullptr);
  auto radio = StartProgram();
  if (GetParam().how == Loss::kServerKilled) {
    pid_t server = 0;
    for (pid_t pid : ProcessesOfRoot(session_.Root())) {
      if (CommandOf(pid).rfind("Xephyr ", 0) == 0) server = pid;
    }
    ASSERT_NE(server, 0);
    ::kill(server, SIGKILL);
  } else {
    const Window frame = FindFrame(outer);
    ASSERT_NE(frame, 0u);
    XKillClient(outer, frame);
    XSync(outer, False);
  }
  // Also the phone, busy probing its module on its window thread at start, is asked to end at once.
  EXPECT_TRUE(EverythingEnded(*script, 10s));
  EXPECT_EQ(FindFrame(outer), 0u);
  XCloseDisplay(outer);
  EXPECT_TRUE(radio->Wait(1s).has_value());
  ExpectOrderlyExit();
}

// Manager by itself, as on a kiosk X server that crashes: without the start script to end it, the
// lost display alone makes it take its orderly exit.
TEST_F(StartScriptTest, ManagerWhoseDisplayIsKilledEndsInOrder) {
  XServer screen("800x480x24");
  ASSERT_FALSE(screen.Name().empty());
  Process manager({(vemo_ / "Manager").string()}, Log("manager.log"),
                  {{"DISPLAY", screen.Name()}, {"VEMO_DISPLAY", std::nullopt}, {"VEMO_COM2", std::nullopt}}, true);
  ASSERT_TRUE(
      WaitUntil([&] { return ReadAll(Log("manager.log")).find("Manager: home painted") != std::string::npos; }, 30s))
      << ReadAll(Log("manager.log"));
  auto radio = StartProgram();
  screen.Kill();
  const auto code = manager.Wait(5s);
  EXPECT_TRUE(code.has_value()) << "Manager did not end by itself: " << ReadAll(Log("manager.log"));
  EXPECT_TRUE(radio->Wait(1s).has_value());
  ExpectOrderlyExit();
}

INSTANTIATE_TEST_SUITE_P(Ways, NestedLossTest,
                         ::testing::Values(LossCase{"ServerKilled", Loss::kServerKilled},
                                           LossCase{"WindowClientKilled", Loss::kWindowClientKilled}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the display as it is ------------------------------------------------------------------------

TEST_F(StartScriptTest, NotNestedManagerPaintsOnTheDisplayItself) {
  XServer screen("800x480x24");
  ASSERT_FALSE(screen.Name().empty());
  auto script = StartScript({}, {{"DISPLAY", screen.Name()}, {"VEMO_NESTED", "0"}});
  ASSERT_TRUE(WaitUntil([&] { return ScriptSays("Manager is running"); }, 60s));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_RUNNING);
  for (pid_t pid : ProcessesOfRoot(session_.Root())) {
    EXPECT_EQ(CommandOf(pid).find("Xephyr"), std::string::npos);
    EXPECT_EQ(CommandOf(pid).find("vemo-frame"), std::string::npos);
  }
  Display* display = XOpenDisplay(screen.Name().c_str());
  ASSERT_NE(display, nullptr);
  std::optional<Picture> seen;
  WaitUntil(
      [&] {
        seen = Picture::FromDisplay(display);
        return seen && Near(seen->At(400, 200), homeBackground_->At(400, 200));
      },
      10s);
  XCloseDisplay(display);
  ASSERT_TRUE(seen);
  ExpectHomeScreen(*seen, *homeBackground_);
  script->Interrupt();
  EXPECT_TRUE(EverythingEnded(*script, 20s));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_NONE);
}

}  // namespace
