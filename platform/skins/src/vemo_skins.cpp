// CVemoSkins: the static face of the skin library over the one SkinLibrary of the process.
#include <skins/vemo_skins.h>

#include <base/vpath.h>
#include <gdi/gdi.h>
#include <imaging/imaging.h>

#include <algorithm>

#include "colour_words.h"
#include "process_host.h"
#include "skin_image.h"
#include "skin_library.h"
#include "time_zones.h"

namespace {

using vemo::skins::SkinLibrary;

// The library's state is per process by nature: which skin and texts this process has loaded.
SkinLibrary& Library() {
  // The library keeps a reference to the host, so the host is built first; statics are destroyed
  // in reverse order, and it also outlives the library.
  static vemo::skins::ProcessHost host;
  static SkinLibrary library(host);
  return library;
}

// Decoded images of this process, so that each is decoded once.
vemo::skins::SkinImageCache& Images() {
  static vemo::skins::SkinImageCache cache;
  return cache;
}

// GradientFill takes 16-bit channels with the 8-bit value in the high byte: 0xF4 becomes 0xF400.
COLOR16 Channel16(BYTE value) { return static_cast<COLOR16>(value << 8); }

}  // namespace

int CVemoSkins::Init() {
  Library().Init();
  return 1;
}

// Each successful load gives a bitmap of its own, which the caller may draw into and must release
// with DeleteObject. A null name, a name the current skin lacks and an undecodable file all give
// null.
HBITMAP CVemoSkins::LoadBitmapW(const wchar_t* name, int /*flag*/) {
  if (!name) return nullptr;
  const auto file = Library().FindImage(name);
  return file ? Images().Load(*file) : nullptr;
}

// The record stays at the same address and is rewritten when the skin changes, so values read
// through a kept pointer can change after a later call.
const SKIN_INFO* CVemoSkins::GetSkinInfo() { return Library().GetSkinInfo(); }

COLORREF CVemoSkins::GetScaleColor(COLORREF colour, float factor) { return vemo::skins::ScaleColour(colour, factor); }

COLORREF CVemoSkins::GetReserveColor(COLORREF colour) { return vemo::skins::ReadableTextColour(colour); }

void CVemoSkins::VerticalGradientFill(HDC dc, const RECT* rect, COLORREF top, COLORREF bottom) {
  // An empty or inverted rectangle draws nothing.
  if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
  TRIVERTEX vertices[2];
  vertices[0].x = rect->left;
  vertices[0].y = rect->top;
  vertices[0].Red = Channel16(GetRValue(top));
  vertices[0].Green = Channel16(GetGValue(top));
  vertices[0].Blue = Channel16(GetBValue(top));
  vertices[1].x = rect->right;
  vertices[1].y = rect->bottom;
  vertices[1].Red = Channel16(GetRValue(bottom));
  vertices[1].Green = Channel16(GetGValue(bottom));
  vertices[1].Blue = Channel16(GetBValue(bottom));
  // The mesh names the two vertices by index as opposite corners; in vertical mode the colour runs
  // from the y of the first to the y of the second.
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

// The path is resolved directly, past the skin's image index and the cache of decoded images. The
// picture is stretched to the rectangle without regard to its proportions; the result is 1 when
// drawn, else 0.
int CVemoSkins::DrawImage(HDC dc, const RECT* rect, const wchar_t* path, void* /*reserved*/, int /*flags*/) {
  if (!dc || !rect || !path) return 0;
  const auto file = vemo::ResolveAnyPath(path);
  if (!file) return 0;
  return vemo::imaging::DrawImageFile(dc, *rect, *file, vemo::imaging::Fit::Stretch) ? 1 : 0;
}

// The text stays valid after a change of language, since loaded tables are kept; an unknown id
// gives an empty text, not null.
const wchar_t* CVemoSkins::GetString(int id) { return Library().GetString(id); }

VEMO_LANG CVemoSkins::GetLanguage() { return Library().GetLanguage(); }

void CVemoSkins::SetLanguage(VEMO_LANG language) { Library().SetLanguage(language); }

// The index counts from 0 while the store holds the folder number, so index 1 is stored as 2. An
// index without a skin folder changes nothing.
void CVemoSkins::SetSkin(int index) { Library().SetSkin(index); }

int CVemoSkins::GetTimeZoneCount() { return static_cast<int>(vemo::skins::TimeZones().size()); }

int CVemoSkins::GetTimeZoneIndex() { return Library().GetTimeZoneIndex(); }

int CVemoSkins::GetTimeZoneStringID(int index) {
  const auto zones = vemo::skins::TimeZones();
  // GetTimeZoneIndex can return -1 when no entry fits the host's zone; passed on to here, that
  // gives 0, which is no zone's label.
  if (index < 0 || index >= static_cast<int>(zones.size())) return 0;
  return zones[index].stringId;
}

void CVemoSkins::SetTimeZone(int index) { Library().SetTimeZone(index); }

const wchar_t* GetString(int id) { return Library().GetString(id); }

const wchar_t* GetFormatString(int id, const char* conversions) {
  // A string_view must not be built from a null pointer, so null is read as a format that takes no
  // arguments.
  return Library().GetFormatString(id, conversions ? conversions : "");
}
