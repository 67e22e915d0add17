// lunargen [output file]: writes the calendar's generated tables (to standard output without a
// file name).
#include <lunargen/lunargen.h>

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv) {
  try {
    const std::string tables = vemo::lunargen::GenerateTables();
    if (argc < 2) {
      std::fwrite(tables.data(), 1, tables.size(), stdout);
      return 0;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << tables;
    if (!file.flush()) {
      std::fprintf(stderr, "lunargen: cannot write %s\n", argv[1]);
      return 1;
    }
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lunargen: %s\n", error.what());
    return 1;
  }
}
