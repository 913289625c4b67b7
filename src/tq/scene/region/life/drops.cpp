#include "tq/scene/region/life/drops.h"

#include <cmath>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/events/eventstreamer.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/mobspawnrequest.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

using IdList = std::vector<ResourceID>;
using IdSet = std::unordered_set<ResourceID>;

IdList Ids(std::initializer_list<const char*> names) {
  IdList ids;
  ids.reserve(names.size());
  for (const char* name : names) ids.push_back(GetResourceID(name));
  return ids;
}
IdSet IdsAsSet(std::initializer_list<const char*> names) {
  const IdList list = Ids(names);
  return IdSet(list.begin(), list.end());
}

// The character whose kills give raw meat.
constexpr int kMeatEaterCharacter = 300;
constexpr int kSoundGibsMedium = 124;

bool PlayerEatsMeat() { return CurrentGameState().playerCharacterId == kMeatEaterCharacter; }
int RegionTypeNow() { return CurrentGameState().regionType; }
bool ParticlesOn() { return gCore != nullptr && gCore->graphicsSettings.enableParticles; }

ResourceID PickId(const IdList& list) { return RandomElement(list.begin(), list.end()); }
int Pick(std::initializer_list<int> list) { return RandomElement(list); }

void PostItem(EventStreamer& out, ResourceID id, double x, double y, double vx, double vy,
              ItemAspect aspect = ItemAspect::None) {
  EvSpawnItemOther spawn;
  spawn.itemInfoID = id;
  spawn.count = 1;
  spawn.x = x;
  spawn.y = y;
  spawn.vx = static_cast<float>(vx);
  spawn.vy = static_cast<float>(vy);
  spawn.aspect = aspect;
  out.stream(spawn, 0);
}

// The throws of dropped items. Each draws in the order its columns read.
void FurnitureScatter(EventStreamer& out, const DeathFacts& f, ResourceID id) {
  const double x = f.position.x + 0.6 * RandUnit() - 0.3;
  const double y = f.position.y + 0.5 * RandUnit();
  const double speed = 3.0 * RandUnit() + 7.0;
  const double s = RandUnit() > 0.5 ? -1.0 : 1.0;
  const double vy = 5.0 * RandUnit() + 5.0;
  PostItem(out, id, x, y, speed * s, vy);
}

void HumanoidScatter(EventStreamer& out, const DeathFacts& f, ResourceID id, ItemAspect aspect = ItemAspect::None) {
  const double x = f.position.x + RandUnit() - 0.5;
  const double y = f.position.y + RandUnit();
  const double vx = 32.0 * RandUnit() - 16.0;
  const double vy = 30.0 * RandUnit() + 5.0;
  PostItem(out, id, x, y, vx, vy, aspect);
}

void CreatureScatter(EventStreamer& out, const DeathFacts& f, ResourceID id) {
  const double sigma = f.halfSize.x / 4.0;
  const double x = f.position.x + f.centre.x + RandNormal(0.0, sigma);
  const double y = f.position.y + f.centre.y + RandNormal(0.0, sigma);
  const double side = RandomElement({-1.0, 1.0});
  const double vx = side * RandRange(0.0, 14.0);
  const double vy = RandRange(4.0, 18.0);
  PostItem(out, id, x, y, vx, vy);
}

void PlantScatter(EventStreamer& out, const DeathFacts& f, ResourceID id) {
  const double d = RandomElement({-1.0, 1.0});
  const double x = f.position.x + d * (0.4 * RandUnit() + 0.3);
  const double y = f.position.y + 0.4 * RandUnit() + 0.3;
  const double side = RandomElement({-1.0, 1.0});
  const double vx = side * (RandUnit() + 2.0);
  const double vy = 4.0 * RandUnit() + 6.0;
  PostItem(out, id, x, y, vx, vy);
}

void PlaySoundAt(int sfx, sf::Vector2<double> at) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, at.x, at.y, 1.0f);
}

EntityID SpawnBabySpider(sf::Vector2<double> at, double vx, double vy) {
  static const ResourceID kBaby = GetResourceID("mob/spider_baby");
  if (gCore->mobSpawner == nullptr) return InvalidID;
  return gCore->mobSpawner->spawnMob(kBaby, at, {vx, vy});
}

// The baby spider of eggs and bones: a run-off to either side, then upwards.
void EggSpider(const DeathFacts& f) {
  const double d = RandUnit() > 0.5 ? 4.0 * RandUnit() - 5.0 : 4.0 * RandUnit() + 1.0;
  const double vy = 5.0 * (2.0 * RandUnit() + 3.0);
  SpawnBabySpider(f.position + f.centre, 5.0 * d, vy);
}

// ---- world objects ----

struct PlantYield {
  const char* species;
  const char* item;
  double value;
};
constexpr PlantYield kPlantYields[] = {
    {"palus_fern", "item/fruit_red", 1.1},    {"palus_lfern", "item/fruit_red", 1.1},
    {"palus_tubu", "item/fruit_green", 0.4},  {"palus_bush", "item/fruit_purple", 0.5},
    {"palus_feather", "item/fruit_green", 0.5}, {"palus_ice", "item/fruit_yellow", 0.5},
    {"ember_midas", "item/coin", 5.0},
};

void PlantHarvest(EventStreamer& out, const DeathFacts& f, const WorldObject& object, int objectKind) {
  const PlantInfo* plant = GetPlantInfo(static_cast<int>(object.plantId));
  if (plant == nullptr) return;
  const PlantYield* yield = nullptr;
  for (const PlantYield& y : kPlantYields) {
    if (plant->species == y.species) yield = &y;
  }
  if (yield == nullptr) return;
  double chance = yield->value / 3.75;
  if (objectKind == 1) chance *= 1.6;
  if (RegionTypeNow() == static_cast<int>(RegionType::GenericCave)) chance *= 1.5;
  const ResourceID item = GetResourceID(yield->item);
  while (chance >= RandUnit()) {
    PlantScatter(out, f, item);
    chance -= 1.0;
  }
}

void BuildSkeleton(HumanType type, sf::Vector2<double> at) {
  if (gCore->mobSpawner == nullptr) return;
  MobSpawnRequest request;
  request.type = MobType::Humanoid;
  request.humanType = type;
  request.autoPosition = false;
  request.x = at.x;
  request.y = at.y;
  gCore->mobSpawner->createHumanoid(request);
}

// A broken tombstone: spiders, risen skeletons, or bones and a splash.
void TombstoneDeath(EventStreamer& out, const DeathFacts& f) {
  if (f.killerIsPlayer) AddGameStatistic(GameStatistic::TombstonesDestroyed);
  const double v = RandUnit();
  if (v > 0.9) {
    PlaySoundAt(kSoundGibsMedium, f.position);
    if (RandInt(0, 2) >= 1) {
      int spawned = 0;
      do {
        const double d = RandUnit() > 0.5 ? RandRange(-5.0, -1.0) : RandRange(1.0, 5.0);
        const double vy = 5.0 * (2.0 * RandUnit() + 3.0);
        SpawnBabySpider(f.position + f.centre, 5.0 * d, vy);
        ++spawned;
      } while (spawned < RandInt(0, 2));
    }
  } else if (v > 0.8) {
    BuildSkeleton(HumanType::CursedSkeletonWeak, f.position);
  } else if (v > 0.7) {
    BuildSkeleton(HumanType::CursedSkeletonMedium, f.position);
  } else {
    static const ResourceID kBone = GetResourceID("item/bone");
    if (RandUnit() > 0.5) {
      int dropped = 0;
      do {
        const double x = f.position.x + RandRange(-0.3, 0.3);
        const double y = f.position.y + RandRange(0.0, 0.5);
        const double s = RandUnit() > 0.5 ? -1.0 : 1.0;
        const double vx = s * RandRange(7.0, 10.0);
        const double vy = RandRange(5.0, 10.0);
        PostItem(out, kBone, x, y, vx, vy);
        ++dropped;
      } while (dropped < RandInt(1, 2));
    }
    PlaySoundAt(kSoundGibsMedium, f.position);
    if (ParticlesOn()) {
      const int n = RandInt(2, 4);
      SpawnBloodPuff(f, 5.0f, 2 * n, f.position.x, f.position.y + 0.25);
      PostGibShower(out, f, n, f.halfSize * 0.25);
    }
  }
}

struct FurnitureClass {
  IdSet members;
  double chance;
  IdList drops;    // one of them, or the one item
  int least = 1;   // the count drawn from least..most
  int most = 1;
};

const IdList& FoodItems() {
  static const IdList kFood =
      Ids({"item/fish_1", "item/fish_2", "item/fruit_red", "item/grot_leg_cooked", "item/fruit_purple",
           "item/frog_egg", "item/leaf", "item/fruit_green", "item/oil", "item/salt", "item/snail", "item/weed"});
  return kFood;
}

const std::vector<FurnitureClass>& FurnitureClasses() {
  static const std::vector<FurnitureClass> kClasses = {
      {IdsAsSet({"wo/barrel", "wo/crates", "wo/hanging_herbs", "wo/hanging_pouch", "wo/misc_jar", "wo/misc_jars",
                 "wo/misc_jug", "wo/misc_jugs", "wo/sack", "wo/sack_big"}),
       0.33, FoodItems()},
      {IdsAsSet({"wo/crates"}), 0.5,
       Ids({"item/bucket", "item/coal", "item/iron_ingot", "item/lumber", "item/gold_ingot", "item/thread",
            "item/web"})},
      {IdsAsSet({"wo/chair_left", "wo/chair_plush_left", "wo/chair_plush_right", "wo/chest_wooden",
                 "wo/sign_wooden", "wo/sign", "wo/table_1", "wo/table_2", "wo/wooden_support",
                 "wo/wooden_support_small"}),
       0.5, Ids({"item/lumber"}), 1, 3},
      {IdsAsSet({"wo/brazier", "wo/skull"}), 0.5, Ids({"item/bone"}), 1, 3},
      {IdsAsSet({"wo/stone", "wo/stone_pile"}), 0.5, Ids({"item/pebbles"}), 1, 2},
      {IdsAsSet({"wo/golden_jar", "wo/ornament"}), 0.5, Ids({"item/coin"}), 1, 2},
      {IdsAsSet({"wo/hanging_bottle_1", "wo/hanging_bottle_2", "wo/hanging_bottle_3", "wo/hanging_bottle_4",
                 "wo/hanging_cloth", "wo/hanging_cloth_2", "wo/hanging_cloth_3", "wo/hanging_cloth_4",
                 "wo/hanging_cloth_5", "wo/wall_rope"}),
       0.5, Ids({"item/thread"})},
  };
  return kClasses;
}

void FurnitureDrops(EventStreamer& out, const DeathFacts& f, ResourceID type, int objectKind) {
  const double luck = RegionTypeNow() == static_cast<int>(RegionType::GenericCave) ? 1.0 : 0.6;
  for (const FurnitureClass& c : FurnitureClasses()) {
    if (c.members.count(type) == 0) continue;
    if (!(c.chance * luck > RandUnit())) continue;
    const int drawn = c.least < c.most ? RandInt(c.least, c.most) : c.least;
    const int n = objectKind == 1 ? static_cast<int>(std::round(drawn * 1.6)) : drawn;
    for (int i = 0; i < n; ++i) FurnitureScatter(out, f, c.drops.size() == 1 ? c.drops[0] : PickId(c.drops));
  }
}

// ---- creatures ----

const MobInfo* InfoOf(const Mob& mob) { return mob.mobInfo != nullptr ? mob.mobInfo : MOB_INFO(mob.info); }

int GibCountOfSize(MobSize size, int drawn) {
  switch (size) {
    case MobSize::Tiny: return 0;
    case MobSize::Small: return 1;
    case MobSize::Medium: return 3;
    case MobSize::Large: return 5;
    case MobSize::Massive: return 8;
  }
  return drawn;
}

struct DropCounts {
  int food = 0;
  int ingots = 0;
  int tools = 0;
  int materials = 0;
  int coins = 0;
  int bones = 0;
  int hair = 0;
  int meat = 0;  // the most raw meat
};

DropCounts HumanoidDropCounts(const Humanoid& humanoid) {
  DropCounts c;
  switch (static_cast<HumanType>(humanoid.humanType)) {
    case HumanType::IronKing:
    case HumanType::JadeKing:
    case HumanType::SilverKing:
      c.food = Pick({0, 0, 1, 2, 3});
      c.ingots = Pick({0, 1, 2, 3});
      c.tools = Pick({0, 1, 1, 2});
      c.materials = Pick({0, 0, 1});
      c.coins = Pick({1, 3, 6, 8});
      c.meat = 1;
      return c;
    case HumanType::IronKnightMedium:
    case HumanType::IronKnightStrong:
    case HumanType::JadeKnightMedium:
    case HumanType::SilverKnightMedium:  // 707
    case HumanType::MossKnight:
      c.food = Pick({0, 0, 1, 1});
      c.ingots = 1;
      c.tools = Pick({0, 0, 0, 1});
      c.materials = Pick({0, 0, 1});
      c.coins = Pick({0, 0, 1, 1, 2});
      c.meat = 1;
      return c;
    case HumanType::TownGuard:
      c.food = Pick({0, 0, 1, 1});
      c.tools = 1;
      c.coins = Pick({1, 1, 2, 3});
      c.meat = 1;
      return c;
    case HumanType::PrimalSavageMedium:
    case HumanType::PrimalSavageStrong:
      c.food = Pick({0, 0, 1, 1, 2});
      c.tools = Pick({0, 0, 1});
      c.materials = Pick({1, 2, 3});
      c.meat = 1;
      return c;
    case HumanType::CursedSkeletonMedium:
    case HumanType::CursedSkeletonStrong:
      c.tools = Pick({0, 0, 0, 1, 1});
      c.materials = Pick({0, 0, 1});
      c.coins = Pick({1, 1, 2});
      c.bones = Pick({2, 3});
      c.hair = Pick({0, 1, 1});
      return c;
    case HumanType::Bandit:
      c.ingots = Pick({0, 0, 0, 0, 1});
      c.tools = Pick({0, 0, 0, 1});
      c.materials = Pick({0, 1, 2});
      c.coins = Pick({0, 0, 1, 2});
      c.meat = 1;
      return c;
    case HumanType::Nameless:
      c.tools = Pick({0, 1, 1, 2});
      c.materials = Pick({0, 1, 2});
      c.meat = 1;
      return c;
    case HumanType::Princess:
      c.coins = Pick({6, 8, 10});
      c.meat = 1;
      return c;
    default:
      break;
  }
  switch (humanoid.hurtVoice) {
    case 0: {
      c.food = Pick({0, 0, 0, 1});
      c.materials = Pick({0, 0, 0, 1});
      c.meat = 1;
      if (humanoid.wealthRich) {
        c.coins = Pick({0, 0, 0, 1, 1, 2});
      } else if (humanoid.wealthMiddle) {
        c.coins = Pick({0, 0, 0, 1});
      } else if (humanoid.wornSlot[1] == -2) {
        c.food = c.materials = 0;  // the unarmoured poor carry nothing
      } else {
        c.coins = Pick({0, 1, 1});
      }
      if (c.coins >= 1) c.food = c.materials = 0;
      return c;
    }
    case 1:
      c.bones = Pick({0, 0, 1});
      c.hair = 1 - c.bones;
      return c;
    case 4:
      c.food = Pick({1, 1, 2});
      c.bones = Pick({0, 0, 1});
      c.meat = 1;
      return c;
    default:
      return c;
  }
}

DropCounts MobDropCounts() {
  DropCounts c;
  c.food = Pick({0, 1, 1, 2});
  c.ingots = 1;
  c.tools = Pick({0, 1, 2});
  c.materials = Pick({1, 2, 3});
  c.coins = Pick({0, 1, 1, 2});
  c.meat = 3;
  return c;
}

const IdList& ToolItems() {
  static const IdList kTools =
      Ids({"item/broom", "item/paddlesword", "item/mallet", "item/net", "item/guitar", "item/digstick",
           "item/hatchet", "item/minipick", "item/hammer", "item/shovel", "item/pickaxe", "item/axe",
           "item/iron_hammer", "item/iron_gauntlet", "item/dagger", "item/spear", "item/sword", "item/pike",
           "item/silver_shovel", "item/silver_pickaxe", "item/silver_scythe", "item/fine_silver_broom",
           "item/bone_shovel", "item/bone_pick", "item/bone_hammer", "item/bone_rake", "item/qurial",
           "item/golden_pick", "item/golden_shovel", "item/royal_longbroom"});
  return kTools;
}
const IdList& HatItems() {
  static const IdList kHats =
      Ids({"item/iron_helmet", "item/gold_helmet", "item/stone_helm", "item/bird_mask", "item/owl_mask",
           "item/pig_mask", "item/captains_hat", "item/white_turban", "item/red_turban", "item/leaf_hat",
           "item/fern_hat", "item/wicker_hat", "item/feathered_hat"});
  return kHats;
}

void PostToolOrHat(EventStreamer& out, const DeathFacts& f, bool skeleton) {
  const int index = RandInt(0, 42);
  const bool stonecove = RegionTypeNow() == static_cast<int>(RegionType::SubStonecove);
  const IdList& tools = ToolItems();
  ItemAspect aspect = ItemAspect::None;
  ResourceID id;
  if (index < static_cast<int>(tools.size())) {
    id = tools[static_cast<std::size_t>(index)];
    if (RandUnit() < 0.01) aspect = ItemAspect::Giant;
    if (stonecove) {
      if (RandUnit() < 0.05) {
        aspect = ItemAspect::Defective;
      } else if (RandUnit() < 0.05) {
        aspect = ItemAspect::Weak;
      }
    }
    const double cursed = (stonecove ? 0.05 : 0.0) + (skeleton ? 0.05 : 0.0);
    if (cursed > RandUnit()) aspect = ItemAspect::Cursed;
  } else {
    id = HatItems()[static_cast<std::size_t>(index) - tools.size()];
    const double cursed = (stonecove ? 0.03 : 0.0) + (skeleton ? 0.03 : 0.0);
    if (cursed > RandUnit()) aspect = ItemAspect::Cursed;
  }
  HumanoidScatter(out, f, id, aspect);
}

void HumanoidDrops(EventStreamer& out, const DeathFacts& f, Entity& victim, const Mob& mob) {
  const bool humanoid = victim.has<Humanoid>();
  DropCounts c;
  if (humanoid) {
    c = HumanoidDropCounts(victim.get<Humanoid>());
  } else if (mob.type == static_cast<int>(MobType::Mob)) {
    c = MobDropCounts();
  } else {
    return;
  }
  if (mob.variant == static_cast<int>(MobVariant::Giant)) {
    c.food = static_cast<int>(std::round(c.food * 1.4));
    c.coins = static_cast<int>(std::round(c.coins * 1.4));
    c.tools = static_cast<int>(std::round(c.tools * 1.4));
    c.materials = static_cast<int>(std::round(c.materials * 1.4));
    c.meat *= 2;
  }
  if (RegionTypeNow() == static_cast<int>(RegionType::SubCathedral) && humanoid && RandUnit() < 0.4) {
    c.coins = c.coins == 0 ? 1 : static_cast<int>(std::ceil(1.5 * c.coins));
  }

  static const IdList kIngots = Ids({"item/iron_ingot", "item/gold_ingot", "item/silver_ingot", "item/crystal"});
  static const IdList kMaterials =
      Ids({"item/coal", "item/thread", "item/lumber", "item/sugar", "item/salt", "item/frog_egg", "item/hair",
           "item/mothwing", "item/skull", "item/fur", "item/hide", "item/sharpstone", "item/oil", "item/weed",
           "item/snail"});
  static const ResourceID kCoin = GetResourceID("item/coin");
  static const ResourceID kBone = GetResourceID("item/bone");
  static const ResourceID kHair = GetResourceID("item/hair");
  static const ResourceID kMeat = GetResourceID("item/meat_raw");
  const bool skeleton = humanoid && victim.get<Humanoid>().hurtVoice == 1;

  for (int i = 0; i < c.food; ++i) HumanoidScatter(out, f, PickId(FoodItems()));
  for (int i = 0; i < c.ingots; ++i) HumanoidScatter(out, f, PickId(kIngots));
  for (int i = 0; i < c.tools; ++i) PostToolOrHat(out, f, skeleton);
  for (int i = 0; i < c.materials; ++i) HumanoidScatter(out, f, PickId(kMaterials));
  for (int i = 0; i < c.coins; ++i) HumanoidScatter(out, f, kCoin);
  for (int i = 0; i < c.bones; ++i) HumanoidScatter(out, f, kBone);
  for (int i = 0; i < c.hair; ++i) HumanoidScatter(out, f, kHair);
  if (PlayerEatsMeat()) {
    const int meat = RandInt(0, c.meat);
    for (int i = 0; i < meat; ++i) HumanoidScatter(out, f, kMeat);
  }
}

// Whether the blow was struck with a melee item that can work the tool class.
bool StruckWithTool(EntityID item, MiningType tool) {
  if (tool == MiningType::None) return true;
  if (!gCore->entitySystem->has(item)) return false;
  Entity& e = gCore->entitySystem->getEntity(item);
  if (!e.valid() || !e.has<Item>()) return false;
  const ItemInfo* info = FindItemInfo(e.get<Item>().itemInfoId);
  const auto slot = static_cast<std::size_t>(tool);
  return info != nullptr && info->type == ItemType::Melee && slot < static_cast<std::size_t>(kNumMiningTypes) &&
         info->melee.miningLevel[slot] >= 1;
}

void AnimalDrops(EventStreamer& out, const DeathFacts& f, const Mob& mob, const MobInfo& info) {
  static const IdSet kMaterialDrops =
      IdsAsSet({"item/bone", "item/coal", "item/feather", "item/frog_egg", "item/fur", "item/gold_raw",
                "item/grayplate", "item/hair", "item/hide", "item/iron_raw", "item/leaf", "item/lumber", "item/oil",
                "item/pebbles", "item/sharpstone", "item/silver_raw", "item/stone_raw", "item/sugar",
                "item/thread", "item/web", "item/weed"});
  static const ResourceID kSnail = GetResourceID("mob/snail");
  static const IdSet kMoths = IdsAsSet({"mob/moth_dark", "mob/moth_dust", "mob/moth_orange"});
  static const ResourceID kCockatrice = GetResourceID("mob/cockatrice");
  static const IdList kCockatriceDrops = Ids({"item/oil", "item/coin", "item/coal"});
  static const ResourceID kMeat = GetResourceID("item/meat_raw");
  constexpr int kSnailAchievement = 350;
  constexpr int kMothAchievement = 351;

  ResourceID item = info.dropItem;
  int count = 0;
  if (info.dropKind == MobDropKind::Item && StruckWithTool(f.item, info.dropItemMiningType)) {
    for (int i = 0; i < info.dropItemCount; ++i) {
      if (info.dropItemChance >= RandUnit()) ++count;
    }
    if (mob.variant == static_cast<int>(MobVariant::Big)) count = static_cast<int>(std::ceil(1.5 * count));
    if (count >= 1 && f.killerIsPlayer) {
      if (mob.info == kSnail) gCore->unlockAchievement(kSnailAchievement);
      if (kMoths.count(mob.info) != 0) gCore->unlockAchievement(kMothAchievement);
    }
  } else if (info.dropKind == MobDropKind::Custom && mob.info == kCockatrice) {
    item = PickId(kCockatriceDrops);
    count = 1;
  }
  if (kMaterialDrops.count(item) != 0) count *= 2;
  if (item != ResourceID()) {
    for (int i = 0; i < count; ++i) CreatureScatter(out, f, item);
  }
  if (info.size >= MobSize::Medium && PlayerEatsMeat()) {
    const int meat = RandInt(0, 1);
    for (int i = 0; i < meat; ++i) CreatureScatter(out, f, kMeat);
  }
}

}  // namespace

void PostGibShower(EventStreamer& out, const DeathFacts& f, int count, sf::Vector2<double> halfSize) {
  for (int i = 0; i < count; ++i) {
    EvSpawnGib gib;
    gib.x = f.position.x + f.centre.x + RandNormal(0.0, halfSize.x / 4.0);
    gib.y = f.position.y + f.centre.y + RandNormal(0.0, halfSize.y / 4.0);
    const double side = RandomElement({-1.0, 1.0});
    gib.vx = static_cast<float>(side * RandRange(0.0, 14.0));
    gib.vy = static_cast<float>(RandRange(4.0, 18.0));
    gib.bloodColour = f.bloodColour.toInteger();
    gib.bones = f.gibBones;
    gib.type = RandUnit() < 0.1 ? 1 : (RandUnit() < 0.3 ? 3 : 0);
    out.stream(gib, 0);
  }
}

void SpawnBloodPuff(const DeathFacts& f, float spread, int count, double x, double y) {
  if (gCore->physicsSystem == nullptr) return;
  gCore->physicsSystem->spawnParticles(spread, count, f.bloodColour, true, x, y, 0.125f, 0.125f);
}

void ApplyWorldObjectDeathRules(EventStreamer& out, const DeathFacts& f) {
  Entity& victim = gCore->entitySystem->getEntity(f.victim);
  if (!victim.has<WorldObject>()) return;
  const WorldObject& object = victim.get<WorldObject>();
  // Large plants (and large objects) give more.
  const int objectKind = object.plantSize;
  const ResourceID type = object.type;

  if (object.isPlant && !f.removeInstantly) PlantHarvest(out, f, object, objectKind);
  if (victim.has<Interactive>() && victim.get<Interactive>().kind == static_cast<int>(InteractiveType::Tombstone)) {
    TombstoneDeath(out, f);
  }

  static const IdSet kIcicles = IdsAsSet({"wo/icicle_stalactite", "wo/icicle_stalagmite"});
  static const ResourceID kIcicle = GetResourceID("item/icicle");
  if (kIcicles.count(type) != 0 && RandUnit() < 0.05) FurnitureScatter(out, f, kIcicle);

  static const ResourceID kEgg = GetResourceID("wo/egg");
  static const ResourceID kBones = GetResourceID("wo/bones");
  if (type == kEgg) {
    const int n = Pick({0, 0, 1, 2});
    for (int i = 0; i < n; ++i) EggSpider(f);
  }
  if (type == kBones && RandUnit() < 0.33) {
    EggSpider(f);
    if (CRand() % 2 == 1) EggSpider(f);
  }
  if (!f.removeInstantly && !f.itemDropped) FurnitureDrops(out, f, type, objectKind);
}

void ApplyCreatureDeathRules(EventStreamer& out, const DeathFacts& f) {
  Entity& victim = gCore->entitySystem->getEntity(f.victim);
  if (!victim.has<Mob>()) return;
  const Mob& mob = victim.get<Mob>();
  const MobInfo* info = InfoOf(mob);
  const bool giant = mob.variant == static_cast<int>(MobVariant::Giant);

  static const IdSet kBats = IdsAsSet({"mob/bat", "mob/moth_dark"});
  if (kBats.count(mob.info) != 0) {
    if (!f.removeInstantly) {
      if (ParticlesOn()) SpawnBloodPuff(f, 10.0f, 3, f.position.x + f.centre.x, f.position.y + f.centre.y);
      if (f.hasHealth) PostGibShower(out, f, giant ? RandInt(2, 4) : RandInt(1, 2), f.halfSize * 0.25);
      if (!f.removeNow) return;  // the controller keeps the body
    }
    // Not kept: the body stops colliding now.
    DisableEntityCollisions(f.victim);
    gCore->entitySystem->removeEntity(f.victim, 3);
    return;
  }

  if (f.hasHealth && !f.removeInstantly) {
    static const IdSet kSnowMenaces = IdsAsSet({"mob/snow_menace", "mob/snow_menace_sentry"});
    int n = f.removeNow ? RandInt(2, 4) : RandInt(1, 3);
    if (info != nullptr) n = GibCountOfSize(info->size, n);
    if (kSnowMenaces.count(mob.info) != 0) n = 3;
    switch (static_cast<MobVariant>(mob.variant)) {
      case MobVariant::Small: n -= 1; break;
      case MobVariant::Big: n += 1; break;
      case MobVariant::Giant: n += 2; break;
      default: break;
    }
    const int level = gCore->graphicsSettings.graphicsLevel;
    if (level == 0) n = 1;
    if (level == 2) n *= 2;
    PostGibShower(out, f, n, f.halfSize * 0.25);
    if (n >= 1 && ParticlesOn()) {
      SpawnBloodPuff(f, 10.0f, 2 * n, f.position.x + f.centre.x, f.position.y + f.centre.y);
    }
  }

  if (f.removeInstantly) return;
  HumanoidDrops(out, f, victim, mob);
  if (victim.has<Animal>() && info != nullptr) AnimalDrops(out, f, mob, *info);
}

}  // namespace tq
