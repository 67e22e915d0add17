// Virtual paths: the system keeps the device's paths ("\Vemo\Config.ini", "\NAND FLASH\Profile",
// "\USB Disk2") in its files and logic; this module maps them onto the host at the file-system
// boundary.
//
// The virtual root "\" is the folder VEMO_ROOT (default $XDG_DATA_HOME/vemo, i.e.
// ~/.local/share/vemo). '\' separates components; each component is matched case-insensitively
// against what exists, and a missing component keeps its given spelling so that files can be
// created. "..", ".", empty components (other than one trailing '\') and components containing
// '/' or NUL are refused, so a resolved path never leaves the root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vemo {

// The host folder of the virtual root (not created).
std::filesystem::path VirtualRoot();

// True when every component of the path is acceptable (see above).
bool IsValidVirtualPath(std::wstring_view virtualPath);

// The host path of a virtual path, or nullopt (last error ERROR_INVALID_NAME) when refused.
// A leading '\' is optional: paths are always taken from the root.
std::optional<std::filesystem::path> ResolveVirtualPath(std::wstring_view virtualPath);

// The virtual path of a host path under the root ("\" for the root itself), or nullopt.
std::optional<std::wstring> HostToVirtualPath(const std::filesystem::path& hostPath);

// The host path the file calls use: a path starting with '/' is a host path and is taken as it
// stands; anything else is a virtual path.
std::optional<std::filesystem::path> ResolveAnyPath(std::wstring_view path);

// The host path of a path of either kind as it is spelled, without matching case against what
// exists; nullopt when refused. When this path exists it is the one ResolveAnyPath gives.
std::optional<std::string> SpelledHostPath(std::wstring_view path);

// open(2) of a path of either kind: its spelling first, the case-matched path only when that is
// missing, so that a path stored as it is on the disk costs one open and no walk of its folders.
// -1 with errno set as open sets it (EINVAL for a refused path).
int OpenAnyPath(std::wstring_view path, int flags);

}  // namespace vemo
