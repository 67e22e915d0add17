// CButtonGroup: entries, records and shared looks.
#include <manager/home/button_group.h>
#include <skins/vemo_skins.h>

namespace {

// Applied to the entry's own id, so hiding 1002 twice still gives 2002.
constexpr UINT kHiddenIdOffset = 1000;
constexpr BYTE kGb2312Charset = 134;

}  // namespace

CButtonGroup::CButtonGroup() = default;

void CButtonGroup::AddId(UINT id) {
  if (count_ >= kMaxButtons) return;
  // The button is made together with the entry, so loops up to count_ can use every button pointer
  // without a null check.
  Entry& e = entries_[static_cast<std::size_t>(count_++)];
  e.id = id;
  e.button = std::make_unique<CImageButton>();
}

void CButtonGroup::CreateButtons(HWND owner, const RECT* rects, int count) {
  // Stops at the shorter of the two lists, so rects is never read past count. Entries without a
  // rectangle are not passed to Create.
  for (int i = 0; i < count_ && i < count; ++i) {
    Entry& e = entries_[static_cast<std::size_t>(i)];
    // Passes the entry's own id and an empty caption, so SetButton belongs after this call: it
    // sets the caption and moves the id of a hidden button.
    e.button->Create(L"", owner, e.id, rects[i]);
    e.button->SetTextColor(textColour_);
    e.button->SetStyle(style_);
    e.button->SetBkDC(bkDC_);
    e.button->SetFont(CurrentFont());
  }
}

void CButtonGroup::SetButton(UINT id, int function, const wchar_t* bitmap, const wchar_t* focusBitmap, int stringId,
                             int flag) {
  Entry* entry = nullptr;
  for (int i = 0; i < count_; ++i) {
    // Matches the id given to AddId, not the button's current control id, so an entry that was
    // hidden and moved to 2002 can still be configured as 1002. If two entries share an id, the
    // last one is taken.
    if (entries_[static_cast<std::size_t>(i)].id == id) entry = &entries_[static_cast<std::size_t>(i)];
  }
  if (!entry) return;
  CImageButton& button = *entry->button;
  entry->function = function;
  entry->stringId = stringId;
  button.SetStringId(stringId);
  if (function == vemo::home::kFunctionHidden) {
    // Out of the command range, so that nothing it could still post reaches a handler.
    button.SetVisible(false);
    button.SetId(id + kHiddenIdOffset);
    // Images and caption are left as they were. Showing the entry again goes through the code
    // below, which restores the id and loads everything anew.
    return;
  }
  button.SetId(id);
  button.SetVisible(true);
  HBITMAP normal = bitmap ? CVemoSkins::LoadBitmapW(bitmap, flag) : nullptr;
  HBITMAP focus = focusBitmap ? CVemoSkins::LoadBitmapW(focusBitmap, flag) : nullptr;
  // The button takes over both bitmaps, so they are not deleted here. A null name skips the skin
  // and leaves that image empty.
  button.SetBitmaps(normal, focus);
  // The draw-text setting is read only here, so SetDrawText affects a caption only when called
  // before SetButton.
  button.SetText(drawText_ ? CVemoSkins::GetString(stringId) : L"");
  button.SetFont(CurrentFont());
}

void CButtonGroup::SetButton(UINT id, const vemo::home::ButtonRecord& record) {
  SetButton(id, record.function, record.bitmap, record.focusBitmap, record.stringId, record.flag);
}

CImageButton* CButtonGroup::FindById(UINT id) {
  for (int i = 0; i < count_; ++i) {
    CImageButton* b = entries_[static_cast<std::size_t>(i)].button.get();
    // Compares the current control id: once 1002 is hidden, it is found as 2002 and no longer as
    // 1002.
    if (b->GetId() == id) return b;
  }
  return nullptr;
}

CImageButton* CButtonGroup::GetAt(int index) {
  if (index < 0 || index >= count_) return nullptr;
  return entries_[static_cast<std::size_t>(index)].button.get();
}

int CButtonGroup::GetFunction(UINT id) const {
  for (int i = 0; i < count_; ++i) {
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    if (e.button->GetId() == id) return e.function;
  }
  // The same value as for a hidden entry, so callers need one test for both.
  return vemo::home::kFunctionHidden;
}

UINT CButtonGroup::GetEntryId(int index) const {
  if (index < 0 || index >= count_) return 0;
  return entries_[static_cast<std::size_t>(index)].id;
}

void CButtonGroup::SetTextColor(COLORREF colour) {
  textColour_ = colour;
  for (int i = 0; i < count_; ++i) entries_[static_cast<std::size_t>(i)].button->SetTextColor(colour);
}

void CButtonGroup::CreateFonts(const wchar_t* face, int height, int chineseHeight, int weight) {
  // Buttons keep pointers to these two members, and their addresses do not change when the fonts
  // are made again.
  font_.DeleteObject();
  chineseFont_.DeleteObject();
  font_.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
  chineseFont_.CreateFont(chineseHeight, 0, 0, 0, weight, FALSE, FALSE, FALSE, kGb2312Charset, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
  // Must be set before SetLanguage, because CurrentFont returns null until then and the buttons
  // would get no font.
  fontsMade_ = true;
  SetLanguage(language_);
}

void CButtonGroup::SetLanguage(int language) {
  // Remembered even before the fonts exist, so that CreateFonts can later hand out the right one.
  language_ = language;
  for (int i = 0; i < count_; ++i) entries_[static_cast<std::size_t>(i)].button->SetFont(CurrentFont());
}

CFont* CButtonGroup::CurrentFont() {
  if (!fontsMade_) return nullptr;
  return language_ == VEMO_LANG_CHINESE ? &chineseFont_ : &font_;
}

void CButtonGroup::SetStyle(DWORD style) {
  style_ = style;
  for (int i = 0; i < count_; ++i) entries_[static_cast<std::size_t>(i)].button->SetStyle(style);
}

void CButtonGroup::SetBkDC(CDC* dc) {
  // Stored as a plain pointer and handed to each button. The group does not own the context, so it
  // must outlive its use here.
  bkDC_ = dc;
  for (int i = 0; i < count_; ++i) entries_[static_cast<std::size_t>(i)].button->SetBkDC(dc);
}

void CButtonGroup::Draw(CDC* dc) {
  for (int i = 0; i < count_; ++i) entries_[static_cast<std::size_t>(i)].button->Draw(dc);
}

bool CButtonGroup::OnLButtonDown(POINT point) {
  bool changed = false;
  // The |= evaluates the call for each button even after one reported a change, where || would
  // stop at the first.
  for (int i = 0; i < count_; ++i) changed |= entries_[static_cast<std::size_t>(i)].button->OnLButtonDown(point);
  return changed;
}

bool CButtonGroup::OnLButtonUp(POINT point) {
  bool changed = false;
  // A release must likewise reach the later buttons, since the pressed one may come after another
  // that changed.
  for (int i = 0; i < count_; ++i) changed |= entries_[static_cast<std::size_t>(i)].button->OnLButtonUp(point);
  return changed;
}
