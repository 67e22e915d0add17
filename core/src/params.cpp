// The parameter store of the shared section and its file.
#include <core/vemocore.h>

#include "configfile.h"
#include "coredata.h"
#include "paramtable.h"
#include "sharedtext.h"

#include <base/atomic_file.h>
#include <base/unique_fd.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vemo::core;

namespace {

// The file is a few kilobytes at most; a larger one is read up to this size.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

ParamTable Table() { return ParamTable(Shared().params); }

// An exclusive lock on "<file>.lock" beside the parameter file, held by one saver of any process
// at a time, so that the snapshot taken and the file written belong together.
class SaveLock {
 public:
  explicit SaveLock(const std::filesystem::path& target) {
    std::filesystem::path lockPath = target;
    lockPath += ".lock";
    // The lock sits on a separate file because a save replaces the parameter file, and a lock on
    // the replaced one would not hold off a saver that opens the new one.
    fd_.Reset(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd_) return;
    int result;
    // A signal can interrupt the wait for another saver, so the call is repeated; any other error
    // leaves locked_ false and SaveParams returns 0.
    do result = ::flock(fd_.Get(), LOCK_EX);
    while (result != 0 && errno == EINTR);
    locked_ = result == 0;
  }
  ~SaveLock() {
    if (locked_) ::flock(fd_.Get(), LOCK_UN);
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool Locked() const { return locked_; }

 private:
  vemo::UniqueFd fd_;
  bool locked_ = false;
};

}  // namespace

// The -1 means no size limit: the caller vouches for the room behind `out`.
int CVemoCore::GetParam(const wchar_t* name, void* out) { return vemo::core::GetParam(Table(), name, out, -1); }

int CVemoCore::GetParam(const wchar_t* name, void* out, int outBytes) {
  // A negative size becomes 0, since the table function would take it as no limit.
  return vemo::core::GetParam(Table(), name, out, std::max(outBytes, 0));
}

int CVemoCore::SetParam(const wchar_t* name, PARAM_TYPE type, const void* data, int length) {
  return vemo::core::SetParam(Table(), name, type, data, length);
}

int CVemoCore::GetIntParam(const wchar_t* name, int defaultValue) {
  return vemo::core::GetIntParam(Table(), name, defaultValue);
}

int CVemoCore::GetStrParam(const wchar_t* name, wchar_t* out, const wchar_t* defaultValue) {
  return vemo::core::GetStrParam(Table(), name, out, PARAM_TEXT_CHARS, defaultValue);
}

int CVemoCore::GetStrParam(const wchar_t* name, wchar_t* out, int outChars, const wchar_t* defaultValue) {
  return vemo::core::GetStrParam(Table(), name, out, outChars, defaultValue);
}

int CVemoCore::LoadParams(const wchar_t* path) {
  if (path == nullptr) return 0;
  const std::wstring_view pathText(path);
  if (pathText.empty() || pathText.size() >= CORE_PATH_CHARS) return 0;
  const auto host = vemo::ResolveAnyPath(pathText);
  std::error_code error;
  // Opening a directory can succeed on Linux, so it is ruled out here; with the error argument a
  // missing path gives false instead of an exception.
  if (!host || !std::filesystem::is_regular_file(*host, error)) return 0;
  std::ifstream file(*host, std::ios::binary);
  if (!file) return 0;

  CoreData& data = Shared();
  // The path is kept before parsing, so a file that turns out empty leaves the table as it was and
  // can still be saved to.
  StoreSharedText(data.paramFilePath, pathText);
  std::string text(static_cast<std::size_t>(kMaxFileBytes), '\0');
  file.read(text.data(), kMaxFileBytes);
  // A file shorter than the buffer ends the read early; gcount tells how many bytes arrived.
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (!text.empty()) ParseConfigText(text, ParamTable(data.params));
  return 1;
}

int CVemoCore::SaveParams() {
  CoreData& data = Shared();
  const std::wstring path = LoadSharedText(data.paramFilePath);
  if (path.empty()) return 0;
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return 0;
  // The lock comes before the snapshot. Otherwise a saver could format old values, wait while
  // another writes newer ones, and then overwrite them.
  const SaveLock lock(*host);
  if (!lock.Locked()) return 0;
  const std::string text = FormatConfigText(ParamTable(data.params));
  return vemo::SaveFileAtomically(*host, std::string_view(text)) ? 1 : 0;
}
