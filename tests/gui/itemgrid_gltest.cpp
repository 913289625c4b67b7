// The item grid drawn into a render texture through the real programs:
// counts at two GUI scales, bars, silhouettes and shadows with and without
// the mask program, faded colours, paths, labels, cursors and the one draw
// per texture batch.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/fake_assets.h"
#include "support/test_font.h"
#include "gui/support/gui_core.h"
#include "renderer/support/gltest.h"
#include "tq/gui/gui.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"

namespace {

using tq::gui::ItemGrid;

// The cursor, large cursor and frame rectangles of "png/gui" as rings one
// pixel wide, so that what they surround stays visible.
sf::Image ItemGridAtlas() {
  sf::Image image;
  image.create(256, 256, sf::Color::Transparent);
  auto ring = [&image](int left, int top, int size, sf::Color colour) {
    for (int k = 0; k < size; ++k) {
      image.setPixel(left + k, top, colour);
      image.setPixel(left + k, top + size - 1, colour);
      image.setPixel(left, top + k, colour);
      image.setPixel(left + size - 1, top + k, colour);
    }
  };
  ring(154, 122, 14, sf::Color::White);
  ring(182, 146, 16, sf::Color::White);
  ring(138, 146, 14, sf::Color::White);
  return image;
}

struct ItemGridPixelBox {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class ItemGridDrawTest : public tq::test::GuiCoreTest {
 protected:
  void SetUp() override {
    tq::CoreSystem& core = start();
    core.loadSystems();
    core.windowSettings.width = 1920;
    core.windowSettings.height = 1080;
    core.guiSettings->zoom = 3.75f;
    core.showHotbarShortcuts = false;
    // Small enough that a two-digit count fits a cell at both GUI scales.
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 3));

    tq::test::UseContentHost({320, 200});
    textured.load();
    untextured.load();
    mask.load();
    core.defaultTexturedShader = &textured;
    core.defaultUntexturedShader = &untextured;
    tq::gRenderHost.defaultTexturedShader = &textured;

    ASSERT_TRUE(assets.textures["png/gui"].loadFromImage(ItemGridAtlas()));
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    ASSERT_TRUE(assets.textures["png/item_a"].loadFromImage(white));
    ASSERT_TRUE(assets.textures["png/item_b"].loadFromImage(white));
    ASSERT_TRUE(target.create(320, 200));
  }
  void TearDown() override {
    // The shaders are the fixture's, not the core's to delete.
    gCore()->defaultTexturedShader = nullptr;
    gCore()->defaultUntexturedShader = nullptr;
    tq::gRenderHost.defaultTexturedShader = nullptr;
  }
  static tq::CoreSystem* gCore() { return tq::gCore; }

  const sf::Texture& texture(const std::string& name) { return assets.textures[name]; }
  // An 8 x 8 item picture of that texture in a colour, scaled.
  sf::Sprite item(const std::string& name, sf::Color colour, float scale) {
    sf::Sprite sprite(texture(name));
    sprite.setColor(colour);
    sprite.setScale(scale, scale);
    return sprite;
  }

  // Draws the grid on a cleared target and reads it back; the draw calls
  // the grid made go to drawCalls.
  sf::Image render(ItemGrid& grid, sf::Color clear = sf::Color::Black) {
    target.clear(clear);
    {
      tq::RenderContext context(&target, "itemgrid");
      const int before = context.mDrawCalls;
      grid.draw(context, sf::Transform::Identity);
      context.flushBatch();
      drawCalls = context.mDrawCalls - before;
      EXPECT_EQ(context.getBoundShader(), nullptr);
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  static ItemGridPixelBox Box(const sf::Image& image, sf::IntRect area, const std::function<bool(sf::Color)>& test) {
    ItemGridPixelBox box;
    const sf::Vector2u size = image.getSize();
    for (int y = std::max(area.top, 0); y < std::min<int>(area.top + area.height, static_cast<int>(size.y)); ++y) {
      for (int x = std::max(area.left, 0); x < std::min<int>(area.left + area.width, static_cast<int>(size.x));
           ++x) {
        if (!test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  static bool Near(sf::Color c, sf::Color expected, int slack = 3) {
    return std::abs(c.r - expected.r) <= slack && std::abs(c.g - expected.g) <= slack &&
           std::abs(c.b - expected.b) <= slack && std::abs(c.a - expected.a) <= slack;
  }
  static bool IsBlue(sf::Color c) { return c.b > 200 && c.r < 60 && c.g < 60; }
  static bool IsWhite(sf::Color c) { return c.r > 90 && c.g > 90 && c.b > 90; }

  tq::Shaders::default_textured textured;
  tq::Shaders::default_untextured untextured;
  tq::Shaders::render_mask mask;
  tq::test::FakeGuiAssets assets;
  sf::RenderTexture target;
  int drawCalls = 0;
};

TEST_F(ItemGridDrawTest, DecorationsComeFromTheGuiAtlas) {
  const ItemGrid grid(1, 1);
  ASSERT_EQ(grid.mCursorSprite.getTexture(), &texture("png/gui"));
  EXPECT_EQ(grid.mCursorSprite.getTextureRect(), sf::IntRect(154, 122, 14, 14));
  EXPECT_EQ(grid.mCursorSprite.getOrigin(), sf::Vector2f(7, 7));
  EXPECT_EQ(grid.mLargeCursorSprite.getTextureRect(), sf::IntRect(182, 146, 16, 16));
  EXPECT_EQ(grid.mLargeCursorSprite.getOrigin(), sf::Vector2f(8, 8));
  EXPECT_EQ(grid.mFrameSprite.getTextureRect(), sf::IntRect(138, 146, 14, 14));
  EXPECT_EQ(grid.mFrameSprite.getOrigin(), sf::Vector2f(7, 7));
}

TEST_F(ItemGridDrawTest, CountsFollowTheGuiScaleAndMoveTheItem) {
  // Scale 3: cells of 36 at x = 0, 39, 78; centres 18, 57, 96.
  for (const float zoom : {3.75f, 5.625f}) {
    SCOPED_TRACE(zoom);
    gCore()->guiSettings->zoom = zoom;
    const float size = zoom < 4 ? 2.0f : 4.0f;  // ceil(max(g - 2, 2))
    ItemGrid grid(3, 1);
    grid.setScale(3.0f);
    grid.setPosition(10, 10);
    for (int i = 0; i < 3; ++i) grid.setCellSprite(i, 0, item("png/item_a", sf::Color::Blue, 2.0f));
    grid.setCellCount(1, 0, 0);
    grid.setCellCount(2, 0, 10);
    const sf::Image image = render(grid);

    EXPECT_TRUE(Box(image, {10, 10, 36, 36}, IsWhite).empty()) << "a stack of 1 shows no number";
    for (const int i : {1, 2}) {
      SCOPED_TRACE(i);
      const sf::FloatRect expected = tq::CreateText(i == 1 ? "0" : "10", 2, size, false).text.getLocalBounds();
      const ItemGridPixelBox number = Box(image, {10 + 39 * i, 10, 36, 36}, IsWhite);
      ASSERT_FALSE(number.empty());
      // Its bottom-right corner sits on the cell's.
      EXPECT_NEAR(number.right, 10 + 39 * i + 36, 2);
      EXPECT_NEAR(number.bottom, 10 + 36, 2);
      EXPECT_NEAR(number.width(), expected.width, 2);
      EXPECT_NEAR(number.height(), expected.height, 2);
    }
    // The item (16 pixels, centred) moves up by s and left by 2 x s for a
    // count of 10, and by s both ways for 2 to 9.
    const ItemGridPixelBox plain = Box(image, {10, 10, 36, 36}, IsBlue);
    const ItemGridPixelBox ten = Box(image, {10 + 78, 10, 36, 36}, IsBlue);
    EXPECT_EQ(plain.left, 10 + 18 - 8);
    EXPECT_EQ(plain.top, 10 + 18 - 8);
    EXPECT_EQ(ten.left, 10 + 78 + 18 - 8 - 6);
    EXPECT_EQ(ten.top, 10 + 18 - 8 - 3);
  }

  // Compact: the item stays centred and the number sits on a dark circle,
  // 2 x s lower.
  ItemGrid compact(1, 1);
  compact.mCompact = true;
  compact.setScale(3.0f);
  compact.setPosition(10, 10);
  compact.setCellSprite(0, 0, item("png/item_a", sf::Color::Blue, 2.0f));
  compact.setCellCount(0, 0, 10);
  const sf::Image image = render(compact, sf::Color(0, 200, 0));
  const ItemGridPixelBox blue = Box(image, {0, 0, 80, 80}, IsBlue);
  EXPECT_EQ(blue.left, 10 + 18 - 8);
  EXPECT_EQ(blue.top, 10 + 18 - 8);
  const ItemGridPixelBox number = Box(image, {0, 0, 80, 80}, IsWhite);
  EXPECT_NEAR(number.bottom, 10 + 36 + 6, 2);
  const ItemGridPixelBox dark =
      Box(image, {0, 0, 80, 80}, [](sf::Color c) { return c.g < 100 && !IsBlue(c) && c.r < 100; });
  ASSERT_FALSE(dark.empty());
  EXPECT_LE(dark.left, number.left);
  EXPECT_GE(dark.bottom, number.bottom);
}

TEST_F(ItemGridDrawTest, BarsInsideAndBelowTheCell) {
  const sf::Color green(0, 200, 0);
  const sf::Color red(200, 0, 0);
  for (const bool inside : {true, false}) {
    SCOPED_TRACE(inside);
    ItemGrid grid(1, 1);
    grid.mBarsInside = inside;
    grid.setScale(3.0f);
    grid.setPosition(20, 20);
    grid.setCellSprite(0, 0, item("png/item_a", sf::Color::Blue, 1.0f));
    grid.setCellBar(0, 0, true, 1.0f, green);
    grid.setCellBar2(0, 0, true, 0.5f, red);
    const sf::Image image = render(grid);
    const ItemGridPixelBox first = Box(image, {0, 0, 100, 100}, [](sf::Color c) { return c.g > 150 && c.r < 100; });
    const ItemGridPixelBox second = Box(image, {0, 0, 100, 100}, [](sf::Color c) { return c.r > 150 && c.g < 100; });
    if (inside) {
      // Cell 36: the first bar 3 thick at top + 30, the second at top + 27,
      // both s in from the sides (length 30).
      EXPECT_EQ(first.top, 50);
      EXPECT_EQ(first.height(), 3);
      EXPECT_EQ(first.left, 23);
      EXPECT_EQ(first.width(), 30);
      EXPECT_EQ(second.top, 47);
      EXPECT_EQ(second.height(), 3);
      EXPECT_EQ(second.width(), 15);
    } else {
      // 6 thick, the first 2 x s below the cell, the second in the gap.
      EXPECT_EQ(first.top, 20 + 42);
      EXPECT_EQ(first.height(), 6);
      EXPECT_EQ(first.left, 20);
      EXPECT_EQ(first.width(), 36);
      EXPECT_EQ(second.top, 20 + 36);
      EXPECT_EQ(second.height(), 6);
    }
    // The upper half of a bar is brighter than the lower one.
    const sf::Color upper = image.getPixel(static_cast<unsigned>(first.left + 2), static_cast<unsigned>(first.top));
    const sf::Color lower = image.getPixel(static_cast<unsigned>(first.left + 2), static_cast<unsigned>(first.bottom));
    EXPECT_EQ(upper.g, 255);
    EXPECT_EQ(lower.g, 200);
  }
}

TEST_F(ItemGridDrawTest, SilhouettesShadowsAndFadedItems) {
  auto grid = [this](bool withMask) {
    auto g = std::make_unique<ItemGrid>(3, 1);
    g->setScale(2.0f);  // cells 24 at 0, 26, 52
    if (withMask) g->setMaskShader(&mask);
    for (int i = 0; i < 3; ++i) g->setCellSprite(i, 0, item("png/item_a", sf::Color::White, 2.0f));
    g->setCellSilhouette(0, 0, true);
    g->setCellShadow(1, 0, true);
    g->mShadowColour = sf::Color(255, 0, 0);
    g->setCellFaded(2, 0, true);
    return g;
  };
  struct Case {
    const char* name;
    bool withMask, legacy;
    sf::Color silhouette;
    bool shadow;
  };
  const Case cases[] = {
      {"mask program", true, false, sf::Color(2, 43, 63), true},
      {"no mask program", false, false, sf::Color(32, 64, 128), false},
      {"legacy renderer", true, true, sf::Color(32, 64, 128), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gCore()->graphicsSettings.legacyRenderer = c.legacy;
    tq::gRenderHost.legacyRenderer = c.legacy;
    auto g = grid(c.withMask);
    const sf::Image image = render(*g);
    // Item pictures are 16 pixels, centred at 12: pixels 4 ... 19.
    EXPECT_TRUE(Near(image.getPixel(12, 12), sf::Color(c.silhouette.r, c.silhouette.g, c.silhouette.b, 255), 4))
        << int(image.getPixel(12, 12).r) << " " << int(image.getPixel(12, 12).g) << " "
        << int(image.getPixel(12, 12).b);
    // The shadow peeks out s pixels below the item.
    const sf::Color below = image.getPixel(26 + 12, 21);
    EXPECT_EQ(below.r > 200 && below.g < 50, c.shadow) << int(below.r) << " " << int(below.g);
    EXPECT_TRUE(Near(image.getPixel(26 + 12, 12), sf::Color::White));
  }
  gCore()->graphicsSettings.legacyRenderer = false;
  tq::gRenderHost.legacyRenderer = false;

  // A faded white item is (127, 127, 255) at half its alpha.
  auto g = grid(true);
  const sf::Image image = render(*g, sf::Color::Transparent);
  EXPECT_TRUE(Near(image.getPixel(52 + 12, 12), sf::Color(63, 63, 127, 127)))
      << int(image.getPixel(64, 12).r) << " " << int(image.getPixel(64, 12).b) << " "
      << int(image.getPixel(64, 12).a);
}

TEST_F(ItemGridDrawTest, OneDrawPerTextureBatch) {
  ItemGrid grid(6, 2);
  grid.setScale(1.0f);
  for (int i = 0; i < 6; ++i) {
    const char* picture = i % 2 == 0 ? "png/item_a" : "png/item_b";
    for (int j = 0; j < 2; ++j) grid.setCellSprite(i, j, item(picture, sf::Color::White, 1.0f));
  }
  ASSERT_EQ(grid.mTextureBatches.size(), 2u);
  render(grid);
  EXPECT_EQ(drawCalls, 2);
  for (const ItemGrid::TextureBatch& batch : grid.mTextureBatches) EXPECT_EQ(batch.vertices.size(), 24u);

  // Silhouettes without the mask program batch the same way: two more.
  grid.setCellSilhouette(0, 0, true);
  grid.setCellSilhouette(1, 0, true);
  render(grid);
  EXPECT_EQ(drawCalls, 4);
  // With the mask program, silhouettes and shadows also go one list per
  // texture, and every background in one.
  grid.setMaskShader(&mask);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 2; ++j) {
      grid.setCellShadow(i, j, true);
      grid.mCells[static_cast<std::size_t>(i + j * 6)].backgroundColour = sf::Color(40, 40, 60);
    }
  }
  render(grid);
  EXPECT_EQ(drawCalls, 1 + 2 + 2 + 2);
  grid.setMaskShader(nullptr);
  for (ItemGrid::Cell& cell : grid.mCells) cell.backgroundColour = sf::Color::Transparent;
  // An empty cell and a cleared one draw nothing.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 2; ++j) grid.clearCell(i, j);
  }
  render(grid);
  EXPECT_EQ(drawCalls, 0);
}

TEST_F(ItemGridDrawTest, CursorsGrowOnTheMarkedCellAndWithAFlash) {
  // Cursor ring 14 pixels at scale 3: 42 wide about the centre.
  ItemGrid grid(3, 1);
  grid.setScale(3.0f);
  grid.setPosition(20, 20);
  grid.mSelected = 0;
  grid.mMarked = 0;
  grid.setCellCursorColour(0, 0, sf::Color::White);
  grid.setCellMarked(2, 0);
  grid.setCellMarkColour(2, 0, sf::Color(255, 0, 255));
  sf::Image image = render(grid);
  const ItemGridPixelBox both = Box(image, {0, 0, 80, 100}, IsWhite);
  EXPECT_NEAR(both.width(), 14 * 3.3, 2);  // 1.1 x s on the selected marked cell
  // Cell 2's mark: centre 116, the ring from 95 to 136.
  const ItemGridPixelBox marked =
      Box(image, {80, 0, 80, 100}, [](sf::Color c) { return c.r > 200 && c.b > 200 && c.g < 50; });
  EXPECT_NEAR(marked.width(), 42, 1);
  EXPECT_NEAR(marked.left, 95, 1);

  grid.mMarked = -1;
  image = render(grid);
  EXPECT_NEAR(Box(image, {0, 0, 80, 100}, IsWhite).width(), 42, 1);

  // Background of a flashing highlighted item, scaled by the flash factor.
  grid.setCellSprite(0, 0, item("png/item_a", sf::Color::Blue, 2.0f));
  grid.flashCell(0, 0, sf::Color(0, 255, 0));
  grid.mCells[0].flashTime = 0.1f;  // sin(pi / 2): factor 1.2
  image = render(grid);
  const ItemGridPixelBox flash = Box(image, {0, 0, 80, 100}, [](sf::Color c) { return c.g > 200 && c.r < 50; });
  EXPECT_NEAR(flash.width(), 36 * 1.2, 2);
  // The item grows by 1.25 x 1.2; the cursor by 1 + 0.2 sin^2 = 1.2.
  EXPECT_NEAR(Box(image, {0, 0, 80, 100}, IsBlue).width(), 16 * 1.25 * 1.2, 2);
  EXPECT_NEAR(Box(image, {0, 0, 80, 100}, IsWhite).width(), 42 * 1.2, 2);
  grid.setCellGrowWhenSelected(0, 0, false);
  image = render(grid);
  EXPECT_NEAR(Box(image, {0, 0, 80, 100}, IsBlue).width(), 16 * 1.2, 2);
}

TEST_F(ItemGridDrawTest, PathsStopAnEighthShortOfEachPoint) {
  ItemGrid grid(3, 1);
  grid.setScale(1.0f);  // pitch 13, cell 0's centre at (10 + 6, 50 + 6)
  grid.setPosition(10, 50);
  grid.mPathWidth = 2.0f;
  grid.mPaths = {{{0, 0}, {2, 0}}};
  const sf::Image image = render(grid);
  EXPECT_FALSE(grid.mPathsDirty);
  EXPECT_EQ(grid.mPathVertices.getVertexCount(), 4u);
  // From x = 3.25 to 22.75 relative to the centre.
  const ItemGridPixelBox band = Box(image, {0, 0, 100, 100}, IsWhite);
  EXPECT_EQ(band.left, 16 + 3);
  EXPECT_EQ(band.right, 16 + 22);
  EXPECT_EQ(band.height(), 2);
  // The geometry is kept until the owner marks it dirty.
  const sf::Vector2f first = grid.mPathVertices[0].position;
  EXPECT_FLOAT_EQ(first.x, 16 + 3.25f);
  grid.mPaths = {{{0, 0}, {0, 1}}};
  render(grid);
  EXPECT_EQ(grid.mPathVertices[0].position, first);
  grid.mPathsDirty = true;
  render(grid);
  EXPECT_FLOAT_EQ(grid.mPathVertices[0].position.y, 56 + 1.625f);  // a segment of one cell
}

TEST_F(ItemGridDrawTest, LabelsFloatAboveTheirCellsWhenShown) {
  ItemGrid grid(2, 1);
  grid.setScale(3.0f);
  grid.setPosition(20, 120);
  grid.setCellSprite(0, 0, item("png/item_a", sf::Color::Blue, 1.0f));
  grid.setCellText(0, 0, "Ab");
  grid.setCellText(1, 0, "Cd");  // an empty cell's label is drawn too
  sf::Image image = render(grid);
  const ItemGridPixelBox left = Box(image, {0, 0, 59, 120}, IsWhite);
  const ItemGridPixelBox right = Box(image, {59, 0, 80, 120}, IsWhite);
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_NEAR((left.left + left.right) / 2.0, 20 + 18, 3);
  EXPECT_LT(left.bottom, 120);
  EXPECT_EQ(grid.mCells[0].label.mScale, 2.0f);

  // Hidden in mouse mode when neither the grid nor the setting shows them.
  grid.mShowLabels = false;
  image = render(grid);
  EXPECT_TRUE(Box(image, {0, 0, 140, 120}, IsWhite).empty());
  gCore()->showHotbarShortcuts = true;
  image = render(grid);
  EXPECT_FALSE(Box(image, {0, 0, 140, 120}, IsWhite).empty());
}

}  // namespace
