// GetFileType and IsFileType on arbitrary names: never a crash, always a type in range.
#include <base/strings.h>
#include <file/file_system.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The first two bytes, read as signed, become the type range (-128 to 127), so negative and too
// large limits are tried too. The rest is the name, empty when size is 2.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int first = static_cast<int>(static_cast<std::int8_t>(data[0]));
  const int last = static_cast<int>(static_cast<std::int8_t>(data[1]));
  const std::wstring name = vemo::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  const int type = CFileSystem::GetFileType(name.c_str(), first, last);
  if (type < 0 || type > FILETYPE_UNKNOWN) std::abort();
  for (int t = -1; t <= FILETYPE_COUNT; ++t) {
    if (CFileSystem::IsFileType(name.c_str(), t) && (t == FILETYPE_FOLDER || t == FILETYPE_UNKNOWN)) std::abort();
  }
  // The name serves as its own extension; the result is ignored, as this call looks for crashes.
  CFileSystem::IsFileType(name.c_str(), name.c_str());
  return 0;
}
