// The watcher against a scripted mount table and, where the system lets a test make a user and
// mount namespace, against real tmpfs mounts; a window of another process hears every change.
#include <diskwatch/disk_watcher.h>

#include <support/device_listener.h>
#include <support/scoped_session.h>
#include <support/scripted_mounts.h>
#include <support/window_session.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace vemo {
namespace {

namespace fs = std::filesystem;
using test::DeviceEvent;
using test::DeviceListener;
using test::Mounter;
using test::ScriptedMounts;

// Real tmpfs mounts, inside a private mount namespace.
class RealMounts final : public Mounter {
 public:
  using Mounter::Mounter;
  bool Mount(const std::string& name) override {
    fs::create_directories(PointOf(name));
    return ::mount("vemo-test", PointOf(name).c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  bool Unmount(const std::string& name) override { return ::umount2(PointOf(name).c_str(), MNT_DETACH) == 0; }
  fs::path Table() const override { return "/proc/self/mountinfo"; }
};

// Enters a new user and mount namespace in which this process may mount; false when not allowed.
bool EnterMountNamespace() {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  const auto write = [](const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
  };
  write("/proc/self/setgroups", "deny");
  if (!write("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
      !write("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
    return false;
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Whether a forked child can make a namespace and mount a tmpfs in it.
bool CanMountInNamespace(const fs::path& probe) {
  fs::create_directories(probe);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const bool ok = EnterMountNamespace() && ::mount("probe", probe.c_str(), "tmpfs", 0, "size=4k") == 0;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  fs::remove(probe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DiskWatcherTest : public test::WindowSessionTest {
 protected:
  fs::path Media() const { return session_.Base() / "media"; }
  fs::path Entry(const char* name) const { return session_.HostPath(name); }

  // Names beginning with "card" are SD cards; the rest are taken by the media-folder rule.
  DiskWatcherOptions Options(const fs::path& table) {
    DiskWatcherOptions options;
    options.mountInfo = table;
    options.mediaDirs = {Media()};
    options.deviceKind = [](const MountEntry& mount) -> std::optional<DiskKind> {
      if (mount.mountPoint.filename().string().starts_with("card")) return DiskKind::kSd;
      return std::nullopt;
    };
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      log_.push_back(line);
    };
    return options;
  }

  int LogLinesWith(const std::string& part) {
    std::lock_guard lock(logMutex_);
    return static_cast<int>(std::count_if(
        log_.begin(), log_.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
  }

  // An entry that is the watcher's link to the volume's mount point.
  bool IsLinkTo(const char* entry, const fs::path& mountPoint) const {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(Entry(entry), error)) && fs::equivalent(Entry(entry), mountPoint, error);
  }

  void ExpectBroadcast(DeviceListener& listener, WPARAM event, const wchar_t* port) {
    const auto got = listener.Next(3000);
    ASSERT_TRUE(got.has_value()) << "no broadcast of " << event;
    EXPECT_EQ(got->event, event);
    EXPECT_EQ(got->port, port);
  }

  // The whole story of disks coming and going, with entries made by hand around them.
  void RunScenario(Mounter& mounts) {
    // Made by hand: a folder and a link, and a link left by an earlier run of the watcher.
    fs::create_directories(Entry("USB Disk3"));
    fs::create_directories(Entry("Storage Card2"));
    fs::create_directories(session_.Base() / "music");
    fs::create_directory_symlink(session_.Base() / "music", Entry("USB Disk6"));
    const fs::path runtimeBase = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "vemo";
    fs::create_directory_symlink(runtimeBase / "earlier" / "disks" / "USB Disk5", Entry("USB Disk5"));
    ASSERT_TRUE(mounts.Mount("already there"));

    DeviceListener listener;
    ASSERT_TRUE(listener.Ready());
    DiskWatcher watcher(Options(mounts.Table()));
    ASSERT_TRUE(watcher.Start());
    EXPECT_TRUE(IsLinkTo("USB Disk", mounts.PointOf("already there"))) << "a volume mounted before start";
    EXPECT_FALSE(fs::exists(fs::symlink_status(Entry("USB Disk5")))) << "the stale link stays";
    EXPECT_TRUE(fs::is_symlink(Entry("USB Disk6"))) << "a link made by hand went";
    ASSERT_TRUE(mounts.Unmount("already there"));
    ExpectBroadcast(listener, DBT_DEVICEREMOVECOMPLETE, L"DSK1:");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Entry("USB Disk"))));

    ASSERT_TRUE(mounts.Mount("STICK ONE"));
    ExpectBroadcast(listener, DBT_DEVICEARRIVAL, L"DSK1:");
    EXPECT_TRUE(IsLinkTo("USB Disk", mounts.PointOf("STICK ONE")));
    EXPECT_TRUE(fs::exists(session_.HostPath("USB Disk")));

    ASSERT_TRUE(mounts.Mount("stick2"));
    ExpectBroadcast(listener, DBT_DEVICEARRIVAL, L"DSK2:");
    EXPECT_TRUE(IsLinkTo("USB Disk2", mounts.PointOf("stick2")));

    ASSERT_TRUE(mounts.Unmount("STICK ONE"));
    ExpectBroadcast(listener, DBT_DEVICEREMOVECOMPLETE, L"DSK1:");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Entry("USB Disk"))));
    EXPECT_TRUE(IsLinkTo("USB Disk2", mounts.PointOf("stick2"))) << "a remaining disk was renumbered";

    ASSERT_TRUE(mounts.Mount("stick3"));
    ExpectBroadcast(listener, DBT_DEVICEARRIVAL, L"DSK1:");
    EXPECT_TRUE(IsLinkTo("USB Disk", mounts.PointOf("stick3")));

    ASSERT_TRUE(mounts.Mount("stick4"));  // \USB Disk3 is taken by hand
    ExpectBroadcast(listener, DBT_DEVICEARRIVAL, L"DSK4:");
    EXPECT_TRUE(IsLinkTo("USB Disk4", mounts.PointOf("stick4")));

    ASSERT_TRUE(mounts.Mount("card1"));
    ExpectBroadcast(listener, DBT_DEVICEARRIVAL, L"DSK11:");
    EXPECT_TRUE(IsLinkTo("Storage Card", mounts.PointOf("card1")));
    EXPECT_EQ(watcher.DiskNumberOf(L"\\Storage Card"), 11);
    EXPECT_EQ(watcher.DiskNumberOf(L"\\Storage Card2"), std::nullopt);

    ASSERT_TRUE(mounts.Mount("card2"));  // \Storage Card2 is taken by hand: no slot left
    ASSERT_TRUE(mounts.Unmount("stick4"));
    ExpectBroadcast(listener, DBT_DEVICEREMOVECOMPLETE, L"DSK4:");
    EXPECT_EQ(LogLinesWith("ignoring " + mounts.PointOf("card2").string()), 1);

    watcher.Stop();
    EXPECT_TRUE(fs::is_directory(Entry("USB Disk3")));
    EXPECT_TRUE(fs::is_directory(Entry("Storage Card2")));
    EXPECT_TRUE(fs::is_symlink(Entry("USB Disk6")));
    EXPECT_FALSE(listener.Next(100).has_value()) << "a broadcast nobody expected";
  }

  std::mutex logMutex_;
  std::vector<std::string> log_;
};

TEST_F(DiskWatcherTest, ScriptedMountTable) {
  InChild([this] {
    ScriptedMounts mounts(Media(), session_.Base() / "mountinfo");
    RunScenario(mounts);
  });
}

TEST_F(DiskWatcherTest, RealTmpfsMountsInAPrivateNamespace) {
  if (!CanMountInNamespace(session_.Base() / "probe")) {
    GTEST_SKIP() << "this system lets no test make a user and mount namespace; real mounts not tried";
  }
  InChild([this] {
    ASSERT_TRUE(EnterMountNamespace());
    RealMounts mounts(Media());
    RunScenario(mounts);
  });
}

TEST_F(DiskWatcherTest, RefusesToStartWithoutAMountTable) {
  DiskWatcher watcher(Options(session_.Base() / "no-such-table"));
  EXPECT_FALSE(watcher.Start());
  watcher.Stop();
  EXPECT_TRUE(watcher.Disks().empty());
}

}  // namespace
}  // namespace vemo
