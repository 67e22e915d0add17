// Util's on-screen keyboard: one keyboard for the whole session, kept by its own small program
// that the first call starts. It stays above every window, never takes activation and types into
// the focused window of the foreground program. The program lies next to this library
// (VEMO_SIP_PROGRAM names another).
#pragma once

#include <base/wintypes.h>

// The skin library's language id (skins/vemo_skins.h).
enum VEMO_LANG : int;

// Non-zero while the keyboard is shown.
using SIP_STATE = int;

// Shows the keyboard with the layout for the language (English for a language without one), at the
// bottom of the screen, or at its top when the bottom would hide the focused window of the
// foreground program. Non-zero when the keyboard is shown.
BOOL SipShowCorrectIM(VEMO_LANG language);
// Shows the keyboard with its next layout.
BOOL SipShowNextIM();
// Hides the keyboard; a keyboard that was never started is left so.
BOOL SipHideIM();
SIP_STATE SipGetState();
