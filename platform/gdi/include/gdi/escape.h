// Escapes to the display driver. The display of this system has no driver-level features; the
// escapes a program sends are kept (and written to the log with VEMO_LOG=1) so that tests can see
// what was asked, and change nothing on the screen.
#pragma once

#include <gdi/gdidefs.h>

#include <cstdint>
#include <vector>

// The escape's result: 0 for a null device context, a negative input size or input bytes missing,
// else 1 (the escape is accepted and does nothing).
int ExtEscape(HDC hdc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output);

namespace vemo::gdi {

struct EscapeRecord {
  int escape = 0;
  std::vector<std::uint8_t> input;
};

// The escapes this process sent, oldest first.
std::vector<EscapeRecord> RecordedEscapes();
void ClearRecordedEscapes();

}  // namespace vemo::gdi
