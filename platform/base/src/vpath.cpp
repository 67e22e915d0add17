/*
 * Turns virtual paths, with backslashes and names matched without regard to case, into host paths
 * below one root folder, and back. A virtual path is first split and checked, then joined to the
 * root as spelled; only if nothing exists there is each folder searched for a name differing in
 * case. Paths starting with a slash are host paths and skip both the root and the search. Refused
 * paths set the last error, while the open call reports through errno.
 */
#include <base/vpath.h>

#include <base/error.h>
#include <base/strings.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace vemo {

namespace {

// Refusing "." and ".." keeps a virtual path from climbing above the root by its spelling. The
// explicit length 2 keeps the NUL in the searched set; without it the literal would end at the
// slash.
bool IsValidComponent(std::wstring_view component) {
  if (component.empty() || component == L"." || component == L"..") return false;
  return component.find_first_of(std::wstring_view(L"/\0", 2)) == std::wstring_view::npos;
}

// Splits into components; false for a refused path.
bool SplitVirtualPath(std::wstring_view path, std::vector<std::wstring_view>& components) {
  components.clear();
  // The leading backslash is optional: "\Vemo" and "Vemo" give the same components.
  if (!path.empty() && path.front() == L'\\') path.remove_prefix(1);
  if (path.empty()) return true;                    // the root itself
  if (path.back() == L'\\') path.remove_suffix(1);  // "\Vemo\Skins\" names the folder
  if (path.empty()) return false;                   // "\\"
  for (;;) {
    const auto cut = path.find(L'\\');
    const auto component = path.substr(0, cut);
    // Doubled separators inside a path leave an empty component, so "a\\b" is refused here.
    if (!IsValidComponent(component)) return false;
    components.push_back(component);
    if (cut == std::wstring_view::npos) return true;
    path.remove_prefix(cut + 1);
  }
}

bool Exists(const char* path) {
  struct stat info {};
  // lstat does not follow links, so a dangling link still counts as an existing name.
  return lstat(path, &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case; when several do, the
// one first in byte order, so the choice is stable.
std::string FindNoCase(const std::filesystem::path& folder, std::wstring_view name) {
  // Stays empty when nothing matches or the folder cannot be opened; callers treat both as
  // missing.
  std::string best;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    if (EqualsNoCase(Utf8ToWide(candidate), name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

}  // namespace

// The environment is read at each call. VEMO_ROOT is taken as given if not empty, the other two
// only if absolute. The last resort carries the effective user id, so users do not share a folder.
std::filesystem::path VirtualRoot() {
  const char* root = std::getenv("VEMO_ROOT");
  if (root && *root) return root;
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::filesystem::path(data) / "vemo";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local/share/vemo";
  return "/tmp/vemo-data-" + std::to_string(geteuid());
}

bool IsValidVirtualPath(std::wstring_view virtualPath) {
  std::vector<std::wstring_view> components;
  return SplitVirtualPath(virtualPath, components);
}

namespace {

// The root's folder and the components joined as they are spelled.
std::string SpelledVirtualPath(const std::vector<std::wstring_view>& components) {
  std::string host = VirtualRoot().native();
  for (const auto component : components) {
    // A root that already ends in a slash, such as "/", gets no second one.
    if (host.empty() || host.back() != '/') host.push_back('/');
    host += WideToUtf8(component);
  }
  return host;
}

}  // namespace

std::optional<std::filesystem::path> ResolveVirtualPath(std::wstring_view virtualPath) {
  std::vector<std::wstring_view> components;
  if (!SplitVirtualPath(virtualPath, components)) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  // When the path exists as spelled, every folder on the way does too and the walk below would
  // keep each spelling: one look instead of one per component.
  std::string spelled = SpelledVirtualPath(components);
  if (Exists(spelled.c_str())) return std::filesystem::path(std::move(spelled));
  std::filesystem::path host = VirtualRoot();
  bool parentExists = true;
  for (const auto component : components) {
    std::string name = WideToUtf8(component);
    // With only "Vemo" on disk, "\vemo\New" becomes "Vemo/New" below the root: the first name is
    // corrected, the second kept as spelled because nothing matches it.
    if (parentExists && !Exists((host / name).c_str())) {
      const std::string match = FindNoCase(host, component);
      if (!match.empty()) {
        name = match;
      } else {
        parentExists = false;  // nothing below a missing folder can exist either
      }
    }
    host /= name;
  }
  // The path need not exist, so success here says only that the virtual path was well formed.
  return host;
}

std::optional<std::wstring> HostToVirtualPath(const std::filesystem::path& hostPath) {
  const auto root = VirtualRoot().lexically_normal();
  const auto path = hostPath.lexically_normal();
  auto r = root.begin();
  auto p = path.begin();
  // Whole components are compared, so "/data/vemo2" is not taken to lie below "/data/vemo". A root
  // written with a trailing slash ends in an empty component, which stops the loop.
  for (; r != root.end() && !r->empty(); ++r, ++p) {
    if (p == path.end() || *p != *r) return std::nullopt;
  }
  std::wstring result;
  for (; p != path.end(); ++p) {
    if (p->empty()) continue;  // trailing separator
    const std::wstring component = Utf8ToWide(p->string());
    if (!IsValidComponent(component)) return std::nullopt;
    result += L'\\';
    result += component;
  }
  // The root itself has no components left and is written as a single backslash.
  return result.empty() ? std::wstring(L"\\") : result;
}

namespace {

bool IsHostPath(std::wstring_view path) { return !path.empty() && path.front() == L'/'; }

}  // namespace

std::optional<std::filesystem::path> ResolveAnyPath(std::wstring_view path) {
  if (IsHostPath(path)) {
    auto host = SpelledHostPath(path);
    if (!host) return std::nullopt;
    return std::filesystem::path(std::move(*host));
  }
  return ResolveVirtualPath(path);
}

std::optional<std::string> SpelledHostPath(std::wstring_view path) {
  if (IsHostPath(path)) {
    // A NUL would cut the path short once it is passed on as a C string.
    if (path.find(L'\0') != std::wstring_view::npos) {
      SetLastError(ERROR_INVALID_NAME);
      return std::nullopt;
    }
    return WideToUtf8(path);
  }
  std::vector<std::wstring_view> components;
  if (!SplitVirtualPath(path, components)) {
    SetLastError(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  return SpelledVirtualPath(components);
}

int OpenAnyPath(std::wstring_view path, int flags) {
  const auto spelled = SpelledHostPath(path);
  if (!spelled) {
    // SpelledHostPath reports through the last error, but callers of an open look at errno.
    errno = EINVAL;
    return -1;
  }
  const int fd = ::open(spelled->c_str(), flags);
  // Only a missing virtual path is worth the slower search by case; other errors, and host paths,
  // keep the first result.
  if (fd >= 0 || errno != ENOENT || IsHostPath(path)) return fd;
  const auto host = ResolveVirtualPath(path);
  // An unchanged path has already failed. errno is set again because the search made system calls
  // of its own.
  if (!host || host->native() == *spelled) {
    errno = ENOENT;
    return -1;
  }
  return ::open(host->c_str(), flags);
}

}  // namespace vemo
