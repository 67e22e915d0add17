/*
 * Turns vCard text into typed wide strings held in slots_. ParseVCard clears the object and runs a
 * tokenizer whose property handler leaves the type and charset in currentType_ and charset_; the
 * value handler reads both to decode and store the bytes that follow. Properties that are not
 * recognised set VCARD_NONE, so their values are skipped.
 */
#include <telephone/vcard_entry.h>
#include <telephone/vcard_tokenizer.h>

#include <base/strings.h>
#include <util/charset.h>

#include <strings.h>

#include <algorithm>

#include "vcard_names.h"

namespace {

// UTF-8 never decodes to more characters than it has bytes, so length + 1 leaves room for a
// terminator. The result is then cut at its first zero.
std::wstring FromUtf8(const char* bytes, std::size_t length) {
  std::wstring out(length + 1, L'\0');
  CCharsetUtil::DecodeFromUTF8(reinterpret_cast<const unsigned char*>(bytes), static_cast<int>(length), out.data());
  out.resize(std::wcslen(out.c_str()));
  return out;
}

}  // namespace

int CVCardEntry::ParseVCard(const char* text, std::size_t length) {
  Clear();
  auto tokenizer = CVCardTokenizer::Create();
  tokenizer->SetPropertyHandler([this](std::string_view name, std::span<const VCARD_PARAM> params) {
    // A group prefix ("item1.TEL") names a group of properties, not another property.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    currentType_ = VCARD_NONE;
    charset_ = 0;
    if (NameIs(name, "FN") || NameIs(name, "N")) {
      currentType_ = NameIs(name, "FN") ? VCARD_FN : VCARD_N;
      for (const auto& p : params) {
        if (NameIs(p.name, "CHARSET")) charset_ = NameIs(p.value, "UTF-8") ? 1 : 2;
      }
    } else if (NameIs(name, "TEL")) {
      currentType_ = VCARD_TEL;
      // A later match overwrites an earlier one: TEL;WORK;CELL is stored as VCARD_TEL_CELL.
      for (const auto& p : params) {
        if (NameIs(p.name, "HOME")) currentType_ = VCARD_TEL_HOME;
        if (NameIs(p.name, "WORK")) currentType_ = VCARD_TEL_WORK;
        if (NameIs(p.name, "CELL")) currentType_ = VCARD_TEL_CELL;
      }
    }
  });
  tokenizer->SetValueHandler([this](const char* bytes, std::size_t size, int) {
    // The tokenizer closes each value with a null, zero-size call, which must not become a slot.
    if (bytes == nullptr || size == 0 || size > kMaxValueBytes || currentType_ == VCARD_NONE) return;
    std::wstring value;
    if ((currentType_ == VCARD_FN || currentType_ == VCARD_N) && charset_ == 1) {
      value = FromUtf8(bytes, size);
    } else {
      value = vemo::AnsiToWide(std::string_view(bytes, size));
    }
    if (currentType_ == VCARD_FN || currentType_ == VCARD_N) std::replace(value.begin(), value.end(), L';', L' ');
    AddValue(currentType_, std::move(value));
  });
  int ok = tokenizer->Feed(text, length, false);
  // The empty final feed ends a last line that has no newline.
  if (ok) ok = tokenizer->Feed(nullptr, 0, true);
  return ok;
}

const std::wstring* CVCardEntry::Find(int type) const {
  for (const auto& slot : slots_)
    if (slot.type == type) return &slot.text;
  return nullptr;
}

std::vector<std::wstring> CVCardEntry::FindAll(int type) const {
  std::vector<std::wstring> out;
  for (const auto& slot : slots_)
    if (slot.type == type) out.push_back(slot.text);
  return out;
}

// Returns 0 once kSlots entries are held; ParseVCard ignores that, so surplus values are dropped
// without failing the parse.
int CVCardEntry::AddValue(int type, std::wstring text) {
  if (slots_.size() >= kSlots) return 0;
  slots_.push_back(Slot{type, std::move(text)});
  return 1;
}

void CVCardEntry::Clear() {
  slots_.clear();
  currentType_ = VCARD_NONE;
  charset_ = 0;
}
