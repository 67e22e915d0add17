// Attribute and time conversions shared by the file calls and the search (private).
#pragma once

#include <base/file.h>

#include <sys/stat.h>

namespace vemo {

DWORD AttributesOf(const struct stat& info);
void FillTimes(const struct stat& info, FILETIME* creation, FILETIME* access, FILETIME* write);

}  // namespace vemo
