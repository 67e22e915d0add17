// The outside program that opens a file the system does not show itself: VEMO_OPEN_PROGRAM
// (default xdg-open), run with the file's host path as its one argument, never through a shell.
#pragma once

#include <filesystem>

namespace vemo::file {

inline constexpr char kOpenProgramVariable[] = "VEMO_OPEN_PROGRAM";
inline constexpr char kDefaultOpenProgram[] = "xdg-open";

// Starts the opener on the file and does not wait for it. False when it could not be started.
bool StartOpener(const std::filesystem::path& hostFile);

}  // namespace vemo::file
