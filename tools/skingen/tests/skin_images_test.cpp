// The generated default skin against its inventory: every image at its size, focus forms,
// the pixels programs read as colours, and the transparent keys.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "inventory.h"
#include "skingen_source.h"

namespace fs = std::filesystem;
using namespace vemo::skingen;

namespace {

// The build defines SKINGEN_OUT_DIR as the folder the generator wrote to, so these tests read
// finished files and never run the generator.
const fs::path kImages = fs::path(SKINGEN_OUT_DIR) / "Skins" / "1" / "images";

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// On failure cairo hands back a surface in an error state, not a null pointer, so the status
// decides. The wrapper releases that error surface too, and callers get null to assert on.
Surface LoadPng(const fs::path& path) {
  Surface surface(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Pending drawing must reach memory before PixelColorRef reads the bytes directly.
  cairo_surface_flush(surface.get());
  return surface;
}

// Swaps red and blue, because cairo keeps red in bits 16 to 23 and a colour word keeps it in the
// lowest byte: 0xFFFFB400 becomes 0x0000B4FF. The top byte is dropped, so its content in an RGB24
// picture does not matter. Nothing checks x and y; the caller keeps them inside the picture.
std::uint32_t PixelColorRef(cairo_surface_t* s, int x, int y) {
  // Rows lie stride bytes apart, which may be more than four times the width, so the row is found
  // in bytes before the cast to pixels.
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);  // to 0x00BBGGRR
}

class DefaultSkin : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The tests share the list and only read it, so
  // their order does not matter.
  static void SetUpTestSuite() { specs_ = ReadInventory(kSource / "inventory.txt"); }
  static std::vector<ImageSpec> specs_;
};
std::vector<ImageSpec> DefaultSkin::specs_;

TEST_F(DefaultSkin, InventoryHoldsEveryNamedImage) {
  // 104 names, 28 focus forms that programs always load and 8 optional ones for the launchers.
  EXPECT_EQ(specs_.size(), 104u);
  int always = 0, optional = 0;
  for (const auto& spec : specs_) {
    always += spec.focus == FocusForm::Always;
    optional += spec.focus == FocusForm::Optional;
  }
  EXPECT_EQ(always, 28);
  EXPECT_EQ(optional, 8);
}

TEST_F(DefaultSkin, EveryImageAndFocusFormLoadsAtItsSize) {
  for (const auto& spec : specs_) {
    // The focus form is held to the same width and height as the normal form;
    // FocusFormDiffersFromTheNormalForm relies on that when it walks both with one size.
    std::vector<std::string> names = {spec.name};
    if (spec.HasFocusForm()) names.push_back(FocusName(spec.name));
    for (const auto& name : names) {
      SCOPED_TRACE(name);
      const auto image = LoadPng(kImages / (name + ".png"));
      // A fatal assertion, since the calls below need a surface. The first picture that does not
      // load ends the whole test, and the trace gives its name.
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(cairo_image_surface_get_width(image.get()), spec.width);
      EXPECT_EQ(cairo_image_surface_get_height(image.get()), spec.height);
      // Programs key on colour, so no image carries an alpha channel.
      EXPECT_EQ(cairo_image_surface_get_format(image.get()), CAIRO_FORMAT_RGB24);
    }
  }
}

TEST_F(DefaultSkin, NoImageOutsideTheInventory) {
  std::set<std::string> expected;
  for (const auto& spec : specs_) {
    expected.insert(spec.name + ".png");
    if (spec.HasFocusForm()) expected.insert(FocusName(spec.name) + ".png");
  }
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kImages)) found.insert(entry.path().filename().string());
  // Comparing whole sets catches both directions: a picture that was not generated and a stray
  // entry in the folder, such as a leftover of an earlier run.
  EXPECT_EQ(found, expected);
  // 104 normal forms + 28 + 8 focus forms = 140. Two forms sharing a file name would make the set
  // smaller.
  EXPECT_EQ(found.size(), 140u);
}

TEST_F(DefaultSkin, PixelsReadAsColoursHoldTheirColour) {
  int checked = 0;
  for (const auto& spec : specs_) {
    if (spec.checks.empty()) continue;
    const auto image = LoadPng(kImages / (spec.name + ".png"));
    ASSERT_NE(image, nullptr) << spec.name;
    for (const auto& check : spec.checks) {
      // The pixel and its neighbours: programs take one pixel, so the area around it is solid.
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          // Clamping keeps the 5x5 block inside the picture. For a check at x = 0 the offsets -2,
          // -1 and 0 all read column 0, so edge pixels are compared more than once.
          const int x = std::clamp(check.x + dx, 0, spec.width - 1), y = std::clamp(check.y + dy, 0, spec.height - 1);
          EXPECT_EQ(PixelColorRef(image.get(), x, y), check.colour) << spec.name << " at " << x << "," << y;
        }
      }
      ++checked;
    }
  }
  // Without this count the test would also pass if the inventory lost its checks.
  EXPECT_EQ(checked, 11);
}

TEST_F(DefaultSkin, KeyedImagesShowTheKeyOnlyWhereTransparent) {
  for (const auto& spec : specs_) {
    if (spec.Key() == ColourKey::None) continue;
    SCOPED_TRACE(spec.name);
    const auto image = LoadPng(kImages / (spec.name + ".png"));
    ASSERT_NE(image, nullptr);
    // Both keys read the same with red and blue swapped, so the byte order plays no part here.
    const std::uint32_t key = spec.Key() == ColourKey::Magenta ? 0x00FF00FF : 0x00FFFFFF;
    int keyed = 0;
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x) keyed += PixelColorRef(image.get(), x, y) == key;
    }
    const int all = spec.width * spec.height;
    EXPECT_GT(keyed, 0);               // something to see through...
    // Integer division: a 100x40 picture has 4000 pixels and needs more than 200 that are not the
    // key.
    EXPECT_GT(all - keyed, all / 20);  // ...and something drawn
    if (spec.kind == ImageKind::Button || spec.kind == ImageKind::Plate || spec.kind == ImageKind::Launcher ||
        spec.kind == ImageKind::Thumb) {
      // Only the top left pixel is sampled; the other kinds with a key may draw right into their
      // corners.
      EXPECT_EQ(PixelColorRef(image.get(), 0, 0), key) << "rounded corners are transparent";
    }
  }
}

// Each run is compared with its own first column or row, the ends of the ranges being exclusive.
// The furthest pixels read are at x = 103 and y = 105, so the picture must be at least 104x106.
// The assertions are fatal to stop at the first mismatch instead of reporting every pixel.
TEST_F(DefaultSkin, DialogFrameTilesJoinWhenRepeated) {
  const auto frame = LoadPng(kImages / "DLG_BK.png");
  ASSERT_NE(frame, nullptr);
  // The top edge tile (65..80) repeats sideways, the left (50..80) and right (54..80) edge tiles
  // repeat downwards, the bottom tile (23..80) sideways: each must be uniform along its run.
  for (int y = 0; y < 52; ++y)
    for (int x = 65; x < 80; ++x) ASSERT_EQ(PixelColorRef(frame.get(), x, y), PixelColorRef(frame.get(), 65, y));
  for (int x = 0; x < 55; ++x)
    for (int y = 50; y < 80; ++y) ASSERT_EQ(PixelColorRef(frame.get(), x, y), PixelColorRef(frame.get(), x, 50));
  for (int x = 87; x < 104; ++x)
    for (int y = 54; y < 80; ++y) ASSERT_EQ(PixelColorRef(frame.get(), x, y), PixelColorRef(frame.get(), x, 54));
  for (int y = 92; y < 106; ++y)
    for (int x = 23; x < 80; ++x) ASSERT_EQ(PixelColorRef(frame.get(), x, y), PixelColorRef(frame.get(), 23, y));
}

TEST_F(DefaultSkin, FocusFormDiffersFromTheNormalForm) {
  for (const auto& spec : specs_) {
    if (!spec.HasFocusForm()) continue;
    const auto normal = LoadPng(kImages / (spec.name + ".png"));
    const auto focus = LoadPng(kImages / (FocusName(spec.name) + ".png"));
    ASSERT_TRUE(normal && focus) << spec.name;
    int differing = 0;
    for (int y = 0; y < spec.height; ++y) {
      for (int x = 0; x < spec.width; ++x)
        differing += PixelColorRef(normal.get(), x, y) != PixelColorRef(focus.get(), x, y);
    }
    // More than a quarter of the pixels must change: for 60x40 that is over 600 of 2400. A thin
    // outline alone would not be enough on a picture of that size.
    EXPECT_GT(differing, spec.width * spec.height / 4) << spec.name << ": the pressed look must be clear";
  }
}

TEST_F(DefaultSkin, ColourWordsCoverTheWholeRecord) {
  const auto words = ReadColourWords(fs::path(SKINGEN_OUT_DIR) / "Skins" / "1" / "colours.txt");
  // 96 distinct indexes running from 0 to 95 leave no gap, so the size and the two ends together
  // prove that each word is present.
  ASSERT_EQ(words.size(), 96u);
  EXPECT_EQ(words.begin()->first, 0);
  EXPECT_EQ(words.rbegin()->first, 95);
  EXPECT_EQ(words.at(1), 0x0000B4FFu);   // focused home text in the system's orange
  EXPECT_EQ(words.at(70), 0x00F4EAE4u);  // the list background stays light for black item text
  EXPECT_EQ(words.at(5), 0x00FFFFFFu);   // unused words are white
}

struct Op {
  std::string name;
  std::vector<long> args;
};

// Splits text such as "fill(0,0x10,20,5)" into the name "fill" and the numbers 0, 16, 20, 5. Text
// without '(' or not ending in ')' gives an op without a name, which the caller's name tests pass
// over.
Op ParseOp(const std::string& text) {
  Op op;
  const auto open = text.find('(');
  if (open == std::string::npos || text.back() != ')') return op;
  op.name = text.substr(0, open);
  // Leaves out both brackets: "panel(1,2)" has 10 characters with '(' at 5, so 10 - 5 - 2 = 3
  // characters remain, "1,2".
  std::string rest = text.substr(open + 1, text.size() - open - 2);
  // After the last number there is no comma, so min() yields the size and the next start is one
  // past it, which ends the loop.
  for (std::size_t at = 0; at <= rest.size();) {
    const auto comma = std::min(rest.find(',', at), rest.size());
    // Base 0 accepts decimal and 0x numbers alike. stol throws when an argument does not start
    // with a number.
    op.args.push_back(std::stol(rest.substr(at, comma - at), nullptr, 0));
    at = comma + 1;
  }
  return op;
}

// A panel is drawn whole: inside its picture and not cut by a band painted after it, so its frame
// shows on all four sides.
TEST_F(DefaultSkin, PanelsOfScenesShowTheirWholeFrame) {
  int panels = 0;
  for (const auto& spec : specs_) {
    std::vector<Op> ops;
    for (const std::string& text : spec.art) {
      if (text.find('(') != std::string::npos) ops.push_back(ParseOp(text));
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (ops[i].name != "panel" || ops[i].args.size() < 4) continue;
      ++panels;
      const long x = ops[i].args[0], y = ops[i].args[1], w = ops[i].args[2], h = ops[i].args[3];
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= spec.width && y + h <= spec.height) << spec.name;
      // The art list is in painting order, so only later entries can cover the panel; a fill
      // before it is its background.
      for (std::size_t j = i + 1; j < ops.size(); ++j) {
        if (ops[j].name != "fill" || ops[j].args.size() < 4) continue;
        const long fx = ops[j].args[0], fy = ops[j].args[1], fw = ops[j].args[2], fh = ops[j].args[3];
        // Strict comparisons let neighbours touch: a panel at x = 10 with width 20 ends before 30,
        // and a fill starting at 30 does not overlap it.
        const bool overlaps = fx < x + w && x < fx + fw && fy < y + h && y < fy + fh;
        EXPECT_FALSE(overlaps) << spec.name << ": a band painted later covers part of the panel at " << x << "," << y;
      }
    }
  }
  // Guards against passing with nothing tested, should no panel be recognised.
  EXPECT_GT(panels, 0);
}

}  // namespace
