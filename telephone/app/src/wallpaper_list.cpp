/*
 * Lists the wallpapers and loads one at a time; Enumerate has to come first, because Load refuses
 * to work without its DC and builds paths from its folder.
 */
#include "wallpaper_list.h"

#include <base/vpath.h>
#include <imaging/imaging.h>

#include "folder_names.h"

void CWallpaperList::Enumerate(CDC* dc, const std::wstring& homePath) {
  dc_ = dc;
  folder_ = homePath + L"\\Telephone\\Wallpaper";
  names_ = SortedNamesWithExtension(folder_, L".bmp");
  surface_.Create(dc);
}

bool CWallpaperList::Load(int index) {
  if (index < 0 || index >= GetCount() || !dc_) return false;
  // The index was checked above, and the names are kept without their extension, so it is added
  // back here.
  const auto path = vemo::ResolveVirtualPath(folder_ + L"\\" + names_[static_cast<std::size_t>(index)] + L".bmp");
  if (!path) return false;
  HBITMAP bitmap = vemo::imaging::LoadBitmapFile(*path);
  if (!bitmap) return false;
  surface_.LoadBitmapW(bitmap);  // the surface takes the bitmap over
  return true;
}

std::wstring CWallpaperList::GetName(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return names_[static_cast<std::size_t>(index)];
}
