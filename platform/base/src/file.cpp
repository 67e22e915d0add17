// Win32-style file calls on host files named by virtual or host paths.
#include <base/file.h>

#include "file_info.h"
#include "temp_file.h"

#include <base/error.h>
#include <base/unique_fd.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace vemo {

// The open descriptor behind a file handle. It is closed when the last shared_ptr to the object
// goes, so a call that has looked the object up can finish its work on a valid descriptor.
class FileObject final : public KernelObject {
 public:
  explicit FileObject(UniqueFd fd) : fd_(std::move(fd)) {}
  int Fd() const { return fd_.Get(); }

 private:
  UniqueFd fd_;
};

namespace {

// Null means the handle was refused, and callers return their failure value at once.
// INVALID_HANDLE_VALUE is caught here because it is what a failed CreateFileW returns.
std::shared_ptr<FileObject> LookupFile(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    SetInvalidHandleError();
    return nullptr;
  }
  return LookupHandleAs<FileObject>(handle);
}

// stat follows symbolic links, so a link is judged by what it points to. Calls that act on the
// link itself use lstat instead.
bool StatPath(const std::filesystem::path& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// ENOENT means "file not found" when the folder exists and "path not found" when it does not.
DWORD MissingError(const std::filesystem::path& path) {
  struct stat info {};
  // A bare name has an empty parent and lies in the current folder, which counts as existing.
  const auto parent = path.parent_path();
  return (parent.empty() || (StatPath(parent, info) && S_ISDIR(info.st_mode))) ? ERROR_FILE_NOT_FOUND
                                                                               : ERROR_PATH_NOT_FOUND;
}

// Sets the last error for a failed call on path and hands back the caller's own failure value, so
// that BOOL, DWORD and HANDLE calls can all fail in one statement. The errno value arrives as a
// copy because the stat in MissingError may overwrite errno.
template <typename T>
T FailForPath(T failure, int error, const std::filesystem::path& path) {
  SetLastError(error == ENOENT ? MissingError(path) : ErrorFromErrno(error));
  return failure;
}

// The start of 1970, where timespec counts from, expressed in FILETIME's 100-nanosecond steps
// since 1601.
constexpr ULONGLONG kUnixEpochAsFileTime = 116444736000000000ULL;

// One second is 10,000,000 steps and 100 nanoseconds are one, so 1 s and 500 ns after the epoch
// gives the constant plus 10,000,005. The sum is then split into its low and high 32 bits.
FILETIME ToFileTime(const timespec& time) {
  const ULONGLONG value = kUnixEpochAsFileTime + static_cast<ULONGLONG>(time.tv_sec) * 10'000'000ULL +
                          static_cast<ULONGLONG>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

}  // namespace

// Shared with find.cpp.
DWORD AttributesOf(const struct stat& info) {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Only the owner's write bit counts: mode 0444 is read-only, while 0644 is not.
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL stands for the lack of other attributes and is not combined with them.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// Each pointer may be null when the caller does not want that time.
void FillTimes(const struct stat& info, FILETIME* creation, FILETIME* access, FILETIME* write) {
  if (creation) *creation = ToFileTime(info.st_mtim);  // no birth time in struct stat
  if (access) *access = ToFileTime(info.st_atim);
  if (write) *write = ToFileTime(info.st_mtim);
}

}  // namespace vemo

using vemo::FileObject;

// Opens or creates a file and returns a handle to it, or INVALID_HANDLE_VALUE. The unnamed
// parameters, among them sharing and security, have no effect here.
HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition, DWORD,
                   HANDLE) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return INVALID_HANDLE_VALUE;

  const bool read = (desiredAccess & GENERIC_READ) != 0;
  const bool write = (desiredAccess & GENERIC_WRITE) != 0;
  // Without GENERIC_WRITE the file is opened for reading, even when GENERIC_READ is missing too.
  int flags = O_CLOEXEC | (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY);
  switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  // POSIX leaves O_TRUNC on a descriptor without write access undefined, so CREATE_ALWAYS and
  // TRUNCATE_EXISTING require GENERIC_WRITE.
  if ((flags & O_TRUNC) && !write) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  struct stat before {};
  // This has to be asked before open, since afterwards a file just created looks the same as one
  // that was there.
  const bool existed = vemo::StatPath(*host, before);
  // open would accept a folder for reading, so folders are turned away here.
  if (existed && S_ISDIR(before.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  vemo::UniqueFd fd(::open(host->c_str(), flags, 0644));
  if (!fd) {
    // Only CREATE_NEW gets here, through O_EXCL. The general table would give
    // ERROR_ALREADY_EXISTS, which this function uses for a successful open of an existing file.
    if (errno == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    return vemo::FailForPath(INVALID_HANDLE_VALUE, errno, *host);
  }
  HANDLE handle = vemo::RegisterHandle(std::make_shared<FileObject>(std::move(fd)));
  const bool reportExisting = existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
  // The error is set on success as well: with CREATE_ALWAYS and OPEN_ALWAYS it is how the caller
  // learns whether the file was there before. It comes last so that no earlier step can change it.
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// Reads from the current position until the buffer is full or the file ends, since one read may
// return less than was asked. At the end of the file the call succeeds with a count of 0.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, void*) {
  if (bytesRead) *bytesRead = 0;
  const auto object = vemo::LookupFile(file);
  if (!object) return FALSE;
  if (buffer == nullptr && bytesToRead > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  auto* bytes = static_cast<char*>(buffer);
  while (total < bytesToRead) {
    const ssize_t n = ::read(object->Fd(), bytes + total, bytesToRead - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are in the buffer and the position has moved past them, so
      // they are reported.
      if (bytesRead) *bytesRead = total;
      SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT);
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with what was read
    total += static_cast<DWORD>(n);
  }
  if (bytesRead) *bytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, void*) {
  if (bytesWritten) *bytesWritten = 0;
  const auto object = vemo::LookupFile(file);
  if (!object) return FALSE;
  if (buffer == nullptr && bytesToWrite > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD total = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  // write may take only part of the data, so the loop goes on from the first byte not yet written.
  while (total < bytesToWrite) {
    const ssize_t n = ::write(object->Fd(), bytes + total, bytesToWrite - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (bytesWritten) *bytesWritten = total;
      // The handle was found, so EBADF here means that the descriptor was not opened for writing.
      SetLastError(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL
                   : errno == EBADF                   ? ERROR_ACCESS_DENIED
                                                      : ERROR_WRITE_FAULT);
      return FALSE;
    }
    total += static_cast<DWORD>(n);
  }
  if (bytesWritten) *bytesWritten = total;
  return TRUE;
}

// Moves the file position and returns its low 32 bits; the high half goes to distanceHigh when
// given.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
  const auto object = vemo::LookupFile(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  long long offset = distance;
  // With a high half, distance is only the low 32 bits and must not be sign-extended. High 1 and
  // low 0 give 4294967296; high -1 and low -10 give -10. Without it, distance is a signed 32-bit
  // offset.
  if (distanceHigh) {
    offset = static_cast<long long>((static_cast<ULONGLONG>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                    static_cast<DWORD>(distance));
  }
  const int whence = moveMethod == FILE_BEGIN     ? SEEK_SET
                     : moveMethod == FILE_CURRENT ? SEEK_CUR
                     : moveMethod == FILE_END     ? SEEK_END
                                                  : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  const off_t result = ::lseek(object->Fd(), offset, whence);
  if (result < 0) return vemo::FailWithErrno(INVALID_SET_FILE_POINTER, errno == EINVAL ? EINVAL : errno);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<ULONGLONG>(result) >> 32);
  SetLastError(ERROR_SUCCESS);  // callers of the 64-bit form tell a real 0xFFFFFFFF from failure by this
  return static_cast<DWORD>(result);
}

// Returns the low 32 bits of the size and puts the rest in sizeHigh: 5 GiB gives 0x40000000 and 1.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  const auto object = vemo::LookupFile(file);
  struct stat info {};
  if (!object || fstat(object->Fd(), &info) != 0) return INVALID_FILE_SIZE;
  const auto size = static_cast<ULONGLONG>(info.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE, and the cleared error tells
  // the two apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

// Cuts or extends the file at the current position, which lseek with a distance of 0 reports
// without moving it. An extended part reads as zeros.
BOOL SetEndOfFile(HANDLE file) {
  const auto object = vemo::LookupFile(file);
  if (!object) return FALSE;
  const off_t position = ::lseek(object->Fd(), 0, SEEK_CUR);
  if (position < 0 || ftruncate(object->Fd(), position) != 0) return vemo::FailWithErrno(FALSE, errno);
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  const auto object = vemo::LookupFile(file);
  if (!object) return FALSE;
  return fsync(object->Fd()) == 0 ? TRUE : vemo::FailWithErrno(FALSE, errno);
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  const auto object = vemo::LookupFile(file);
  struct stat info {};
  if (!object) return FALSE;
  if (fstat(object->Fd(), &info) != 0) return vemo::FailWithErrno(FALSE, errno);
  vemo::FillTimes(info, creation, lastAccess, lastWrite);
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  const auto host = path ? vemo::ResolveAnyPath(path) : std::nullopt;
  if (!host) return FALSE;
  struct stat info {};
  // lstat does not follow links, so a link to a folder can be deleted as a link while a real
  // folder is refused.
  if (lstat(host->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return unlink(host->c_str()) == 0 ? TRUE : vemo::FailForPath(FALSE, errno, *host);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  const auto host = path ? vemo::ResolveAnyPath(path) : std::nullopt;
  if (!host) return FALSE;
  if (mkdir(host->c_str(), 0755) != 0) {
    // For mkdir, ENOENT means that the parent is missing. ENOTDIR is passed in its place because
    // that is the value ErrorFromErrno turns into ERROR_PATH_NOT_FOUND.
    return errno == ENOENT ? vemo::FailWithErrno(FALSE, ENOTDIR) : vemo::FailWithErrno(FALSE, errno);
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  const auto host = path ? vemo::ResolveAnyPath(path) : std::nullopt;
  if (!host) return FALSE;
  // rmdir removes empty folders only; one with entries fails with ERROR_DIR_NOT_EMPTY.
  return rmdir(host->c_str()) == 0 ? TRUE : vemo::FailForPath(FALSE, errno, *host);
}

DWORD GetFileAttributesW(LPCWSTR path) {
  const auto host = path ? vemo::ResolveAnyPath(path) : std::nullopt;
  struct stat info {};
  if (!host) return INVALID_FILE_ATTRIBUTES;
  if (!vemo::StatPath(*host, info)) return vemo::FailForPath(INVALID_FILE_ATTRIBUTES, errno, *host);
  return vemo::AttributesOf(info);
}

// Setting read-only clears all three write bits, and clearing it gives back the owner's alone:
// 0664 becomes 0444, then 0644.
BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  const auto host = path ? vemo::ResolveAnyPath(path) : std::nullopt;
  struct stat info {};
  if (!host) return FALSE;
  if (!vemo::StatPath(*host, info)) return vemo::FailForPath(FALSE, errno, *host);
  // Only the read-only bit has a meaning on the host.
  const mode_t mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (info.st_mode & ~0222) : (info.st_mode | S_IWUSR);
  // st_mode also holds the file type, which the mask removes before chmod.
  return chmod(host->c_str(), mode & 07777) == 0 ? TRUE : vemo::FailWithErrno(FALSE, errno);
}

// Renames without replacing an existing target, and falls back to copy and delete when the two
// paths are on different file systems.
BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) {
  const auto from = existing ? vemo::ResolveAnyPath(existing) : std::nullopt;
  const auto to = target ? vemo::ResolveAnyPath(target) : std::nullopt;
  if (!from || !to) return FALSE;
  struct stat info {};
  if (lstat(from->c_str(), &info) != 0) return vemo::FailForPath(FALSE, errno, *from);
  // RENAME_NOREPLACE makes the existence check and the rename one step, so a target that appears
  // at the last moment is not overwritten.
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // The source was found just above, so a missing path is put down to the target. A folder is not
  // copied across file systems; its move fails.
  if (errno != EXDEV || S_ISDIR(info.st_mode)) return vemo::FailForPath(FALSE, errno, *to);
  // Another volume (a USB disk): copy, then remove the original.
  if (!CopyFileW(existing, target, TRUE)) return FALSE;
  // The original goes only after the copy is complete and in place. If this fails, both files
  // exist.
  if (unlink(from->c_str()) != 0) return vemo::FailWithErrno(FALSE, errno);
  return TRUE;
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  return CopyFileExW(existing, target, nullptr, nullptr, nullptr, failIfExists ? COPY_FILE_FAIL_IF_EXISTS : 0);
}

// Copies into a temporary beside the target and renames it into place at the end. A copy that
// fails or is cancelled therefore leaves an existing target as it was.
BOOL CopyFileExW(LPCWSTR existing, LPCWSTR target, LPPROGRESS_ROUTINE progress, LPVOID data, BOOL* cancel,
                 DWORD copyFlags) {
  const auto from = existing ? vemo::ResolveAnyPath(existing) : std::nullopt;
  const auto to = target ? vemo::ResolveAnyPath(target) : std::nullopt;
  if (!from || !to) return FALSE;
  const bool failIfExists = (copyFlags & COPY_FILE_FAIL_IF_EXISTS) != 0;

  vemo::UniqueFd source(::open(from->c_str(), O_RDONLY | O_CLOEXEC));
  if (!source) return vemo::FailForPath(FALSE, errno, *from);
  struct stat info {};
  if (fstat(source.Get(), &info) != 0) return vemo::FailWithErrno(FALSE, errno);
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct stat targetInfo {};
  if (vemo::StatPath(*to, targetInfo)) {
    if (failIfExists) {
      SetLastError(ERROR_FILE_EXISTS);
      return FALSE;
    }
    // Device and inode together identify a file, so this also catches a hard link or symbolic link
    // to the source under another name.
    if (targetInfo.st_dev == info.st_dev && targetInfo.st_ino == info.st_ino) {
      SetLastError(ERROR_SHARING_VIOLATION);  // copying a file onto itself
      return FALSE;
    }
  }

  std::filesystem::path temp;
  vemo::UniqueFd out = vemo::CreateTempBeside(*to, temp);
  if (!out) return vemo::FailForPath(FALSE, errno, *to);
  // Ends a copy that has a temporary: closes it, removes it, and sets the error last so that the
  // clean-up cannot disturb it. Callers work out the code from errno before the clean-up runs.
  const auto fail = [&](DWORD error) {
    out.Reset();
    unlink(temp.c_str());
    SetLastError(error);
    return FALSE;
  };

  LARGE_INTEGER total{};
  total.QuadPart = info.st_size;
  LARGE_INTEGER done{};
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    // The flag is read before each block of up to 256 KiB, so a cancel takes effect between
    // blocks.
    if (cancel && *cancel) return fail(ERROR_REQUEST_ABORTED);
    const ssize_t n = ::read(source.Get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ERROR_READ_FAULT);
    }
    if (n == 0) break;
    if (!vemo::WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(n))) {
      return fail(errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    }
    done.QuadPart += n;
    if (progress) {
      // The totals are passed twice, for the file and for its single stream. With full reads, a
      // 600 KiB file reports 262144, 524288 and 614400 bytes done; an empty file makes no call.
      const DWORD answer = progress(total, done, total, done, 1, 0, nullptr, nullptr, data);
      if (answer == PROGRESS_CANCEL || answer == PROGRESS_STOP) return fail(ERROR_REQUEST_ABORTED);
      // The copy goes on without further calls to the routine, but the cancel flag is still
      // checked.
      if (answer == PROGRESS_QUIET) progress = nullptr;
    }
  }
  // The temporary starts with mode 0600, so the source's permission bits are copied over, without
  // set-user-ID, set-group-ID or sticky.
  fchmod(out.Get(), info.st_mode & 0777);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  // The times are set after the last write, which would otherwise change the modification time
  // again.
  futimens(out.Get(), times);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (fsync(out.Get()) != 0) return fail(ERROR_WRITE_FAULT);
  out.Reset();
  // The target may have appeared since the check above, so failIfExists is enforced again in the
  // rename itself.
  const int placed = failIfExists ? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE)
                                  : rename(temp.c_str(), to->c_str());
  if (placed != 0) {
    // errno is saved first because unlink may change it.
    const int error = errno;
    unlink(temp.c_str());
    SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : vemo::ErrorFromErrno(error));
    return FALSE;
  }
  vemo::SyncParentFolder(*to);
  return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR path, ULARGE_INTEGER* freeBytesAvailable, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFreeBytes) {
  // A null path asks about the volume of the virtual root.
  auto host = vemo::ResolveAnyPath(path ? path : L"\\");
  if (!host) return FALSE;
  struct statvfs info {};
  // A path that does not exist yet is measured on the nearest folder that does.
  while (statvfs(host->c_str(), &info) != 0) {
    // Each pass drops the last component. The loop ends at an existing folder, on an error other
    // than ENOENT, or when no component is left to drop.
    if (errno != ENOENT || !host->has_relative_path()) return vemo::FailWithErrno(FALSE, errno);
    *host = host->parent_path();
  }
  // The block counts are in units of f_frsize, with f_bsize used when that is zero. 1000 blocks of
  // 4096 bytes make 4096000.
  const ULONGLONG unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  // f_bavail leaves out blocks reserved for privileged users, which f_bfree below includes, so
  // this figure can be the smaller one.
  if (freeBytesAvailable) freeBytesAvailable->QuadPart = info.f_bavail * unit;
  if (totalBytes) totalBytes->QuadPart = info.f_blocks * unit;
  if (totalFreeBytes) totalFreeBytes->QuadPart = info.f_bfree * unit;
  return TRUE;
}
