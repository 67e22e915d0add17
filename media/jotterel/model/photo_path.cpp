/*
 * Turns a hand-over file into list entries and a position. LoadPhotoPath reads the file, deletes
 * it, parses the path, scans the folder around it and inserts the path itself last. Each failure
 * before that insert gives -1 and leaves the list as it was.
 */
#include "jotterel/photo_path.h"

#include <base/archive.h>
#include <base/file.h>
#include <base/vpath.h>
#include <core/vemocore.h>
#include <file/file_system.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "jotterel/picture_list.h"

namespace vemo::jotterel {

std::wstring ParsePhotoPath(std::span<const std::byte> bytes) {
  ArchiveReader reader(bytes);
  std::wstring path;
  if (!reader.ReadString(path)) return {};
  return path;
}

std::wstring PictureFolder(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'\\');
  // "\Pics\a.jpg" gives "\Pics"; "\a.jpg" gives an empty text, for which the scan finds nothing.
  return slash == std::wstring::npos ? path : path.substr(0, slash);
}

int ScanPictureFolder(const std::wstring& folder, CPictureList& list) {
  if (folder.empty()) return 0;
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::wstring> paths;
  do {
    if (data.cFileName[0] == L'.' || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (CFileSystem::IsFileType(data.cFileName, FILETYPE_PICTURE)) paths.push_back(folder + L"\\" + data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // Counted before the vector is moved away, and so includes pictures the list already holds.
  const int count = static_cast<int>(paths.size());
  list.InsertMany(std::move(paths));
  return count;
}

namespace {

// The file's bytes (at most the cap); nothing when it cannot be opened.
std::optional<std::vector<std::byte>> ReadSmallFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::byte> bytes(kMaxPhotoPathBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read early; gcount tells how many bytes are real.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

int LoadPhotoPath(CPictureList& list) {
  wchar_t name[MAX_PATH] = {};
  CVemoCore::GetPath(name, MAX_PATH, L"Photo.path", 0);
  const auto file = ResolveAnyPath(name);
  if (!file) return -1;
  const auto bytes = ReadSmallFile(*file);
  if (!bytes) return -1;
  std::error_code ignored;
  // Deleted before parsing, so a file without a usable path is not read again; a failed delete
  // does not stop the load.
  std::filesystem::remove(*file, ignored);

  const std::wstring path = ParsePhotoPath(*bytes);
  if (path.empty()) return -1;
  ScanPictureFolder(PictureFolder(path), list);
  // Usually the scan has listed the path already and this only finds its position; a picture the
  // scan passed over is added here.
  return list.Insert(PICTURE_ENTRY{path, 0, 0});
}

}  // namespace vemo::jotterel
