/*
 * Keeps a picture in a memory DC, held either by a bitmap made here or by one handed to
 * LoadBitmapW, which the surface then owns. Create must come before LoadBitmapW, since it makes
 * the DC that the bitmap is selected into. initialBitmap_ remembers what the DC held at first, and
 * Release puts it back so that the others can be deleted. SaveToBmp reads the pixels back out of
 * the DC.
 */
#include "gui/mem_surface.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include <base/atomic_file.h>
#include <base/vpath.h>

#include "ask.h"

void CMemSurface::Create(CDC* dc) {
  if (!dc) return;
  Release();
  dc_.CreateCompatibleDC(dc);
}

void CMemSurface::Create(CDC* dc, int width, int height) {
  if (!dc) return;
  Release();
  dc_.CreateCompatibleDC(dc);
  bitmap_.CreateCompatibleBitmap(dc, width, height);
  initialBitmap_ = reinterpret_cast<HBITMAP>(dc_.SelectObject(static_cast<HGDIOBJ>(bitmap_.m_hObject)));
  width_ = width;
  height_ = height;
}

void CMemSurface::LoadBitmapW(HBITMAP bitmap) {
  if (!bitmap) return;
  HBITMAP displaced = reinterpret_cast<HBITMAP>(dc_.SelectObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  // The first bitmap displaced is the DC's own and is kept for Release. Later ones were loaded
  // here and are deleted, except the one bitmap_ owns.
  if (!initialBitmap_) {
    initialBitmap_ = displaced;
  } else if (displaced && displaced != initialBitmap_ && reinterpret_cast<HGDIOBJ>(displaced) != bitmap_.m_hObject) {
    ::DeleteObject(displaced);
  }
  BITMAP info{};
  if (::GetObject(bitmap, sizeof info, &info) == static_cast<int>(sizeof info)) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
  }
}

void CMemSurface::Release() {
  // A bitmap cannot be deleted while selected, so the DC's own goes back in first.
  if (dc_.GetSafeHdc() && initialBitmap_) {
    HBITMAP displaced = reinterpret_cast<HBITMAP>(dc_.SelectObject(reinterpret_cast<HGDIOBJ>(initialBitmap_)));
    if (displaced && reinterpret_cast<HGDIOBJ>(displaced) != bitmap_.m_hObject) ::DeleteObject(displaced);
  }
  initialBitmap_ = nullptr;
  dc_.DeleteDC();
  bitmap_.DeleteObject();
}

namespace {

// Writes the lowest byte first: 54 in 4 bytes becomes 36 00 00 00 in hex.
void PutLE(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void CMemSurface::SaveToBmp(const CString& path) {
  const auto host = vemo::ResolveAnyPath(path.str());
  if (!host) return;
  std::error_code ec;
  if (std::filesystem::exists(*host, ec)) {
    CString question;
    question.Format(L"File:%s already existing, over write it?", path.GetString());
    if (!gui::AskYesNo(question, L"File existing")) return;
  }
  const int w = width_ > 0 ? width_ : 0, h = height_ > 0 ? height_ : 0;
  // Four bytes a pixel need no row padding: 10 by 5 pixels take 200 bytes, and 254 with the 54
  // bytes of headers.
  const auto pixelBytes = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h) * 4u;
  std::string bmp;
  bmp.reserve(54 + pixelBytes);
  bmp += "BM";
  PutLE(bmp, pixelBytes + 54, 4);
  PutLE(bmp, 0, 4);
  PutLE(bmp, 54, 4);
  PutLE(bmp, 40, 4);
  PutLE(bmp, static_cast<std::uint32_t>(w), 4);
  PutLE(bmp, static_cast<std::uint32_t>(-h), 4);  // negative height: rows from the top down
  PutLE(bmp, 1, 2);
  PutLE(bmp, 32, 2);
  bmp.append(24, '\0');  // no compression, image size, resolutions, colour counts
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = dc_.GetPixel(x, y);
      // The format stores blue first, the reverse of COLORREF's byte order.
      bmp.push_back(static_cast<char>(GetBValue(c)));
      bmp.push_back(static_cast<char>(GetGValue(c)));
      bmp.push_back(static_cast<char>(GetRValue(c)));
      bmp.push_back('\0');
    }
  }
  vemo::SaveFileAtomically(*host, bmp);
}
