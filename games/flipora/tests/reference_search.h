// Straightforward searches on the byte board, kept as the yardstick for the engine's fast search.
#pragma once

#include <flipora/reversi_search.h>

namespace flipora::reference {

void ReferenceMidgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour);
void ReferenceEndgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour);

}  // namespace flipora::reference
