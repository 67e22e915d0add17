// Translation between X key symbols and the platform's virtual key codes.
#pragma once

#include <X11/Xlib.h>

#include <base/wintypes.h>

namespace vemo::win::x11 {

// 0 when the key has no virtual key code.
UINT VirtualKeyFromKeysym(KeySym sym);
// NoSymbol when the virtual key has no X key symbol.
KeySym KeysymFromVirtualKey(UINT vk);
// X modifier mask for the platform's MOD_ bits.
unsigned ModifierMask(UINT modifiers);

}  // namespace vemo::win::x11
