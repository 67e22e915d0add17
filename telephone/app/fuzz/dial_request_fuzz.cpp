// Any bytes a copy-data message may carry: the number taken from them holds only dialling characters
// and is never longer than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dial_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring number = ParseDialRequest(std::as_bytes(std::span(data, size)));
  if (number.size() > kMaxDialLength) std::abort();
  for (const wchar_t c : number) {
    if (std::wstring_view(L"0123456789*#+pw").find(c) == std::wstring_view::npos) std::abort();
  }
  return 0;
}
