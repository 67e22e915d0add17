/*
 * Fills the simulated dock's categories with fixed data, so repeated runs offer the same names,
 * counts and lengths. Numbered makes the uniform play lists that DefaultCatalogue mixes with
 * hand-written records, while LargeCatalogue repeats a one-track record under numbered names. Both
 * start from an empty Catalogue, so categories they don't fill stay empty.
 */
#include "docksim/dock_catalogue.h"

namespace vemo::docksim {
namespace {

std::vector<Track> Numbered(const std::string& album, const std::string& artist, int count, std::uint32_t lengthMs) {
  std::vector<Track> tracks;
  for (int i = 1; i <= count; ++i) {
    // Each track is a second longer than the one before: with lengthMs 180000 the first lasts
    // 181000 ms and the twelfth 192000.
    tracks.push_back({"Track " + std::to_string(i), artist, album, lengthMs + static_cast<std::uint32_t>(i) * 1000});
  }
  return tracks;
}

}  // namespace

Catalogue DefaultCatalogue() {
  Catalogue c;
  c.categories[1] = {
      {"Road Trip", Numbered("Highway", "The Drivers", 12, 180000)},
      {"\xE5\xA4\x9C\xE6\x99\x9A",
       {{"\xE6\x9C\x88\xE4\xBA\xAE", "\xE6\xAD\x8C\xE6\x89\x8B", "", 200000}}},  // 夜晚, 月亮, 歌手
      {"Empty List", {}},
      {"Long Play", {{"Symphony", "Orchestra", "Classics", 65u * 60u * 1000u}, {"Short", "", "", 90000}}},
  };
  for (int i = 0; i < 11; ++i) {
    c.categories[2].push_back({"Artist " + std::to_string(i + 1), Numbered("Album", "Artist", 3, 150000)});
  }
  for (int i = 0; i < 5; ++i) {
    c.categories[3].push_back({"Album " + std::to_string(i + 1), Numbered("Album", "", 4, 200000)});
  }
  c.categories[4] = {{"Rock", Numbered("Rock", "Band", 2, 120000)}, {"Jazz", Numbered("Jazz", "Trio", 2, 240000)}};
  return c;
}

Catalogue LargeCatalogue(int category, int count) {
  Catalogue c;
  if (category < 1 || category > 4) return c;
  for (int i = 0; i < count; ++i) {
    c.categories[category].push_back({"Record " + std::to_string(i), {{"Song", "Singer", "Album", 100000}}});
  }
  return c;
}

}  // namespace vemo::docksim
