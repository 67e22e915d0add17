// Drawing functions shared by every skinned screen.
#pragma once

#include <mfc/dc.h>

// Draws text with DrawText's format, shrinking the DC's font until a single line fits the rectangle.
void DrawAutoText(HDC hdc, const wchar_t* text, RECT* rect, DWORD format);
// A drawn radio button and check box: the mark in a square of the rectangle's height at its left,
// the text beside it. The last argument of DrawRadioButton is ignored.
void DrawRadioButton(CDC* dc, CRect& rect, const wchar_t* text, CFont* font, int check, int);
void DrawCheckButton(CDC* dc, CRect& rect, const wchar_t* text, CFont* font, int check);
// Hides the cursor so that no pointer shows on the touch screen.
void HideMouse();

// The handwriting recogniser is not part of this system: these do nothing.
void ShowRecognizer(HWND window);
void HideRecognizer();
wchar_t GetRecognizerChar();
