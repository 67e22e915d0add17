// The default skin's inventory: what images, colour words and text ids it must hold. The
// generator draws from it and the tests check the generated skin against it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::skingen {

enum class ImageKind { Scene, Frame, Button, Plate, Launcher, Icon, Logo, Thumb, Strip, Board, Disc };
enum class FocusForm { None, Always, Optional };
enum class ColourKey { None, Magenta, White };

// A pixel that programs read as a colour (a menu background, a dialog body...).
struct PixelCheck {
  int x = 0;
  int y = 0;
  std::uint32_t colour = 0;  // COLORREF 0x00BBGGRR
};

struct ImageSpec {
  std::string name;
  int width = 0;
  int height = 0;
  ImageKind kind = ImageKind::Button;
  FocusForm focus = FocusForm::None;
  std::vector<std::string> art;  // glyph=..., tint=..., or the drawing operations of a scene
  std::vector<PixelCheck> checks;
  int line = 0;  // where it was declared, for messages

  ColourKey Key() const;
  bool HasFocusForm() const { return focus != FocusForm::None; }
  // The value of a "key=value" art token, if present.
  std::optional<std::string> Attribute(std::string_view key) const;
};

struct TextId {
  int id = 0;
  std::string fields;  // printf conversions in order ("sd"), empty for plain text
};

// Each reader throws std::runtime_error naming the file and line of the first malformed entry.
std::vector<ImageSpec> ReadInventory(const std::filesystem::path& path);
std::vector<TextId> ReadTextIds(const std::filesystem::path& path);
std::map<int, std::uint32_t> ReadColourWords(const std::filesystem::path& path);

// "0x00BBGGRR" or decimal; nullopt when it is not a number.
std::optional<std::uint32_t> ParseColour(std::string_view text);
// The "_FOCUS" name of an image.
std::string FocusName(std::string_view name);

}  // namespace vemo::skingen
