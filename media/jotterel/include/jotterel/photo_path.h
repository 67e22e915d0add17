// The hand-over file "Photo.path" that the file browser writes for the viewer (one archive string,
// the chosen picture's device path), and the folder scan around the chosen picture.
#pragma once

#include <cstddef>
#include <span>
#include <string>

class CPictureList;

namespace vemo::jotterel {

// Hand-over files are a single path; anything larger is not one.
constexpr std::size_t kMaxPhotoPathBytes = 64 * 1024;

// The path the file holds: its first archive string, empty when there is none or it is cut short.
std::wstring ParsePhotoPath(std::span<const std::byte> bytes);

// The folder of a device path: the text before its last '\', or the whole text without one.
std::wstring PictureFolder(const std::wstring& path);

// Inserts every picture file directly in the folder (sub-folders are not entered, names beginning
// with '.' are skipped). The number of pictures found.
int ScanPictureFolder(const std::wstring& folder, CPictureList& list);

// Reads and deletes "Photo.path" in the profile folder, lists the pictures of its folder and adds
// the picture itself. Its position in the list, or -1 when there was no file or no path in it.
int LoadPhotoPath(CPictureList& list);

}  // namespace vemo::jotterel
