// The region editor's palettes without their windows: what the filters keep,
// the item groups, the sound and element labels, the element list's moves,
// the objects palette's order, the block palette's fill and what a click in
// a palette chooses.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scene/support/editor_elements.h"
#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/itemgrid.h"
#include "tq/game/items/iteminfo.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::test {
namespace {

EditorElement PaletteElement(int kind, const std::string& name, double x, double y, double w = 0.0, double h = 0.0) {
  return MakeEditorElement(kind, name, x, y, w, h);
}

std::vector<std::string> Names(const std::vector<EditorElement>& elements) {
  std::vector<std::string> names;
  for (const EditorElement& e : elements) names.push_back(e.mName);
  return names;
}

TEST(EditorPaletteFilter, KeepsByNameResourceOrMiningCode) {
  BlockInfo stone;
  stone.name = "Stone";
  stone.specName = "block/cave_rock";
  stone.damageType = MiningType::Dig;
  struct Case {
    const char* filter;
    bool fuzzy;
    bool kept;
  };
  for (const Case& c : {Case{"", false, true}, Case{"  ", false, true}, Case{"STON", false, true},
                        Case{"cave_r", false, true}, Case{"dig", false, true}, Case{"ore", false, false},
                        Case{"stome", false, false}, Case{"stome", true, true}, Case{"xq", true, false}}) {
    EXPECT_EQ(BlockFilterKeeps(c.filter, c.fuzzy, stone), c.kept) << c.filter << " fuzzy " << c.fuzzy;
  }
  EXPECT_TRUE(PaletteFilterKeeps("door", false, "Anvil", "wo/door_internal"));
  EXPECT_FALSE(PaletteFilterKeeps("chest", false, "Anvil", "wo/door_internal"));
}

TEST(EditorPaletteItems, TypeGroupsAndNames) {
  const std::vector<std::set<int>> kept = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},  // all
      {1, 2, 3, 4},                        // weapon
      {8, 9, 10},                          // armour
      {6},                                 // attachable
      {0, 5, 7},                           // other
  };
  for (int group = ITG_ALL; group <= ITG_OTHER; ++group) {
    for (int type = 0; type <= 10; ++type) {
      EXPECT_EQ(ItemTypeInGroup(static_cast<ItemType>(type), group), kept[group].count(type) > 0)
          << kItemTypeGroupNames[group] << " type " << type;
    }
  }
  EXPECT_STREQ(ItemTypeName(ItemType::Misc), "misc");
  EXPECT_STREQ(ItemTypeName(ItemType::Projectile), "projectile");
  EXPECT_STREQ(ItemTypeName(ItemType::WearableShield), "shield");
  EXPECT_STREQ(ItemTypeName(static_cast<ItemType>(11)), "");
}

TEST(EditorPaletteSounds, LabelTellsVariants) {
  EXPECT_EQ(SoundPaletteLabel("SFX_DIG", 3), "SFX_DIG [3]");
  EXPECT_EQ(SoundPaletteLabel("SFX_DIG", 1), "SFX_DIG");
  EXPECT_EQ(SoundPaletteLabel("SFX_NONE", 0), "SFX_NONE *");
}

TEST(EditorPaletteElements, LabelsNameTheObjectAroundAnAnchor) {
  // hut covers x 10..14, y 16..20; grown by a block, x 9..15, y 15..21.
  const std::vector<EditorElement> elements = {
      PaletteElement(EEK_OBJECT, "hut", 10, 20, 4, 4),    PaletteElement(EEK_ANCHOR, "door", 14.9, 20.9),
      PaletteElement(EEK_ANCHOR, "far", 15.1, 18),        PaletteElement(EEK_NOTE, "", 12, 18),
      PaletteElement(EEK_HARD_BOUNDS, "hut", 10.5, 19.5, 3, 3), PaletteElement(EEK_OBJECT, "shed", 12, 19, 1, 1),
  };
  EXPECT_EQ(ElementPaletteLabel(elements, 0), "O: hut");
  EXPECT_EQ(ElementPaletteLabel(elements, 1), "A: door (in hut)");
  EXPECT_EQ(ElementPaletteLabel(elements, 2), "A: far");
  EXPECT_EQ(ElementPaletteLabel(elements, 3), "N: <unnamed>");
  EXPECT_EQ(ElementPaletteLabel(elements, 4), "H: hut");

  // The camera goes to a rectangle's centre (y up) or to a point.
  EXPECT_EQ(ElementFocus(elements[0]), sf::Vector2<double>(12.0, 18.0));
  EXPECT_EQ(ElementFocus(elements[2]), sf::Vector2<double>(15.1, 18.0));
}

TEST(EditorPaletteElements, MovesKeepTheSelectionOnItsElement) {
  struct Case {
    int index;
    ElementMove move;
    int selected;
    std::vector<std::string> order;
    int selectedAfter;
  };
  const std::vector<Case> cases = {
      {1, ElementMove::Up, 1, {"b", "a", "c"}, 0},    // the selected one moves
      {1, ElementMove::Up, 0, {"b", "a", "c"}, 1},    // the one it swapped with
      {1, ElementMove::Down, 2, {"a", "c", "b"}, 1},
      {1, ElementMove::Down, -1, {"a", "c", "b"}, -1},
      {0, ElementMove::Up, 0, {"a", "b", "c"}, 0},    // past the ends: nothing
      {2, ElementMove::Down, 2, {"a", "b", "c"}, 2},
      {1, ElementMove::Remove, 1, {"a", "c"}, -1},
      {0, ElementMove::Remove, 2, {"b", "c"}, 1},
      {2, ElementMove::Remove, 0, {"a", "b"}, 0},
      {3, ElementMove::Remove, 0, {"a", "b", "c"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<EditorElement> elements = {PaletteElement(EEK_NOTE, "a", 0, 0), PaletteElement(EEK_NOTE, "b", 0, 0),
                                           PaletteElement(EEK_NOTE, "c", 0, 0)};
    const int after = MoveEditorElement(elements, c.index, c.move, c.selected);
    EXPECT_EQ(Names(elements), c.order) << "row " << c.index << " selected " << c.selected;
    EXPECT_EQ(after, c.selectedAfter) << "row " << c.index << " selected " << c.selected;
  }
}

TEST(EditorPaletteColumns, FollowTheWidthByWholeCells) {
  EXPECT_EQ(BlockPaletteColumns(0, 264.0f), 10);  // (264 - 4) / 26
  EXPECT_EQ(BlockPaletteColumns(0, 50.0f), 4);    // never fewer than 4
  EXPECT_EQ(BlockPaletteColumns(10, 290.0f), 10);  // one cell wider: kept
  EXPECT_EQ(BlockPaletteColumns(10, 238.0f), 10);  // one cell narrower: kept
  EXPECT_EQ(BlockPaletteColumns(10, 316.0f), 12);
  EXPECT_EQ(BlockPaletteColumns(10, 212.0f), 8);
}

class EditorPalettesTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    blocks.simple("stone");
    blocks.simple("dirt");
    blocks.simple("brick_wall");
    blocks.simple("moss_wall");
    blocks.fg("stone").fg("dirt").wall("brick_wall").wall("moss_wall");
    installWorld();
    scene = std::make_unique<RegionScene>(&game);
  }
  void TearDown() override {
    scene.reset();
    if (gCore != nullptr && gCore->plantManager != nullptr) gCore->plantManager->plants.clear();
    PhysicsWorldTest::TearDown();
  }

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
};

TEST_F(EditorPalettesTest, BlockListsHoldAirThenEveryTypeInIdOrder) {
  const BlockManager& manager = *gCore->blockManager;
  const BlockManager::PaletteList foreground = {
      {"block/air", 0}, {"block/stone", blocks.id("stone")}, {"block/dirt", blocks.id("dirt")}};
  const BlockManager::PaletteList background = {
      {"block/air", 0}, {"block/brick_wall", blocks.wallId("brick_wall")}, {"block/moss_wall", blocks.wallId("moss_wall")}};
  EXPECT_EQ(manager.foregroundPalette(), foreground);
  EXPECT_EQ(manager.backgroundPalette(), background);
}

TEST_F(EditorPalettesTest, FillPutsForegroundFirstAndClearsTheRest) {
  for (PaletteEntry& entry : scene->mPalette) {
    entry.used = true;
    entry.block = 9;
    entry.selected = true;
  }
  scene->mForegroundPalette = {0, 1, 2};
  scene->mBackgroundPalette = {0, 2};
  scene->fillBlockPalette();

  const std::vector<std::pair<bool, int>> expected = {{true, 0}, {true, 1}, {true, 2}, {false, 0}, {false, 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const PaletteEntry& entry = scene->mPalette[i];
    EXPECT_TRUE(entry.used) << i;
    EXPECT_EQ(entry.foreground, expected[i].first) << i;
    EXPECT_EQ(entry.block, expected[i].second) << i;
    EXPECT_EQ(entry.icon.getTexture(), nullptr) << i;  // headless: no textures
  }
  for (std::size_t i = expected.size(); i < scene->mPalette.size(); ++i) {
    const PaletteEntry& entry = scene->mPalette[i];
    ASSERT_FALSE(entry.used) << i;
    EXPECT_EQ(entry.block, 0) << i;
    EXPECT_FALSE(entry.selected) << i;
  }
}

TEST_F(EditorPalettesTest, FillStopsAtFourHundredCells) {
  scene->mForegroundPalette.assign(300, 1);
  scene->mBackgroundPalette.assign(150, 2);
  scene->fillBlockPalette();
  ASSERT_EQ(scene->mPalette.size(), 400u);
  EXPECT_TRUE(scene->mPalette[299].foreground);
  EXPECT_FALSE(scene->mPalette[300].foreground);
  EXPECT_TRUE(scene->mPalette[399].used);
  EXPECT_EQ(scene->mPalette[399].block, 2);
}

TEST_F(EditorPalettesTest, FillMakesTheCompactPaletteGridAtTheWindowsBottom) {
  scene->mForegroundPalette.assign(300, 1);
  scene->mBackgroundPalette.assign(150, 2);
  scene->fillBlockPalette();
  ASSERT_NE(scene->mPaletteGrid, nullptr);
  const gui::ItemGrid& grid = *scene->mPaletteGrid;
  EXPECT_EQ(grid.getNumberOfItems(), sf::Vector2i(40, 10));
  EXPECT_TRUE(grid.mCompact);
  EXPECT_EQ(grid.mCellSize, static_cast<int>(2.0f * grid.mScale));
  EXPECT_EQ(grid.mWidth, static_cast<int>(std::ceil(40.0f * grid.mCellSize * grid.mScale)));
  // Every cell holds its palette entry: 401st and later are not shown.
  for (int k = 0; k < 400; ++k) {
    ASSERT_FALSE(grid.mCells[static_cast<std::size_t>(k)].empty) << k;
  }

  // Fewer blocks leave the rest empty, in a new grid.
  scene->mForegroundPalette = {0, 1, 2};
  scene->mBackgroundPalette = {0, 2};
  scene->fillBlockPalette();
  const gui::ItemGrid& refilled = *scene->mPaletteGrid;
  for (int k = 0; k < 400; ++k) {
    EXPECT_EQ(refilled.mCells[static_cast<std::size_t>(k)].empty, k >= 5) << k;
  }

  // Centred, 12 pixels above the window's bottom edge, also after a resize.
  scene->onWindowResized(1921, 1080);
  EXPECT_EQ(refilled.mX, 960 - refilled.mWidth / 2);
  EXPECT_EQ(refilled.mY, 1080 - refilled.mHeight - 12);
}

TEST_F(EditorPalettesTest, BlockChoiceSetsBrushLayerAndThatLayersBrush) {
  const std::uint16_t stone = blocks.id("stone");
  const std::uint16_t moss = blocks.wallId("moss_wall");
  scene->mForegroundPalette = {0, stone};
  scene->mBackgroundPalette = {0, moss};
  scene->fillBlockPalette();
  scene->mForegroundBrush = Block(stone);
  scene->mBrushBlock = Block(stone);
  scene->mBrushBlock.variant = 3;
  scene->mPaintForeground = true;
  scene->mPaintArmed = true;
  scene->mKeepVariant = true;
  scene->mPalette[0].selected = true;

  scene->choosePaletteBlock(3);  // the wall
  EXPECT_TRUE(scene->mBrushBlock == Block(moss));  // state bytes zero
  EXPECT_EQ(scene->mBrushBlockInfo, &gCore->blockManager->getWallInfo(moss));
  EXPECT_FALSE(scene->mPaintForeground);
  EXPECT_TRUE(scene->mBackgroundBrush == Block(moss));
  EXPECT_TRUE(scene->mForegroundBrush == Block(stone));
  EXPECT_FALSE(scene->mPaintArmed);
  EXPECT_FALSE(scene->mKeepVariant);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scene->mPalette[static_cast<std::size_t>(i)].selected, i == 3) << i;

  scene->choosePaletteBlock(10);  // an unused cell chooses nothing
  EXPECT_TRUE(scene->mBrushBlock == Block(moss));
}

TEST_F(EditorPalettesTest, ObjectsPaletteOpensWithTheSpecialDoors) {
  PlantInfo fern;
  fern.id = 1;
  fern.spriteName = "sprite/wo/fern";
  fern.sprite = GetResourceID("sprite/wo/fern");
  fern.species = "fern";
  gCore->plantManager->plants.push_back(fern);

  const std::vector<ObjectPaletteEntry> entries = BuildObjectPalette();
  ASSERT_GE(entries.size(), 5u);
  const char* doors[] = {"locked door iron (special)", "locked door gold (special)",
                         "locked door silver (special)", "locked door bone (special)"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[static_cast<std::size_t>(i)].label, doors[i]);
    EXPECT_EQ(entries[static_cast<std::size_t>(i)].choice.kind, ObjectChoice::kSpecial);
    EXPECT_EQ(entries[static_cast<std::size_t>(i)].choice.specialName, doors[i]);
    EXPECT_STREQ(kSpecialDoors[i].description, "an internal locked door");
  }
  const ObjectPaletteEntry& plant = entries.back();
  EXPECT_EQ(plant.label, "sprite/wo/fern (plant)");
  EXPECT_EQ(plant.choice.kind, ObjectChoice::kPlant);
  EXPECT_EQ(plant.choice.info.value, 1u);  // the plant id
  EXPECT_EQ(plant.choice.sprite, fern.sprite);
}

TEST_F(EditorPalettesTest, EachChoiceClearsItsToolsArmedFlag) {
  scene->mPlaceArmed = scene->mSpawnArmed = scene->mItemArmed = scene->mStampArmed = true;
  scene->mFlipObject = true;
  ObjectChoice door;
  door.kind = ObjectChoice::kSpecial;
  door.specialName = "locked door gold (special)";
  scene->chooseObject(door);
  EXPECT_FALSE(scene->mPlaceArmed);
  EXPECT_FALSE(scene->mFlipObject);
  EXPECT_EQ(scene->mObjectChoice.specialName, door.specialName);
  EXPECT_TRUE(scene->mSpawnArmed);

  scene->mMobCreate = false;
  scene->mMobSelect = true;
  scene->chooseMob(ResourceID(), "human_town");
  EXPECT_EQ(scene->mCustomMobName, "human_town");
  EXPECT_TRUE(scene->mMobCreate);
  EXPECT_FALSE(scene->mMobSelect);
  EXPECT_FALSE(scene->mSpawnArmed);
  scene->chooseMob(GetResourceID("mob/bat"), "ignored");
  EXPECT_EQ(scene->mMobKind, GetResourceID("mob/bat"));
  EXPECT_EQ(scene->mCustomMobName, "");

  scene->chooseItem(GetResourceID("item/sword"));
  EXPECT_EQ(scene->mChosenItem, GetResourceID("item/sword"));
  EXPECT_FALSE(scene->mItemArmed);

  auto exported = TemplateHolder(new Template, [](Template* t) { delete t; });
  exported->name = "hut";
  scene->mExportedTemplates.push_back(std::move(exported));
  scene->chooseTemplate("hut", false);
  EXPECT_EQ(scene->mTemplate, scene->mExportedTemplates[0].get());
  EXPECT_FALSE(scene->mTemplateFromPackage);
  EXPECT_FALSE(scene->mStampArmed);
  scene->chooseTemplate("hut", true);  // the package has no "hut"
  EXPECT_EQ(scene->mTemplate, nullptr);
  EXPECT_TRUE(scene->mTemplateFromPackage);
  EXPECT_EQ(scene->mTemplateName, "hut");
}

TEST_F(EditorPalettesTest, SoundChoicesSetOneModeAndTheTableNeedsFail) {
  scene->mSoundArmed = true;
  scene->chooseSound(12, GetResourceID("wav/drip"));
  EXPECT_EQ(scene->mSoundId, 12);
  EXPECT_EQ(scene->mRawSound, ResourceID());  // an effect id wins over a file
  EXPECT_FALSE(scene->mSoundArmed);
  scene->chooseSound(0, GetResourceID("wav/drip"));
  EXPECT_EQ(scene->mRawSound, GetResourceID("wav/drip"));

  scene->chooseMiningColumn(0, 4);  // "fail" unchecked: ignored
  EXPECT_EQ(scene->mSoundMode.weaponMaterial, 0);
  EXPECT_EQ(scene->mRawSound, GetResourceID("wav/drip"));

  scene->chooseMiningFail(true);
  EXPECT_EQ(scene->mRawSound, ResourceID());
  EXPECT_TRUE(scene->mSoundMode.failure);
  EXPECT_FALSE(scene->mSoundMode.mining);
  scene->chooseMiningColumn(0, 4);
  scene->chooseMiningColumn(1, 2);
  scene->chooseMiningColumn(2, 9);
  EXPECT_EQ(scene->mSoundMode.weaponMaterial, 4);
  EXPECT_EQ(scene->mSoundMode.weaponType, 2);
  EXPECT_EQ(scene->mSoundMaterial, 9);
  scene->chooseMiningFail(false);
  EXPECT_TRUE(scene->mSoundMode.mining);
  EXPECT_FALSE(scene->mSoundMode.failure);

  scene->chooseBlockSound(true, 7);
  EXPECT_TRUE(scene->mSoundMode.placing);
  EXPECT_FALSE(scene->mSoundMode.destruction || scene->mSoundMode.mining || scene->mSoundMode.failure);
  EXPECT_EQ(scene->mSoundMaterial, 7);
  scene->chooseBlockSound(false, 3);
  EXPECT_TRUE(scene->mSoundMode.destruction);
  EXPECT_FALSE(scene->mSoundMode.placing);
}

TEST_F(EditorPalettesTest, ElementChoiceMovesTheCameraAndMovesFollowTheSelection) {
  scene->mEditorElements = {PaletteElement(EEK_OBJECT, "hut", 10, 20, 4, 4), PaletteElement(EEK_ANCHOR, "door", 3, 4),
                            PaletteElement(EEK_NOTE, "n", 7, 8)};
  scene->chooseElement(0);
  EXPECT_EQ(scene->mSelectedElement, 0);
  EXPECT_EQ(scene->mFreeCamera, sf::Vector2<double>(12.0, 18.0));
  scene->chooseElement(1);
  EXPECT_EQ(scene->mFreeCamera, sf::Vector2<double>(3.0, 4.0));

  scene->moveElement(1, ElementMove::Down);
  EXPECT_EQ(Names(scene->mEditorElements), (std::vector<std::string>{"hut", "n", "door"}));
  EXPECT_EQ(scene->mSelectedElement, 2);
  scene->moveElement(0, ElementMove::Remove);
  EXPECT_EQ(scene->mSelectedElement, 1);
  scene->moveElement(1, ElementMove::Remove);
  EXPECT_EQ(scene->mSelectedElement, -1);
  EXPECT_EQ(Names(scene->mEditorElements), (std::vector<std::string>{"n"}));
}

}  // namespace
}  // namespace tq::test
