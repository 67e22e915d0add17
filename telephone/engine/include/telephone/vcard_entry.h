// The name and numbers of one vCard, collected by CVCardTokenizer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum VCARD_PROPERTY : int {
  VCARD_NONE = 0,
  VCARD_FN = 1,
  VCARD_N = 2,
  VCARD_TEL = 3,  // without HOME, WORK or CELL
  VCARD_TEL_HOME = 4,
  VCARD_TEL_WORK = 5,
  VCARD_TEL_CELL = 6,
};

class CVCardEntry {
 public:
  static constexpr std::size_t kSlots = 7;
  static constexpr std::size_t kMaxValueBytes = 126;

  // 1 when the text was tokenized to its end.
  int ParseVCard(const char* text, std::size_t length);
  int ParseVCard(std::string_view text) { return ParseVCard(text.data(), text.size()); }

  // The first value of the type, or null.
  const std::wstring* Find(int type) const;
  // Every value of the type, in order.
  std::vector<std::wstring> FindAll(int type) const;
  // 0 when all slots are used.
  int AddValue(int type, std::wstring text);
  void Clear();

  // The property type of a name and its parameters (exposed for tests).
  struct Slot {
    int type = VCARD_NONE;
    std::wstring text;
  };
  const std::vector<Slot>& Slots() const { return slots_; }

 private:
  std::vector<Slot> slots_;
  int currentType_ = VCARD_NONE;
  int charset_ = 0;  // 0 none, 1 UTF-8, 2 another
  std::string value_;
};
