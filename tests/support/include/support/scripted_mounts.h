// Volumes that come and go in a mount table the tests write themselves (VEMO_MOUNTINFO), as the
// kernel would show them: a few system mounts, then one vfat mount per volume with its own device.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace vemo::test {

namespace fs = std::filesystem;

// Mounts and unmounts volumes by name under one media folder.
class Mounter {
 public:
  explicit Mounter(fs::path media) : media_(std::move(media)) {}
  virtual ~Mounter() = default;
  virtual bool Mount(const std::string& name) = 0;
  virtual bool Unmount(const std::string& name) = 0;
  // The mount table the watcher reads.
  virtual fs::path Table() const = 0;
  fs::path PointOf(const std::string& name) const { return media_ / name; }

 protected:
  fs::path media_;
};

// Rewrites a mountinfo file the way the kernel would show the mounts, blanks escaped.
class ScriptedMounts final : public Mounter {
 public:
  ScriptedMounts(fs::path media, fs::path table) : Mounter(std::move(media)), table_(std::move(table)) { Write(); }
  bool Mount(const std::string& name) override {
    fs::create_directories(PointOf(name));
    mounted_[name] = ++lastMinor_;
    Write();
    return true;
  }
  bool Unmount(const std::string& name) override {
    mounted_.erase(name);
    Write();
    return true;
  }
  fs::path Table() const override { return table_; }

 private:
  static std::string Escape(const std::string& path) {
    std::string out;
    for (const char c : path) out += c == ' ' ? std::string("\\040") : std::string(1, c);
    return out;
  }
  void Write() const {
    const fs::path temporary = table_.string() + ".new";
    {
      std::ofstream out(temporary);
      out << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
          << "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
          << "24 22 0:22 / /srv/elsewhere rw - tmpfs tmpfs rw\n";
      for (const auto& [name, minor] : mounted_) {
        out << 100 + minor << " 22 8:" << minor << " / " << Escape(PointOf(name).string())
            << " rw,nosuid shared:7 - vfat /dev/sdb" << minor << " rw\n";
      }
    }
    fs::rename(temporary, table_);
  }
  fs::path table_;
  std::map<std::string, unsigned> mounted_;
  unsigned lastMinor_ = 0;
};

}  // namespace vemo::test
