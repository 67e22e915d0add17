/*
 * Adapts the string_view interface of the parameter store to Core's wide-character calls,
 * converting names and text on each call and keeping no state.
 */
#include "manager/app/core_params.h"

#include <base/strings.h>
#include <core/vemocore.h>

namespace vemo::manager {

void CCoreParams::SetInt(std::string_view name, int value, bool temporary) {
  const std::wstring key = AnsiToWide(name);
  CVemoCore::SetParam(key.c_str(), temporary ? PARAM_TEMP_INT : PARAM_INT, &value, sizeof value);
}

void CCoreParams::SetString(std::string_view name, std::string_view value, bool temporary) {
  const std::wstring key = AnsiToWide(name);
  const std::wstring text = AnsiToWide(value);
  // The length includes the terminator, at two bytes a character: "AB" gives (2 + 1) * 2 = 6.
  const int length = static_cast<int>((text.size() + 1) * 2);
  CVemoCore::SetParam(key.c_str(), temporary ? PARAM_TEMP_STRING : PARAM_STRING, text.c_str(), length);
}

std::optional<std::string> CCoreParams::GetString(std::string_view name) {
  const std::wstring key = AnsiToWide(name);
  wchar_t text[PARAM_TEXT_CHARS] = {};
  // A result of 0 becomes nullopt.
  if (CVemoCore::GetStrParam(key.c_str(), text, PARAM_TEXT_CHARS, nullptr) == 0) return std::nullopt;
  return WideToAnsi(text);
}

}  // namespace vemo::manager
