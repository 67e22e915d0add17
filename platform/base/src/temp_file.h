// Temporary files beside a target, for saves and copies that must appear whole or not at all.
#pragma once

#include <base/unique_fd.h>

#include <filesystem>
#include <string>

namespace vemo {

// Creates an empty temporary file in the target's folder (same file system, so a rename is
// atomic). Its name is "." + the target's name + ".vemo-tmp-<pid>-XXXXXX", with the id of the
// writing process. Invalid fd on failure (errno).
UniqueFd CreateTempBeside(const std::filesystem::path& target, std::filesystem::path& tempPath);

// fsync of the folder holding a path, so a rename in it survives power loss.
bool SyncParentFolder(const std::filesystem::path& path);

// Writes all bytes, retrying after short writes and EINTR.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace vemo
