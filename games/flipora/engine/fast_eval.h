// The line evaluation on bitboards, for the search. Gives exactly EvaluateBoard's score.
#pragma once

#include <cstdint>

namespace flipora::bits {

// Score of the position for the side holding `own`, the opponent holding `other`.
int EvaluateBits(uint64_t own, uint64_t other);

}  // namespace flipora::bits
