/*
 * Translates keys in both directions by testing contiguous ranges first and then scanning one
 * shared table, which serves key events one way and hot keys and sent keys the other.
 */
#include "keymap.h"

#include <X11/keysym.h>

#include <win/messages.h>

namespace vemo::win::x11 {
namespace {

struct KeyPair {
  KeySym sym;
  UINT vk;
};

// Row order matters: the reverse lookup takes the first row with a given code, so VK_RETURN gives
// XK_Return rather than XK_KP_Enter, and VK_SHIFT gives XK_Shift_L.
constexpr KeyPair kSpecialKeys[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB},           {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},  {XK_space, VK_SPACE},       {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_End, VK_END},        {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},    {XK_Down, VK_DOWN},         {XK_Delete, VK_DELETE},     {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},  {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
};

}  // namespace

UINT VirtualKeyFromKeysym(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<UINT>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<UINT>(sym);
  if (sym >= XK_0 && sym <= XK_9) return static_cast<UINT>(sym);
  // Keypad digits share the codes of the main digits, so XK_KP_5 becomes '5', which translates
  // back to XK_5.
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<UINT>('0' + (sym - XK_KP_0));
  if (sym >= XK_F1 && sym <= XK_F12) return static_cast<UINT>(VK_F1 + (sym - XK_F1));
  for (const KeyPair& k : kSpecialKeys) {
    if (k.sym == sym) return k.vk;
  }
  return 0;
}

KeySym KeysymFromVirtualKey(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return XK_F1 + (vk - VK_F1);
  for (const KeyPair& k : kSpecialKeys) {
    if (k.vk == vk) return k.sym;
  }
  return NoSymbol;
}

// Bits combine, so MOD_CONTROL | MOD_ALT gives ControlMask | Mod1Mask; bits not tested here are
// dropped.
unsigned ModifierMask(UINT modifiers) {
  unsigned mask = 0;
  if (modifiers & MOD_SHIFT) mask |= ShiftMask;
  if (modifiers & MOD_CONTROL) mask |= ControlMask;
  if (modifiers & MOD_ALT) mask |= Mod1Mask;
  if (modifiers & MOD_WIN) mask |= Mod4Mask;
  return mask;
}

}  // namespace vemo::win::x11
