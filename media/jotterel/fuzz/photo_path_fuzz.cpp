// The hand-over file's reader and the picture size probe with any bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "jotterel/photo_path.h"
#include "jotterel/picture_fit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = vemo::jotterel::ParsePhotoPath(std::as_bytes(std::span(data, size)));
  (void)vemo::jotterel::PictureFolder(path);
  if (const auto picture = vemo::jotterel::ProbePictureSize(std::span(data, size))) {
    (void)vemo::jotterel::FitPicture(picture->cx, picture->cy);
  }
  return 0;
}
