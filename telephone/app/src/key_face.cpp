/*
 * Paints one key: the digit centred in the left half, letters to its right, and for key 14 an
 * asterisk drawn with a pen. Null texts are skipped, and the language adds at most one upper line,
 * Hebrew or Cyrillic, above the Latin letters.
 */
#include "key_face.h"

#include <gui/draw.h>
#include <skins/vemo_skins.h>

namespace {

constexpr COLORREF kThirdLineColour = RGB(255, 200, 0);

void DrawLine(CDC& dc, CFont* font, COLORREF colour, const wchar_t* text, RECT box, DWORD format) {
  CFont* old = dc.SelectObject(font);
  dc.SetTextColor(colour);
  DrawAutoText(dc.GetSafeHdc(), text, &box, format);
  dc.SelectObject(old);
}

void DrawAsterisk(CDC& dc, int width, int height, COLORREF colour) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 5, colour);
  CPen* old = dc.SelectObject(&pen);
  // On a key of 120 by 60, x is 30, t is 20 and d is 10: the upright runs from 20 to 40 and both
  // diagonals span 25 to 35 each way.
  const int x = width / 4;
  const int t = height / 3;
  const int d = height / 6;
  dc.MoveTo(x, t);
  dc.LineTo(x, 2 * t);
  dc.MoveTo(x - d + 5, t + 5);
  dc.LineTo(x + d - 5, 2 * t - 5);
  dc.MoveTo(x + d - 5, t + 5);
  dc.LineTo(x - d + 5, 2 * t - 5);
  // The pen is destroyed when this function ends, so it must not stay selected.
  dc.SelectObject(old);
}

}  // namespace

void DrawKeyFace(CDC& dc, int width, int height, const KEY_FACE& face, int language, const KEY_FACE_FONTS& fonts,
                 COLORREF digitColour, COLORREF letterColour) {
  dc.SetBkMode(TRANSPARENT);
  if (face.digit) {
    DrawLine(dc, fonts.digit, digitColour, face.digit, {0, 0, width / 2, height},
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (language == VEMO_LANG_HEBREW && face.hebrew) {
    DrawLine(dc, fonts.letters, kThirdLineColour, face.hebrew, {45, 0, width, height / 2},
             DT_LEFT | DT_BOTTOM | DT_SINGLELINE);  // the text layout reads Hebrew right to left itself
  } else if (language == VEMO_LANG_RUSSIAN && face.cyrillic) {
    DrawLine(dc, fonts.small, kThirdLineColour, face.cyrillic, {45, 0, width, height / 2},
             DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
  }
  if (face.latin) {
    DrawLine(dc, fonts.letters, letterColour, face.latin, {45, height / 2 - 5, width, height},
             DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  if (face.key == 14) DrawAsterisk(dc, width, height, digitColour);
}
