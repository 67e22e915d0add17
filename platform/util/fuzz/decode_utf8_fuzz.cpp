// Any byte string decodes without reading or writing out of bounds, and only valid scalar values
// come out.
#include <util/charset.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const int length = static_cast<int>(size);
  std::vector<wchar_t> out(size + 1, L'\x7F7F7F7F');
  const wchar_t* text = CCharsetUtil::DecodeFromUTF8(data, length, out.data());
  std::size_t n = 0;
  while (n < out.size() && text[n] != L'\0') {
    const auto c = static_cast<std::uint32_t>(text[n]);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
    ++n;
  }
  // Only an encoded zero byte may end the text early.
  if (n == out.size()) std::abort();
  return 0;
}
