// The audio player's play-list files: reading (lists may include lists), saving atomically, and
// saving under a new name made from the first titles.
#include <media_engine/audio_engine.h>
#include <media_engine/play_list_file.h>

#include <base/atomic_file.h>
#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

bool ReadWholeFile(const wchar_t* path, std::vector<std::byte>& out) {
  const auto host = vemo::ResolveAnyPath(std::wstring_view(path));
  if (!host) return false;
  std::ifstream stream(*host, std::ios::binary);
  if (!stream) return false;
  // A play list is paths only; anything much bigger is not one.
  constexpr std::streamoff kLargest = 64 << 20;
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  if (size < 0 || size > kLargest) return false;
  stream.seekg(0);
  out.resize(static_cast<std::size_t>(size));
  stream.read(reinterpret_cast<char*>(out.data()), size);
  out.resize(static_cast<std::size_t>(stream.gcount()));
  return true;
}

// A title's characters that may stand in a file name.
std::wstring NamePart(const wchar_t* title, std::size_t count) {
  std::wstring part;
  for (std::size_t i = 0; i < count && title[i] != L'\0'; ++i) {
    const wchar_t c = title[i];
    const bool unsafe = c < 0x20 || c == 0x7F || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
    part.push_back(unsafe ? L'_' : c);
  }
  return part;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int CAudioEngine::LoadPlayList(const wchar_t* path) {
  // A list read through AddFile is part of that batch already.
  if (batch_depth_ == 0) tag_context_ = TagContext::Current();
  ++batch_depth_;
  const int result = LoadPlayListAt(path, 0);
  --batch_depth_;
  return result;
}

int CAudioEngine::LoadPlayListAt(const wchar_t* path, int depth) {
  if (path == nullptr) return 0;
  std::wstring folded(path);
  vemo::FoldCase(folded);
  // Lists that include each other, or a chain too deep, end here.
  if (depth > kMaxPlayListDepth ||
      std::find(loading_lists_.begin(), loading_lists_.end(), folded) != loading_lists_.end()) {
    return GetCount() > 0 ? 1 : 0;
  }
  std::vector<std::byte> bytes;
  if (!ReadWholeFile(path, bytes)) return 0;
  const PlayListContent content = ParsePlayList(bytes);
  const bool appending = !tracks_.empty();
  loading_lists_.push_back(folded);
  tracks_.reserve(tracks_.size() + content.paths.size());
  folded_paths_.reserve(folded_paths_.size() + content.paths.size());
  for (const std::wstring& entry : content.paths) {
    if (vemo::EqualsNoCase(entry, path)) continue;
    AddFileAt(entry.c_str(), depth);
  }
  loading_lists_.pop_back();
  // Added to a list already playing, the list's own place and mode do not replace the player's.
  if (!appending && depth == 0) {
    if (content.values_read >= 1) index_ = content.index >= 0 && content.index < GetCount() ? content.index : 0;
    if (content.version == 13 && content.values_read == 3) {
      resume_seconds_ = std::max(0, content.seconds);
      const int mode = content.mode;
      mode_ = mode >= PLAY_MODE_NORMAL && mode <= PLAY_MODE_SHUFFLE ? static_cast<PLAY_MODE>(mode) : PLAY_MODE_NORMAL;
      if (mode_ == PLAY_MODE_SHUFFLE) SeedShuffle();
    }
  }
  return GetCount() > 0 ? 1 : 0;
}

int CAudioEngine::LoadLastList() { return LoadPlayList(JoinPath(audio_folder_, kLastListName).c_str()); }

bool CAudioEngine::SavePlayList(const wchar_t* path, int index, int seconds, int mode) {
  if (path == nullptr || tracks_.empty()) return false;
  std::vector<std::wstring> paths;
  paths.reserve(tracks_.size());
  for (const TRACK_INFO& track : tracks_) paths.emplace_back(track.path);
  const std::vector<std::byte> bytes = EncodePlayList(paths, index, seconds, mode);
  return vemo::SaveVirtualFileAtomically(std::wstring_view(path), bytes);
}

bool CAudioEngine::SaveLastList() {
  const std::wstring path = JoinPath(audio_folder_, kLastListName);
  return SavePlayList(path.c_str(), index_, GetPosition(), mode_);
}

std::wstring CAudioEngine::SavePlayListAs() {
  if (tracks_.empty()) return {};
  std::wstring name = L"List";
  for (std::size_t i = 0; i < tracks_.size() && i < 4; ++i) name += L"_" + NamePart(tracks_[i].title, 8);
  std::wstring path = JoinPath(audio_folder_, name + L".lst");
  for (int n = 1; Exists(path); ++n) {
    if (n > 9999) return {};
    path = JoinPath(audio_folder_, name + L"(" + std::to_wstring(n) + L").lst");
  }
  if (!SavePlayList(path.c_str(), 0, 0, 0)) return {};
  host_.ShowInfo(host_.GetText(IDS_LIST_SAVED).c_str(), path.c_str());
  return path;
}
