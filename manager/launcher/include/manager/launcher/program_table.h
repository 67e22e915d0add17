// Manager's program table: for each app id 0..35 the file that starts it and whether Core watches
// the process. The system's own programs live in the home folder; the outside programs and their
// paths come from the unit's installation file "Programs.txt" in the home folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::manager {

struct ProgramEntry {
  // Relative to the home folder, or absolute (beginning with '\'); empty when the table does not say.
  std::wstring path;
  int watch = 0;
};

class CProgramTable {
 public:
  static constexpr int kCount = 36;
  // The installation file in the home folder.
  static constexpr const wchar_t* kFileName = L"Programs.txt";

  // The built-in table: the system's programs and nothing for the outside ones.
  CProgramTable();

  // Reads the lines of a Programs.txt (UTF-8) over the built-in table. Lines that cannot be read
  // are skipped; the number of lines taken is returned.
  int Apply(std::string_view text);
  // Apply of the file "Programs.txt" in the home folder; false when it cannot be read.
  bool LoadFile(std::wstring_view homePath);

  // The entry of an id; nullopt outside 0..35.
  std::optional<ProgramEntry> Entry(int id) const;
  // The path to start: a relative entry joined to the home folder; empty when the table has none.
  std::wstring PathOf(int id, std::wstring_view homePath) const;

 private:
  std::vector<ProgramEntry> entries_;
};

}  // namespace vemo::manager
