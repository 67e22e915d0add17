// The MCU keyword table and the conversion of command codes into the text sent to the MCU.
#pragma once

#include <base/wintypes.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vemo::mcu {

struct McuKeyword {
  DWORD code;
  const char* keyword;  // 1..10 ASCII characters, matched exactly
};

// The 239 rows in table order; every code and every keyword occurs once.
std::span<const McuKeyword> McuKeywordTable();

// The two lookups built from the table once and never changed.
class CMcuKeywordMap {
 public:
  CMcuKeywordMap();
  // 0 for a text that is not a keyword.
  DWORD CodeOf(std::string_view keyword) const;
  // Nothing for a code without keyword.
  std::optional<std::string_view> KeywordOf(DWORD code) const;

  static const CMcuKeywordMap& Instance();

 private:
  std::unordered_map<std::string_view, DWORD> byKeyword_;
  std::unordered_map<DWORD, std::string_view> byCode_;
};

// The text the MCU receives for a code, without "$" and CR LF: the numeric ranges formatted, otherwise
// the keyword; nothing for codes 240 and 241 and for codes without a text.
std::optional<std::string> McuCodeToText(DWORD code);

}  // namespace vemo::mcu
