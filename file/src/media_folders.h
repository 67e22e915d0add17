// The internal storage: the four media folders of the parameter store, one per browser page.
#pragma once

#include <string>

namespace vemo::file {

// The folder of page 0..3 ("audio_path", "video_path", "photo_path", "other_path", each with its
// default); empty for any other page.
std::wstring GetMediaFolder(int page);

// Creates the folder and every missing folder above it. True when it exists afterwards.
bool EnsureFolder(const std::wstring& folder);

}  // namespace vemo::file
