// The region scene's player sections (RegionScene::loadPlayerState and
// loadPlayerInventory) over a headless core with its systems loaded, from
// sections in the scene's form. What a section gives the player is sound: a
// health that is a number and not below 0, at most 32 unlocked doors,
// effects of kinds the game knows with values that are numbers, a wield slot
// of the inventory. An undamaged section gives back what was written.

#include <cmath>
#include <memory>
#include <sstream>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "support/posted_events.h"
#include "tq/common/data/archive.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/inventory.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::fuzz {

namespace {

constexpr int kStateTag = 0;
constexpr int kInventoryTag = 1;
constexpr float kWrittenHealth = 0.625f;
constexpr float kHealthBefore = 0.25f;
constexpr int kInventorySlots = 12;
constexpr int kWrittenWield = 5;

StatusEffect Effect(StatusEffectType type, EffectDuration duration, double seconds, double value) {
  StatusEffect effect;
  effect.type = type;
  effect.durationType = duration;
  effect.duration = seconds;
  effect.value = value;
  return effect;
}

// The effects a save keeps: injuries, a tagged fire's timed copy and
// lasting timed statuses.
const std::vector<StatusEffect>& SavedEffects() {
  static const std::vector<StatusEffect> effects = {
      Effect(StatusEffectType::Wounded, EffectDuration::Permanent, 0.0, 1.0),
      Effect(StatusEffectType::Ignite, EffectDuration::Temporary, 6.0, 2.0),
      Effect(StatusEffectType::Bleed, EffectDuration::Temporary, 10.0, 2.0),
      Effect(StatusEffectType::Illuminate, EffectDuration::Temporary, 30.0, 0.5),
  };
  return effects;
}

bool KnownEffect(const StatusEffect& effect) {
  const auto duration = static_cast<int>(effect.durationType);
  return StatusEffectTypeName(effect.type, 1.0) != "unknown effect" && duration >= 0 && duration <= 3 &&
         std::isfinite(effect.duration) && std::isfinite(effect.value) && std::isfinite(effect.illuminateFactor);
}

class PlayerSectionsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 150; }

  // Written as the scene frames them, without a core: the parent makes the
  // seeds, and a core there would only talk.
  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    {
      SerialisedPlayerState record;
      record.health = kWrittenHealth;
      record.doorCount = 3;
      record.doors[0] = {2, 5};
      record.doors[1] = {3, 1};
      record.doors[2] = {7, 0};
      for (std::size_t i = 0; i < SavedEffects().size(); ++i) {
        record.effects[i] = SerialisedStatusEffect(SavedEffects()[i]);
      }
      std::ostringstream out(std::ios::binary);
      Archive archive(&out, "OutArchive");
      archive.serialiseMarker();
      archive.serialiseVersion(6);
      for (int i = 0; i < 3; ++i) archive.serialise(std::uint32_t{0});
      archive.serialiseStruct(record);
      // The last of the three effect forms is the one kept: no focus.
      seeds.push_back({"player state, version 6", out.str(), 0, kStateTag});
    }
    {
      // The inventory section ahead of the game's inventory record, which
      // follows unread here.
      std::ostringstream out(std::ios::binary);
      Archive archive(&out, "OutArchive");
      archive.serialiseMarker();
      MobInventoryState state;
      state.wieldIndex = kWrittenWield;
      state.helm = 2;
      state.shield = -1;
      archive.serialiseVersion(1);
      archive.serialiseStruct(state);
      seeds.push_back({"player inventory, version 1", out.str(), 0, kInventoryTag});
    }
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    StartCore();
    gCore->loadSystems();
  }
  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    RegionScene scene(nullptr);
    Entity& player = makePlayer(scene);
    // The player goes again also when the section's FATAL throws.
    struct Removal {
      EntityID id;
      ~Removal() {
        gCore->entitySystem->removeEntity(id, 0);
        gCore->entitySystem->update();
      }
    } removal{player.id};
    return input.seed->tag == kStateTag ? checkState(scene, player, input) : checkInventory(scene, input);
  }

 private:
  Entity& makePlayer(RegionScene& scene) {
    Entity& player = gCore->entitySystem->createEntity();
    player.name = "player";
    player.add<Health>(Health(1.0f, 0u, true)).health = kHealthBefore;
    player.add<Effectable>(Effectable());
    player.add<Inventory>(Inventory(kInventorySlots, true));
    scene.mEventState.mPlayerEntity = player.id;
    scene.mEventState.mAlive = true;
    return player;
  }

  std::string checkState(RegionScene& scene, Entity& player, const Input& input) {
    std::istringstream in(input.bytes, std::ios::binary);
    scene.loadPlayerState(in);
    const float health = player.get<Health>().health;
    if (!std::isfinite(health) || health < 0.0f) return "the player's health became " + std::to_string(health);
    if (scene.mUnlockedDoors.size() > SerialisedPlayerState::kDoorPairs) return "more than 32 unlocked doors";
    if (!scene.mKeptInjuries.empty()) return "a live player's injuries were kept for later";
    std::size_t effects = 0;
    std::string verdict;
    test::VisitPostedEvents(scene, [&](int kind, int, const void* record) {
      if (kind == EV_APPLY_STATUS_EFFECT) {
        ++effects;
        const StatusEffect& effect = static_cast<const EvApplyStatusEffect*>(record)->effect;
        if (!KnownEffect(effect)) verdict = "an effect of type " + std::to_string(static_cast<int>(effect.type)) +
                                            " or with values that are no numbers reached the effect system";
      }
      if (kind == EV_PLAYER_HEALTH_UPDATED) {
        const float posted = static_cast<const EvPlayerHealthUpdated*>(record)->newHealth;
        if (!std::isfinite(posted) || posted < 0.0f) verdict = "a health update to " + std::to_string(posted);
      }
    });
    if (!verdict.empty() || input.bytes != input.seed->bytes) return verdict;
    if (health != kWrittenHealth) return "an undamaged section did not give the player its health";
    if (scene.mUnlockedDoors.size() != 3 || scene.mUnlockedDoors[1].region != 3) return "the doors were not read back";
    if (effects != SavedEffects().size()) return "the effects were not read back";
    return {};
  }

  std::string checkInventory(RegionScene& scene, const Input& input) {
    scene.loadPlayerInventory(input.bytes);
    std::string verdict;
    int wielded = 0;
    test::VisitPostedEvents(scene, [&](int kind, int, const void* record) {
      if (kind == EV_WEAR_ITEM) verdict = "an item is worn that the inventory does not hold";
      if (kind != EV_WIELD_ITEM) return;
      wielded = static_cast<const EvWieldItem*>(record)->itemIndex;
      if (wielded < Inventory::kSpareSlot || wielded >= kInventorySlots) {
        verdict = "wields slot " + std::to_string(wielded) + " of an inventory of " + std::to_string(kInventorySlots);
      }
    });
    if (verdict.empty() && input.bytes == input.seed->bytes && wielded != kWrittenWield) {
      return "an undamaged section wields another slot";
    }
    return verdict;
  }
};

}  // namespace

std::unique_ptr<Driver> MakePlayerSectionsDriver() { return std::make_unique<PlayerSectionsDriver>(); }

}  // namespace tq::fuzz
