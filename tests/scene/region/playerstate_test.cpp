// The player's state and inventory sections: their bytes, the statuses a
// save keeps, a dead player's injuries and the older versions.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/support/physics_world.h"
#include "support/capture_logger.h"
#include "scene/support/fake_game.h"
#include "tq/common/data/archive.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/gameservices.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

// Writes four bytes for an inventory and answers a fixed slot map.
class FourByteGame : public FakeGame {
 public:
  void saveInventory(EntityID, std::ostream& out) override { out.write("INV!", 4); }
  std::map<int, EntityID> loadInventory(EntityID, std::istream& in, EventStreamer&) override {
    char bytes[4] = {};
    in.read(bytes, 4);
    readBack = std::string(bytes, 4);
    return slots;
  }

  std::map<int, EntityID> slots;
  std::string readBack;
};

template <typename T>
T At(const std::string& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// Section offsets of version 6: the record starts after marker, version,
// three zero words and its size.
constexpr std::size_t kRecordStart = 24;
constexpr std::size_t kLegacyStart = kRecordStart + 4 + 4 + 256;
constexpr std::size_t kLayout1Start = kLegacyStart + 16 * 97;
constexpr std::size_t kLayout2Start = kLayout1Start + 64 * 97;
constexpr std::size_t kLayout3Start = kLayout2Start + 64 * 101;
constexpr std::size_t kStateEnd = kLayout3Start + 64 * 107;

StatusEffect Effect(StatusEffectType type, EffectDuration kind, double duration, double value = 1.0) {
  StatusEffect effect;
  effect.type = type;
  effect.durationType = kind;
  effect.duration = duration;
  effect.value = value;
  return effect;
}

class PlayerStateTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    gGame = &game;
    scene = std::make_unique<RegionScene>(&game);
  }
  void TearDown() override {
    scene.reset();
    gGame = nullptr;
    PhysicsWorldTest::TearDown();
  }

  Entity& addPlayer(RegionScene& into, float health = 0.75f) {
    Entity& player = makeEntity("player");
    player.add<Health>(Health(1.0f, 0u, true)).health = health;
    player.add<Effectable>(Effectable());
    player.add<Inventory>(Inventory());
    into.mEventState.mPlayerEntity = player.id;
    into.mEventState.mAlive = true;
    return player;
  }
  void addStatus(Entity& player, const StatusEffect& effect, double elapsed = 0.0, int tag = 0, bool active = true) {
    Status status;
    status.effect = effect;
    status.elapsed = elapsed;
    status.tag = tag;
    status.active = active;
    player.get<Effectable>().statuses.push_back(status);
  }
  std::string saveState(RegionScene& from) {
    std::ostringstream out(std::ios::binary);
    from.savePlayerState(out);
    return out.str();
  }
  void loadState(RegionScene& into, const std::string& bytes) {
    std::istringstream in(bytes, std::ios::binary);
    into.loadPlayerState(in);
  }

  FourByteGame game;
  std::unique_ptr<RegionScene> scene;
};

TEST_F(PlayerStateTest, LivePlayerStateHasTheVersionSixLayoutAndReadsBack) {
  Entity& player = addPlayer(*scene, 0.75f);
  addStatus(player, Effect(StatusEffectType::Wounded, EffectDuration::Permanent, 0.0));
  scene->mUnlockedDoors = {{3, 7}, {4, 1}};

  const std::string bytes = saveState(*scene);
  ASSERT_EQ(bytes.size(), kStateEnd);
  EXPECT_EQ(At<std::uint32_t>(bytes, 0), kStreamMarker);
  EXPECT_EQ(At<std::uint32_t>(bytes, 4), 6u);
  for (std::size_t at = 8; at < 20; at += 4) EXPECT_EQ(At<std::uint32_t>(bytes, at), 0u);
  EXPECT_EQ(At<std::uint32_t>(bytes, 20), kStateEnd - kRecordStart);
  EXPECT_EQ(At<float>(bytes, 24), 0.75f);
  EXPECT_EQ(At<std::int32_t>(bytes, 28), 2);
  EXPECT_EQ(At<std::int32_t>(bytes, 32), 3);
  EXPECT_EQ(At<std::int32_t>(bytes, 36), 7);
  EXPECT_EQ(At<std::int32_t>(bytes, 40), 4);
  EXPECT_EQ(At<std::int32_t>(bytes, 44), 1);
  EXPECT_EQ(At<std::int32_t>(bytes, 48), -1);  // the unused pairs
  EXPECT_EQ(At<std::int32_t>(bytes, kLegacyStart - 4), -1);
  // The wound sits in slot 0 of each form (its type after a reserved word
  // and two flags); slot 1 is empty.
  constexpr std::size_t kType = 6;
  EXPECT_EQ(At<std::int32_t>(bytes, kLayout1Start + kType), 41);
  EXPECT_EQ(At<std::int32_t>(bytes, kLayout2Start + kType), 41);
  EXPECT_EQ(At<std::int32_t>(bytes, kLayout3Start + kType), 41);
  EXPECT_EQ(At<std::int32_t>(bytes, kLayout3Start + 107 + kType), 0);

  RegionScene other(&game);
  Entity& second = addPlayer(other, 1.0f);
  PostedEvents<EvApplyStatusEffect>(other);
  loadState(other, bytes);
  EXPECT_EQ(second.get<Health>().health, 0.75f);
  ASSERT_EQ(other.mUnlockedDoors.size(), 2u);
  EXPECT_EQ(other.mUnlockedDoors[0].region, 3);
  EXPECT_EQ(other.mUnlockedDoors[0].door, 7);
  EXPECT_EQ(other.mUnlockedDoors[1].door, 1);

  std::vector<EvPlayerHealthUpdated> health;
  std::vector<EvApplyStatusEffect> applied;
  VisitPostedEvents(other, [&](int kind, int, const void* record) {
    if (kind == EV_PLAYER_HEALTH_UPDATED) health.push_back(*static_cast<const EvPlayerHealthUpdated*>(record));
    if (kind == EV_APPLY_STATUS_EFFECT) applied.push_back(*static_cast<const EvApplyStatusEffect*>(record));
  });
  ASSERT_EQ(health.size(), 1u);
  EXPECT_EQ(health[0].oldHealth, 0.75f);
  EXPECT_EQ(health[0].newHealth, 0.75f);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].effect.type, StatusEffectType::Wounded);
  EXPECT_FALSE(applied[0].notify);
  EXPECT_FALSE(applied[0].effect.notify);
  EXPECT_EQ(applied[0].target, second.id);
  EXPECT_EQ(applied[0].owner, InvalidID);
}

TEST_F(PlayerStateTest, SaveKeepsInjuriesTaggedFiresAndLastingTimedStatuses) {
  Entity& player = addPlayer(*scene);
  struct Case {
    StatusEffect effect;
    double elapsed;
    int tag;
    bool active;
  };
  const std::vector<Case> cases = {
      {Effect(StatusEffectType::CriticallyWounded, EffectDuration::Permanent, 0.0), 0.0, 0, true},  // kept
      {Effect(StatusEffectType::Ignite, EffectDuration::Permanent, 0.0, 4.0), 30.0, 64, true},       // kept, 6 s, 2
      {Effect(StatusEffectType::Poison, EffectDuration::Permanent, 0.0, 3.0), 0.0, 65, true},        // kept, 6 s, 1.5
      {Effect(StatusEffectType::Ignite, EffectDuration::Permanent, 0.0), 0.0, 65, true},             // wrong tag
      {Effect(StatusEffectType::Poison, EffectDuration::Permanent, 0.0), 0.0, 64, true},             // wrong tag
      {Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 10.0), 6.0, 0, true},              // kept, 4 s
      {Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 10.0), 9.5, 0, true},              // under 1 s
      {Effect(StatusEffectType::Stun, EffectDuration::Temporary, 10.0), 0.0, 0, true},               // not lasting
      {Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 10.0), 0.0, 0, false},             // inactive
      {Effect(StatusEffectType::Bleed, EffectDuration::Used, 10.0), 0.0, 0, true},                   // while worn
  };
  for (const Case& c : cases) addStatus(player, c.effect, c.elapsed, c.tag, c.active);

  RegionScene other(&game);
  addPlayer(other);
  loadState(other, saveState(*scene));
  const std::vector<EvApplyStatusEffect> applied = PostedEvents<EvApplyStatusEffect>(other);
  ASSERT_EQ(applied.size(), 4u);
  EXPECT_EQ(applied[0].effect.type, StatusEffectType::CriticallyWounded);
  EXPECT_EQ(applied[1].effect.type, StatusEffectType::Ignite);
  EXPECT_EQ(applied[1].effect.durationType, EffectDuration::Temporary);
  EXPECT_DOUBLE_EQ(applied[1].effect.duration, 6.0);
  EXPECT_DOUBLE_EQ(applied[1].effect.value, 2.0);
  EXPECT_EQ(applied[2].effect.type, StatusEffectType::Poison);
  EXPECT_DOUBLE_EQ(applied[2].effect.value, 1.5);
  EXPECT_EQ(applied[3].effect.type, StatusEffectType::Bleed);
  EXPECT_DOUBLE_EQ(applied[3].effect.duration, 4.0);
}

TEST_F(PlayerStateTest, DeadPlayerKeepsOnlyInjuriesAndWarnsOfTheRest) {
  scene->mEventState.mAlive = false;
  scene->mKeptInjuries = {Effect(StatusEffectType::Wounded, EffectDuration::Permanent, 0.0),
                          Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 5.0)};
  LogCapture log;
  const std::string bytes = saveState(*scene);
  EXPECT_EQ(At<float>(bytes, 24), 0.0f);
  EXPECT_EQ(log.count("Can't serialise "), 1);

  // Read by a scene whose player is dead too: the wound is kept for later,
  // and no health is set.
  RegionScene dead(&game);
  loadState(dead, bytes);
  ASSERT_EQ(dead.mKeptInjuries.size(), 1u);
  EXPECT_EQ(dead.mKeptInjuries[0].type, StatusEffectType::Wounded);
  EXPECT_TRUE(PostedEvents<EvPlayerHealthUpdated>(dead).empty());

  // A live player's saved bleed read while dead is dropped with the warning.
  Entity& player = addPlayer(*scene);
  addStatus(player, Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 5.0));
  log.clear();
  RegionScene deadToo(&game);
  loadState(deadToo, saveState(*scene));
  EXPECT_TRUE(deadToo.mKeptInjuries.empty());
  EXPECT_EQ(log.count("Can't serialise "), 1);
}

// A record of an older version, or with a door count of its own, written
// field by field.
struct HandWritten {
  float health = 0.5f;
  int doorCount = 1;
  StatusEffectType layout1Type = StatusEffectType::Bleed;
  StatusEffectType layout2Type = StatusEffectType::Poison;
  EffectDuration durationType = EffectDuration::Temporary;
  double duration = 5.0;
  void serialise(Archive& archive, std::uint32_t version) {
    archive.serialise(health);
    if (version >= 2) {
      archive.serialise(doorCount);
      for (int i = 0; i < 32; ++i) {
        int region = 10 + i;
        int door = i;
        archive.serialise(region);
        archive.serialise(door);
      }
    }
    for (int i = 0; version >= 3 && i < 16; ++i) {
      SerialisedStatusEffect legacy;
      legacy.type = StatusEffectType::Curse;  // never read back
      legacy.serialise(archive, 1);
    }
    for (std::uint32_t layout = 1; layout <= 2 && layout + 3 <= version; ++layout) {
      for (int i = 0; i < 64; ++i) {
        SerialisedStatusEffect effect;
        if (i == 0) {
          effect.type = layout == 1 ? layout1Type : layout2Type;
          effect.durationType = durationType;
          effect.duration = duration;
        }
        effect.serialise(archive, layout);
      }
    }
  }
};

std::string WriteHandWritten(HandWritten record, std::uint32_t version) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseMarker();
  archive.serialiseVersion(version);
  for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
  archive.serialiseStruct(record);
  return out.str();
}

TEST_F(PlayerStateTest, OlderVersionsReadTheirFieldsAndTheLatestEffectForm) {
  LogCapture log;
  {
    // Version 3: doors and the dropped legacy block, no effects.
    RegionScene old(&game);
    addPlayer(old);
    loadState(old, WriteHandWritten(HandWritten(), 3));
    ASSERT_EQ(old.mUnlockedDoors.size(), 1u);
    EXPECT_EQ(old.mUnlockedDoors[0].region, 10);
    EXPECT_TRUE(PostedEvents<EvApplyStatusEffect>(old).empty());
  }
  {
    // Version 5: the second form replaces the first.
    RegionScene old(&game);
    addPlayer(old);
    loadState(old, WriteHandWritten(HandWritten(), 5));
    const std::vector<EvApplyStatusEffect> applied = PostedEvents<EvApplyStatusEffect>(old);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].effect.type, StatusEffectType::Poison);
  }
  EXPECT_FALSE(log.contains("We've read more bytes"));
}

TEST_F(PlayerStateTest, DoorCountsAreHeldToThirtyTwo) {
  LogCapture log;
  for (const auto& [stored, expected] : std::vector<std::pair<int, std::size_t>>{{40, 32}, {-3, 0}, {32, 32}}) {
    HandWritten record;
    record.doorCount = stored;
    RegionScene old(&game);
    loadState(old, WriteHandWritten(record, 2));  // health and doors only
    EXPECT_EQ(old.mUnlockedDoors.size(), expected) << stored;
  }

  // Saving more than fit keeps the first 32 and warns of the rest.
  addPlayer(*scene);
  for (int i = 0; i < 34; ++i) scene->mUnlockedDoors.push_back({1, i});
  log.clear();
  const std::string bytes = saveState(*scene);
  EXPECT_EQ(At<std::int32_t>(bytes, 28), 32);
  EXPECT_EQ(At<std::int32_t>(bytes, kLegacyStart - 4), 31);
  EXPECT_EQ(log.count("No room to save the unlocked door"), 2);
}

// Values no player can have are not applied: a health that is not a number
// used to become the player's, and effects of kinds the game does not know
// reached the effect system.
TEST_F(PlayerStateTest, ValuesThePlayerCannotHaveAreRefusedWithAWarning) {
  struct Case {
    const char* what;
    void (*spoil)(HandWritten&);
    const char* warning;
    bool healthSet;
    std::size_t effects;
  };
  const Case cases[] = {
      {"NaN health", [](HandWritten& r) { r.health = std::nanf(""); }, "has health nan", false, 1},
      {"infinite health", [](HandWritten& r) { r.health = HUGE_VALF; }, "has health inf", false, 1},
      {"negative health", [](HandWritten& r) { r.health = -2.0f; }, "has health -2", false, 1},
      {"unknown kind", [](HandWritten& r) { r.layout2Type = static_cast<StatusEffectType>(999); },
       "status effect of an unknown kind (type 999); it is dropped", true, 0},
      {"between kinds", [](HandWritten& r) { r.layout2Type = static_cast<StatusEffectType>(12); },
       "of an unknown kind (type 12)", true, 0},
      {"unknown duration", [](HandWritten& r) { r.durationType = static_cast<EffectDuration>(9); },
       "of an unknown duration kind", true, 0},
      {"NaN duration", [](HandWritten& r) { r.duration = std::nan(""); }, "with a value that is not a number", true, 0},
      {"doors", [](HandWritten& r) { r.doorCount = 40; }, "40 unlocked doors, outside 0 to 32", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandWritten record;
    c.spoil(record);
    RegionScene scene(&game);
    Entity& player = addPlayer(scene, 0.75f);
    LogCapture log;
    loadState(scene, WriteHandWritten(record, 5));
    EXPECT_TRUE(log.contains(c.warning));
    EXPECT_EQ(player.get<Health>().health, c.healthSet ? 0.5f : 0.75f);
    EXPECT_EQ(PostedEvents<EvApplyStatusEffect>(scene).size(), c.effects);
  }
}

TEST_F(PlayerStateTest, WrongMarkerAppliesNothing) {
  ScopedArchiveErrorsAreFatal warnOnly(false);
  Entity& player = addPlayer(*scene, 0.75f);
  scene->mUnlockedDoors = {{1, 2}};
  std::string bytes = saveState(*scene);
  bytes[0] = 0;
  LogCapture log;
  player.get<Health>().health = 0.25f;
  loadState(*scene, bytes);
  EXPECT_TRUE(log.contains("Couldn't verify moon marker"));
  EXPECT_EQ(player.get<Health>().health, 0.25f);
  EXPECT_TRUE(PostedEvents<EvPlayerHealthUpdated>(*scene).empty());
}

TEST_F(PlayerStateTest, LiveInventorySectionAndItsEvents) {
  const EntityID playerId = addPlayer(*scene).id;
  WithoutSystem noHumanoids(gCore->humanoidController);
  Humanoid& humanoid = entities().getEntity(playerId).add<Humanoid>(Humanoid());
  humanoid.heldSlot = 5;
  humanoid.wornSlot[0] = 2;
  humanoid.wornSlot[1] = -2;
  humanoid.wornSlot[2] = 9;

  std::string bytes;
  scene->savePlayerInventory(bytes);
  ASSERT_EQ(bytes.size(), 4u + 4u + 4u + 16u + 4u);
  EXPECT_EQ(At<std::uint32_t>(bytes, 0), kStreamMarker);
  EXPECT_EQ(At<std::uint32_t>(bytes, 4), 1u);
  EXPECT_EQ(At<std::uint32_t>(bytes, 8), 16u);
  EXPECT_EQ(At<std::int32_t>(bytes, 12), 5);
  EXPECT_EQ(At<std::int32_t>(bytes, 16), 2);
  EXPECT_EQ(At<std::int32_t>(bytes, 20), -2);
  EXPECT_EQ(At<std::int32_t>(bytes, 24), 9);
  EXPECT_EQ(bytes.substr(28), "INV!");

  // Slot 9 holds nothing after loading: no shield is worn.
  const EntityID helm = makeEntity("helm").id;
  game.slots = {{2, helm}};
  PostedEvents<EvWieldItem>(*scene);
  scene->loadPlayerInventory(bytes);
  EXPECT_EQ(game.readBack, "INV!");
  std::vector<int> kinds;
  std::vector<EvWearItem> worn;
  VisitPostedEvents(*scene, [&](int kind, int, const void* record) {
    kinds.push_back(kind);
    if (kind == EV_WEAR_ITEM) worn.push_back(*static_cast<const EvWearItem*>(record));
    if (kind == EV_INVENTORY_CHANGED) {
      EXPECT_EQ(static_cast<const EvInventoryChanged*>(record)->itemIndex, -2);
    }
    if (kind == EV_WIELD_ITEM) {
      EXPECT_EQ(static_cast<const EvWieldItem*>(record)->itemIndex, 5);
    }
  });
  EXPECT_EQ(kinds, (std::vector<int>{EV_INVENTORY_CHANGED, EV_WEAR_ITEM, EV_WIELD_ITEM}));
  ASSERT_EQ(worn.size(), 1u);
  EXPECT_EQ(worn[0].itemId, helm);
  EXPECT_EQ(worn[0].part, Wearable::Helm);
  EXPECT_EQ(worn[0].entity, playerId);
}

// The inventory's lookups clamp any other index onto a slot: a stored wield
// slot past the inventory used to wield its last slot.
TEST_F(PlayerStateTest, WieldSlotsOutsideTheInventoryAreRefused) {
  const EntityID playerId = addPlayer(*scene).id;
  entities().getEntity(playerId).get<Inventory>().size = 8;
  WithoutSystem noHumanoids(gCore->humanoidController);
  Humanoid& humanoid = entities().getEntity(playerId).add<Humanoid>(Humanoid());
  for (const auto& [held, wielded] : std::vector<std::pair<int, int>>{{1000, 0}, {8, 0}, {-3, 0}, {7, 7}, {-1, -1}}) {
    SCOPED_TRACE(held);
    humanoid.heldSlot = static_cast<std::uint32_t>(held);
    std::string bytes;
    scene->savePlayerInventory(bytes);
    LogCapture log;
    scene->loadPlayerInventory(bytes);
    const std::vector<EvWieldItem> wield = PostedEvents<EvWieldItem>(*scene);
    ASSERT_EQ(wield.size(), 1u);
    EXPECT_EQ(wield[0].itemIndex, wielded);
    EXPECT_EQ(log.contains("Player inventory wields slot "), held != wielded);
  }
}

TEST_F(PlayerStateTest, DeadPlayerInventoryIsTheKeptBytesOrAnEmptyInventory) {
  scene->mEventState.mAlive = false;
  scene->mEventState.mSavedInventory = std::string("\x0d\xf0kept\0bytes", 12);
  std::string bytes;
  scene->savePlayerInventory(bytes);
  EXPECT_EQ(bytes, scene->mEventState.mSavedInventory);

  // Nothing kept: still a section the reader takes, with nothing worn.
  scene->mEventState.mSavedInventory.clear();
  scene->savePlayerInventory(bytes);
  ASSERT_EQ(bytes.size(), 28u + 24u);
  EXPECT_EQ(At<std::int32_t>(bytes, 12), 0);
  EXPECT_EQ(At<std::int32_t>(bytes, 16), -2);
  EXPECT_EQ(At<std::int32_t>(bytes, 24), -2);
  EXPECT_EQ(At<std::uint32_t>(bytes, 28), kStreamMarker);
  EXPECT_EQ(At<std::uint32_t>(bytes, 32), 7u);
  EXPECT_EQ(At<std::uint32_t>(bytes, 48), 0u);  // no slots

  LogCapture log;
  scene->loadPlayerInventory(bytes);
  EXPECT_TRUE(PostedEvents<EvWearItem>(*scene).empty());
  EXPECT_FALSE(log.contains("Read fail"));
}

}  // namespace
}  // namespace tq::test
