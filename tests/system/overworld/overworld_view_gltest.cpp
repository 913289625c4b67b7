// The world map drawn into a render texture with the authored programs: the
// nodes in their colours on the centred grid, the paths of discovered
// regions, the background and title, and the tooltip that stays where it was
// first put. The picture is also written beside the test's folder for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "gui/support/fake_assets.h"
#include "support/test_font.h"
#include "support/image_regions.h"
#include "renderer/sprite_fixtures.h"
#include "renderer/support/gltest.h"
#include "scene/support/fake_game.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/system/entity/entity.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"

namespace tq::test {
namespace {

// Four regions in a row of a 9 x 5 map, two cells apart: 0 and 1 discovered,
// 2 their undiscovered neighbour, 3 hidden behind it.
const char* const kRowMap = R"({
  "version": 1, "seed": 11, "regionCount": 4,
  "mapOffset": {"x": 0, "y": 0}, "mapDimensions": {"x": 9, "y": 5},
  "mapLayout": [{"x": 1, "y": 2}, {"x": 3, "y": 2}, {"x": 5, "y": 2}, {"x": 7, "y": 2}],
  "edges": [
    {"regionFrom": 0, "regionTo": 1, "from": {"x": 1, "y": 2}, "to": {"x": 3, "y": 2},
     "points": [{"x": 1, "y": 2}, {"x": 2, "y": 2}, {"x": 3, "y": 2}]},
    {"regionFrom": 1, "regionTo": 2, "from": {"x": 3, "y": 2}, "to": {"x": 5, "y": 2},
     "points": [{"x": 3, "y": 2}, {"x": 4, "y": 2}, {"x": 5, "y": 2}]},
    {"regionFrom": 2, "regionTo": 3, "from": {"x": 5, "y": 2}, "to": {"x": 7, "y": 2},
     "points": [{"x": 5, "y": 2}, {"x": 6, "y": 2}, {"x": 7, "y": 2}]}
  ]
})";

class OverworldMapDrawTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = start();
    core.windowSettings.width = 640;
    core.windowSettings.height = 360;
    ASSERT_TRUE(tq::test::GiveCoreTestFont(core, 8));

    UseContentHost({640, 360});
    textured.load();
    untextured.load();
    core.defaultTexturedShader = &textured;
    core.defaultUntexturedShader = &untextured;
    gRenderHost.defaultTexturedShader = &textured;

    game.addRegion(RegionType::Town, 1, "Oakvale").discovered = true;
    game.addRegion(RegionType::GenericCave, 2, "Deep Cave").discovered = true;
    game.addRegion(RegionType::GenericCave, 3, "Far Cave");
    game.addRegion(RegionType::GenericCave, 4, "Lost Cave");

    // White node pictures: the map tints them.
    SpriteDbFile file;
    file.maps = {Map("sprite/gui/over_node", {Mode("icon", {Frame(0, 0, 10, 10)})}),
                 Map("sprite/gui/over_node_special", {Mode("icon", {Frame(16, 0, 12, 12)})}),
                 Map("sprite/gui/over_node_empty", {Mode("icon", {Frame(32, 0, 10, 10)})})};
    files.setDatabase(SpriteDbBytes(file));
    loader.setFileSource(&files);
    ASSERT_TRUE(loader.load());
    SetActiveSpriteLoader(&loader);
    sf::Image white;
    white.create(64, 16, sf::Color::White);
    ASSERT_TRUE(assets.textures["png/spritesheet"].loadFromImage(white));
    ASSERT_TRUE(target.create(640, 360));
    gui::gMousePosition = {-1000, -1000};
  }
  void TearDown() override {
    SetActiveSpriteLoader(nullptr);
    gCore->defaultTexturedShader = nullptr;
    gCore->defaultUntexturedShader = nullptr;
    gRenderHost.defaultTexturedShader = nullptr;
    gui::gMousePosition = {0, 0};
  }

  static std::unique_ptr<Overworld> Load(const char* json) {
    Dictionary data;
    EXPECT_TRUE(JsonTools::LoadString(&data, json));
    return std::make_unique<Overworld>(data);
  }

  sf::Image render(Overworld& map) {
    target.clear(sf::Color::Black);
    {
      RenderContext context(&target, "overworld");
      map.draw(context);
      EXPECT_EQ(context.getBoundShader(), nullptr);
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  static int Count(const sf::Image& image, sf::IntRect rect, const std::function<bool(sf::Color)>& test) {
    return tq::test::CountPixels(image, rect, test);
  }
  static bool Near(sf::Color c, sf::Color expected, int slack = 6) {
    return std::abs(c.r - expected.r) <= slack && std::abs(c.g - expected.g) <= slack &&
           std::abs(c.b - expected.b) <= slack;
  }
  // A cell's rectangle, shrunk by a margin.
  static sf::IntRect Inner(const Overworld& map, int column, int row, int margin) {
    const sf::FloatRect r = map.mItemGrid->getCellRect(column, row);
    return {static_cast<int>(r.left) + margin, static_cast<int>(r.top) + margin,
            static_cast<int>(r.width) - 2 * margin, static_cast<int>(r.height) - 2 * margin};
  }

  FakeGame game;
  Shaders::default_textured textured;
  Shaders::default_untextured untextured;
  FakeSpriteFiles files;
  SpriteLoader loader;
  FakeGuiAssets assets;
  sf::RenderTexture target;
};

TEST_F(OverworldMapDrawTest, NodesPathsAndTheTitleOfTheDiscoveredPart) {
  std::unique_ptr<Overworld> map = Load(kRowMap);
  const sf::Image image = render(*map);
  image.saveToFile(folder.path() / "overworld_map.png");
  if (const char* keep = std::getenv("VELMORA_KEEP_PICTURES")) image.saveToFile(std::string(keep) + "/overworld_map.png");

  // 640 x 360 fits scale 2 (9 x 16 + 72 = 216 a scale across, 5 x 16 + 72 =
  // 152 down); the grid, 9 x 34 - 2 by 5 x 34 - 2 pixels, sits in the middle.
  ASSERT_EQ(map->mScale, 2.0f);
  EXPECT_TRUE(map->mShadersLoaded);
  EXPECT_EQ(map->mGridRect, sf::FloatRect(168.0f, 96.0f, 304.0f, 168.0f));

  const sf::Color town(28, 133, 135);
  const sf::Color neighbour(17, 86, 113);
  auto is = [](sf::Color colour) { return [colour](sf::Color c) { return Near(c, colour); }; };
  auto lit = [](sf::Color c) { return c.r + c.g + c.b > 60; };
  // The node pictures are 10 pixels at scale 2: most of the middle of the
  // cell is in the node's colour (a node moved by its offset stays mostly in
  // its cell).
  EXPECT_GT(Count(image, Inner(*map, 1, 2, 10), is(town)), 40) << "the town";
  EXPECT_GT(Count(image, Inner(*map, 3, 2, 10), is(town)), 5) << "the cave's empty node";
  EXPECT_GT(Count(image, Inner(*map, 5, 2, 10), is(neighbour)), 5) << "the neighbour";
  EXPECT_EQ(Count(image, Inner(*map, 7, 2, 2), lit), 0) << "the hidden region";

  // The paths out of discovered regions run between their cells; the one
  // between the neighbour and the hidden region is not drawn.
  auto path = [](sf::Color c) { return Near(c, sf::Color(17, 86, 113), 10); };
  EXPECT_GT(Count(image, Inner(*map, 2, 2, 0), path), 8) << "Oakvale - Deep Cave";
  EXPECT_GT(Count(image, Inner(*map, 4, 2, 0), path), 8) << "Deep Cave - Far Cave";
  EXPECT_EQ(Count(image, Inner(*map, 6, 2, 0), path), 0) << "Far Cave - Lost Cave";

  // Discovering the neighbour brings its path to the hidden region, and
  // that region's node, at the next draw.
  game.regions[2].discovered = true;
  map->refresh();
  const sf::Image later = render(*map);
  EXPECT_GT(Count(later, Inner(*map, 6, 2, 0), path), 8) << "Far Cave - Lost Cave";
  EXPECT_GT(Count(later, Inner(*map, 7, 2, 10), is(neighbour)), 5) << "Lost Cave";

  // The faint background reaches 16 pixels round the grid; the title stands
  // on its top-left corner.
  auto faint = [](sf::Color c) { return c.r > 0 && c.r < 20 && c.r == c.g && c.g == c.b; };
  EXPECT_GT(Count(image, sf::IntRect(152, 81, 300, 10), faint), 2000);
  EXPECT_EQ(Count(image, sf::IntRect(100, 40, 40, 200), lit), 0);
  EXPECT_GT(Count(image, sf::IntRect(150, 40, 200, 40), [](sf::Color c) { return c.r > 200 && c.g > 200; }), 20)
      << "the title";
}

TEST_F(OverworldMapDrawTest, TheTooltipStaysWhereItWasFirstPutByTheTooltipMode) {
  std::unique_ptr<Overworld> map = Load(kRowMap);
  map->mInteractive = true;
  render(*map);
  map->updateTooltip(1, 2);
  gui::gMousePosition = {200, 200};
  sf::Image image = render(*map);
  if (const char* keep = std::getenv("VELMORA_KEEP_PICTURES")) image.saveToFile(std::string(keep) + "/overworld_tooltip.png");
  ASSERT_TRUE(map->mTooltipPlaced);
  const sf::Vector2f first = map->mTooltipPosition;
  EXPECT_EQ(first, map->mTooltipAnchor + sf::Vector2f(30.0f, 0.0f));
  // The label's box beside the cell: its name line on the title box.
  auto box = [](sf::Color c) { return Near(c, sf::Color(17, 86, 113), 8) || Near(c, sf::Color(12, 60, 105), 8); };
  EXPECT_GT(Count(image, sf::IntRect(static_cast<int>(first.x), static_cast<int>(first.y) - 4, 40, 8), box), 20);

  gui::gMousePosition = {220, 210};
  render(*map);
  EXPECT_EQ(map->mTooltipPosition, first) << "the pointer moved within the cell";

  map->updateTooltip(3, 2);
  render(*map);
  EXPECT_EQ(map->mTooltipPosition, map->mTooltipAnchor + sf::Vector2f(30.0f, 0.0f));
  EXPECT_NE(map->mTooltipPosition, first);

  // The in-game GUI's tooltip mode: 0 puts it at the bottom centre, 3 shows
  // none.
  // The GUI reads its player through the entity store (the core owns it).
  if (gCore->entitySystem == nullptr) gCore->entitySystem = new EntitySystem();
  gui::InGameGUI hud;
  gCore->inGameGui = &hud;
  hud.mQuickTooltipMode = 0;
  map->updateTooltip(1, 2);
  render(*map);
  EXPECT_EQ(map->mTooltipPosition, sf::Vector2f(320.0f, 360.0f - 4.0f * 2.0f));
  hud.mQuickTooltipMode = 3;
  map->updateTooltip(1, 2);
  render(*map);
  EXPECT_FALSE(map->mTooltipPlaced);
  gCore->inGameGui = nullptr;
}

}  // namespace
}  // namespace tq::test
