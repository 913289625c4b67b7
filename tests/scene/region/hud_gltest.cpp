// The HUD of a running region on a 1920 x 1080 window at the default zoom,
// over the built default package: the hotbar's cells show their items where
// the layout puts them, the health bar is filled to its fraction, a status
// effect shows its icon, and the inventory key opens the screen group by
// group (frame clock stepped by hand) and closes it again, and a new
// game's inventory shows a socket under every empty cell. Looked at by areas
// of the picture, not against a stored one (VELMORA_KEEP_PICTURES names a
// folder for the inventory's picture).

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <json/json.h>

#include "scene/support/test_game.h"
#include "scene/support/window_core.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/inventory.h"
#include "tq/gui/itemgrid.h"
#include "tq/main/folders.h"
#include "tq/platform/steamclient.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/core/windowgl.h"
#include "tq/system/core/windowstartup.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kHudW = 1920;
constexpr unsigned kHudH = 1080;
constexpr float kHudFrame = 1.0f / 60.0f;

// The mean colour of an area and how far it lies from another's.
struct HudLook {
  double r = 0, g = 0, b = 0;
  double lit = 0;  // share of pixels that are not black
};

HudLook LookAt(const sf::Image& image, sf::IntRect area) {
  HudLook look;
  const double n = static_cast<double>(area.width) * area.height;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      look.r += c.r / n;
      look.g += c.g / n;
      look.b += c.b / n;
      look.lit += (c.r + c.g + c.b > 30) / n;
    }
  }
  return look;
}

double HudDistance(const HudLook& a, const HudLook& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

double Brightness(const HudLook& look) { return (look.r + look.g + look.b) / 3.0; }

// The rectangle of whole pixels inside a cell's area, shrunk by `in` on
// every side.
sf::IntRect Inside(const sf::FloatRect& area, float in) {
  const int left = static_cast<int>(std::ceil(area.left + in));
  const int top = static_cast<int>(std::ceil(area.top + in));
  const int right = static_cast<int>(std::floor(area.left + area.width - in));
  const int bottom = static_cast<int>(std::floor(area.top + area.height - in));
  return {left, top, right - left, bottom - top};
}

class RegionHudOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path runtime = VELMORA_RUNTIME_DIR;
    if (!fs::exists(runtime / "data.dat")) GTEST_SKIP() << "no default package in " << runtime;
    // The window is never larger than the desktop; the test script runs
    // this suite again on a screen of its own size.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    if (desktop.width < kHudW || desktop.height < kHudH) GTEST_SKIP() << "needs a 1920 x 1080 screen";
    ASSERT_NO_FATAL_FAILURE(test::StartWindowCoreOverPackage(runtime, folder.path(), kHudW, kHudH));

    CSrand(19);
    game = std::make_unique<test::TestGame>();
    game->addRegion(RegionType::Test, 1301u, "The Flat");
    std::string whyNot;
    ASSERT_TRUE(game->enterRegion(0, {}, &whyNot)) << whyNot;
    player = game->scene().mEventState.mPlayerEntity;
    ASSERT_NE(game->scene().inGameGui(), nullptr);
    // Past the entry's iris, which keeps the screens from input.
    for (int i = 0; i < 900 && game->scene().mInCutscene; ++i) game->frame(kHudFrame);
    ASSERT_FALSE(game->scene().mInCutscene);
    game->runFrames(10, kHudFrame);
  }

  void TearDown() override {
    game.reset();
    if (gCore != nullptr) CoreSystem::shutdown();
    platform::steam::Shutdown();
    detail::ResetFolders();
  }

  gui::InGameGUI& gui() { return *game->scene().inGameGui(); }
  Entity& playerEntity() { return gCore->entitySystem->getEntity(player); }

  // One update of dt, then the UI layer alone over black; the picture.
  sf::Image frame(float dt) {
    game->frame(dt);
    sf::RenderWindow& window = *gCore->window;
    {
      RenderContext context(window, "hud");
      context.clear(sf::Color::Black);
      game->scene().draw(context, 1);
    }
    sf::Texture grab;
    EXPECT_TRUE(grab.create(kHudW, kHudH));
    grab.update(window);
    window.display();
    return grab.copyToImage();
  }

  void putItem(int slot, const char* type) {
    EntityID item;
    CreateItem(item, GetResourceID(type));
    Item& record = gCore->entitySystem->getEntity(item).get<Item>();
    record.inInventory = true;
    record.owner = player;
    playerEntity().get<Inventory>().getSlot(slot).item = item;
  }

  // A press and release of the key bound to the inventory; the scene acts
  // on it in its next update.
  void pressInventoryKey() {
    sf::Event event{};
    event.type = sf::Event::KeyPressed;
    event.key.code = static_cast<sf::Keyboard::Key>(gCore->inputManager->keyForAction(IA_INVENTORY));
    game->scene().handleEvent(event);
    event.type = sf::Event::KeyReleased;
    game->scene().handleEvent(event);
  }

  // A hotbar cell's area around its anchor.
  sf::IntRect hotbarCell(int column) {
    const sf::Vector2f a = gui().getCellAnchor(*gui().mHotbar->mGrid, column, 0);
    const int half = static_cast<int>(5 * gui().mScale);
    return {static_cast<int>(a.x) - half, static_cast<int>(a.y) - half, 2 * half, 2 * half};
  }
  // A frame's area from its position and its sprite's size at the scale.
  sf::IntRect frameArea(sf::Vector2i at, const sf::Sprite& sprite) {
    const float s = gui().mScale;
    const sf::IntRect r = sprite.getTextureRect();
    return {at.x, at.y, static_cast<int>(r.width * s), static_cast<int>(r.height * s)};
  }
  // The strip above a frame where its title stands.
  sf::IntRect titleArea(sf::Vector2i at, const sf::Sprite& sprite) {
    const sf::IntRect f = frameArea(at, sprite);
    const int h = static_cast<int>(8 * gui().mScale);
    return {f.left, f.top - h, f.width / 2, h};
  }

  test::TempFolder folder;
  std::unique_ptr<test::TestGame> game;
  EntityID player;
};

TEST_F(RegionHudOnScreen, HotbarBarsAndStatusIconsShowWhereTheLayoutPutsThem) {
  const sf::Image before = frame(kHudFrame);
  const char* const kinds[] = {"item/pickaxe", "item/torch", "item/pebbles", "item/map",
                               "item/compass", "item/clock", "item/rope", "item/bucket"};
  for (int slot = 0; slot < 8; ++slot) putItem(slot, kinds[slot]);
  gui().refreshHotbar();
  Status status;
  status.effect.type = StatusEffectType::Heal;
  status.effect.value = 12;
  status.effect.visible = true;
  status.effect.durationType = EffectDuration::Temporary;
  status.applied = true;
  playerEntity().get<Effectable>().statuses.push_back(status);
  gui().refreshStatusBar();
  const sf::Image after = frame(kHudFrame);

  for (int column = 0; column < 8; ++column) {
    EXPECT_GT(HudDistance(LookAt(before, hotbarCell(column)), LookAt(after, hotbarCell(column))), 6.0)
        << "hotbar cell " << column << " shows no item";
  }
  // Each shown effect's icon in its cell of the status bar, nothing past them.
  const int shown = gui().mStatusEffectCount;
  ASSERT_GT(shown, 0);
  const int side = static_cast<int>(3 * gui().mScale);
  auto iconArea = [&](int column) {
    const sf::Vector2f a = gui().getCellAnchor(*gui().mStatusBar, column, 0);
    return sf::IntRect(static_cast<int>(a.x) - side, static_cast<int>(a.y) - side, 2 * side, 2 * side);
  };
  for (int column = 0; column < shown; ++column) {
    EXPECT_GT(LookAt(after, iconArea(column)).lit, 0.3) << "status cell " << column;
  }
  EXPECT_LT(LookAt(after, iconArea(shown + 1)).lit, 0.05);

  // Full health: both ends of the bar alike; half health: the fill ends half way.
  const sf::IntRect bar = gui().mHealthBarRect;
  auto quarter = [&](const sf::Image& image, int q) {
    return LookAt(image, {bar.left + bar.width * q / 4 + 4, bar.top + bar.height / 4, bar.width / 8,
                          bar.height / 2});
  };
  EXPECT_LT(HudDistance(quarter(after, 0), quarter(after, 3)), 10.0);
  Health& health = playerEntity().get<Health>();
  health.health = health.maxHealth / 2;
  gui().onPlayerHealthUpdated(0.5f, 0.0f);  // as the damage handler reports it
  sf::Image half;
  for (int i = 0; i < 30; ++i) half = frame(kHudFrame);  // the bar slides over 0.2 s
  EXPECT_GT(HudDistance(quarter(half, 0), quarter(half, 3)), 30.0);
  EXPECT_LT(HudDistance(quarter(half, 0), quarter(after, 0)), 10.0);
}

TEST_F(RegionHudOnScreen, InventoryKeyOpensThePanelsInTurnAndClosesThem) {
  const sf::Image closed = frame(kHudFrame);
  const sf::IntRect inventory = frameArea(gui().mInventoryFramePosition, gui().mInventoryFrameSprite);
  const sf::IntRect toolkit = frameArea(gui().mToolkitFramePosition, gui().mToolkitFrameSprite);
  EXPECT_LT(LookAt(closed, inventory).lit, 0.05);
  EXPECT_LT(LookAt(closed, toolkit).lit, 0.05);

  pressInventoryKey();
  const sf::Image early = frame(0.03f);
  ASSERT_TRUE(gui().mInventoryOpen);
  EXPECT_LT(LookAt(early, inventory).lit, 0.05) << "inventory panel drawn at 0.03 s";
  EXPECT_LT(LookAt(early, toolkit).lit, 0.05) << "toolkit panel drawn at 0.03 s";

  const sf::Image open = frame(0.15f);
  EXPECT_GT(LookAt(open, inventory).lit, 0.5);
  EXPECT_GT(LookAt(open, toolkit).lit, 0.5);
  EXPECT_GT(LookAt(open, titleArea(gui().mInventoryFramePosition, gui().mInventoryFrameSprite)).lit, 0.05);
  EXPECT_GT(LookAt(open, titleArea(gui().mToolkitFramePosition, gui().mToolkitFrameSprite)).lit, 0.05);

  pressInventoryKey();
  frame(0.1f);
  EXPECT_FALSE(gui().mInventoryOpen);
  const sf::Image shut = frame(0.2f);
  EXPECT_LT(LookAt(shut, inventory).lit, 0.05);
  EXPECT_LT(LookAt(shut, toolkit).lit, 0.05);
}

// A new game's traveller (a digging stick and four torches in the hotbar, the
// rags worn) opens the inventory: every empty cell of the inventory and the
// hotbar shows its socket, a recess darker than its lit bottom edge, and the
// torches' count lies inside the torches' own slot.
TEST_F(RegionHudOnScreen, ANewGamesInventoryShowsASocketUnderEveryEmptyCellAndEachCountInItsSlot) {
  Random random(1234);
  SetUpCharacter(random, player, 32, &game->scene(), {});
  for (int i = 0; i < 10; ++i) frame(kHudFrame);
  pressInventoryKey();
  for (int i = 0; i < 4; ++i) frame(0.15f);
  ASSERT_TRUE(gui().mInventoryOpen);
  const sf::Image open = frame(kHudFrame);
  if (const char* keepTo = std::getenv("VELMORA_KEEP_PICTURES")) open.saveToFile(std::string(keepTo) + "/inventory.png");

  const float s = gui().mScale;
  int sockets = 0;
  for (gui::ItemGrid* grid : {gui().mInventory->mGrid.get(), gui().mHotbar->mGrid.get()}) {
    for (int j = 0; j < grid->mRows; ++j) {
      for (int i = 0; i < grid->mColumns; ++i) {
        if (!grid->mCells[static_cast<std::size_t>(i + j * grid->mColumns)].empty) continue;
        SCOPED_TRACE(testing::Message() << (grid == gui().mHotbar->mGrid.get() ? "hotbar" : "inventory") << " cell "
                                        << i << "," << j);
        const sf::FloatRect cell = grid->getCellRect(i, j);
        // The socket's floor, and its lit edge: the last of its twelve rows.
        const HudLook floor = LookAt(open, Inside(cell, 2.0f * s));
        const HudLook edge = LookAt(open, Inside({cell.left + 2.0f * s, cell.top + cell.height - 0.8f * s,
                                                  cell.width - 4.0f * s, 0.6f * s},
                                                 0.0f));
        EXPECT_GT(Brightness(edge), Brightness(floor) + 30.0) << "no socket under the empty cell";
        EXPECT_LT(Brightness(floor), 40.0) << "the socket's floor is not dark";
        ++sockets;
      }
    }
  }
  EXPECT_GE(sockets, 25 + 6);

  // The torches' count: what changes when the stack is one torch (a single
  // item shows no count), near the hotbar's first slots.
  gui::ItemGrid& hotbar = *gui().mHotbar->mGrid;
  ASSERT_FALSE(hotbar.mCells[1].empty);
  ASSERT_EQ(hotbar.mCells[1].count, 4);
  Item& torches = gCore->entitySystem->getEntity(playerEntity().get<Inventory>().getSlot(1).item).get<Item>();
  torches.count = 1;
  gui().refreshHotbar();
  const sf::Image single = frame(kHudFrame);
  const sf::FloatRect first = hotbar.getCellRect(0, 0);
  const sf::FloatRect own = hotbar.getCellRect(1, 0);
  int changed = 0, outside = 0;
  for (int y = static_cast<int>(first.top - first.height); y < static_cast<int>(first.top + 2 * first.height); ++y) {
    for (int x = static_cast<int>(first.left - first.width); x < static_cast<int>(first.left + 4 * first.width); ++x) {
      const sf::Color a = open.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const sf::Color b = single.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) continue;
      ++changed;
      outside += !own.contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
  }
  EXPECT_GT(changed, 4) << "no count drawn for four torches";
  EXPECT_EQ(outside, 0) << "of " << changed << " pixels of the count lie outside the torches' slot";
}

// A recipe the player can make shows its product as brightly in the toolkit
// as the same item shows in the inventory: neither dimmed nor faded.
TEST_F(RegionHudOnScreen, CraftableToolkitRecipesAreAsBrightAsTheItemInTheInventory) {
  putItem(12, "item/lumber");
  gCore->entitySystem->getEntity(playerEntity().get<Inventory>().getSlot(12).item).get<Item>().count = 20;
  putItem(13, "item/workbench");
  for (int i = 0; i < 10; ++i) frame(kHudFrame);
  pressInventoryKey();
  for (int i = 0; i < 4; ++i) frame(0.15f);
  ASSERT_TRUE(gui().mInventoryOpen);
  gui().mInventory->refresh();
  gui().refreshInventories();
  const sf::Image open = frame(kHudFrame);
  if (const char* keepTo = std::getenv("VELMORA_KEEP_PICTURES")) open.saveToFile(std::string(keepTo) + "/toolkit.png");

  gui::ItemGrid& toolkit = *gui().mToolkitGrid->mGrid;
  gui::ItemGrid& inventory = *gui().mInventory->mGrid;
  const float s = gui().mScale;
  int found = 0;
  for (int j = 0; j < toolkit.mRows; ++j) {
    for (int i = 0; i < toolkit.mColumns; ++i) {
      const gui::CraftGrid::CellRecipe* record = &gui().mToolkitGrid->mCellRecipes[static_cast<std::size_t>(i + j * toolkit.mColumns)];
      if (!record->valid || record->recipe->targetItem != GetResourceID("item/workbench")) continue;
      ASSERT_TRUE(record->craftable);
      ++found;
      const gui::ItemGrid::Cell& cell = toolkit.mCells[static_cast<std::size_t>(i + j * toolkit.mColumns)];
      EXPECT_FALSE(cell.silhouette);
      EXPECT_FALSE(cell.faded);
      // The item's own picture, less the shadow row below it.
      const HudLook made = LookAt(open, Inside(toolkit.getCellRect(i, j), 3.0f * s));
      // Slot 13 is the inventory panel's sixth cell: the panel starts after the hotbar's eight.
      const int column = (13 - 8) % inventory.mColumns, row = (13 - 8) / inventory.mColumns;
      ASSERT_FALSE(inventory.mCells[static_cast<std::size_t>(column + row * inventory.mColumns)].empty);
      const HudLook held = LookAt(open, Inside(inventory.getCellRect(column, row), 3.0f * s));
      EXPECT_GT(Brightness(held), 30.0) << "the workbench is not in the inventory cell looked at";
      EXPECT_GE(Brightness(made), 0.85 * Brightness(held))
          << "toolkit " << Brightness(made) << " against inventory " << Brightness(held);
    }
  }
  EXPECT_EQ(found, 1);
}

TEST_F(RegionHudOnScreen, OpenedContainerShowsItsPanelAndTitle) {
  Entity& chest = gCore->entitySystem->createEntity();
  chest.name = "oak chest";
  chest.position = playerEntity().position;
  chest.add(Inventory(16, false));
  const EntityID id = chest.id;
  frame(kHudFrame);
  gui().openContainer(id);
  const sf::IntRect panel = frameArea(gui().mExternalFramePosition, gui().mContainerFrameSprite);
  const sf::Image early = frame(0.03f);
  EXPECT_GT(LookAt(early, panel).lit, 0.3) << "the container grows first";
  EXPECT_LT(LookAt(early, titleArea(gui().mExternalFramePosition, gui().mContainerFrameSprite)).lit, 0.02);
  const sf::Image open = frame(0.15f);
  EXPECT_GT(LookAt(open, panel).lit, 0.5);
  EXPECT_GT(LookAt(open, titleArea(gui().mExternalFramePosition, gui().mContainerFrameSprite)).lit, 0.05);
}

}  // namespace
}  // namespace tq
