#include <ipc/session.h>

#include <base/error.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vemo {

namespace {

// Makes a folder with mode 0700, or checks that an existing one is a real folder of ours that
// nobody else can enter.
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return FailWithErrno(false, errno);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return FailWithErrno(false, errno);
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if ((info.st_mode & 0077) != 0 && chmod(folder.c_str(), 0700) != 0) return FailWithErrno(false, errno);
  return true;
}

}  // namespace

std::string SessionName() {
  const char* value = std::getenv("VEMO_SESSION");
  return (value && *value) ? std::string(value) : std::string("default");
}

std::string EncodeObjectName(std::string_view name) {
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (plain) {
      out.push_back(ch);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  if (out.empty() || out == "." || out == "..") {
    // Only "", "." and ".." get here; dots are spelt out so the name stays one plain file.
    // Only "", "." and ".." get here. Dots are spelt out; the empty name becomes a lone "%",
    // which no other name encodes to.
    if (out.empty()) return "%";
    std::string escaped;
    for (std::size_t i = 0; i < out.size(); ++i) escaped += "%2E";
    return escaped;
  }
  return out;
}

std::filesystem::path RuntimeDir() {
  const std::string session = EncodeObjectName(SessionName());
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg == '/') {
    base = std::filesystem::path(xdg) / "vemo";
  } else {
    base = "/tmp/vemo-" + std::to_string(geteuid());
  }
  if (!EnsurePrivateFolder(base)) return {};
  auto folder = base / session;
  if (!EnsurePrivateFolder(folder)) return {};
  return folder;
}

std::string SessionObjectName(std::string_view name) {
  return "/vemo." + std::to_string(geteuid()) + "." + EncodeObjectName(SessionName()) + "." + EncodeObjectName(name);
}

}  // namespace vemo
