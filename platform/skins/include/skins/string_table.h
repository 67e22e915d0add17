// One language's numbered texts, read from "id<TAB>text" lines in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vemo::skins {

class StringTable {
 public:
  // Lines starting with '#' and blank lines are skipped, as are lines without a number and a
  // TAB. In the text, \n, \t and \\ stand for a line break, a TAB and a backslash; bytes that
  // are not UTF-8 become U+FFFD. A later line for the same id wins.
  static StringTable Parse(std::string_view utf8);
  // Reads and parses a file; nullopt when it cannot be read.
  static std::optional<StringTable> Load(const std::string& hostPath);

  // The text, or null. The pointer stays valid as long as the table.
  const wchar_t* Find(int id) const;
  std::size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<int, std::wstring> texts_;
};

// The printf conversions of a format, in order: each conversion's length modifier and letter
// ("%-5s and %02d" gives "sd", "%ld" gives "ld"). nullopt when the format holds anything a
// caller could not match safely: '*' widths, positional '$', %n, %p, an unknown or cut
// conversion.
std::optional<std::string> PrintfConversions(std::wstring_view format);

}  // namespace vemo::skins
