// The text form of the parameter file "Config.ini": one 8-bit line per saved parameter,
//   name=<TAB><TAB>int,<value>CR LF
//   name=<TAB><TAB>string,"<text>"CR LF
// in slot order, text in the ANSI code page.
#pragma once

#include "paramtable.h"

#include <string>
#include <string_view>

namespace vemo::core {

// Fills slots from the first one on with the entries of `text`, at most PARAM_SLOT_COUNT of them, and
// returns how many were filled. Parsing stops at the first entry whose markers are missing; an entry
// with an unknown type word keeps the slot's old value under the new name and reading goes on with
// the next line.
int ParseConfigText(std::string_view text, ParamTable table);

// The file text for the slots up to the first free one; only PARAM_INT and PARAM_STRING are written.
std::string FormatConfigText(std::span<const PARAM_INFO, PARAM_SLOT_COUNT> table);

}  // namespace vemo::core
