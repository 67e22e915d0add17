/*
 * Turns taps into typed characters, keys and layout changes. Tap finds what lies under a point and
 * hands it to PressKey, PressCandidate or Page. In the Chinese layout, letters collect in the
 * pinyin composer and reach the sink only when they are committed or chosen. The Result tells the
 * caller whether to repaint or hide. page_ belongs to the current candidates, so it goes back to 0
 * when they change.
 */
#include "keyboard.h"

#include <base/wintypes.h>
#include <win/messages.h>

namespace vemo::sip {

namespace {

void TypeText(const std::wstring& text, SipSink& sink) {
  for (wchar_t ch : text) sink.TypeChar(ch);
}

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

SipKeyboard::SipKeyboard(std::unique_ptr<PinyinComposer> pinyin) : pinyin_(std::move(pinyin)) {
  keys_ = KeysOf(layout_);
}

// A layout that is not available becomes English, so the Chinese layout is current only while
// pinyin_ is set; PressChar relies on that.
void SipKeyboard::SetLayout(SipLayout layout) {
  if (!HasLayout(layout)) layout = SipLayout::kEnglish;
  Reset();
  layout_ = layout;
  keys_ = KeysOf(layout_);
}

void SipKeyboard::NextLayout() {
  // The loop ends because only the Chinese layout can be missing: without pinyin, Hebrew is
  // followed by English.
  SipLayout next = sip::NextLayout(layout_);
  while (!HasLayout(next)) next = sip::NextLayout(next);
  SetLayout(next);
}

void SipKeyboard::Reset() {
  shift_ = false;
  page_ = 0;
  if (pinyin_) pinyin_->Clear();
}

bool SipKeyboard::Composing() const { return layout_ == SipLayout::kChinese && pinyin_ && pinyin_->Composing(); }

// Callers check Composing() first, since pinyin_ is used here without a test. With no candidate
// the plain letters are typed. The text goes out before Clear() empties the spelling.
void SipKeyboard::CommitBest(SipSink& sink) {
  const std::vector<std::wstring> best = pinyin_->Candidates(0, 1);
  TypeText(best.empty() ? std::wstring(pinyin_->Spelling().begin(), pinyin_->Spelling().end()) : best.front(), sink);
  pinyin_->Clear();
  page_ = 0;
}

SipKeyboard::Result SipKeyboard::PressChar(wchar_t ch, SipSink& sink) {
  if (layout_ == SipLayout::kChinese && ch >= L'a' && ch <= L'z') {
    if (!pinyin_->AddLetter(static_cast<char>(ch))) return Result::kNothing;
    page_ = 0;
    return Result::kRedraw;
  }
  // A digit or punctuation mark ends the spelling, so the best candidate is typed ahead of it.
  if (Composing()) CommitBest(sink);
  if (shift_) {
    sink.TypeChar(ShiftedChar(ch));
    shift_ = false;  // one letter, as a touch keyboard's shift does
    return Result::kRedraw;
  }
  sink.TypeChar(ch);
  // In the Chinese layout a commit may just have emptied the candidate row.
  return layout_ == SipLayout::kChinese ? Result::kRedraw : Result::kNothing;
}

SipKeyboard::Result SipKeyboard::PressKey(const SipKey& key, SipSink& sink) {
  switch (key.kind) {
    case SipKeyKind::kChar: return PressChar(key.ch, sink);
    case SipKeyKind::kSpace:
      if (Composing()) {
        CommitBest(sink);
        return Result::kRedraw;
      }
      return PressChar(L' ', sink);
    case SipKeyKind::kShift:
      if (!HasShift(layout_)) return Result::kNothing;
      shift_ = !shift_;
      return Result::kRedraw;
    case SipKeyKind::kBack:
      if (Composing()) {
        pinyin_->Backspace();
        page_ = 0;
        return Result::kRedraw;
      }
      sink.TypeKey(VK_BACK);
      return Result::kNothing;
    case SipKeyKind::kEnter:
      if (Composing()) {
        // Enter keeps the letters as typed.
        const std::string letters = pinyin_->Spelling();
        TypeText(std::wstring(letters.begin(), letters.end()), sink);
        pinyin_->Clear();
        page_ = 0;
        return Result::kRedraw;
      }
      sink.TypeKey(VK_RETURN);
      return Result::kNothing;
    case SipKeyKind::kNextLayout: NextLayout(); return Result::kRedraw;
    case SipKeyKind::kHide: Reset(); return Result::kHide;
  }
  return Result::kNothing;
}

SipKeyboard::Result SipKeyboard::Tap(POINT point, SipSink& sink) {
  if (const SipKey* key = KeyAt(keys_, point)) return PressKey(*key, sink);
  if (Inside(PagePreviousRect(), point)) return Page(-1);
  if (Inside(PageNextRect(), point)) return Page(1);
  for (int cell = 0; cell < kCandidateCells; ++cell) {
    if (Inside(CandidateRect(cell), point)) return PressCandidate(cell, sink);
  }
  return Result::kNothing;
}

SipKeyboard::Result SipKeyboard::PressCandidate(int cell, SipSink& sink) {
  if (!Composing() || cell < 0 || cell >= kCandidateCells) return Result::kNothing;
  // Cells count from the start of the page: cell 3 on page 2 is candidate 2 * 7 + 3 = 17.
  const std::size_t index = page_ * kCandidateCells + static_cast<std::size_t>(cell);
  if (index >= pinyin_->CandidateCount()) return Result::kNothing;
  // Choose() returns empty text while letters are still open, so nothing is typed until the last
  // choice.
  TypeText(pinyin_->Choose(index), sink);
  page_ = 0;
  return Result::kRedraw;
}

bool SipKeyboard::CanPage(int delta) const {
  if (!Composing()) return false;
  if (delta < 0) return page_ > 0;
  // Seven candidates fill page 0 and give no next page; an eighth does.
  return (page_ + 1) * kCandidateCells < pinyin_->CandidateCount();
}

SipKeyboard::Result SipKeyboard::Page(int delta) {
  if (!CanPage(delta)) return Result::kNothing;
  page_ = delta < 0 ? page_ - 1 : page_ + 1;
  return Result::kRedraw;
}

std::wstring SipKeyboard::Composition() const { return Composing() ? pinyin_->Display() : std::wstring(); }

std::vector<std::wstring> SipKeyboard::VisibleCandidates() const {
  if (!Composing()) return {};
  return pinyin_->Candidates(page_ * kCandidateCells, kCandidateCells);
}

}  // namespace vemo::sip
