/*
 * Finds, reads and stores parameters in the fixed table of 64 slots. The getters and SetParam
 * first shorten the name with CutParamName, so that lookup and store compare the same form. Text
 * crosses the interface as wide characters and lies in the slot as UTF-16. GetIntParam and
 * GetStrParam store the default of a missing name through SetParam, so a read can change the
 * table.
 */
#include "paramtable.h"

#include <base/strings.h>

#include <algorithm>
#include <cstring>

namespace vemo::core {
namespace {

bool IsTextType(int type) { return type == PARAM_STRING || type == PARAM_TEMP_STRING; }

// C0 controls and DEL: a CR or LF in a saved text would split its line of the file.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Surrogate values and numbers beyond U+10FFFF become U+FFFD, so AppendUtf16 is handed only values
// that UTF-16 can encode.
char32_t ScalarOf(wchar_t c) {
  const auto v = static_cast<char32_t>(c);
  return (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) ? U'\uFFFD' : v;
}

// Appends one character as UTF-16 if it fits within `limit` units.
bool AppendUtf16(std::u16string& out, char32_t c, std::size_t limit) {
  if (c < 0x10000) {
    if (out.size() + 1 > limit) return false;
    out.push_back(static_cast<char16_t>(c));
  } else {
    if (out.size() + 2 > limit) return false;
    // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
    // give 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
  return true;
}

// The clamp keeps copies within the value array whatever length the shared slot holds.
std::size_t SlotLength(const PARAM_INFO& slot) {
  return static_cast<std::size_t>(std::clamp<std::int32_t>(slot.length, 0, PARAM_VALUE_BYTES));
}

std::u16string_view SlotName(const PARAM_INFO& slot) {
  const auto end = std::find(std::begin(slot.name), std::end(slot.name), u'\0');
  return {slot.name, static_cast<std::size_t>(end - std::begin(slot.name))};
}

// Copies wide text into `out` with at most outChars - 1 characters and a terminator.
void CopyWide(std::wstring_view text, wchar_t* out, int outChars) {
  // outChars must be at least 1, or the subtraction would wrap to a huge count; GetStrParam checks
  // this through canWrite.
  const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(outChars - 1));
  text.copy(out, count);
  out[count] = L'\0';
}

// The slot a store goes to: the one holding the name, else the first free one; -1 when full.
int SlotForStore(ParamTable table, std::u16string_view cutName) {
  // Stopping at the first free slot is enough because stores fill the table from the front and
  // nothing here empties a slot.
  for (int i = 0; i < PARAM_SLOT_COUNT; ++i) {
    const std::u16string_view name = SlotName(table[static_cast<std::size_t>(i)]);
    if (name.empty() || name == cutName) return i;
  }
  return -1;
}

}  // namespace

// Names that agree in their first 31 units end up as the same parameter. A character needing two
// units is dropped whole when only one is left, giving 30.
std::u16string CutParamName(std::wstring_view name) {
  std::u16string cut;
  for (const wchar_t c : name) {
    if (c == L'\0' || !AppendUtf16(cut, ScalarOf(c), PARAM_NAME_CHARS - 1)) break;
  }
  return cut;
}

int FindParamSlot(std::span<const PARAM_INFO, PARAM_SLOT_COUNT> table, std::u16string_view cutName) {
  // Free slots have an empty name, so an empty search would otherwise find one of them.
  if (cutName.empty()) return -1;
  for (int i = 0; i < PARAM_SLOT_COUNT; ++i) {
    if (SlotName(table[static_cast<std::size_t>(i)]) == cutName) return i;
  }
  return -1;
}

std::u16string SlotText(const PARAM_INFO& slot) {
  std::u16string text;
  const std::size_t units = std::min<std::size_t>(SlotLength(slot) / 2, PARAM_TEXT_CHARS);
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, slot.value + 2 * i, sizeof unit);
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

// Clearing the whole value supplies the terminator and removes leftovers of a longer text. The
// length includes the terminator: "abc" gives 8, an empty text 2, and the longest, 127 units,
// exactly 256.
void StoreSlotText(PARAM_INFO& slot, std::u16string_view text) {
  std::size_t units = std::min<std::size_t>(text.size(), PARAM_TEXT_CHARS - 1);
  if (units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF) --units;  // no half pair
  std::memset(slot.value, 0, sizeof slot.value);
  std::memcpy(slot.value, text.data(), units * sizeof(char16_t));
  slot.length = static_cast<std::int32_t>((units + 1) * sizeof(char16_t));
}

// For text the result is the stored length, not the bytes written: "abc" returns 8 but fills 16
// bytes where wchar_t has four. The fit test therefore uses the wide size.
int GetParam(ParamTable table, const wchar_t* name, void* out, int outBytes) {
  if (name == nullptr) return 0;
  const int index = FindParamSlot(table, CutParamName(name));
  if (index < 0) return 0;
  const PARAM_INFO& slot = table[static_cast<std::size_t>(index)];
  const std::size_t length = SlotLength(slot);
  if (out == nullptr) return static_cast<int>(length);
  if (IsTextType(slot.type)) {
    const std::wstring text = Utf16ToWide(SlotText(slot));
    const std::size_t need = (text.size() + 1) * sizeof(wchar_t);
    if (outBytes >= 0 && need > static_cast<std::size_t>(outBytes)) return 0;
    std::memcpy(out, text.c_str(), need);
  } else {
    if (outBytes >= 0 && length > static_cast<std::size_t>(outBytes)) return 0;
    std::memcpy(out, slot.value, length);
  }
  return static_cast<int>(length);
}

int SetParam(ParamTable table, const wchar_t* name, PARAM_TYPE type, const void* data, int length) {
  if (name == nullptr || data == nullptr || length < 1 || length > PARAM_VALUE_BYTES) return 0;
  const std::wstring_view fullName(name);
  // The whole name is checked, even the part that will be cut off. In the file '=' ends a name, so
  // one inside it could not be read back.
  if (fullName.empty() || std::any_of(fullName.begin(), fullName.end(),
                                      [](wchar_t c) { return IsControl(static_cast<char32_t>(c)) || c == L'='; })) {
    return 0;
  }

  // The new value is built aside, so a refused text or a full table leaves the existing entry
  // untouched.
  PARAM_INFO staged{};
  staged.type = type;
  if (IsTextType(type)) {
    // The caller counts the text as stored, (characters + 1) x 2 bytes; read no further than that.
    const std::size_t maxUnits = static_cast<std::size_t>(length) / 2;
    // One unit is kept for the terminator: length 8 allows 4 units, 3 of them text. Length 1
    // allows none and stores an empty text.
    const std::size_t limit = maxUnits > 0 ? maxUnits - 1 : 0;
    const auto* text = static_cast<const wchar_t*>(data);
    std::u16string units;
    for (std::size_t i = 0; i < maxUnits && text[i] != L'\0'; ++i) {
      const char32_t c = ScalarOf(text[i]);
      if (IsControl(c)) return 0;
      if (!AppendUtf16(units, c, limit)) break;
    }
    StoreSlotText(staged, units);
  } else {
    std::memcpy(staged.value, data, static_cast<std::size_t>(length));
    staged.length = length;
  }

  const std::u16string cutName = CutParamName(fullName);
  const int index = SlotForStore(table, cutName);
  if (index < 0) return 0;
  PARAM_INFO& slot = table[static_cast<std::size_t>(index)];
  // Value first, name last: a reader elsewhere never finds a new name over an empty value.
  std::memcpy(slot.value, staged.value, sizeof slot.value);
  slot.type = staged.type;
  slot.length = staged.length;
  // An update leaves the name alone. A new name has at most 31 units, so its terminator still
  // falls inside the array.
  if (SlotName(slot) != cutName) {
    std::u16string_view(cutName).copy(slot.name, cutName.size());
    slot.name[cutName.size()] = u'\0';
  }
  return 1;
}

int GetIntParam(ParamTable table, const wchar_t* name, int defaultValue) {
  if (name == nullptr) return defaultValue;
  const int index = FindParamSlot(table, CutParamName(name));
  if (index < 0) {
    // The result is not needed: when the table is full, the caller still gets the default.
    SetParam(table, name, PARAM_INT, &defaultValue, sizeof defaultValue);
    return defaultValue;
  }
  const PARAM_INFO& slot = table[static_cast<std::size_t>(index)];
  std::int32_t value = 0;
  // A value shorter than four bytes fills only the first bytes; the others stay 0.
  std::memcpy(&value, slot.value, std::min<std::size_t>(SlotLength(slot), sizeof value));
  return value;
}

int GetStrParam(ParamTable table, const wchar_t* name, wchar_t* out, int outChars, const wchar_t* defaultValue) {
  if (name == nullptr) return 0;
  const bool canWrite = out != nullptr && outChars > 0;
  const int index = FindParamSlot(table, CutParamName(name));
  if (index >= 0) {
    if (canWrite) CopyWide(Utf16ToWide(SlotText(table[static_cast<std::size_t>(index)])), out, outChars);
    return 1;
  }
  if (defaultValue == nullptr) return 0;
  const std::wstring_view text(defaultValue);
  if (canWrite) CopyWide(text, out, outChars);
  // The 17 characters of "\NAND Flash\Audio" give 36 bytes. The cap keeps SetParam from refusing a
  // long default: one of 200 characters is stored as its first 127.
  const int length = static_cast<int>(std::min<std::size_t>((text.size() + 1) * 2, PARAM_VALUE_BYTES));
  // SetParam may still refuse, for instance over a control character, but `out` already holds the
  // default.
  SetParam(table, name, PARAM_STRING, defaultValue, length);
  return 0;
}

}  // namespace vemo::core
