// Reading and saving the engine's files in the profile folder. Saves are atomic.
#pragma once

#include <base/atomic_file.h>
#include <base/vpath.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace phone_files {

// Returns nullopt when the path does not resolve or the file does not open; an empty file gives an
// empty vector instead, so callers can tell the two apart.
inline std::optional<std::vector<std::byte>> Read(const std::wstring& path) {
  const auto host = vemo::ResolveAnyPath(path);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(bytes.size());
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

inline bool Save(const std::wstring& path, std::span<const std::byte> data) {
  return vemo::SaveVirtualFileAtomically(path, data);
}

}  // namespace phone_files
