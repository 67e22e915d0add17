#include "skinned_buttons.h"

#include <string>

#include <skins/vemo_skins.h>

#include "layout.h"

namespace vemo::controldemo {
namespace {

struct ButtonSpec {
  CCoolButton& button;
  int id;
  const wchar_t* caption;
  const wchar_t* image;
  POINT at;
  DWORD style;
};

// The pressed image, when the skin has one, is the image's name with "_FOCUS".
HBITMAP FocusImage(const wchar_t* image) {
  return CVemoSkins::LoadBitmapW((std::wstring(image) + L"_FOCUS").c_str(), 0);
}

}  // namespace

bool SkinnedButtons::Create(CWnd& parent, CDC* background) {
  captionFont_.CreateFont(-28, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                          L"Arial");
  const COLORREF caption = CVemoSkins::GetSkinInfo()->crPopupText;
  const ButtonSpec specs[] = {
      {text_, kIdCoolText, L"Local", kCoolTextImage, kCoolText, CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE},
      {play_, kIdCoolPlay, L"Play", kCoolPlayImage, kCoolPlay, CBSTYLE_TRANSPARENT},
      {menu_, kIdMenuButton, L"Menu", kMenuButtonImage, kMenuButton, CBSTYLE_TRANSPARENT},
      {dialog_, kIdDialogButton, L"Dialog", kCoolTextImage, kDialogButton, CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE},
  };
  for (const ButtonSpec& spec : specs) {
    // The skin image gives the size; until it arrives the button is an empty square at its place.
    const RECT start{spec.at.x, spec.at.y, spec.at.x + 10, spec.at.y + 10};
    if (!spec.button.Create(spec.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, start, &parent,
                            static_cast<UINT>(spec.id))) {
      return false;
    }
    spec.button.SetCBStyle(spec.style);
    spec.button.SetBkDC(background);
    spec.button.SetTextColor(caption);
    spec.button.SetFont(&captionFont_);
    spec.button.SetPosition(spec.at.x, spec.at.y);
    // Without its normal image a button would not take the pressed one over either.
    if (HBITMAP normal = CVemoSkins::LoadBitmapW(spec.image, 0))
      spec.button.LoadBitmaps(normal, FocusImage(spec.image));
  }
  return true;
}

}  // namespace vemo::controldemo
