// Item tooltips: the exact markup of the title, description and lore boxes
// for the kinds of items the HUD describes, the help text state, and which
// stacks may be taken from their slots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "world/support/block_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/stringtools.h"
#include "tq/component/item.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq::test {
namespace {

using gui::RichString;
using ::testing::HasSubstr;
using ::testing::Not;

// The boxed icon that opens a category or state line.
RichString& TooltipIcon(RichString& s, const std::string& sprite) {
  return s.appendSprite(sprite, "icon", true, 0).styleLast(6, true).appendSpace();
}
// A state or aspect line: icon, text, line feed.
RichString& TooltipLine(RichString& s, const std::string& sprite, const std::string& text, int colour) {
  return TooltipIcon(s, sprite).appendText(text, colour).appendLineFeed();
}
// A mining or damage icon inside a strength line.
std::string StrengthIcon(const std::string& sprite, int level) {
  return "@<*6 @{" + sprite + ":icon}" + (level == 1 ? std::string("@} {") : "@}" + std::to_string(level) + "{") +
         " @>";
}

// A game that answers only its current region.
class TooltipGame : public GameServices {
 public:
  TooltipGame() : previous(gGame) { gGame = this; }
  ~TooltipGame() override { gGame = previous; }
  GameState state() const override { return {}; }
  GameSeed seed() const override { return {}; }
  GameProperties& properties() override { return props; }
  int regionCount() const override { return 1; }
  Region* region(int) override { return &current; }
  Region* currentRegion() override { return &current; }
  int currentRegionIndex() const override { return 0; }
  void addStatistic(GameStatistic) override {}
  void addCurseTaken() override {}
  void addPlayerJump() override {}
  void addWalkedDistance(double) override {}
  void requestSave(double) override {}
  void saveNow() override {}
  bool contractFlag() const override { return false; }
  void setMoonstoneFound(int) override {}
  void clearSavingSuppressed() override {}
  void markCurrentRegionSavedItems(int) override {}
  void eraseCurrentRegionSavedItem(int) override {}
  void setRegionsChanged() override {}
  void markRegionEntered() override {}
  void saveInventory(EntityID, std::ostream&) override {}
  std::map<int, EntityID> loadInventory(EntityID, std::istream&, EventStreamer&) override { return {}; }
  void requestExit(const ExitState&) override {}
  std::string getSavePath() const override { return {}; }
  bool renameSave(const std::string&) override { return false; }
  void saveGame() override {}
  void saveCurrentRegion() override {}
  void backupSave(bool) override {}
  void setPlayerCharacter(int) override {}
  void requestRegionChange(int) override {}
  void addGeneratorCheckpoint(int, const std::string&) override {}

  Region current;
  GameProperties props;
  GameServices* previous;
};

// Item types of the test's own, answered through the item lookup seam.
class TooltipTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = types.find(id);
      return it != types.end() ? &it->second : nullptr;
    });
    gui->mTooltipHintMode = false;  // tests that show hints turn them on
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    InGameGuiTest::TearDown();
  }

  ItemInfo& define(const std::string& resource, const std::string& name, ItemType type) {
    ItemInfo& info = types[GetResourceID(resource)];
    info.id = GetResourceID(resource);
    info.resourceName = resource;
    info.name = name;
    info.type = type;
    info.spriteName = "sprite/item/" + resource.substr(5);
    info.sprite = GetResourceID(info.spriteName);
    return info;
  }
  // An item entity of the type in slot 10 with the given entity name.
  EntityID carry(const std::string& resource, const std::string& name, Item item = Item()) {
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID(resource);
    if (item.count == 0) item.count = 1;
    const EntityID id = put(player, 10, item);
    GetEntity(id).name = name.c_str();
    return id;
  }
  std::string describe(EntityID id) {
    const Item& item = GetEntity(id).get<Item>();
    return gui->buildItemTooltip(*FindItemInfo(item.itemInfoId), item, Recipe());
  }
  // An ordinary melee type: POK damage, ORE mining level.
  ItemInfo& pick(double poke, int ore) {
    ItemInfo& info = define("item/test_pick", "test pick", ItemType::Melee);
    info.melee.attackType = AttackType::Jab;
    info.melee.damage[static_cast<int>(DamageType::Poke)] = poke;
    info.melee.miningLevel[static_cast<int>(MiningType::Ore)] = ore;
    return info;
  }

  std::map<ResourceID, ItemInfo> types;
};

// The core of these tests loads no package: a stone block and wall of the
// test's own stand in while the test runs.
struct TooltipBlocks {
  TooltipBlocks() : saved(gCore->blockManager) {
    blocks.simple("stone");
    blocks.define("stone_wall", R"({"name": "stone wall", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
    blocks.fg("stone").wall("stone_wall").resolve();
    gCore->blockManager = &blocks.manager;
  }
  ~TooltipBlocks() { gCore->blockManager = saved; }
  MiniBlocks blocks;
  BlockManager* saved;
};

TEST_F(TooltipTest, BlockStackShowsIconNameLayerAndPlaceHint) {
  TooltipBlocks mini;
  const std::uint16_t stone = mini.blocks.id("stone");
  const std::uint16_t wall = mini.blocks.wallId("stone_wall");
  ASSERT_NE(stone, 0);
  ASSERT_NE(wall, 0);
  gui->mTooltipHintMode = true;
  gui->showItemTooltip(put(player, 10, Blocks(stone, 12)));
  EXPECT_EQ(gui->mHelpText,
            "@<0@[" + std::to_string(stone) + ":1]@}12{   @>Stone\n=Block\n=@{sprite/gui/d_hint:icon}@} { ^5Can be placed.^0");
  EXPECT_EQ(gui->mHelpLabel.mMarkup, gui->mHelpText);
  EXPECT_EQ(gui->mHelpSubText, "");
  EXPECT_TRUE(gui->mTooltipWanted);
  EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, gui::ColourTeal);

  gui->mTooltipHintMode = false;
  gui->clearHelpText(true);
  gui->showItemTooltip(put(player, 11, Blocks(wall, 1, true)));
  EXPECT_EQ(gui->mHelpText, "@<0@[" + std::to_string(wall) + ":0]@} {  @>Stone Wall\n=Wall Block");
}

TEST_F(TooltipTest, ItemTitleBodyAndLore) {
  ItemInfo& info = pick(1.5, 2);
  info.description = "Breaks stone.";
  info.joke = "Not a toothpick.";
  Item item;
  item.count = 3;
  item.seed = 1;
  const EntityID id = carry("item/test_pick", "sharp test pick", item);
  gui->showItemTooltip(id);
  RichString title;
  title.appendSpriteWithCount("sprite/item/test_pick", "icon", 3).appendText("Sharp Test Pick").newLine().appendRaw(
      describe(id));
  EXPECT_EQ(gui->mHelpText, title.toMarkup(true));
  EXPECT_EQ(gui->mHelpSubText, "@{sprite/gui/d_lore:icon}@} {  Breaks stone.");
  EXPECT_EQ(gui->mHelpSubLabel.mMarkup, gui->mHelpSubText);

  // One item in sixteen tells the joke; without either text there is no lore box.
  GetEntity(id).get<Item>().seed = 32;
  gui->clearHelpText(true);
  gui->showItemTooltip(id);
  EXPECT_EQ(gui->mHelpSubText, "@{sprite/gui/d_lore:icon}@} {  Not a toothpick.");
  info.joke.clear();
  info.description.clear();
  gui->clearHelpText(true);
  gui->showItemTooltip(id);
  EXPECT_EQ(gui->mHelpSubText, "");

  // A special item's name is pale green.
  info.special = true;
  gui->showItemTooltip(id);
  EXPECT_THAT(gui->mHelpText, HasSubstr("^1Sharp Test Pick^0"));
}

TEST_F(TooltipTest, MeleeItemIsAMiningToolOnlyWhenItMinesHigherThanItHits) {
  const std::string ore2 = StrengthIcon(MiningTypeIconSprite(MiningType::Ore, 2), 2);
  const std::string ore3 = StrengthIcon(MiningTypeIconSprite(MiningType::Ore, 3), 3);
  const std::string poke2 = StrengthIcon(DamageTypeIconSprite(DamageType::Poke), 2);
  auto mining = [](RichString& s, const std::string& icons) {
    s.appendSprite("sprite/gui/d_mining", "icon", true, 1).appendSpace().appendText("Mining ").appendRaw(icons);
  };
  auto melee = [](RichString& s, const std::string& icons) {
    s.appendSprite("sprite/gui/d_melee", "icon", true, 1).appendSpace().appendText("Melee ").appendRaw(icons);
  };

  // Level 2 against a rounded-up damage of 2: a weapon, melee first.
  pick(1.5, 2);
  RichString weapon;
  weapon.appendText("Weapon").newLine();
  melee(weapon, poke2);
  weapon.appendLineFeed();
  mining(weapon, ore2);
  weapon.newLine();
  EXPECT_EQ(describe(carry("item/test_pick", "p")), weapon.toMarkup(true));

  // Level 3: a mining tool, mining first.
  pick(1.5, 3);
  RichString tool;
  tool.appendText("Mining Tool").newLine();
  mining(tool, ore3);
  tool.appendLineFeed();
  melee(tool, poke2);
  tool.newLine();
  EXPECT_EQ(describe(carry("item/test_pick", "p")), tool.toMarkup(true));

  // "miner" counts one ORE level more and is listed.
  pick(1.5, 2).hint = 1;
  Item miner;
  miner.aspects.push_back(ItemAspect::Miner);
  RichString basic;
  basic.appendText("Basic ").appendText("Mining Tool").newLine();
  mining(basic, ore3);
  basic.appendLineFeed();
  melee(basic, poke2);
  basic.newLine();
  TooltipLine(basic, "sprite/gui/e_general", "Miner", -1);
  EXPECT_EQ(describe(carry("item/test_pick", "p", miner)), basic.toMarkup(true));

  // "defective" lowers every mining level and reads red.
  pick(1.5, 3).hint = 0;
  Item defective;
  defective.aspects.push_back(ItemAspect::Defective);
  const std::string text = describe(carry("item/test_pick", "p", defective));
  EXPECT_THAT(text, ::testing::StartsWith("Weapon\n="));
  EXPECT_THAT(text, HasSubstr("Mining @<*6 @{" + MiningTypeIconSprite(MiningType::Ore, 2) + ":icon}@}2{@>"));
  EXPECT_THAT(text, HasSubstr(RichString().appendText("Defective", 2).toMarkup()));
}

TEST_F(TooltipTest, WearAndStateLines) {
  define("item/test_shield", "test shield", ItemType::WearableShield);
  struct Case {
    double durability;
    bool broken;
    const char* line;  // the state word shown, empty for none
  };
  for (const Case& c : {Case{5.0, false, ""}, Case{4.99, false, "Damaged"}, Case{2.5, false, "Damaged"},
                        Case{2.4, false, "Heavily Damaged"},
                        Case{0.0, true, "Broken"}}) {
    Item item;
    item.maxDurability = 10.0;
    item.durability = c.durability;
    item.broken = c.broken;
    const std::string text = describe(carry("item/test_shield", "s", item));
    RichString expected;
    TooltipIcon(expected, "sprite/gui/d_off_hand").appendText("Shield").newLine();
    if (*c.line != '\0') {
      TooltipLine(expected, "sprite/gui/d_broken", c.line, 2);
    }
    EXPECT_EQ(text, expected.toMarkup(true)) << c.durability;
  }

  // Locked and broken say why, with hints when hint mode is on.
  gui->mTooltipHintMode = true;
  Item locked;
  locked.locked = true;
  locked.broken = true;
  RichString expected;
  TooltipIcon(expected, "sprite/gui/d_off_hand").appendText("Shield").newLine();
  TooltipLine(expected, "sprite/gui/it_locked", "Locked", 2);
  TooltipLine(expected, "sprite/gui/d_broken", "Broken", 2);
  expected.newLine().appendHint("Cannot remove.", true).appendHint("Broken items are ineffective.", true);
  EXPECT_EQ(describe(carry("item/test_shield", "s", locked)), expected.toMarkup(true));

  // An uncharged staff.
  define("item/test_staff", "test staff", ItemType::Staff).energy = 5.0;
  EXPECT_THAT(describe(carry("item/test_staff", "s")),
              ::testing::EndsWith("=@<*6@{sprite/gui/d_error:icon}@} { @> ^2Uncharged^0"));
}

TEST_F(TooltipTest, PotionFoodAndBuckets) {
  gui->mTooltipHintMode = true;
  ItemInfo& potion = define("item/test_potion", "test potion", ItemType::Usable);
  potion.useAction = UseAction::Eat;
  potion.consumableType = 1;
  RichString drink;
  TooltipIcon(drink, "sprite/gui/d_potion").appendText("Potion").newLine();
  drink.newLine().appendHint("Can be drunk.", true);
  EXPECT_EQ(describe(carry("item/test_potion", "p")), drink.toMarkup(true));
  EXPECT_EQ(describe(carry("item/test_potion", "p")),
            "@<*6@{sprite/gui/d_potion:icon}@} { @> Potion\n=@{sprite/gui/d_hint:icon}@} { ^5Can be drunk.^0");

  potion.consumableType = 0;
  potion.foodType = FoodType::Meat;
  RichString meat;
  TooltipIcon(meat, "sprite/gui/d_potion").appendText("Meat").newLine();
  meat.newLine().appendHint("Can be eaten.", true);
  EXPECT_EQ(describe(carry("item/test_potion", "p")), meat.toMarkup(true));

  define("item/test_bucket", "test bucket", ItemType::Usable);
  Item lava;
  lava.isBucket = true;
  lava.bucketFull = true;
  lava.bucketFluid = 2;
  RichString full;
  TooltipIcon(full, "sprite/gui/e_fluid").appendText(" Lava").newLine();
  full.newLine().appendHint("Can be emptied.", true);
  EXPECT_EQ(describe(carry("item/test_bucket", "b", lava)), full.toMarkup(true));
  Item empty;
  empty.isBucket = true;
  EXPECT_EQ(describe(carry("item/test_bucket", "b", empty)),
            RichString().newLine().appendHint("Can be filled.", true).toMarkup(true));
}

TEST_F(TooltipTest, MoonstoneHintFollowsTheCurrentRegion) {
  gui->mTooltipHintMode = true;
  define("item/test_moonstone", "test moonstone", ItemType::Misc).hasMoonstoneType = true;
  const EntityID stone = carry("item/test_moonstone", "m");
  EXPECT_EQ(describe(stone), "");  // no game, no region

  TooltipGame game;
  auto hint = [](const char* text) { return RichString().newLine().appendHint(text, true).toMarkup(true); };
  const std::pair<CustomRegionType, const char*> cases[] = {
      {CustomRegionType::StartSolomonsHouse, "Place within the moon machine."},
      {CustomRegionType::StartTemple, "Return to the temple."},
      {CustomRegionType::StartCrashSite, "Place within your spaceship."},
      {CustomRegionType::StartGrove, "Feed to the forest spirit."},
      {CustomRegionType::StartWerewolfDen, "Set upon thy ancient throne."},
      {CustomRegionType::Unknown, "Return to the rightful place."},
  };
  for (const auto& [kind, text] : cases) {
    game.current.attributes.customRegionType = kind;
    EXPECT_EQ(describe(stone), hint(text)) << text;
  }

  // Special items say so first.
  types[GetResourceID("item/test_moonstone")].special = true;
  game.current.attributes.customRegionType = CustomRegionType::StartTemple;
  EXPECT_EQ(describe(stone),
            RichString().appendLine("Special Item").newLine().appendHint("Return to the temple.", true).toMarkup(true));
}

TEST_F(TooltipTest, RangedWeaponNamesItsAmmunitionOnlyForARealItem) {
  ItemInfo& bow = define("item/test_bow", "test bow", ItemType::Ranged);
  bow.ranged.hasProjectileType = true;
  bow.ranged.projectileType = GetResourceID("item/test_arrow");
  define("item/test_arrow", "test arrow", ItemType::Projectile);
  RichString expected;
  expected.appendText("Ranged Weapon").newLine().appendText("Requires").softBreak();
  expected.appendSpriteWithCount("sprite/item/test_arrow", "icon", 1).appendText("Test Arrow").appendLineFeed();
  EXPECT_EQ(describe(carry("item/test_bow", "b")), expected.toMarkup(true));
  EXPECT_EQ(describe(carry("item/test_bow", "b")),
            "Ranged Weapon\n=Requires\n~@<0@{sprite/item/test_arrow:icon}@} {  @>Test Arrow");
  EXPECT_EQ(gui->buildItemTooltip(bow, Item(), Recipe()), "Ranged Weapon\n=");
}

TEST_F(TooltipTest, GodPickaxeShowsOnlyTitleAndLore) {
  ItemInfo& info = define("item/god_pickaxe", "god pickaxe", ItemType::Melee);
  info.melee.miningLevel[static_cast<int>(MiningType::Ore)] = 9;
  info.description = "Unbreakable.";
  gui->mTooltipHintMode = true;
  gui->showItemTooltip(carry("item/god_pickaxe", "god pickaxe"));
  EXPECT_EQ(gui->mHelpText, "@<0@{sprite/item/god_pickaxe:icon}@} {  @>God Pickaxe");
  EXPECT_EQ(gui->mHelpSubText, "@{sprite/gui/d_lore:icon}@} {  Unbreakable.");
}

TEST_F(TooltipTest, RecipeTooltipShowsRecipeAspectsButNoStateOrHints) {
  gui->mTooltipHintMode = true;
  ItemInfo& info = define("item/test_shield", "test shield", ItemType::WearableShield);
  info.aspects.push_back(ItemAspect::Durable);
  Recipe recipe;
  recipe.id = 4;
  recipe.aspects.push_back(ItemAspect::Giant);
  Item none;  // the recipe tooltip's default item
  none.locked = true;
  none.maxDurability = 10.0;
  none.durability = 1.0;
  RichString expected;
  TooltipIcon(expected, "sprite/gui/d_off_hand").appendText("Shield").newLine();
  TooltipLine(expected, "sprite/gui/e_special", "Durable", -1);
  TooltipLine(expected, "sprite/gui/e_bigger", "Giant", -1);
  EXPECT_EQ(gui->buildItemTooltip(info, none, recipe), expected.toMarkup(true));

  // A real item uses its own aspects; hints only with hint mode on.
  Item own;
  own.aspects.push_back(ItemAspect::Durable);
  const EntityID id = carry("item/test_shield", "s", own);
  EXPECT_THAT(describe(id), HasSubstr("Durability is doubled."));
  EXPECT_THAT(describe(id), Not(HasSubstr("Giant")));
  gui->mTooltipHintMode = false;
  EXPECT_THAT(describe(id), Not(HasSubstr("d_hint")));
}

TEST_F(TooltipTest, AnEffectInTwoTriggerListsIsListedOnce) {
  ItemInfo& info = define("item/test_ring", "test ring", ItemType::WearableArmour);
  StatusEffect glow;
  glow.type = static_cast<StatusEffectType>(19);
  glow.value = 1.0;
  info.onHit.push_back(glow);
  info.onWear.push_back(glow);
  StatusEffect named;
  named.type = static_cast<StatusEffectType>(22);
  named.value = 0.4;
  named.altName = "swift feet";
  info.onWield.push_back(named);
  RichString expected;
  TooltipIcon(expected, "sprite/gui/d_armour").appendText("Armour").newLine();
  gui::StatusEffectIconMarkup(expected, glow.type, 1.0, "");
  expected.appendText(TitleCase(StatusEffectTypeName(glow.type, 1.0))).appendLineFeed();
  gui::StatusEffectIconMarkup(expected, named.type, 0.4, "swift feet");
  expected.appendText("Swift Feet").appendLineFeed();
  EXPECT_EQ(describe(carry("item/test_ring", "r")), expected.toMarkup(true));
}

TEST_F(TooltipTest, ClearHelpTextResetsLookAndState) {
  gui->setHelpText("a", "b");
  gui->mTooltipDelay = 3.0f;
  gui->mTooltipVisible = true;
  gui->mTooltipFlag = true;
  gui->mRecipeLineShown = true;
  gui->mHelpAnchor = {4.0f, 5.0f};
  gui->mHelpLabel.mTitleBoxColour = gui::ColourTeal;
  gui->clearHelpText(false);
  EXPECT_EQ(gui->mTooltipDelay, 3.0f);
  EXPECT_EQ(gui->mHelpText, "");
  EXPECT_EQ(gui->mHelpSubText, "");
  EXPECT_EQ(gui->mHelpLabel.mMarkup, "");
  EXPECT_EQ(gui->mHelpSubLabel.mMarkup, "");
  EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, sf::Color::Transparent);
  EXPECT_EQ(gui->mHelpLabel.mBackgroundColour, gui::ColourDeepTeal);
  EXPECT_EQ(gui->mHelpSubLabel.mBackgroundColour, gui::ColourPlum);
  EXPECT_FALSE(gui->mTooltipVisible || gui->mTooltipWanted || gui->mTooltipFlag || gui->mRecipeLineShown);
  EXPECT_EQ(gui->mHelpAnchor, sf::Vector2f(0.0f, 0.0f));
  gui->clearHelpText(true);
  EXPECT_EQ(gui->mTooltipDelay, 0.0f);

  // An empty sub text leaves the lore label alone.
  gui->setHelpText("x", "");
  EXPECT_EQ(gui->mHelpLabel.mMarkup, "x");
  EXPECT_TRUE(gui->mTooltipWanted);
}

TEST_F(TooltipTest, NoTooltipForMissingItemsOrTypes) {
  gui->showItemTooltip(InvalidID);
  gui->showItemTooltip(carry("item/unknown_thing", "u"));
  TooltipBlocks mini;
  gui->showItemTooltip(put(player, 12, Blocks(0, 1)));
  gui->showItemTooltip(put(player, 13, Blocks(99, 1)));
  EXPECT_EQ(gui->mHelpText, "");
  EXPECT_FALSE(gui->mTooltipWanted);
}

TEST_F(TooltipTest, CursedItemsComeOffOnlyInGodModeAndLockedOnesNever) {
  define("item/test_helm", "test helm", ItemType::WearableHat);
  Item cursed;
  cursed.cursed = true;
  Item locked;
  locked.locked = true;
  const EntityID c = carry("item/test_helm", "h", cursed);
  const EntityID l = carry("item/test_helm", "h", locked);
  const std::size_t notices = gCore->getNotifications().size();
  EXPECT_FALSE(gui->canTakeItem(c));
  EXPECT_FALSE(gui->canTakeItem(l));
  EXPECT_FALSE(gui->canTakeItem(InvalidID));
  EXPECT_TRUE(gui->canTakeItem(carry("item/test_helm", "h")));
  EXPECT_EQ(gCore->getNotifications().size(), notices);

  gui->mGodMode = true;
  EXPECT_TRUE(gui->canTakeItem(c));
  ASSERT_EQ(gCore->getNotifications().size(), notices + 1);
  EXPECT_EQ(gCore->getNotifications().back().text, "God Mode: Remove cursed item.");
  EXPECT_FALSE(gui->canTakeItem(l));
  EXPECT_EQ(gCore->getNotifications().size(), notices + 1);
}

}  // namespace
}  // namespace tq::test
