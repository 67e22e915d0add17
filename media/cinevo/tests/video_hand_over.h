// The video list Manager leaves for the player before it starts it or sends code 27, written into a
// test's private root.
#pragma once

#include <base/archive.h>
#include <support/scoped_session.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vemo::cinevo::testing {

inline std::filesystem::path HandOverFile(const test::ScopedSession& session) {
  return session.HostPath("NAND Flash/Video/Video.list");
}

// A list of `paths` (virtual paths), its three closing numbers zero.
inline void HandOver(const test::ScopedSession& session, const std::vector<std::wstring>& paths) {
  ArchiveWriter writer;
  writer.WriteString(L"Vemo Play List Version 1.3");
  for (const auto& path : paths) writer.WriteString(path);
  writer.WriteString(L"_end_of_playlist_");
  for (int i = 0; i < 3; ++i) writer.WriteLong(0);
  const auto& bytes = writer.Bytes();
  session.WriteFile("NAND Flash/Video/Video.list",
                    std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace vemo::cinevo::testing
