// The skin generator's source folder: its inventory, text ids and string tables.
#pragma once

#include <filesystem>

inline const std::filesystem::path kSource = SKINGEN_SOURCE_DIR;
