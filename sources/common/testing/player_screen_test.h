// The screen that Dockel and Vantis share, as their screen tests probe it: where a button, a list
// row and a mode icon are, where the browser's outline and the playing glyph show, and the skin's
// colours they are drawn in.
#pragma once

#include <sources/player_screen.h>

#include <span>

#include "source_screen.h"

namespace vemo::test {

class PlayerScreenTest : public SourceScreenTest {
 protected:
  explicit PlayerScreenTest(std::span<const sources::ButtonPlace> buttons) : buttons_(buttons) {}

  // The middle of a button's face in the default skin.
  POINT ButtonCentre(UINT id) const {
    for (const sources::ButtonPlace& b : buttons_) {
      if (b.id == id) return {b.at.x + 48, b.at.y + 43};
    }
    return {0, 0};
  }
  static POINT InList(int x, int y) { return {sources::kListAt.x + x, sources::kListAt.y + y}; }
  static RECT IconRect(POINT at) { return {at.x, at.y, at.x + sources::kIconSize, at.y + sources::kIconSize}; }
  // The list's outline along its bottom edge, where the panel shows only background.
  static constexpr POINT kListBottom{sources::kListAt.x + sources::kListWidth / 2,
                                     sources::kListAt.y + sources::kListHeight - 1};
  // The state glyph's middle, left of the state line.
  static constexpr POINT kPlayingGlyph{sources::kStateLine.left - 25,
                                       (sources::kStateLine.top + sources::kStateLine.bottom) / 2};

  COLORREF Info() const { return CVemoSkins::GetSkinInfo()->crInfoText; }
  COLORREF Text() const { return CVemoSkins::GetSkinInfo()->crPopupText; }
  HWND Window() const { return CVemoCore::GetAppMainWnd(APP_ID_PLAYER_DOCK); }
  bool BrowserShown(const Shot& shot) const { return Near(shot.At(kListBottom.x, kListBottom.y), Info(), 60); }

 private:
  std::span<const sources::ButtonPlace> buttons_;
};

}  // namespace vemo::test
