#include <win/window.h>

#include "gui/draw.h"

void HideMouse() {
  // Only the cursor goes; no click is injected, so nothing on the screen is pressed by it.
  while (ShowCursor(FALSE) >= 0) {
  }
}

void ShowRecognizer(HWND) {}
void HideRecognizer() {}
wchar_t GetRecognizerChar() { return L' '; }
