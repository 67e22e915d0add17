// The reader's parse over a stream cut at points the input chooses: the first byte picks the cut sizes.
#include <framelink/serial_link.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CountingOwner : public vemo::framelink::IFrameOwner {
 public:
  void OnFrame(std::span<const std::uint8_t> payload) override {
    if (payload.empty() || payload.size() != payload[0] + 1u) __builtin_trap();
    ++frames;
  }
  std::size_t frames = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static vemo::framelink::CSerialLink link;  // never opened: only its parser runs
  CountingOwner owner;
  link.SetOwner(&owner);
  const std::size_t step = 1 + data[0] % 64;
  std::vector<std::uint8_t> held;
  for (std::size_t at = 1; at < size; at += step) {
    const std::size_t n = std::min(step, size - at);
    held.insert(held.end(), data + at, data + at + n);
    const std::size_t used = link.ParseFrames(held.data(), held.size());
    if (used > held.size()) __builtin_trap();
    held.erase(held.begin(), held.begin() + static_cast<long>(used));
    if (held.size() > 259) __builtin_trap();  // a kept tail is never more than one frame
  }
  link.SetOwner(nullptr);
  return 0;
}
