// Where File's boxes put their parts. The boxes lay themselves out from these, and the screenshot
// test looks at the same rectangles, so the two cannot drift apart.
#pragma once

#include <base/wintypes.h>

namespace vemo::file::layout {

// The copy, delete and information box, on the screen.
inline constexpr RECT kInfoBox{120, 120, 680, 360};
// Inside the box.
inline constexpr RECT kInfoText{20, 50, 540, 165};
inline constexpr RECT kInfoCancel{410, 175, 530, 225};
inline constexpr RECT kInfoOk{285, 175, 405, 225};
inline constexpr RECT kInfoProgress{20, 176, 390, 224};

// The help page, full screen.
inline constexpr RECT kHelpClose{650, 20, 770, 80};
inline constexpr RECT kHelpTitle{190, 20, 590, 80};
inline constexpr RECT kHelpText{30, 90, 770, 430};
inline constexpr POINT kHelpIconAt{30, 10};

}  // namespace vemo::file::layout
