// vemo-skingen: draws the default skin from its inventory and lays it out as the skin library
// reads it:
//   OUT/Skins/1/images/NAME.png   every image (and NAME_FOCUS.png where it has a focus form)
//   OUT/Skins/1/colours.txt       the SKIN_INFO colour words, INDEX=0x00BBGGRR
//   OUT/Strings/<language>.txt    the text tables, copied as they are; a language without one gets
//                                 its month and weekday names
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "calendar_names.h"
#include "inventory.h"
#include "painter.h"

namespace fs = std::filesystem;
using namespace vemo::skingen;

namespace {

constexpr int kSkinInfoWords = 96;

void WriteColours(const std::map<int, std::uint32_t>& words, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "# SKIN_INFO colour words: INDEX=0x00BBGGRR\n";
  for (int index = 0; index < kSkinInfoWords; ++index) {
    const auto found = words.find(index);
    char line[32];
    std::snprintf(line, sizeof line, "%d=0x%08X\n", index, found == words.end() ? 0x00FFFFFFu : found->second);
    out << line;
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void CopyStrings(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s INVENTORY COLOURS STRINGS_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const auto specs = ReadInventory(argv[1]);
    const auto colours = ReadColourWords(argv[2]);
    const fs::path out = argv[4];
    const fs::path skin = out / "Skins" / "1";
    const fs::path images = skin / "images";
    // Start from nothing so an image dropped from the inventory does not linger.
    fs::remove_all(out / "Skins");
    fs::remove_all(out / "Strings");
    fs::create_directories(images);
    for (const auto& spec : specs) {
      PaintImage(spec, false, images / (spec.name + ".png"));
      if (spec.HasFocusForm()) PaintImage(spec, true, images / (FocusName(spec.name) + ".png"));
    }
    if (!colours.empty() && colours.rbegin()->first >= kSkinInfoWords)
      throw std::runtime_error("colour index beyond the SKIN_INFO record");
    WriteColours(colours, skin / "colours.txt");
    CopyStrings(argv[3], out / "Strings");
    WriteCalendarNameTables(out / "Strings");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vemo-skingen: %s\n", e.what());
    return 1;
  }
  return 0;
}
