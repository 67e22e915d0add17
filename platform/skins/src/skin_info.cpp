/*
 * Reads and writes the colour words by index, and checks at compile time that named fields lie
 * where their index says.
 */
#include <skins/vemo_skins.h>

#include <cstddef>
#include <cstring>

// The record is read by index, so its words must lie at their index with no padding.
static_assert(sizeof(SKIN_INFO) == SKIN_INFO::kWordCount * sizeof(COLORREF));
// These checks mostly sit just behind a reserved array, where a wrong length would shift every
// later field: crReserved23 has 10 words, so crTunerText must be word 33.
static_assert(offsetof(SKIN_INFO, crMenuText) == 7 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crMediaCaption) == 16 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crTunerText) == 33 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crTunerButton) == 37 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crGameStatus) == 48 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crTab) == 64 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crSetupListBk) == 70 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crPhoneTitle) == 80 * sizeof(COLORREF));
static_assert(offsetof(SKIN_INFO, crPhoneKeyLetter) == 82 * sizeof(COLORREF));

COLORREF SKIN_INFO::Word(int index) const {
  if (index < 0 || index >= kWordCount) return 0x00FFFFFF;
  COLORREF word;
  // Copied as bytes because the words are separate fields, not one array to subscript.
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(this) + index * sizeof(COLORREF), sizeof word);
  return word;
}

void SKIN_INFO::SetWord(int index, COLORREF colour) {
  // A write out of range is dropped, which lets ParseColourWords pass on whatever index it read.
  if (index < 0 || index >= kWordCount) return;
  std::memcpy(reinterpret_cast<unsigned char*>(this) + index * sizeof(COLORREF), &colour, sizeof colour);
}
