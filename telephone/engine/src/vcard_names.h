// vCard property and parameter names, which compare without regard to case.
#pragma once

#include <strings.h>

#include <string>
#include <string_view>

inline bool NameIs(std::string_view a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}
