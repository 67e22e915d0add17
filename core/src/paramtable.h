// The parameter store over a table of slots: lookups, stores and the integer and text helpers.
// Pure logic; CVemoCore hands it the shared table.
#pragma once

#include "coredata.h"

#include <span>
#include <string>
#include <string_view>

namespace vemo::core {

using ParamTable = std::span<PARAM_INFO, PARAM_SLOT_COUNT>;

// A name as it is stored: UTF-16, at most 31 units (a surrogate pair is never split).
std::u16string CutParamName(std::wstring_view name);
// The slot holding `cutName`, or -1. Every slot is searched.
int FindParamSlot(std::span<const PARAM_INFO, PARAM_SLOT_COUNT> table, std::u16string_view cutName);
// The text of a slot's value as UTF-16, up to its terminator or its length.
std::u16string SlotText(const PARAM_INFO& slot);
// Stores UTF-16 text in a slot (cut to PARAM_TEXT_CHARS - 1 units) with its length.
void StoreSlotText(PARAM_INFO& slot, std::u16string_view text);

int GetParam(ParamTable table, const wchar_t* name, void* out, int outBytes);
int SetParam(ParamTable table, const wchar_t* name, PARAM_TYPE type, const void* data, int length);
int GetIntParam(ParamTable table, const wchar_t* name, int defaultValue);
int GetStrParam(ParamTable table, const wchar_t* name, wchar_t* out, int outChars, const wchar_t* defaultValue);

}  // namespace vemo::core
