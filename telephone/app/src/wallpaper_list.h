// The phone view's wallpapers: the names of the pictures in "Telephone\Wallpaper" (sorted, since the
// folder has no order of its own) and the one loaded for drawing.
#pragma once

#include <gui/mem_surface.h>

#include <string>
#include <vector>

class CWallpaperList {
 public:
  // Fills the names from the folder under the home path; the surface is made for `dc`.
  void Enumerate(CDC* dc, const std::wstring& homePath);
  // Loads a picture into the surface; a failed load keeps the previous picture.
  bool Load(int index);
  int GetCount() const { return static_cast<int>(names_.size()); }
  std::wstring GetName(int index) const;
  bool IsLoaded() const { return surface_.GetWidth() > 0; }
  CDC* GetDC() { return surface_.GetDC(); }

 private:
  std::wstring folder_;
  std::vector<std::wstring> names_;
  CMemSurface surface_;
  CDC* dc_ = nullptr;
};
