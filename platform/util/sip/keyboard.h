// What a tap on the keyboard does: the current layout, shift, and the pinyin composition of the
// Chinese layout; typed text and keys go to a sink (the focused window of the foreground program).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <base/wintypes.h>

#include "layout.h"
#include "pinyin.h"

namespace vemo::sip {

class SipSink {
 public:
  virtual ~SipSink() = default;
  virtual void TypeChar(wchar_t ch) = 0;
  // A key that the receiver turns into its own action or character (VK_BACK, VK_RETURN).
  virtual void TypeKey(UINT vk) = 0;
};

class SipKeyboard {
 public:
  enum class Result { kNothing, kRedraw, kHide };

  // Without a pinyin engine the Chinese layout is left out.
  explicit SipKeyboard(std::unique_ptr<PinyinComposer> pinyin);

  SipLayout layout() const { return layout_; }
  const std::vector<SipKey>& keys() const { return keys_; }
  bool shift() const { return shift_; }
  bool HasLayout(SipLayout layout) const { return layout != SipLayout::kChinese || pinyin_ != nullptr; }

  // Switching drops what is being spelled and the shift.
  void SetLayout(SipLayout layout);
  void NextLayout();
  // Forgets the composition and the shift (the keyboard was hidden).
  void Reset();

  Result PressKey(const SipKey& key, SipSink& sink);
  // A tap at a point of the keyboard window: a key, a candidate cell or a page button.
  Result Tap(POINT point, SipSink& sink);
  Result PressCandidate(int cell, SipSink& sink);
  Result Page(int delta);

  std::wstring Composition() const;
  // The candidates of the cells, as many as there are for the current page.
  std::vector<std::wstring> VisibleCandidates() const;
  bool CanPage(int delta) const;

 private:
  bool Composing() const;
  Result PressChar(wchar_t ch, SipSink& sink);
  void CommitBest(SipSink& sink);

  std::unique_ptr<PinyinComposer> pinyin_;
  SipLayout layout_ = SipLayout::kEnglish;
  std::vector<SipKey> keys_;
  bool shift_ = false;
  std::size_t page_ = 0;
};

}  // namespace vemo::sip
