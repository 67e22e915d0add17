// Copying one file on the host: the data go to a hidden temporary file beside the target, which is
// renamed over the target only when complete, so a cancelled or failed copy leaves nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace vemo::file {

enum class CopyResult { kDone, kCancelled, kFailed };

// `progress` gets the bytes copied and the file's size after every chunk. `cancel` is read
// between chunks. The target is replaced when it exists.
CopyResult CopyHostFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::atomic<bool>& cancel,
                        const std::function<void(std::uint64_t done, std::uint64_t size)>& progress);

}  // namespace vemo::file
