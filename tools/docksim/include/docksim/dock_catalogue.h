// What the simulated dock holds: four browse categories of records, each record giving a play list of
// tracks. Names are UTF-8 as they travel on the wire.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vemo::docksim {

struct Track {
  std::string title;
  std::string artist;  // may be empty
  std::string album;   // may be empty
  std::uint32_t lengthMs = 0;
};

struct Record {
  std::string name;
  std::vector<Track> tracks;  // empty: a record that plays nothing
};

// Categories 1..4 (index 0 is unused and stays empty).
struct Catalogue {
  std::array<std::vector<Record>, 5> categories;
};

// A small catalogue with Latin and Chinese names, a record without tracks, a 12-track record,
// a 65-minute track and tracks without artist or album.
Catalogue DefaultCatalogue();

// `count` records in category `category`, each with one short track; for load tests.
Catalogue LargeCatalogue(int category, int count);

}  // namespace vemo::docksim
