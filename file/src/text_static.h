// CTextStatic: a static text that draws in the font it was given. The platform's static keeps no
// font and draws in the DC's default one, too small to read on the car's screen; the boxes' titles
// and messages need their own large fonts.
#pragma once

#include <mfc/static.h>

class CTextStatic : public CStatic {
 public:
  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnPaint();
  LRESULT OnSetFont(WPARAM wparam, LPARAM lparam);
  LRESULT OnGetFont(WPARAM wparam, LPARAM lparam);

 private:
  HFONT m_hFont = nullptr;  // not owned: the box that owns the static owns its font
};
