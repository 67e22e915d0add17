// CButtonGroup: up to twelve window-less launcher buttons that share fonts, a text colour and a
// style, each configured from a button record.
#pragma once

#include <manager/home/button_record.h>
#include <manager/home/image_button.h>

#include <array>
#include <memory>

class CButtonGroup {
 public:
  static constexpr int kMaxButtons = 12;

  CButtonGroup();
  CButtonGroup(const CButtonGroup&) = delete;
  CButtonGroup& operator=(const CButtonGroup&) = delete;

  // Adds an entry; ignored beyond twelve.
  void AddId(UINT id);
  // Creates the entries' buttons, the n-th at rects[n], owned by owner.
  void CreateButtons(HWND owner, const RECT* rects, int count);
  // Configures the entry with this id (nothing when none has it). Function -1 hides the button and
  // moves its control id up by 1000 so that it never sends a command; otherwise the images come
  // from the skin, and the caption from the skin text when the group draws text.
  void SetButton(UINT id, int function, const wchar_t* bitmap, const wchar_t* focusBitmap, int stringId, int flag = 0);
  void SetButton(UINT id, const vemo::home::ButtonRecord& record);

  CImageButton* FindById(UINT id);
  CImageButton* GetAt(int index);
  int GetCount() const { return count_; }
  // The launcher function of the entry whose button has this control id, or -1.
  int GetFunction(UINT id) const;
  // The entry's own id (as added), whatever its button's control id became.
  UINT GetEntryId(int index) const;

  void SetTextColor(COLORREF colour);
  // Makes the two fonts: one for Chinese (language 1), one for the others.
  void CreateFonts(const wchar_t* face, int height, int chineseHeight, int weight = 400);
  // Picks the font of the language for every button.
  void SetLanguage(int language);
  // Buttons show their own text (the skin text of their record).
  void SetDrawText(bool drawText) { drawText_ = drawText; }
  void SetStyle(DWORD style);
  void SetBkDC(CDC* dc);

  void Draw(CDC* dc);
  // Every button sees every mouse event.
  bool OnLButtonDown(POINT point);
  bool OnLButtonUp(POINT point);

 private:
  struct Entry {
    UINT id = 0;
    int function = vemo::home::kFunctionHidden;
    int stringId = 0;
    std::unique_ptr<CImageButton> button;
  };
  CFont* CurrentFont();

  std::array<Entry, kMaxButtons> entries_;
  int count_ = 0;
  CFont font_;
  CFont chineseFont_;
  bool fontsMade_ = false;
  int language_ = 0;
  COLORREF textColour_ = RGB(0xFF, 0xFF, 0xC8);  // 0xC8FFFF
  bool drawText_ = false;
  DWORD style_ = 0;
  CDC* bkDC_ = nullptr;
};
