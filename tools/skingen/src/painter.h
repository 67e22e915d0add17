// Draws one image of the inventory, in its normal or its focus (pressed) form.
#pragma once

#include <filesystem>

#include "inventory.h"

namespace vemo::skingen {

// Draws the image and writes it as a 24-bit PNG. Throws std::runtime_error when the
// inventory asks for something the painter does not know (an unknown glyph or operation).
void PaintImage(const ImageSpec& spec, bool focused, const std::filesystem::path& file);

}  // namespace vemo::skingen
