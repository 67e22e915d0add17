// Any format text with a fixed set of arguments must format without reading outside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include <mfc/format.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<mfc::FormatArg> args{42, L"wide", "narrow", 3.5, std::uint64_t{7}};
  std::wstring wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) wide.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  (void)mfc::FormatWide(wide, args);
  (void)mfc::FormatNarrow(std::string(reinterpret_cast<const char*>(data), size), args);
  return 0;
}
