/*
 * Looks for a picture beside the running executable, trying the bare name and then each ending
 * until a file loads.
 */
#include "program_bitmap.h"

#include <filesystem>
#include <system_error>

#include <imaging/imaging.h>

namespace vemo::gui {

HBITMAP LoadProgramBitmap(const wchar_t* name) {
  if (!name || !*name) return nullptr;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  const std::filesystem::path base = exe.parent_path() / std::filesystem::path(name).filename();
  for (const wchar_t* ending : {L"", L".bmp", L".png"}) {
    std::filesystem::path path = base;
    path += ending;
    if (std::filesystem::is_regular_file(path, error)) {
      // A file that exists but does not load is passed over for the next ending.
      if (HBITMAP bitmap = imaging::LoadBitmapFile(path)) return bitmap;
    }
  }
  return nullptr;
}

}  // namespace vemo::gui
