/*
 * Turns the text of a mountinfo table into entries with device numbers, mount point, type and
 * source. ParseMountInfo cuts the text into lines, and ParseLine splits each into fields and
 * decodes the escaped ones. A line of another shape is skipped without an error, so one bad line
 * does not cost the others.
 */
#include <diskwatch/mount_table.h>

#include <charconv>
#include <optional>

namespace vemo {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Runs of spaces make no empty fields. The results are views into `line` and live only as long as
// its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// The whole text must be a number that fits: "", "8x", "-1" and 99999999999 all give nullopt.
std::optional<unsigned> Number(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<MountEntry> ParseLine(std::string_view line) {
  const auto fields = Fields(line);
  // Six fixed fields, any optional ones, the separator, then type, source and super options.
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  // Also catches a line without a separator, where the search stopped at the end. With no optional
  // fields the separator is field 6, so at least nine fields are needed.
  if (separator + 2 >= fields.size()) return std::nullopt;
  const std::string_view device = fields[2];
  const std::size_t colon = device.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto major = Number(device.substr(0, colon));
  const auto minor = Number(device.substr(colon + 1));
  if (!major || !minor) return std::nullopt;
  MountEntry entry;
  entry.major = *major;
  entry.minor = *minor;
  entry.mountPoint = DecodeMountField(fields[4]);
  if (!entry.mountPoint.is_absolute()) return std::nullopt;
  entry.fsType = DecodeMountField(fields[separator + 1]);
  entry.source = DecodeMountField(fields[separator + 2]);
  return entry;
}

}  // namespace

std::string DecodeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
        IsOctal(field[i + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // "\000" and "\400" (256) fit no usable character and stay as written.
      if (value > 0 && value < 256) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (auto entry = ParseLine(line)) entries.push_back(std::move(*entry));
    // The last line may lack its newline; it has been parsed by now.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return entries;
}

}  // namespace vemo
