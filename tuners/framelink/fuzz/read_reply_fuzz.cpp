// ReadReply on a port that hands out the input in chunks the input chooses, then reports a hang-up.
#include <framelink/serial_link.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Reads the input as a script: a size byte, then that chunk's data. With 02 AA BB CC DD, the first
// read gives AA BB CC and DD becomes the next size byte. The bytes are borrowed, so they must
// outlive the port.
class ScriptedPort : public vemo::framelink::IFramePort {
 public:
  ScriptedPort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  vemo::serial::SerialStatus Open(std::string_view) override { return vemo::serial::SerialStatus::Ok; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  std::ptrdiff_t Read(void* buffer, std::size_t size) override {
    if (at_ >= size_) return -1;
    std::size_t n = 1 + data_[at_++] % 32;
    // The size byte is already consumed here, so one at the very end gives a read of 0 bytes, and
    // the next read reports -1.
    n = std::min({n, size, size_ - at_});
    std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }
  std::ptrdiff_t Write(const void*, std::size_t size, int) override { return static_cast<std::ptrdiff_t>(size); }
  vemo::serial::WaitResult WaitReadable(int) override {
    // Failing at the end of the input, rather than timing out, spares each run a real wait.
    return at_ < size_ ? vemo::serial::WaitResult::Readable : vemo::serial::WaitResult::Failed;
  }
  void WakeWaiters() override {}
  void ResetWake() override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool open_ = true;
};

// A reader thread would compete for the script's bytes and make runs unrepeatable.
class NoThreadLink : public vemo::framelink::CSerialLink {
 public:
  using CSerialLink::CSerialLink;

 protected:
  bool StartThread() override { return true; }  // the fuzzer reads on its own thread
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vemo::framelink::SerialLinkParts parts;
  parts.port = std::make_unique<ScriptedPort>(data, size);
  NoThreadLink link(std::move(parts));
  if (link.Open("COM5:") != 0) return 0;
  vemo::framelink::FrameBuffer reply{};
  // Bounds the work for one input; a failed or absent reply ends the loop sooner.
  for (int i = 0; i < 8; ++i) {
    const int got = link.ReadReply(reply, 1000);
    if (got == 0) break;
    if (reply[0] == 0) __builtin_trap();  // a reply always has its code
  }
  return 0;
}
