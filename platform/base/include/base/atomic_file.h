// Saving a file so that a crash or power loss leaves either the old or the new content, never a
// cut file: the data go to a temporary file in the same folder, which is flushed to the disk and
// renamed over the target; then the folder itself is flushed.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace vemo {

// Host-path form. False (last error set) when anything fails; the target is then untouched and
// no temporary file is left behind. Temporaries of the same target left by savers that were killed
// are removed first.
bool SaveFileAtomically(const std::filesystem::path& target, std::span<const std::byte> data);
bool SaveFileAtomically(const std::filesystem::path& target, std::string_view data);

// Virtual-path form (vpath.h; a path starting with '/' is a host path).
bool SaveVirtualFileAtomically(std::wstring_view path, std::span<const std::byte> data);
bool SaveVirtualFileAtomically(std::wstring_view path, std::string_view data);

}  // namespace vemo
