// The free and total space of the storage that holds a path. Tests put a fake in its place, so a
// copy can be made to run out of room and the overview can show any size.
#pragma once

#include <cstdint>
#include <functional>

namespace vemo::file {

struct DiskSpace {
  std::uint64_t freeBytes = 0;  // available to the program
  std::uint64_t totalBytes = 0;
};

// false when the storage cannot be asked (a missing path, a pulled disk).
bool QueryDiskSpace(const wchar_t* path, DiskSpace& space);

// Test hook: every later QueryDiskSpace of the process asks `query` instead; an empty function
// puts the real query back.
using DiskSpaceQuery = std::function<bool(const wchar_t* path, DiskSpace& space)>;
void SetDiskSpaceQueryForTest(DiskSpaceQuery query);

}  // namespace vemo::file
