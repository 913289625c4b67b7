// HUD messages: text notices, pickups merged while they follow each other,
// status-effect notices with their badges, and removal by the effect key.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "gui/support/ingamegui_fixture.h"
#include "world/support/block_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/common/stringtools.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::test {
namespace {

using gui::RichString;

class MessagesTest : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = types.find(id);
      return it != types.end() ? &it->second : nullptr;
    });
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    InGameGuiTest::TearDown();
  }
  void define(const std::string& resource, const std::string& name, bool stackable) {
    ItemInfo& info = types[GetResourceID(resource)];
    info.id = GetResourceID(resource);
    info.name = name;
    info.stackable = stackable;
    info.spriteName = "sprite/item/" + resource.substr(5);
  }
  EntityID lying(const Item& item) {
    Entity& e = gCore->entitySystem->createEntity();
    e.add(item);
    return e.id;
  }
  static StatusEffect Effect(int type, double value) {
    StatusEffect effect;
    effect.type = static_cast<StatusEffectType>(type);
    effect.value = value;
    return effect;
  }

  std::map<ResourceID, ItemInfo> types;
};

TEST_F(MessagesTest, TextNoticeIsTheUnknownIconAndTheTitleCasedText) {
  gui->mTime = 2.5;
  gui->addMessage("fumbled the blade!");
  gui->addMessage("");
  ASSERT_EQ(gui->mMessages.size(), 2u);
  const gui::HudMessage& m = gui->mMessages[0];
  EXPECT_EQ(m.kind, 1);
  EXPECT_EQ(m.key, 0);
  EXPECT_EQ(m.time, 2.5);
  EXPECT_EQ(m.label.mMarkup, "@<*6@{sprite/gui/e_unknown:icon}@} { @>Fumbled The Blade!");
  EXPECT_EQ(gui->mMessages[1].label.mMarkup, "@<*6@{sprite/gui/e_unknown:icon}@} { @>");
  // The notice look.
  EXPECT_FALSE(m.label.mOutline);
  EXPECT_FALSE(m.label.mClampToTarget);
  EXPECT_EQ(m.label.mScale, 1.0f);
  EXPECT_EQ(m.label.mFont, 1);
  EXPECT_EQ(m.label.mSpacing, 1.5f);
  EXPECT_GE(m.label.mSeed, 1);
  EXPECT_TRUE(m.label.mDirty);
}

TEST_F(MessagesTest, StackablePickupsMergeWhileUnstackableOnesEachGetAnEntry) {
  define("item/test_pebble", "round pebble", true);
  define("item/test_sword", "test sword", false);
  gui->mTime = 1.0;
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 3)), 3);
  gui->mTime = 3.0;
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 2)), 2);
  ASSERT_EQ(gui->mMessages.size(), 1u);
  EXPECT_EQ(gui->mMessages[0].kind, 2);
  EXPECT_EQ(gui->mMessages[0].count, 5);
  EXPECT_EQ(gui->mMessages[0].time, 3.0);
  EXPECT_EQ(gui->mMessages[0].item, GetResourceID("item/test_pebble"));
  EXPECT_EQ(gui->mMessages[0].label.mMarkup, "@<0@{sprite/item/test_pebble:icon}@}5{  @>Round Pebble");
  EXPECT_TRUE(gui->mMessages[0].label.mClampToTarget);  // pickups keep the clamp

  // Ten or more take a wider gap after the badge.
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 7)), 7);
  EXPECT_EQ(gui->mMessages[0].label.mMarkup, "@<0@{sprite/item/test_pebble:icon}@}12{   @>Round Pebble");

  gui->addPickupMessage(lying(ItemOf("item/test_sword")), 1);
  gui->addPickupMessage(lying(ItemOf("item/test_sword")), 1);
  ASSERT_EQ(gui->mMessages.size(), 3u);
  EXPECT_EQ(gui->mMessages[1].count, 1);
  EXPECT_EQ(gui->mMessages[2].label.mMarkup, "@<0@{sprite/item/test_sword:icon}@} {  @>Test Sword");

  // Unknown types and entities without an item say nothing.
  gui->addPickupMessage(lying(ItemOf("item/not_defined")), 1);
  gui->addPickupMessage(gCore->entitySystem->createEntity().id, 1);
  EXPECT_EQ(gui->mMessages.size(), 3u);
}

// A crafted product taken with the left button goes onto the cursor, and its
// notice says so: it is not merged with the same item gone into the bag.
TEST_F(MessagesTest, APickupOntoTheCursorSaysSoAndStaysApartFromTheBagsPickups) {
  define("item/test_pebble", "round pebble", true);
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 2)), 2);
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 1)), 1, true);
  gui->addPickupMessage(lying(ItemOf("item/test_pebble", 3)), 3, true);
  ASSERT_EQ(gui->mMessages.size(), 2u);
  EXPECT_EQ(gui->mMessages[0].label.mMarkup, "@<0@{sprite/item/test_pebble:icon}@}2{  @>Round Pebble");
  EXPECT_EQ(gui->mMessages[1].count, 4);
  EXPECT_EQ(gui->mMessages[1].label.mMarkup,
            "@<0@{sprite/item/test_pebble:icon}@}4{  @>Round Pebble (on the cursor)");
}

TEST_F(MessagesTest, BlockAndWallPickupsOfOneTypeAreSeparateEntries) {
  // The core of these tests loads no package: block 1 and wall 1 of the
  // test's own stand in.
  MiniBlocks blocks;
  blocks.simple("pebble");
  blocks.simple("pebble_wall");
  blocks.fg("pebble").wall("pebble_wall").resolve();
  BlockManager* saved = std::exchange(gCore->blockManager, &blocks.manager);
  const std::uint16_t type = blocks.id("pebble");
  ASSERT_EQ(blocks.wallId("pebble_wall"), type);  // the number names a wall too
  gui->addPickupMessage(lying(Blocks(type, 3)), 3);
  gui->addPickupMessage(lying(Blocks(type, 4, true)), 4);
  gui->addPickupMessage(lying(Blocks(type, 2)), 2);
  ASSERT_EQ(gui->mMessages.size(), 2u);
  EXPECT_TRUE(gui->mMessages[0].foreground);
  EXPECT_EQ(gui->mMessages[0].count, 5);
  EXPECT_EQ(gui->mMessages[0].label.mMarkup,
            "@<0@[" + std::to_string(type) + ":1]@}5{  @>" + TitleCase(GetBlockInfo(type, true).name));
  EXPECT_FALSE(gui->mMessages[1].foreground);
  EXPECT_EQ(gui->mMessages[1].count, 4);
  EXPECT_EQ(gui->mMessages[1].label.mMarkup,
            "@<0@[" + std::to_string(type) + ":0]@}4{  @>" + TitleCase(GetBlockInfo(type, false).name));
  gCore->blockManager = saved;
}

// The badges come from the status-effect numbers: 3 for a heal of 15, -2 for
// a slowing of -0.4, blank for a strength-1 effect.
TEST_F(MessagesTest, EffectNoticesCarryTheEffectBadge) {
  gui->mTime = 7.0;
  gui->addStatusEffectMessage(Effect(3, 15.0), 11, true, "healing herbs");
  gui->addStatusEffectMessage(Effect(22, -0.4), 12, true, "slowed");
  gui->addStatusEffectMessage(Effect(20, 1.0), 13, false, "gills");
  ASSERT_EQ(gui->mMessages.size(), 2u);
  ASSERT_EQ(gui->mEffectMessages.size(), 3u);
  EXPECT_EQ(gui->mMessages[0].label.mMarkup, "@<*6@{sprite/gui/e_heal:icon}@}3{ @>Healing Herbs");
  EXPECT_EQ(gui->mMessages[1].label.mMarkup, "@<*6@{sprite/gui/e_slow:icon}@}-2{ @>Slowed");
  EXPECT_EQ(gui->mEffectMessages[0].label.mMarkup,
            "@<*6@{sprite/gui/e_heal:icon}@}3{ @>" + gui::StatusEffectDescription(Effect(3, 15.0).type, 15.0, true));
  EXPECT_EQ(gui->mEffectMessages[2].label.mMarkup,
            "@<*6@{sprite/gui/e_breathe_water:icon}@} { @>" +
                gui::StatusEffectDescription(Effect(20, 1.0).type, 1.0, true));
  const gui::HudMessage& m = gui->mEffectMessages[1];
  EXPECT_EQ(m.kind, 1);
  EXPECT_EQ(m.key, 12);
  EXPECT_EQ(static_cast<int>(m.effectType), 22);
  EXPECT_EQ(m.effectStrength, -0.4);
  EXPECT_EQ(m.time, 7.0);
  EXPECT_EQ(m.label.mBackgroundColour, gui::ColourSlate178);
}

TEST_F(MessagesTest, EffectWithoutDescriptionListsItsText) {
  // Type 2 has no short sentence: the list shows the effect system's text.
  gui->addStatusEffectMessage(Effect(2, 1.0), 5, false, "odd feeling");
  ASSERT_EQ(gui->mEffectMessages.size(), 1u);
  EXPECT_THAT(gui->mEffectMessages[0].label.mMarkup, ::testing::EndsWith("@>Odd Feeling"));
  EXPECT_TRUE(gui->mMessages.empty());
}

TEST_F(MessagesTest, RemovingAKeyTakesTheFirstEntryOfEachList) {
  gui->addStatusEffectMessage(Effect(3, 5.0), 4, true, "first");
  gui->addStatusEffectMessage(Effect(3, 5.0), 4, true, "second");
  gui->addStatusEffectMessage(Effect(8, 1.0), 9, true, "other");
  gui->removeStatusEffectMessages(77);
  EXPECT_EQ(gui->mMessages.size(), 3u);
  EXPECT_EQ(gui->mEffectMessages.size(), 3u);

  gui->removeStatusEffectMessages(4);
  ASSERT_EQ(gui->mMessages.size(), 2u);
  ASSERT_EQ(gui->mEffectMessages.size(), 2u);
  EXPECT_THAT(gui->mMessages[0].label.mMarkup, ::testing::EndsWith("Second"));
  EXPECT_EQ(gui->mMessages[1].key, 9);
  EXPECT_EQ(gui->mEffectMessages[0].key, 4);
  EXPECT_EQ(gui->mEffectMessages[1].key, 9);
}

}  // namespace
}  // namespace tq::test
