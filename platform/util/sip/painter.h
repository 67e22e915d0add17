// Draws the keyboard: the candidate row, then every key with its caption.
#pragma once

#include <base/wintypes.h>

#include "keyboard.h"

namespace vemo::sip {

// Colours of the keyboard (COLORREF 0x00BBGGRR).
constexpr COLORREF kBackgroundColour = 0x202020;
constexpr COLORREF kKeyColour = 0x505050;
constexpr COLORREF kActiveKeyColour = 0x00B4FF;  // a shift that is on
constexpr COLORREF kCaptionColour = 0xFFFFFF;
constexpr COLORREF kCandidateRowColour = 0x303030;

// Draws the whole keyboard into a DC whose origin is the keyboard's top-left corner.
void PaintKeyboard(HDC hdc, const SipKeyboard& keyboard);

}  // namespace vemo::sip
