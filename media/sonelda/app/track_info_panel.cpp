/*
 * Draws the current track's details into a surface the caller passes in. The texts are stored
 * first and painted by a later Draw, while the time is passed in and painted on its own, so that a
 * tick need not redraw the cover. Changing areas are first copied back from the background
 * surface, because the text is drawn transparently. The row labels are the exception: they are
 * painted into that background, and so survive each restore.
 */
#include "track_info_panel.h"

#include <core/vemocore.h>
#include <imaging/imaging.h>
#include <skins/vemo_skins.h>

#include <base/vpath.h>

#include <algorithm>

#include "layout.h"
#include "sonelda_texts.h"

using namespace vemo::sonelda;

namespace {

constexpr std::size_t kTextChars = 127;  // 128 with the terminator

// Values begin a little right of their row's left edge, so that they do not run into the labels
// that end there.
constexpr int kValueIndent = 8;

RECT Indented(RECT r) {
  r.left += kValueIndent;
  return r;
}

// The artist is cut as well, so a cover's file name is built from at most 127 characters of the
// tag.
std::wstring Cut(const std::wstring& text) { return text.substr(0, std::min(text.size(), kTextChars)); }

void DrawLine(CDC* dc, const std::wstring& text, RECT r, CFont& font, COLORREF colour, UINT format) {
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(colour);
  dc->DrawText(CString(text.c_str()), &r, format);
  dc->SelectObject(old);
}

}  // namespace

CTrackInfoPanel::CTrackInfoPanel() {
  small_.CreateFont(25, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 5, 0x20, L"Arial");
  large_.CreateFont(28, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 5, 0x20, L"Arial");
}

void CTrackInfoPanel::SetTexts(const std::wstring& title, const std::wstring& artist, const std::wstring& info) {
  title_ = Cut(title);
  artist_ = Cut(artist);
  info_ = Cut(info);
}

void CTrackInfoPanel::Restore(CDC* dc, const RECT& r) {
  // Until SetBackground has been called nothing is restored, and new text would be drawn over the
  // old.
  if (background_) dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, background_, r.left, r.top, SRCCOPY);
}

// Tries three places in turn and stops at the first that works: a JPEG in the home folder's Photo,
// a JPEG in the configured photo folder, then a bitmap in the home folder's Photo. False means
// that nothing was drawn.
bool CTrackInfoPanel::DrawCover(CDC* dc) {
  // The artist names a file; a tag must not lead out of the picture folders.
  const std::wstring name = CoverName(artist_);
  if (name.empty()) return false;
  const std::wstring home = CVemoCore::GetHomePath();
  const RECT cover = kCoverRect;
  const std::wstring homeJpg = home + L"\\Photo\\" + name + L".jpg";
  if (CVemoSkins::DrawImage(dc->GetSafeHdc(), &cover, homeJpg.c_str(), nullptr, 0)) return true;

  wchar_t folder[MAX_PATH] = {};
  CVemoCore::GetStrParam(L"photo_path", folder, MAX_PATH, L"\\NAND Flash\\Photo");
  const std::wstring photoJpg = std::wstring(folder) + L"\\" + name + L".jpg";
  if (CVemoSkins::DrawImage(dc->GetSafeHdc(), &cover, photoJpg.c_str(), nullptr, 0)) return true;

  // The bitmap is copied as it is, its top-left part the size of the cover.
  const auto bmp = vemo::ResolveAnyPath(home + L"\\Photo\\" + name + L".bmp");
  if (!bmp) return false;
  HBITMAP bitmap = vemo::imaging::LoadBitmapFile(*bmp);
  if (bitmap == nullptr) return false;
  CDC source;
  source.CreateCompatibleDC(dc);
  // The old object must be selected back before the bitmap is deleted, as GDI does not delete a
  // bitmap that is still selected into a DC.
  HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), bitmap);
  dc->BitBlt(cover.left, cover.top, cover.right - cover.left, cover.bottom - cover.top, &source, 0, 0, SRCCOPY);
  ::SelectObject(source.GetSafeHdc(), old);
  ::DeleteObject(bitmap);
  return true;
}

void CTrackInfoPanel::Draw(CDC* dc) {
  Restore(dc, kTrackPanelRect);
  // The result is not needed: without a cover, the background just restored stays visible.
  DrawCover(dc);
  const UINT line = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  DrawLine(dc, title_, Indented(kValueRows[0]), small_, valueColour_, line);
  DrawLine(dc, artist_, Indented(kValueRows[1]), small_, valueColour_, line);
  Restore(dc, kInfoRect);
  // The info text wraps over several lines, unlike the title and artist, which stay on one line
  // and end in an ellipsis when too long.
  DrawLine(dc, info_, kInfoRect, large_, infoColour_, DT_LEFT | DT_WORDBREAK);
}

void CTrackInfoPanel::DrawTime(CDC* dc, const std::wstring& text) {
  Restore(dc, kValueRows[2]);
  DrawLine(dc, text, Indented(kValueRows[2]), small_, valueColour_,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void CTrackInfoPanel::DrawLabels(CDC* background, const std::wstring labels[3]) {
  for (int i = 0; i < 3; ++i) {
    // Each label shares its value row's top and bottom and is right-aligned to end at x = 90, so
    // the two line up.
    const RECT r{10, kValueRows[i].top, 90, kValueRows[i].bottom};
    DrawLine(background, labels[i], r, small_, labelColour_, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
}
