// CImageButton: a launcher button without a window of its own. It draws itself into its owner's
// context and reports a tap as WM_COMMAND(control id, 0) posted to the owner.
#pragma once

#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <mfc/gdiobj.h>
#include <mfc/geometry.h>

#include <string>

// State bits.
inline constexpr UINT IBSTATE_PRESSED = 0x1;
inline constexpr UINT IBSTATE_FOCUSED = 0x10;

class CImageButton {
 public:
  static constexpr int kMaxText = 127;

  CImageButton() = default;
  CImageButton(const CImageButton&) = delete;
  CImageButton& operator=(const CImageButton&) = delete;

  // The text is cut to 127 characters. The owner receives the commands and is asked to repaint the
  // button's rectangle when its look changes; it may be null.
  void Create(const wchar_t* text, HWND owner, UINT id, const RECT& rect);
  void SetText(const wchar_t* text);
  void SetFont(CFont* font) { font_ = font; }
  void SetTextColor(COLORREF colour) { textColour_ = colour; }
  void SetPressedTextColor(COLORREF colour) { pressedTextColour_ = colour; }
  void SetBkColor(COLORREF colour) { bkColour_ = colour; }
  void SetBkDC(CDC* dc) { bkDC_ = dc; }
  void SetStyle(DWORD style) { style_ = style; }
  void SetVisible(bool visible);
  void SetFocus(bool focused);
  void SetId(UINT id) { id_ = id; }
  void SetStringId(int stringId) { stringId_ = stringId; }
  void SetBorderWidth(int width) { borderWidth_ = width; }
  // Takes both bitmaps over (either may be null). The image size is the normal bitmap's; with
  // CBSTYLE_TEXTBAND the button keeps its rectangle and the image sits above the band.
  void SetBitmaps(HBITMAP normal, HBITMAP focus);

  // Draws the button at its rectangle into dc (the owner's coordinates). Nothing when hidden.
  void Draw(CDC* dc);

  // Mouse and keys in the owner's coordinates. Each returns true when the look changed.
  bool OnLButtonDown(POINT point);
  bool OnLButtonUp(POINT point);
  // Enter posts the command unless CBSTYLE_NOENTER. True when it did.
  bool OnKeyDown(UINT key);

  UINT GetId() const { return id_; }
  int GetStringId() const { return stringId_; }
  const CRect& GetRect() const { return rect_; }
  const std::wstring& GetText() const { return text_; }
  DWORD GetStyle() const { return style_; }
  bool IsVisible() const { return visible_; }
  bool IsPressed() const { return (state_ & IBSTATE_PRESSED) != 0; }
  bool IsFocused() const { return (state_ & IBSTATE_FOCUSED) != 0; }
  bool HasImage() const { return normal_.GetHandle() != nullptr; }
  bool HasFocusImage() const { return focus_.GetHandle() != nullptr; }
  int GetTextBandHeight() const { return textBandHeight_; }

 private:
  void DrawText(CDC* dc);
  void Draw3DBorder(CDC* dc);
  void DrawRoundBorder(CDC* dc);
  void PostCommand() const;
  void Repaint() const;
  // Where the image goes: centred in the rectangle, above the text band.
  CRect TextRect() const;

  std::wstring text_;
  HWND owner_ = nullptr;
  UINT id_ = 0;
  CRect rect_;
  CSize imageSize_;
  COLORREF bkColour_ = RGB(0xC0, 0xC0, 0xC0);
  COLORREF textColour_ = RGB(0, 0, 0);
  COLORREF pressedTextColour_ = RGB(0xFF, 0xFF, 0x00);  // 0x00FFFF
  COLORREF frameColour_ = RGB(0xFF, 0xFF, 0xFF);
  COLORREF transColour_ = RGB(0xFF, 0x00, 0xFF);
  CDC* bkDC_ = nullptr;
  CFont* font_ = nullptr;
  DWORD style_ = 0;
  UINT state_ = 0;
  bool visible_ = true;
  int borderWidth_ = 3;
  int textBandHeight_ = 0;
  CMemSurface normal_;
  CMemSurface focus_;
  int stringId_ = 0;
};
