// Draws a keypad key's printing onto one of its skin images.
#pragma once

#include <mfc/dc.h>
#include <mfc/gdiobj.h>

#include "keypad_layout.h"

struct KEY_FACE_FONTS {
  CFont* digit;    // Arial 56
  CFont* letters;  // Arial 30: Latin and Hebrew
  CFont* small;    // Arial 24, 7 wide: Cyrillic
};

// The digit in the left half, the Latin letters from x 45 below the middle, for Hebrew (language
// 16) or Russian (4) a third line above them in amber, and the asterisk on the '*' key.
void DrawKeyFace(CDC& dc, int width, int height, const KEY_FACE& face, int language, const KEY_FACE_FONTS& fonts,
                 COLORREF digitColour, COLORREF letterColour);
