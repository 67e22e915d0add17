// The home and profile folders.
#include <core/vemocore.h>

#include "coredata.h"
#include "sharedtext.h"

#include <base/vpath.h>

#include <filesystem>
#include <string>

using namespace vemo::core;

namespace {

constexpr std::wstring_view kDefaultHomePath = L"\\Vemo";
constexpr std::wstring_view kProfileFolder = L"\\NAND FLASH\\Profile";

std::wstring HomePath() {
  std::wstring home = LoadSharedText(Shared().homePath);
  if (home.empty()) home = kDefaultHomePath;
  return home;
}

void EnsureFolder(std::wstring_view virtualPath) {
  const auto host = vemo::ResolveVirtualPath(virtualPath);
  std::error_code error;
  if (host) std::filesystem::create_directories(*host, error);
}

}  // namespace

void CVemoCore::SetHomePath(const wchar_t* path) {
  if (path != nullptr) StoreSharedText(Shared().homePath, path);
}

const wchar_t* CVemoCore::GetHomePath() {
  // Per thread, so that two threads asking at once do not overwrite each other's answer.
  thread_local std::wstring home;
  home = HomePath();
  return home.c_str();
}

void CVemoCore::GetPath(wchar_t* out, const wchar_t* name, int where) { GetPath(out, MAX_PATH, name, where); }

void CVemoCore::GetPath(wchar_t* out, int outChars, const wchar_t* name, int where) {
  if (out == nullptr || outChars < 1) return;
  if (name == nullptr) return;
  std::wstring result;
  if (where != 0) {
    result = name[0] == L'\\' ? std::wstring(name) : HomePath() + L"\\" + name;
  } else {
    EnsureFolder(kProfileFolder);
    result = std::wstring(kProfileFolder) + L"\\" + name;
  }
  // A cut path would name some other file: give nothing instead.
  if (result.size() > static_cast<std::size_t>(outChars - 1)) result.clear();
  result.copy(out, result.size());
  out[result.size()] = L'\0';
}
