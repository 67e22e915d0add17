// CStatic: the class library's object for the platform's "STATIC" control. Owner-drawn controls
// derive from it to get a plain child window that leaves its painting and input to them.
#pragma once

#include <controls/static.h>
#include <mfc/wnd.h>

class CStatic : public CWnd {
 public:
  CStatic() = default;
  using CWnd::Create;

  // A child static of parent with the given text, style (WS_CHILD is added) and rectangle.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};
