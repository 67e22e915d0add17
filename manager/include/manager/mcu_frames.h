// Cutting the MCU's byte stream into lines. Lines start with "$", "@" or "#" and end with CR LF; an
// "R:" line carries three raw bytes that may themselves be CR or LF, so it is cut by its length.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vemo::mcu {

// Hands every complete line (without its CR LF) to onLine, in order. Garbage before a line start is
// skipped; a line ended by LF without CR is dropped. Returns how many bytes were used up: the rest is
// the beginning of a line still waiting for its end.
template <typename OnLine>
std::size_t SplitMcuFrames(std::string_view text, OnLine&& onLine) {
  constexpr std::size_t kRdsLineLength = 6;  // "$R:" and three raw bytes
  std::size_t pos = 0;
  for (;;) {
    const std::size_t start = text.find_first_of("$@#", pos);
    if (start == std::string_view::npos) return text.size();
    std::size_t searchFrom = start + 1;
    if (text.substr(start, 3) == "$R:") {
      if (text.size() - start < kRdsLineLength + 2) return start;
      if (text[start + kRdsLineLength] == '\r' && text[start + kRdsLineLength + 1] == '\n') {
        onLine(text.substr(start, kRdsLineLength));
        pos = start + kRdsLineLength + 2;
        continue;
      }
      searchFrom = start + 3;  // not a well-formed RDS line: cut it at its first CR LF like any other
    }
    const std::size_t lf = text.find('\n', searchFrom);
    if (lf == std::string_view::npos) return start;
    if (text[lf - 1] == '\r') onLine(text.substr(start, lf - 1 - start));
    pos = lf + 1;
  }
}

// The reader's line buffer: bytes are read into its free space and complete lines are taken out.
class CMcuLineCollector {
 public:
  static constexpr std::size_t kCapacity = 2048;

  std::span<char> FreeSpace() { return std::span<char>(buffer_).subspan(used_); }

  // Adds count bytes just read into FreeSpace and hands out the lines they complete.
  template <typename OnLine>
  void Commit(std::size_t count, OnLine&& onLine) {
    used_ += count;
    const std::size_t consumed = SplitMcuFrames(std::string_view(buffer_.data(), used_), onLine);
    const std::size_t rest = used_ - consumed;
    if (rest == kCapacity) {
      used_ = 0;  // a full buffer without a line end is garbage
      return;
    }
    if (consumed > 0 && rest > 0) std::char_traits<char>::move(buffer_.data(), buffer_.data() + consumed, rest);
    used_ = rest;
  }

  std::size_t Pending() const { return used_; }
  void Clear() { used_ = 0; }

 private:
  std::array<char, kCapacity> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace vemo::mcu
