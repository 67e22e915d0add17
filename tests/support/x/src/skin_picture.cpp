/*
 * Copies a skin bitmap into a Picture row by row from the top, the order Picture::At indexes, so
 * the result needs no GDI object afterwards.
 */
#include <support/skin_picture.h>

#include <gdi/gdi.h>
#include <skins/vemo_skins.h>

namespace vemo::test {

std::optional<Picture> LoadSkinPicture(const wchar_t* name) {
  HBITMAP bitmap = CVemoSkins::LoadBitmapW(name, 0);
  if (!bitmap) return std::nullopt;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  Picture picture;
  picture.width = info.bmWidth;
  picture.height = info.bmHeight;
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
  }
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return picture;
}

}  // namespace vemo::test
