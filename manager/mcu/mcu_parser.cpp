/*
 * Decodes one MCU line at a time. A line starting with '@' or '#' is an answer and only runs the
 * callback. A '$' line is matched by the characters that follow: some forms give a code for the
 * caller to post, while others are sent to an application, posted to the radio window or stored as
 * parameters, and give 0. What remains is looked up as a keyword. The RDS words and the version
 * digit are kept between lines.
 */
#include "manager/mcu_parser.h"

#include <core/core_cmd.h>
#include "manager/mcu_keywords.h"

#include <array>
#include <optional>
#include <string>

namespace vemo::mcu {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads hexadecimal digits up to the first other character (the low 32 bits of the number).
DWORD ReadHex(std::string_view text) {
  DWORD value = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) break;
    value = (value << 4) | static_cast<DWORD>(d);
  }
  return value;
}

// Decimal digits up to the first other character; nothing when the number overflows.
std::optional<DWORD> ReadDecimal(std::string_view text) {
  DWORD value = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    // Tested before the step: from at most 100000000 the next value is at most 1000000009, which
    // still fits in 32 bits.
    if (value > 100000000) return std::nullopt;
    value = value * 10 + static_cast<DWORD>(c - '0');
  }
  return value;
}

// "$A01530" gives the base plus 1530; "i" at position 7 marks a frequency seen while seeking.
DWORD ParseFrequency(std::string_view line, DWORD tunedBase, DWORD seekBase) {
  constexpr DWORD kSpan = 20000;  // each range holds 0..20000
  const auto value = ReadDecimal(line.substr(2));
  if (!value || *value > kSpan) return 0;
  // The digits end at the 'i', so "$F08750i" is read as 8750 and counted from the seek base.
  const bool seeking = line.size() > 7 && line[7] == 'i';
  return (seeking ? seekBase : tunedBase) + *value;
}

struct AudioKey {
  DWORD kind;
  const char* name;
};
// Kind 6 has no row: such a value stores no parameter but is still sent to the settings
// application.
constexpr std::array<AudioKey, 6> kAudioKeys = {{{1, "audio_bass"},
                                                 {2, "audio_middle"},
                                                 {3, "audio_treble"},
                                                 {4, "audio_balance"},
                                                 {5, "audio_fade"},
                                                 {7, "audio_loudness"}}};

}  // namespace

// Both core and params may be null. Each use tests them, so lines are still decoded and only the
// matching side effects fall away.
CMcuLineParser::CMcuLineParser(ICoreFacade* core, IParamStore* params, std::function<void()> onAnswer)
    : core_(core), params_(params), onAnswer_(std::move(onAnswer)) {}

void CMcuLineParser::SendTo(int app, DWORD code, DWORD value) {
  // The step through a signed 32-bit value extends the sign where LPARAM is wider: 0xFFFFFFFF
  // arrives as -1.
  if (core_ != nullptr) core_->SendAppMsg(app, static_cast<LPARAM>(static_cast<std::int32_t>(value)), code);
}

// A result of 0 means there is nothing to post, whether the line was handled here, was malformed
// or is unknown.
DWORD CMcuLineParser::ParseMcuFrame(std::string_view line) {
  if (line.empty()) return 0;
  if (line.front() == '@' || line.front() == '#') {
    if (onAnswer_) onAnswer_();
    return 0;
  }
  if (line.front() != '$') return 0;

  // The digit decides: "$A01530" is a frequency, while "$AM" goes on to the keyword lookup and
  // gives 83.
  if (line.size() >= 3 && IsDigit(line[2])) {
    if (line[1] == 'A') return ParseFrequency(line, CORE_CMD_AM_FREQ_BASE, CORE_CMD_AM_SEEK_BASE);
    if (line[1] == 'F') return ParseFrequency(line, CORE_CMD_FM_FREQ_BASE, CORE_CMD_FM_SEEK_BASE);
  }

  // substr stops at the end of the line, so even a lone "$" is allowed and gives an empty head.
  const std::string_view head = line.substr(1, 2);
  const std::string_view value = line.size() > 3 ? line.substr(3) : std::string_view();
  if (head == "R:") {
    ParseRdsBlock(line);
    return 0;
  }
  if (head == "R=") {
    ParseRdsGroup(line);
    return 0;
  }
  if (head == "r:") {
    SendTo(APP_ID_RADIO, CORE_CMD_RADIO_DATA, ReadHex(value));
    return 0;
  }
  if (head == "C:") {
    // A fifth hexadecimal character makes it the full status; shorter values count the discs.
    const bool status = value.size() >= 5 && HexDigit(value[4]) >= 0;
    SendTo(APP_ID_CD_CHANGER, status ? CORE_CMD_CHANGER_STATUS : CORE_CMD_CHANGER_DISCS, ReadHex(value));
    return 0;
  }
  if (head == "t:") {
    SendTo(APP_ID_CASSETTE, CORE_CMD_CASSETTE_STATUS, ReadHex(value));
    return 0;
  }
  if (head == "K:") return 0;
  if (head == "s:") {
    ParseAudioValue(ReadHex(value));
    return 0;
  }
  if (head == "L:") {
    SendTo(APP_ID_MANAGER, CORE_CMD_CLIMATE_DATA, ReadHex(value));
    return 0;
  }
  if (head == "O:") {
    SendTo(APP_ID_MANAGER, CORE_CMD_OUTSIDE_TEMP, ReadHex(value));
    return 0;
  }
  if (head == "T:") {
    if (value.empty()) return 0;
    const char c = value.front();
    // Only capital letters pass, although HexDigit takes both: "$T:B" gives the base plus 11 and
    // "$T:b" gives 0.
    const bool digit = IsDigit(c) || (c >= 'A' && c <= 'F');
    return digit ? CORE_CMD_T_STATE_BASE + static_cast<DWORD>(HexDigit(c)) : 0;
  }
  if (line.size() >= 2 && line[1] == 'i') {
    ParseDebugReply(line);
    return 0;
  }
  // "$V" alone is the key V; only a longer line is the version line.
  if (line.size() > 2 && line[1] == 'V') {
    ParseVersion(line);
    return 0;
  }
  // Does not return: the line goes on to the lookup, where no keyword starts with "I:", so the
  // result is 0.
  if (head == "I:" && params_ != nullptr) params_->SetString("id", value, true);
  return CMcuKeywordMap::Instance().CodeOf(line.substr(1));
}

void CMcuLineParser::ParseRdsBlock(std::string_view line) {
  if (line.size() < 6) return;
  // Taken as unsigned, since these are raw bytes and a negative char would spoil the shifts and
  // the combined word.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  const WORD block = static_cast<WORD>(byte(4) << 8 | byte(5));
  // The top three bits of the fourth character choose the block, so 0x60 is block 3. That one
  // completes the group and posts it with the words stored so far: 0x1234 and 0x5678 become a
  // wParam of 0x12345678.
  switch (byte(3) >> 5) {
    case 0: rdsA_ = block; break;
    case 1: rdsB_ = block; break;
    case 2:
    case 4: rdsC_ = block; break;
    case 3:
      if (core_ != nullptr) {
        const auto wParam = static_cast<WPARAM>(DWORD(rdsA_) << 16 | rdsB_);
        const auto lParam = static_cast<LPARAM>(static_cast<std::int32_t>(DWORD(rdsC_) << 16 | block));
        core_->PostToAppWindow(APP_ID_RADIO, WM_RDS_GROUP, wParam, lParam);
      }
      break;
    default: break;
  }
}

void CMcuLineParser::ParseRdsGroup(std::string_view line) {
  // "$R=" AAAABBBB, one separator, CCCCDDDD: the second number starts nine characters behind the first.
  constexpr std::size_t kFirst = 3;
  constexpr std::size_t kSecond = kFirst + 9;
  if (line.size() <= kSecond || core_ == nullptr) return;
  // Reading stops at the separator, which therefore must not be a hexadecimal digit. In
  // "$R=12345678 9ABCDEF0" the second number starts at position 12.
  const DWORD ab = ReadHex(line.substr(kFirst));
  const DWORD cd = ReadHex(line.substr(kSecond));
  core_->PostToAppWindow(APP_ID_RADIO, WM_RDS_GROUP, static_cast<WPARAM>(ab),
                         static_cast<LPARAM>(static_cast<std::int32_t>(cd)));
}

// The value packs kind, level and maximum: 0x01070E stores 7 as "audio_bass" and 14 as
// "audio_bass_max". The whole value then goes to the settings application, whatever its kind.
void CMcuLineParser::ParseAudioValue(DWORD value) {
  const DWORD kind = (value >> 16) & 0xFF;
  const int level = static_cast<int>((value >> 8) & 0xFF);
  const int maximum = static_cast<int>(value & 0xFF);
  if (params_ != nullptr) {
    for (const AudioKey& key : kAudioKeys) {
      if (key.kind != kind) continue;
      params_->SetInt(key.name, level, false);
      params_->SetInt(std::string(key.name) + "_max", maximum, false);
    }
  }
  SendTo(APP_ID_SETTINGS, CORE_CMD_AUDIO_VALUE, value);
}

void CMcuLineParser::ParseVersion(std::string_view line) {
  if (params_ != nullptr) {
    // This only ever turns "slide" on; a version line without the letter leaves the stored value
    // alone.
    if (line.size() > 8 && (line[8] == 'S' || line[8] == 'X')) params_->SetInt("slide", 1, true);
    params_->SetString("mcu_version", line.substr(2), true);
  }
  // Atomic because the reader thread writes it while senders read it in SendMcuCode. The character
  // itself is kept, so '3' is stored as 51.
  versionDigit_.store(line.size() > 9 ? static_cast<unsigned char>(line[9]) : 0, std::memory_order_relaxed);
}

void CMcuLineParser::ParseDebugReply(std::string_view line) {
  // "$i" and three hexadecimal byte pairs.
  if (line.size() < 8) return;
  const DWORD first = ReadHex(line.substr(2, 2));
  const DWORD second = ReadHex(line.substr(4, 2));
  const DWORD third = ReadHex(line.substr(6, 2));
  // The pairs are not packed in the order of the text: "$i010203" gives 0x020103.
  SendTo(APP_ID_TRACE_VIEWER, CORE_CMD_DEBUG_REPLY, second << 16 | first << 8 | third);
}

}  // namespace vemo::mcu
