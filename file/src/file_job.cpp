/*
 * Deletes or copies a list of items on a worker thread, walking folders recursively and taking
 * from them only the files the page lists. RunDelete and RunCopy go item by item, report through
 * the host and count failures; WaitAnswer is where the worker pauses for the user. Stop sets
 * cancel_, which is polled between entries and handed to the running file copy. A job that notices
 * the stop ends without OnJobFinished, so whoever stops it has to join it.
 */
#include "file_job.h"

#include <base/file.h>
#include <base/vpath.h>
#include <file/file_system.h>
#include <mfc/format.h>
#include <skins/vemo_skins.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "file_copy.h"
#include "folder_walk.h"
#include "free_space.h"
#include "page_filter.h"

namespace vemo::file {
namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::wstring FormatText(int id, const std::wstring& path) {
  return mfc::Format(std::wstring_view(GetString(id)), path);
}

// The storage a target lies on: the path cut before its first backslash after the first character.
std::wstring StorageRoot(const std::wstring& target) {
  // Searching from index 1 skips the leading backslash: "\USB Disk\a\b.txt" gives "\USB Disk", and
  // a path with no second backslash is returned whole.
  const std::size_t cut = target.find(L'\\', 1);
  return cut == std::wstring::npos ? target : target.substr(0, cut);
}

bool HostExists(const std::filesystem::path& host) {
  struct stat info {};
  return ::lstat(host.c_str(), &info) == 0;
}

// Read-only files get normal attributes before they go, as on the device.
void MakeWritable(const std::filesystem::path& host) {
  struct stat info {};
  // Links are left alone, as chmod would change the file they point to.
  if (::lstat(host.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
    ::chmod(host.c_str(), info.st_mode | S_IWUSR);
  }
}

}  // namespace

bool IsSafeCopyTarget(const std::wstring& target) {
  if (target.size() > kMaxPathChars || !IsValidVirtualPath(target)) return false;
  const std::wstring name = LastComponent(target);
  return !name.empty() && name != L"." && name != L".." && name.find(L'/') == std::wstring::npos;
}

FileJob::~FileJob() {
  Stop();
  Join();
}

void FileJob::StartDelete(std::vector<FILE_ITEM> items) {
  // A job is started once: assigning to thread_ while it is still joinable would terminate the
  // program.
  thread_ = std::thread([this, list = std::move(items)]() mutable { RunDelete(std::move(list)); });
}

void FileJob::StartCopy(std::vector<COPY_ITEM> items) {
  thread_ = std::thread([this, list = std::move(items)]() mutable { RunCopy(std::move(list)); });
}

void FileJob::Answer(bool yes) {
  std::lock_guard guard(lock_);
  hasAnswer_ = true;
  answer_ = yes;
  answered_.notify_all();
}

void FileJob::Stop() {
  std::lock_guard guard(lock_);
  // The flag is atomic, yet it is set under the lock: otherwise the change could fall between
  // WaitAnswer's test and its sleep, and the wake-up would be lost.
  cancel_ = true;
  answered_.notify_all();
}

void FileJob::Join() {
  if (thread_.joinable()) thread_.join();
}

bool FileJob::WaitAnswer() {
  std::unique_lock guard(lock_);
  answered_.wait(guard, [this] { return hasAnswer_ || cancel_.load(); });
  // A stop outranks a yes. The flag is then cleared so that this answer cannot serve the next
  // question; an answer given before the wait began is still seen.
  const bool yes = hasAnswer_ && answer_ && !cancel_.load();
  hasAnswer_ = false;
  return yes;
}

void FileJob::ShowDeleting(const std::wstring& path, bool force) {
  const std::int64_t now = NowMs();
  // With a text shown at 1000 ms, one at 1050 is dropped and one at 1100 is shown. Forced texts
  // skip the test but restart the interval.
  if (!force && lastTextMs_ >= 0 && now - lastTextMs_ < kDeleteTextIntervalMs) return;
  lastTextMs_ = now;
  host_.OnJobText(FormatText(115, path));
}

// ---- Delete.

bool FileJob::DeletePath(const std::wstring& path, bool folder, int depth, bool filtered) {
  const auto host = ResolveAnyPath(path);
  if (!host) return false;
  if (!folder) {
    ShowDeleting(path, !filtered);
    MakeWritable(*host);
    return ::unlink(host->c_str()) == 0;
  }
  // Removing entries needs write permission on the folder itself, not just on the files.
  MakeWritable(*host);
  std::vector<FolderEntry> entries;
  if (depth > kMaxFolderDepth || !ListFolder(path, *host, entries)) return false;
  bool ok = true;
  for (const FolderEntry& entry : entries) {
    if (Stopped()) return ok;
    if (entry.folder) {
      // The call stands left of && so that an earlier failure does not skip the remaining folders.
      ok = DeletePath(entry.path, true, depth + 1, true) && ok;
    } else if (entry.file && PageListsFile(page_, entry.path.c_str())) {
      ShowDeleting(entry.path, false);
      MakeWritable(entry.host);
      if (::unlink(entry.host.c_str()) != 0) ok = false;
    }
  }
  // Whatever the page does not show stays, and with it the folder.
  ::rmdir(host->c_str());
  return ok;
}

void FileJob::RunDelete(std::vector<FILE_ITEM> items) {
  for (const FILE_ITEM& item : items) {
    if (Stopped()) return;
    ShowDeleting(item.szPath, true);
    // A folder counts as one failure however many of its files could not be deleted.
    if (!DeletePath(item.szPath, item.nType == FILETYPE_FOLDER, 1, false)) ++failures_;
  }
  if (!Stopped()) host_.OnJobFinished(failures_);
}

// ---- Copy.

FileJob::Outcome FileJob::CopyOne(const std::wstring& source, const std::wstring& target) {
  const auto sourceHost = ResolveAnyPath(source);
  const auto targetHost = ResolveAnyPath(target);
  if (!sourceHost || !targetHost) return Outcome::kFailed;
  const std::uint64_t sizeKb = CFileSystem::GetFileSize(source.c_str(), 0);
  DiskSpace space;
  if (!QueryDiskSpace(StorageRoot(target).c_str(), space)) return Outcome::kFailed;
  // A 1000 KB file needs 3048 KB free, its size plus the margin; exactly 3048 is enough.
  if (space.freeBytes / 1024 < sizeKb + kCopyMarginKb) return Outcome::kNoSpace;

  host_.OnJobText(FormatText(116, target));
  lastPercent_ = -1;
  const CopyResult result =
      CopyHostFile(*sourceHost, *targetHost, cancel_, [this](std::uint64_t done, std::uint64_t size) {
        // An empty file counts as 100, which avoids dividing by zero; 512 of 2000 bytes gives 25.
        const int percent = size == 0 ? 100 : static_cast<int>(done * 100 / size);
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        host_.OnJobProgress(percent);
      });
  if (result == CopyResult::kCancelled) return Outcome::kCancelled;
  return result == CopyResult::kDone ? Outcome::kDone : Outcome::kFailed;
}

FileJob::Outcome FileJob::CopyTree(const std::wstring& source, const std::wstring& target, int depth) {
  const auto sourceHost = ResolveAnyPath(source);
  const auto targetHost = ResolveAnyPath(target);
  if (depth > kMaxFolderDepth) return Outcome::kDone;
  if (!sourceHost || !targetHost) return Outcome::kFailed;
  struct stat info {};
  // An existing folder is accepted, so the copy merges into it.
  if (::mkdir(targetHost->c_str(), 0755) != 0 && (::stat(targetHost->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    return Outcome::kFailed;
  }
  std::vector<FolderEntry> entries;
  if (!ListFolder(source, *sourceHost, entries)) return Outcome::kFailed;
  for (const FolderEntry& entry : entries) {
    if (Stopped()) return Outcome::kCancelled;
    const bool wanted = entry.folder || (entry.file && PageListsFile(page_, entry.path.c_str()));
    if (!wanted) continue;
    const std::wstring subTarget = target + L'\\' + LastComponent(entry.path);
    if (!IsSafeCopyTarget(subTarget)) {
      ++failures_;
      continue;
    }
    const Outcome outcome = entry.folder ? CopyTree(entry.path, subTarget, depth + 1) : CopyOne(entry.path, subTarget);
    // These two outcomes end every level of the recursion; a failed file only adds to the count.
    if (outcome == Outcome::kNoSpace || outcome == Outcome::kCancelled) return outcome;
    if (outcome == Outcome::kFailed && !entry.folder) ++failures_;
  }
  return Outcome::kDone;
}

void FileJob::RunCopy(std::vector<COPY_ITEM> items) {
  for (const COPY_ITEM& item : items) {
    if (Stopped()) return;
    const std::wstring target(item.szTarget);
    if (!IsSafeCopyTarget(target)) {
      ++failures_;
      continue;
    }
    const auto targetHost = ResolveAnyPath(target);
    // Only the listed items are asked about; files inside an existing folder are replaced without
    // a question.
    if (targetHost && HostExists(*targetHost)) {
      host_.OnJobOverwrite(FormatText(123, target));
      const bool yes = WaitAnswer();
      // WaitAnswer returns false for both a no and a stop, so the two are told apart here.
      if (Stopped()) return;
      if (!yes) continue;
    }
    const bool folder = item.nType == FILETYPE_FOLDER;
    const Outcome outcome = folder ? CopyTree(item.szSource, target, 1) : CopyOne(item.szSource, target);
    if (outcome == Outcome::kCancelled) return;
    if (outcome == Outcome::kFailed) ++failures_;
    if (outcome == Outcome::kNoSpace) {
      host_.OnJobNoSpace(GetString(130));
      // The answer's value does not matter: the wait keeps the message up until the user reacts,
      // then the loop ends and the remaining items are neither tried nor counted.
      WaitAnswer();
      if (Stopped()) return;
      break;
    }
  }
  host_.OnJobFinished(failures_);
}

}  // namespace vemo::file
