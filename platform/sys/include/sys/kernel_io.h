// The device's kernel controls that programs ask: only the device identifier is known here.
#pragma once

#include <base/wintypes.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The identifier of this unit: 16 bytes.
inline constexpr DWORD IOCTL_HAL_GET_DEVICE_ID = 0x01010034;

// Answers IOCTL_HAL_GET_DEVICE_ID with the host's machine id (/etc/machine-id; the file named by
// VEMO_MACHINE_ID_FILE instead, for tests). FALSE (last error set) for any other code, a buffer
// under 16 bytes, or an id that cannot be read; the buffer is then left as it was.
BOOL KernelIoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);

namespace vemo {

// The 16 bytes of a machine-id text: 32 hexadecimal digits, optionally followed by white space.
std::optional<std::array<std::uint8_t, 16>> ParseMachineId(std::string_view text);

}  // namespace vemo
