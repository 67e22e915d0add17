/*
 * Creates, recognises and removes the two-step links that stand for disk slots. Ownership is read
 * from the link text alone: a root entry is the watcher's when it points into a "disks" folder
 * beside or in this session's runtime folder. Each removal or replacement of a root entry checks
 * this first, so folders and links made by others stay. Callers ask EntryOccupied for a free slot,
 * then call MakeLink, and RemoveLink when the volume goes.
 */
#include "disk_links.h"

#include <base/strings.h>
#include <base/vpath.h>
#include <ipc/session.h>

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace vemo::diskwatch {
namespace {

namespace fs = std::filesystem;

fs::path DisksDir() {
  const fs::path runtime = RuntimeDir();
  return runtime.empty() ? fs::path() : runtime / "disks";
}

// The host path of a slot's entry, spelled as it exists when it exists in another case.
std::optional<fs::path> EntryPath(DiskKind kind, int slot) {
  return ResolveVirtualPath(L"\\" + DiskEntryName(kind, slot));
}

std::optional<fs::path> LinkTarget(const fs::path& entry) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(entry, error))) return std::nullopt;
  // Reads one step only, giving the middle link and not the mount point; ownership depends on that
  // step.
  const fs::path target = fs::read_symlink(entry, error);
  if (error) return std::nullopt;
  return target;
}

bool IsOwnLink(const fs::path& entry) {
  const auto target = LinkTarget(entry);
  return target && IsOwnLinkTarget(*target);
}

// lstat does not follow links, so a dangling link still counts as something standing there.
bool Exists(const fs::path& entry) {
  struct stat info {};
  return ::lstat(entry.c_str(), &info) == 0;
}

}  // namespace

bool IsOwnLinkTarget(const fs::path& target) {
  const fs::path runtime = RuntimeDir();
  if (runtime.empty() || !target.is_absolute()) return false;
  // With runtime /run/x/s1, the target /run/x/s2/disks/USB Disk passes, because both lead back to
  // /run/x. The comparison is purely textual, so it works when that session's folder is gone.
  const fs::path normal = target.lexically_normal();
  // <runtime base>/<any session>/disks/<name>
  return normal.parent_path().filename() == "disks" &&
         normal.parent_path().parent_path().parent_path() == runtime.lexically_normal().parent_path();
}

void RemoveStaleLinks(const LogFn& log) {
  for (const DiskKind kind : {DiskKind::kUsb, DiskKind::kSd}) {
    for (int slot = 1; slot <= SlotCount(kind); ++slot) {
      const auto entry = EntryPath(kind, slot);
      if (!entry || !IsOwnLink(*entry)) continue;
      std::error_code error;
      fs::remove(*entry, error);
      if (log) log("removed the stale disk entry " + entry->string());
    }
  }
  const fs::path disks = DisksDir();
  std::error_code error;
  // remove_all deletes symbolic links without following them, so the mounted volumes keep their
  // contents.
  if (!disks.empty()) fs::remove_all(disks, error);
}

bool EntryOccupied(DiskKind kind, int slot) {
  const auto entry = EntryPath(kind, slot);
  // A path that cannot be resolved counts as occupied, which keeps the slot from being handed out.
  if (!entry) return true;
  return Exists(*entry) && !IsOwnLink(*entry);
}

bool MakeLink(DiskKind kind, int slot, const fs::path& mountPoint, const LogFn& log) {
  const auto entry = EntryPath(kind, slot);
  const fs::path disks = DisksDir();
  if (!entry || disks.empty()) return false;
  const std::string name = WideToUtf8(DiskEntryName(kind, slot));
  const fs::path middle = disks / name;
  std::error_code error;
  fs::create_directories(disks, error);
  // Creating a link fails when the name exists, so a leftover middle link has to go first.
  fs::remove(middle, error);
  fs::create_directory_symlink(mountPoint, middle, error);
  if (error) {
    if (log) log("cannot make " + middle.string() + ": " + error.message());
    return false;
  }
  fs::create_directories(VirtualRoot(), error);
  if (IsOwnLink(*entry)) fs::remove(*entry, error);
  // symlink() never replaces: an entry made by hand meanwhile stays as it is.
  if (::symlink(middle.c_str(), entry->c_str()) != 0) {
    if (log)
      log("cannot make the disk entry " + entry->string() + ": " +
          std::error_code(errno, std::generic_category()).message());
    // Without the root entry the middle link would serve nothing, so it is taken back.
    fs::remove(middle, error);
    return false;
  }
  return true;
}

void RemoveLink(DiskKind kind, int slot) {
  const auto entry = EntryPath(kind, slot);
  std::error_code error;
  if (entry && IsOwnLink(*entry)) fs::remove(*entry, error);
  const fs::path disks = DisksDir();
  if (!disks.empty()) fs::remove(disks / WideToUtf8(DiskEntryName(kind, slot)), error);
}

}  // namespace vemo::diskwatch
