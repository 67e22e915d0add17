// Building RDS groups for tests: blocks A..D, or the common group types from their fields.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace radio_test {

using Group = std::array<std::uint8_t, 8>;

inline Group Blocks(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  return {static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a),      static_cast<std::uint8_t>(b >> 8),
          static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
          static_cast<std::uint8_t>(d >> 8), static_cast<std::uint8_t>(d)};
}

// Block B: type, version B, TP, PTY and the five low bits.
inline std::uint16_t BlockB(int type, bool b, int pty, int low) {
  return static_cast<std::uint16_t>((type << 12) | (b ? 0x800 : 0) | 0x400 | (pty << 5) | (low & 0x1F));
}

constexpr std::uint16_t kPi = 0xD3C2;

// 0A: PS segment with two characters in D, AF codes in C.
inline Group Ps(int segment, std::string_view two, int pty = 10, std::uint8_t c1 = 0, std::uint8_t c2 = 0) {
  return Blocks(kPi, BlockB(0, false, pty, 0x10 | segment), static_cast<std::uint16_t>(c1 << 8 | c2),
                static_cast<std::uint16_t>(static_cast<std::uint8_t>(two[0]) << 8 | static_cast<std::uint8_t>(two[1])));
}

// 2A: four characters at segment; flag is the A/B flag.
inline Group Rt2A(int segment, int flag, std::string_view four, int pty = 10) {
  auto byte = [&](int i) { return static_cast<std::uint8_t>(four[static_cast<std::size_t>(i)]); };
  return Blocks(kPi, BlockB(2, false, pty, (flag << 4) | segment), static_cast<std::uint16_t>(byte(0) << 8 | byte(1)),
                static_cast<std::uint16_t>(byte(2) << 8 | byte(3)));
}

// 2B: two characters at segment.
inline Group Rt2B(int segment, int flag, std::string_view two, int pty = 10) {
  return Blocks(kPi, BlockB(2, true, pty, (flag << 4) | segment), kPi,
                static_cast<std::uint16_t>(static_cast<std::uint8_t>(two[0]) << 8 | static_cast<std::uint8_t>(two[1])));
}

// 14A: other-network variant with block C.
inline Group Eon(int variant, std::uint16_t c, bool tpOn = false) {
  return Blocks(kPi, BlockB(14, false, 10, (tpOn ? 0x10 : 0) | variant), c, 0xC0DE);
}

}  // namespace radio_test
