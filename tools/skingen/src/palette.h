// The one palette of the default skin: dark navy grounds, steel-blue faces, white glyphs and
// the system's orange highlight.
#pragma once

#include "canvas.h"

namespace vemo::skingen::palette {

inline constexpr Rgb kFaceTop = Rgb::FromBytes(74, 122, 186);
inline constexpr Rgb kFaceBottom = Rgb::FromBytes(20, 44, 94);
inline constexpr Rgb kFocusTop = Rgb::FromBytes(36, 92, 168);
inline constexpr Rgb kFocusBottom = Rgb::FromBytes(10, 30, 72);
inline constexpr Rgb kPlateTop = Rgb::FromBytes(56, 98, 156);
inline constexpr Rgb kPlateBottom = Rgb::FromBytes(18, 38, 82);
inline constexpr Rgb kRim = Rgb::FromBytes(130, 176, 232);
inline constexpr Rgb kShadowLine = Rgb::FromBytes(6, 12, 30);
inline constexpr Rgb kOrange = Rgb::FromBytes(255, 180, 0);
inline constexpr Rgb kGlyph = Rgb::FromBytes(244, 248, 255);
inline constexpr Rgb kGlyphAccent = Rgb::FromBytes(255, 190, 40);
inline constexpr Rgb kIconAccent = Rgb::FromBytes(90, 170, 255);
inline constexpr Rgb kPanelRim = Rgb::FromBytes(70, 110, 170);
inline constexpr Rgb kWell = Rgb::FromBytes(6, 12, 28);
// What keyed images usually stand on: their soft edges are blended towards it.
inline constexpr Rgb kMatte = Rgb::FromBytes(24, 46, 92);

}  // namespace vemo::skingen::palette
