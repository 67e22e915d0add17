/*
 * Answers the device identifier request from a machine id text file. KernelIoControl checks the
 * request, reads the file into a small buffer, and has ParseMachineId turn the digits into 16
 * bytes. The caller's buffer is written only once all of that has succeeded.
 */
#include <sys/kernel_io.h>

#include <base/error.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vemo {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::array<std::uint8_t, 16>> ParseMachineId(std::string_view text) {
  // Guards substr(32) and the indexing below, both of which need 32 characters.
  if (text.size() < 32) return std::nullopt;
  for (const char c : text.substr(32)) {
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') return std::nullopt;
  }
  std::array<std::uint8_t, 16> id{};
  for (std::size_t i = 0; i < id.size(); ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Two digits make a byte, high half first: "a1" gives 10 << 4 | 1 = 0xA1.
    id[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return id;
}

}  // namespace vemo

BOOL KernelIoControl(DWORD code, const void*, DWORD, void* out, DWORD outSize, DWORD* returned) {
  if (code != IOCTL_HAL_GET_DEVICE_ID) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (out == nullptr || outSize < 16) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const char* named = std::getenv("VEMO_MACHINE_ID_FILE");
  // A variable that is set but empty counts as unset.
  const char* path = named != nullptr && *named != 0 ? named : "/etc/machine-id";
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  char text[64];
  std::size_t used = 0;
  // One read may return less than asked, so this repeats until end of file, an error or a full
  // buffer; an interrupted read is tried again.
  while (used < sizeof text) {
    const ssize_t got = ::read(fd, text + used, sizeof text - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // A full buffer may hold only the start of a longer file, so at most 63 bytes are accepted.
  const auto id = used < sizeof text ? vemo::ParseMachineId(std::string_view(text, used)) : std::nullopt;
  if (!id) {
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
  }
  std::memcpy(out, id->data(), id->size());
  if (returned != nullptr) *returned = static_cast<DWORD>(id->size());
  return TRUE;
}
