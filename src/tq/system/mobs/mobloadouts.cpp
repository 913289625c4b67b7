// What humanoids carry and wear, by their mob and human type.
//
// Every choice is drawn from the humanoid's own random source in a fixed
// order, so the same request always gives the same loadout: the columns of a
// row are drawn in the order hand, shield, hat, armour, name, then the row's
// further steps; a fixed item draws nothing.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/humanoidbuilder.h"
#include "tq/system/mobs/mobfactory.h"
#include "tq/system/mobs/mobloadouts.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq {

namespace {

constexpr std::int32_t kHumanBody = 0;
constexpr std::int32_t kUnformedBody = 2;
constexpr std::int32_t kWerewolfBody = 4;
constexpr std::int32_t kGiantVariant = 3;
constexpr int kGiantsMoon = 9;
constexpr int kUmbrellaMoon = 14;
constexpr int kVillagerMobType = 16;

// The Humanoid's attachment kinds, by their short names.
constexpr std::int32_t BackPlate = static_cast<std::int32_t>(HumanoidDecoration::BackPlate);
constexpr std::int32_t ChestAmuletPlain = static_cast<std::int32_t>(HumanoidDecoration::ChestAmuletPlain);
constexpr std::int32_t ChestPlate = static_cast<std::int32_t>(HumanoidDecoration::ChestPlate);
constexpr std::int32_t ChestSkull = static_cast<std::int32_t>(HumanoidDecoration::ChestSkull);
constexpr std::int32_t PouchAxe = static_cast<std::int32_t>(HumanoidDecoration::PouchAxe);
constexpr std::int32_t PouchHammer = static_cast<std::int32_t>(HumanoidDecoration::PouchHammer);
constexpr std::int32_t PouchBottle1 = static_cast<std::int32_t>(HumanoidDecoration::PouchBottle1);
constexpr std::int32_t PouchBottle2 = static_cast<std::int32_t>(HumanoidDecoration::PouchBottle2);
constexpr std::int32_t PouchDrum = static_cast<std::int32_t>(HumanoidDecoration::PouchDrum);
constexpr std::int32_t PouchRope = static_cast<std::int32_t>(HumanoidDecoration::PouchRope);
constexpr std::int32_t PouchSkull = static_cast<std::int32_t>(HumanoidDecoration::PouchSkull);
constexpr std::int32_t PouchWaterskin = static_cast<std::int32_t>(HumanoidDecoration::PouchWaterskin);

// Humanoid state by what the loadouts call it.
std::int32_t Body(const Humanoid& h) { return h.hurtVoice; }
sf::Vector2f& PartScale(Humanoid& h) { return h.scale; }
std::int32_t& BackDecoration(Humanoid& h) { return h.backAttachment; }
std::int32_t& ChestDecoration(Humanoid& h) { return h.chestAttachment; }
std::int32_t& PouchDecoration(Humanoid& h) { return h.pouchAttachment; }

bool Chance(Random& random, double percent) { return random.uniform() < percent / 100.0; }

template <class T>
T PickOf(Random& random, std::initializer_list<T> values) {
  return random.pick(values);
}

ResourceID ItemId(const char* name) { return name != nullptr ? GetResourceID(name) : ResourceID(); }

template <class C>
C& Writable(Entity& e, C& scratch) {
  return e.has<C>() ? e.get<C>() : scratch;
}

// One call's choices and the components they change.
struct Outfit {
  MobSpawner& spawner;
  Random& rng;
  EntityID entity;
  Humanoid& humanoid;
  Mob& mob;
  AIControl& ai;
  Health& health;
  Physics& physics;
  Effectable& effectable;
  Breather* breather;
  int mobType;
  int humanType;

  ResourceID hand{};
  ResourceID armour{};
  ResourceID shield{};
  ResourceID hat{};
  ResourceID head{};
  std::string name = {};
  double giantChance = 0.75;
  bool burning = false;

  bool chance(double percent) { return Chance(rng, percent); }
  bool moreThan(double percent) { return rng.uniform() > percent / 100.0; }
  ResourceID pick(std::initializer_list<const char*> names) { return ItemId(PickOf(rng, names)); }
  bool male() const { return humanoid.isMale; }
  std::int32_t body() const { return Body(humanoid); }

  void reactionLevel(int value) { ai.reactionLevel = value; }
  void behaviourKind(int value) { ai.wideRange = value; }
  void specialBehaviour(int value) { ai.specialStyle = value; }
  void routineFlag(bool value) { ai.crowdAware = value; }
  void partScale(float x, float y) {
    PartScale(humanoid).x = x;
    PartScale(humanoid).y = y;
  }
  void slowerWalk() { physics.walkSpeed = static_cast<float>(physics.walkSpeed * 0.88); }
  // Current and maximum health both become k times the current health.
  void healthTimes(double k) { health.health = health.maxHealth = static_cast<float>(health.health * k); }
  void setHealth(float value) { health.health = health.maxHealth = value; }

  void swarm(const char* swarmMob, float strength) {
    ApplySwarmEffect(spawner, entity, rng, strength, GetResourceID(swarmMob));
  }
  void post(const StatusEffect& effect, bool innate) {
    EvApplyStatusEffect event = OwnStatusEvent(entity, effect);
    event.innate = innate;
    spawner.stream(event, 0);
  }
  void postPermanent(StatusEffectType type, double value, bool innate = true) {
    StatusEffect effect;
    effect.type = type;
    effect.durationType = EffectDuration::Permanent;
    effect.value = value;
    post(effect, innate);
  }
};

// ---- the shared tails of the rows ----

void Tail1(Outfit& o) {
  if (o.chance(10)) o.hand = PickRandomTool(o.rng);
  if (o.chance(5)) o.hat = PickRandomHat(o.rng);
}

// Tail 2 from its armour roll on.
void Tail2Armour(Outfit& o) {
  if (o.chance(10)) o.armour = PickRandomArmour(o.rng);
  if (o.chance(10)) o.hat = PickRandomHelmet(o.rng);
  RollWarriorDecorations(o.rng, o.humanoid);
}

void Tail2(Outfit& o) {
  if (o.chance(5)) {
    o.hand = PickRandomWeapon(o.rng);
  } else if (o.chance(10)) {
    o.hand = PickRandomTool(o.rng);
  }
  Tail2Armour(o);
}

void RoyalRolls(Outfit& o) {
  if (o.chance(5)) o.hand = PickRandomWeapon(o.rng);
  if (o.chance(10)) o.armour = PickRandomArmour(o.rng);
  if (o.chance(10)) o.hat = PickRandomHelmet(o.rng);
}

void RoyalTail(Outfit& o) {
  RoyalRolls(o);
  RollRoyalDecorations(o.rng, o.humanoid);
}

void ToolAt(Outfit& o, double percent) {
  if (o.chance(percent)) o.hand = PickRandomTool(o.rng);
}
void WeaponAt(Outfit& o, double percent) {
  if (o.chance(percent)) o.hand = PickRandomWeapon(o.rng);
}
void HatAt(Outfit& o, double percent) {
  if (o.chance(percent)) o.hat = PickRandomHat(o.rng);
}
void HammerPouchAt(Outfit& o, double percent) {
  if (o.chance(percent)) PouchDecoration(o.humanoid) = PouchHammer;
}

// ---- the rows ----

enum class Gate : std::uint8_t { Always, Below, Above };

// One column: a pick from items (nullptr is "nothing"), behind a roll when
// gated; no items: the column chooses nothing.
struct Column {
  Gate gate = Gate::Always;
  double percent = 0.0;
  std::vector<const char*> items;
};

Column Of(std::initializer_list<const char*> items) { return Column{Gate::Always, 0.0, items}; }
Column At(double percent, std::initializer_list<const char*> items) { return Column{Gate::Below, percent, items}; }
Column Over(double percent, std::initializer_list<const char*> items) { return Column{Gate::Above, percent, items}; }

// A female picks from her own list when it has one.
struct Names {
  std::vector<const char*> male = {};
  std::vector<const char*> female = {};
};

using Step = void (*)(Outfit&);

struct Row {
  HumanType type;
  Column hand = {};
  Column shield = {};
  Column hat = {};
  Column armour = {};
  Names name = {};
  Step first = nullptr;    // before any column
  Step further = nullptr;  // after the name
  double giantChance = 0.75;
  bool checkShield = true;
};

void Draw(Outfit& o, const Column& column, ResourceID& choice) {
  if (column.items.empty()) return;
  if (column.gate == Gate::Below && !o.chance(column.percent)) return;
  if (column.gate == Gate::Above && !o.moreThan(column.percent)) return;
  choice = ItemId(o.rng.pick(column.items));
}

void DrawName(Outfit& o, const Names& names) {
  const std::vector<const char*>& list = !o.male() && !names.female.empty() ? names.female : names.male;
  if (!list.empty()) o.name = o.rng.pick(list);
}

const char* const kRags[] = {"item/armour_light_rags", "item/armour_light_rags_brown", "item/armour_light_rags_yellow"};

const std::vector<Row>& Rows() {
  using H = HumanType;
  static const std::vector<Row> rows = {
      {.type = H::MerchantNormal,
       .hat = Of({"item/blue_bazaar_hat", "item/pink_bazaar_hat"}),
       .armour = Of({"item/armour_light_rags_white"})},
      {.type = H::MerchantTool, .hat = Of({"item/round_glasses"}), .armour = Of({"item/armour_light_rags_white"})},
      {.type = H::MerchantLooter, .hat = Of({"item/hopper_mask"}), .armour = Of({"item/armour_light_rogue"})},
      {.type = H::MerchantFruit, .armour = Of({"item/armour_light_tunic_green"})},
      {.type = H::MerchantPoison,
       .hand = Of({"item/branch"}),
       .hat = Of({"item/tree_spirit_mask"}),
       .armour = Of({"item/armour_light_tunic_green"})},
      {.type = H::MerchantLocksmith, .armour = Of({"item/armour_leather_hard"})},
      {.type = H::MerchantTrader,
       .hand = Of({"item/cane"}),
       .hat = Of({"item/captains_hat"}),
       .armour = Of({"item/armour_light_green_cloth"}),
       .checkShield = false},
      {.type = H::MerchantCarpenter,
       .hand = Of({"item/cane", "item/hatchet"}),
       .hat = Of({"item/stetson"}),
       .armour = Of({"item/armour_light_rags"})},
      {.type = H::MerchantStonemason,
       .hand = Of({"item/blacksmiths_hammer"}),
       .hat = Of({"item/stone_helm"}),
       .armour = Of({"item/armour_leather_hard"})},
      {.type = H::MerchantHatMaker,
       .hand = Of({"item/cane"}),
       .hat = Of({"item/fez"}),
       .armour = Of({"item/armour_light_rags_yellow"})},
      {.type = H::MerchantCloakMaker, .hat = Of({"item/feathered_hat"}), .armour = Of({"item/armour_light_moon"})},
      {.type = H::MerchantLeatherMaker,
       .hat = Of({"item/captains_hat"}),
       .armour = Of({"item/armour_light_leather_plain"})},
      {.type = H::MerchantForestWeaver, .hat = Of({"item/leaf_hat"}), .armour = Of({"item/armour_light_tunic_green"})},
      {.type = H::MerchantShieldMaker,
       .shield = Of({"item/shield_face"}),
       .hat = Of({"item/bell_helmet"}),
       .armour = Of({"item/armour_leather_hard"})},
      {.type = H::MerchantWizard, .hat = Of({"item/enchanters_hat"}), .armour = Of({"item/armour_light_white_cloth"})},
      {.type = H::MerchantFishWizard,
       .hand = Of({"item/fish_staff"}),
       .hat = Of({"item/enchanters_hat"}),
       .armour = Of({"item/armour_light_white_cloth"})},
      // A skeleton body wears no armour.
      {.type = H::MerchantBoneSeller, .hat = Of({"item/bird_mask"})},
      {.type = H::MerchantCrystalSeller, .hat = Of({"item/pink_bazaar_hat"}), .armour = Of({"item/armour_crystal"})},
      {.type = H::MerchantCoalSeller, .hat = Of({"item/cowboys_hat"}), .armour = Of({"item/armour_light_rags_brown"})},
      {.type = H::MerchantSaltSeller, .hat = Of({"item/cowboys_hat"}), .armour = Of({"item/armour_light_rags_yellow"})},
      {.type = H::MerchantSugarSeller, .hat = Of({"item/lesser_imp_mask"}), .armour = Of({"item/armour_light_dusk"})},
      {.type = H::MerchantWoodSeller,
       .hand = Of({"item/axe"}),
       .hat = Of({"item/dog_mask"}),
       .armour = Of({"item/armour_light_rags_brown"})},
      {.type = H::MerchantMaskMaker,
       .hand = Of({"item/cane"}),
       .hat = Of({"item/pink_kabuki_mask"}),
       .armour = Of({"item/armour_light_rags_yellow"})},
      {.type = H::BlacksmithNormal,
       .hand = Over(33, {"item/blacksmiths_hammer"}),
       .hat = Of({"item/blacksmiths_helmet"}),
       .armour = Of({"item/armour_blacksmith"}),
       .further = [](Outfit& o) { HammerPouchAt(o, 25); }},
      {.type = H::BlacksmithIronWeaponMaster,
       .hand = Over(33, {"item/sword"}),
       .hat = Of({"item/blacksmiths_iron_helmet"}),
       .armour = Of({"item/armour_light_leather_plain"}),
       .further = [](Outfit& o) { HammerPouchAt(o, 25); }},
      {.type = H::BlacksmithIronArmoursmith,
       .hand = Over(33, {"item/iron_ingot"}),
       .hat = Of({"item/blacksmiths_iron_helmet"}),
       .armour = Of({"item/armour_iron"}),
       .further = [](Outfit& o) { HammerPouchAt(o, 50); }},
      {.type = H::BlacksmithSilverWeaponMaster,
       .hand = Over(33, {"item/blacksmiths_hammer"}),
       .hat = Of({"item/blacksmiths_silver_helmet"}),
       .armour = Of({"item/armour_light_moon"})},
      {.type = H::BlacksmithSilverArmoursmith,
       .hand = Over(33, {"item/blacksmiths_hammer"}),
       .hat = Of({"item/blacksmiths_silver_helmet"}),
       .armour = Of({"item/armour_silver"}),
       .further = [](Outfit& o) { HammerPouchAt(o, 25); }},
      {.type = H::BlacksmithGoldWeaponMaster,
       .hand = Over(33, {"item/blacksmiths_hammer"}),
       .hat = Of({"item/blacksmiths_gold_helmet"}),
       .armour = Of({"item/armour_light_rags_white"})},
      {.type = H::BlacksmithGoldArmoursmith,
       .hand = Over(33, {"item/blacksmiths_hammer"}),
       .hat = Of({"item/blacksmiths_gold_helmet"}),
       .armour = Of({"item/armour_gold"}),
       .further = [](Outfit& o) { HammerPouchAt(o, 25); }},
      {.type = H::BoneCarver, .hand = Of({"item/bone"}), .hat = Of({"item/fern_hat"})},
      {.type = H::BoneMaster,
       .hand = Over(33, {"item/bone_hammer"}),
       .hat = Of({"item/skull_mask_3"}),
       .armour = Of({"item/armour_gloom"})},
      {.type = H::TownGuard,
       .hand = Of({"item/sword", "item/spear"}),
       .shield = Of({"item/shield_wooden_2"}),
       .hat = At(75, {"item/bascinet", "item/plumed_bascinet"}),
       .armour = Of({"item/armour_leather_hard"}),
       .further = [](Outfit& o) { RollCommonDecorations(o.rng, o.humanoid); }},
      {.type = H::Skeleton,
       .hand = Of({"item/dungeon_axe", "item/ignorant_spear", "item/dungeon_sword"}),
       .shield = Over(70, {"item/shield_iron"}),
       .further = [](Outfit& o) { ToolAt(o, 5); }},
      {.type = H::SkeletonKing,
       .hand = Of({"item/sword", "item/qurial", "item/hollow_sword"}),
       .armour = Of({"item/skin_skeleton_shawl"}),
       .first =
           [](Outfit& o) {
             o.mob.strength = 1.5;
             o.mob.res[1] += 1.0;
             o.setHealth(25.0f);
           },
       .further =
           [](Outfit& o) {
             o.partScale(1.1f, 1.1f);
             o.slowerWalk();
             o.reactionLevel(2);
             o.routineFlag(false);
             WeaponAt(o, 5);
           },
       .giantChance = 1.0},
      {.type = H::Demon,
       .hand = Of({"item/imps_spear"}),
       .further =
           [](Outfit& o) {
             ToolAt(o, 5);
             o.reactionLevel(2);
             o.behaviourKind(1);
             o.specialBehaviour(3);
           }},
      {.type = H::PrimalSavageWeak,
       .hand = Of({"item/spear", "item/branch", "item/stick", "item/hatchet"}),
       .hat = Of({"item/tree_spirit_mask"}),
       .armour = Of({"item/armour_light_sand"}),
       .name = {{"a wild man"}, {"a wild woman"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(2);
             o.behaviourKind(0);
             ToolAt(o, 10);
             HatAt(o, 10);
             if (o.chance(40)) o.swarm("mob/butterfly_purple", PickOf(o.rng, {0.33f, 0.75f}));
           }},
      {.type = H::PrimalSavageMedium,
       .hand = Of({"item/ignorant_spear", "item/hammer"}),
       .hat = Of({"item/forest_spirit_mask"}),
       .armour = Of({"item/armour_light_sand"}),
       .name = {{"a marauder"}},
       .further =
           [](Outfit& o) {
             // Only males draw here; every savage wears the sand armour either way.
             if (!o.male() || o.rng.uniform() < 0.33) o.armour = GetResourceID("item/armour_light_sand");
             o.reactionLevel(3);
             ToolAt(o, 5);
             HatAt(o, 5);
             if (o.chance(40)) o.swarm("mob/butterfly_purple", PickOf(o.rng, {0.33f, 0.75f}));
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::PrimalSavageStrong,
       .hand = Of({"item/bone_pick", "item/skull_cracker"}),
       .hat = Of({"item/tribal_mask_1", "item/tribal_mask_2", "item/tribal_mask_3", "item/tribal_mask_4"}),
       .armour = Of({"item/armour_light_sand"}),
       .name = {{"a warchief"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(3);
             WeaponAt(o, 10);
             HatAt(o, 5);
             o.swarm("mob/butterfly_purple", 1.0f);
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::IronKnightWeak,
       .hand = Of({"item/spear", "item/pike"}),
       .shield = Of({"item/shield_wooden_2", nullptr}),
       .armour = Of({"item/armour_light_rags_brown"}),
       .name = {{"a squire"}},
       .further =
           [](Outfit& o) {
             o.behaviourKind(0);
             Tail1(o);
           }},
      {.type = H::IronKnightMedium,
       .hand = Of({"item/iron_mace", "item/sword", "item/iron_hammer"}),
       .shield = Of({"item/shield_iron", nullptr}),
       .hat = Of({"item/plumed_iron_helmet", "item/plumed_soldiers_helmet"}),
       .armour = Of({"item/armour_light_leather_plain"}),
       .name = {{"a knight"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(2);
             Tail2(o);
           }},
      {.type = H::IronKnightStrong,
       .hand = Of({"item/longsword", "item/blacksmiths_hammer"}),
       .shield = Of({"item/shield_iron"}),
       .hat = Of({"item/iron_king_helmet", "item/interlocked_helm", nullptr}),
       .armour = Of({"item/armour_iron"}),
       .name = {{"a lord"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(2);
             WeaponAt(o, 10);
             Tail2Armour(o);
           }},
      {.type = H::IronKing,
       .hand = Of({"item/imperial_greathammer", "item/longsword"}),
       .shield = Of({"item/shield_iron_interlock"}),
       .hat = Of({"item/iron_king_helmet", "item/interlocked_helm", nullptr}),
       .armour = Of({"item/armour_iron"}),
       .name = {{"the iron king"}, {"the iron queen"}},
       .first =
           [](Outfit& o) {
             o.mob.strength = 2.0;
             o.healthTimes(1.5);
             o.humanoid.large = true;
           },
       .further =
           [](Outfit& o) {
             o.post(PermanentLight(6.0, sf::Color(0, 191, 42, 143)), true);
             RoyalRolls(o);
             o.reactionLevel(3);
             o.routineFlag(false);
             o.specialBehaviour(2);
             RollRoyalDecorations(o.rng, o.humanoid);
           },
       .giantChance = 1.0},
      {.type = H::CursedSkeletonWeak,
       .hand = Of({"item/bone", "item/bone_rake", "item/skull"}),
       .name = {{"a skeleton"}},
       .further =
           [](Outfit& o) {
             // Holding its own skull, it goes headless, even once a tool
             // takes the skull's place.
             if (o.hand == GetResourceID("item/skull")) {
               o.head = GetResourceID("sprite/skel/head_none");
               o.humanoid.showHead = false;
             }
             o.behaviourKind(0);
             ToolAt(o, 5);
           }},
      {.type = H::CursedSkeletonMedium,
       .hand = Of({"item/hollow_knife", "item/dungeon_sword"}),
       .shield = Of({"item/shield_wooden"}),
       .name = {{"a skull warrior"}},
       .further =
           [](Outfit& o) {
             if (o.chance(40)) o.swarm("mob/skullfly", PickOf(o.rng, {0.1f, 0.33f}));
             if (o.chance(5)) {
               o.hand = PickRandomWeapon(o.rng);
             } else {
               ToolAt(o, 10);
             }
           }},
      {.type = H::CursedSkeletonStrong,
       .hand = Of({"item/hollow_sword", "item/dungeon_axe"}),
       .shield = Of({"item/shield_wooden", "item/shield_wooden_tower"}),
       .armour = Of({"item/skin_skeleton_shawl"}),
       .name = {{"bone lord"}},
       .further =
           [](Outfit& o) {
             o.partScale(1.1f, 1.1f);
             o.slowerWalk();
             o.reactionLevel(2);
             o.routineFlag(false);
             o.swarm("mob/skullfly", 0.5f);
           }},
      {.type = H::FireDemonWeak,
       .hand = Of({"item/hatchet", "item/spear", nullptr}),
       .name = {{"unformed"}},
       .further =
           [](Outfit& o) {
             o.hand = GetResourceID("item/imps_spear");
             o.behaviourKind(1);
             o.specialBehaviour(3);
             if (o.chance(40)) o.swarm("mob/fly_ember", 0.66f);
           }},
      {.type = H::FireDemonMedium,
       .hand = Of({"item/pickhammer", "item/bone_pick"}),
       .further =
           [](Outfit& o) {
             if (o.body() == kUnformedBody) {
               o.hand = GetResourceID("item/imps_spear");
               o.name = "unformed";
               o.behaviourKind(1);
               o.specialBehaviour(3);
             } else if (o.body() == kHumanBody) {
               o.hat = GetResourceID("item/demon_mask");
               o.armour = GetResourceID("item/armour_light_dusk");
               o.name = "apostle";
             }
             if (o.chance(40)) o.swarm("mob/fly_ember", 0.66f);
           }},
      {.type = H::FireDemonStrong,
       .hand = Of({"item/stone_club", "item/hollow_knife"}),
       .first = [](Outfit& o) { o.burning = o.chance(12.5); },
       .further =
           [](Outfit& o) {
             if (o.burning) {
               o.mob.effectResistance[static_cast<int>(DamageType::Fire)] = 1.0;
               o.mob.effectResistance[static_cast<int>(DamageType::Cold)] = -1.0;
               o.effectable.kindling = true;
               if (o.breather != nullptr) o.breather->breath = o.breather->maxBreath = 0.1f;
             }
             if (o.body() == kUnformedBody) {
               o.name = o.burning ? "burning unformed" : "unformed";
             } else if (o.body() == kHumanBody) {
               o.shield = o.pick({"item/shield_wooden_2", nullptr});
               o.hat = GetResourceID("item/greater_demon_mask");
               o.armour = GetResourceID("item/armour_ranger");
               o.name = "chosen one";
               if (o.burning) {
                 StatusEffect fire;
                 fire.type = StatusEffectType::Ignite;
                 fire.durationType = EffectDuration::Permanent;
                 fire.value = 1.0;
                 fire.altName = "demon fire";
                 o.post(fire, false);
               }
             }
             o.reactionLevel(3);
             if (o.body() == kUnformedBody) {
               o.behaviourKind(1);
               o.specialBehaviour(3);
             }
             o.swarm("mob/fly_ember", 1.0f);
           }},
      {.type = H::JadeKnightWeak,
       .hand = Of({"item/spear"}),
       .armour = Of({"item/armour_jade"}),
       .name = {{"a loyal subject"}},
       .further = Tail1},
      {.type = H::JadeKnightMedium,
       .hand = Of({"item/spear"}),
       .hat = Of({"item/green_dragon_helm"}),
       .armour = Of({"item/armour_jade"}),
       .name = {{"a loyal protector"}},
       .further = Tail2},
      {.type = H::JadeKing,
       .hand = Of({"item/poison_ignorant_spear"}),
       .shield = Of({"item/shield_jade"}),
       .hat = Of({"item/green_dragon_helm"}),
       .armour = Of({"item/armour_jade"}),
       .name = {{"the jade king"}, {"the jade queen"}},
       .first =
           [](Outfit& o) {
             o.mob.strength = 1.5;
             o.healthTimes(1.5);
           },
       .further =
           [](Outfit& o) {
             o.reactionLevel(3);
             o.routineFlag(false);
             o.specialBehaviour(o.male() ? 2 : 1);
             RoyalRolls(o);
             o.postPermanent(StatusEffectType::MoveSpeed, 0.3);
             o.postPermanent(StatusEffectType::JumpHeight, 0.1);
             RollRoyalDecorations(o.rng, o.humanoid);
           },
       .giantChance = 1.0},
      {.type = H::SilverKnightWeak,
       .hand = Of({"item/ornate_silver_sword"}),
       .hat = Of({"item/dark_helmet"}),
       .armour = Of({"item/armour_light_moon"}),
       .name = {{"a shadow"}},
       .further = Tail1},
      {.type = H::SilverKnightMedium,
       .hand = Of({"item/silver_mace"}),
       .shield = Of({"item/shield_crystal"}),
       .armour = Of({"item/armour_light_moon"}),
       .name = {{"a squire"}},
       .further = Tail2},
      {.type = H::SilverKing,
       .hand = Of({"item/silver_halberd"}),
       .hat = Of({"item/crystal_helmet"}),
       .armour = Of({"item/armour_silver"}),
       .name = {{"the silver king"}, {"the silver queen"}},
       .first =
           [](Outfit& o) {
             o.mob.strength = 1.5;
             o.healthTimes(1.5);
           },
       .further =
           [](Outfit& o) {
             o.reactionLevel(3);
             o.routineFlag(false);
             o.specialBehaviour(1);
             o.mob.moveSpeedBonus *= 1.25;
             RoyalTail(o);
           },
       .giantChance = 1.0},
      {.type = H::MossKnight,
       .hand = Of({"item/dead_trident"}),
       .shield = Of({"item/shield_wooden_tower"}),
       .hat = Of({"item/mossy_kabuki_mask", "item/mossy_helmet"}),
       .armour = Of({"item/armour_forest"}),
       .name = {{"mos", "def", "moof"}},
       .further =
           [](Outfit& o) {
             WeaponAt(o, 5);
             HatAt(o, 5);
             o.swarm("mob/fly_light", 0.5f);
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::Hunter,
       .hand = Of({"item/silver_halberd", "item/hollow_sword", "item/silver_greatsword"}),
       .shield = Of({"item/shield_wooden", nullptr}),
       .hat = Of({"item/captains_hat", "item/bell_helmet"}),
       .armour = Of({"item/armour_leather_hard"}),
       .name = {{"henryk", "gaston", "hunter"}, {"eloise", "auryon", "hunter"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(4);
             WeaponAt(o, 5);
             HatAt(o, 5);
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::BloodHunter,
       .hand = Of({"item/silver_halberd", "item/hollow_sword", "item/silver_greatsword"}),
       .shield = Of({"item/shield_wooden", nullptr}),
       .hat = Of({"item/hunters_helm", "item/hunters_helm_2"}),
       .armour = Of({"item/armour_leather_hard"}),
       .name = {{"henryk", "gaston", "hunter"}, {"eloise", "auryon", "hunter"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(4);
             WeaponAt(o, 5);
             HatAt(o, 5);
             o.mob.strength = 1.2;
             o.healthTimes(1.3);
             o.mob.moveSpeedBonus *= 1.15;
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::Bandit,
       .hand = Of({"item/torch", "item/pike", "item/pronged_fork", "item/rake", "item/hatchet", "item/dungeon_sword",
                   "item/sword"}),
       .armour = Of({kRags[0], kRags[1], kRags[2]}),
       .name = {{"bandit"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(3);
             o.behaviourKind(0);
             ToolAt(o, 5);
             HatAt(o, 5);
             RollWarriorDecorations(o.rng, o.humanoid);
           }},
      {.type = H::Nameless,
       .hand = Of({"item/sword", "item/axe", "item/imperial_greathammer", "item/ignorant_spear", "item/hollow_knife"}),
       .shield = Of({"item/shield_spider", "item/shield_face", "item/shield_wooden_2"}),
       .armour = Of({"item/armour_gloom", "item/armour_jade", "item/armour_light_rogue"}),
       .name = {{"nameless", "caver", "lost explorer", "adventurer"}},
       .further =
           [](Outfit& o) {
             o.reactionLevel(3);
             ToolAt(o, 5);
             HatAt(o, 5);
           }},
      {.type = H::Princess,
       .hand = Of({"item/rapier"}),
       .shield = Of({"item/shield_magic", nullptr}),
       .hat = Of({"item/golden_tiara"}),
       .armour = Of({"item/armour_light_moon"}),
       .name = {{"hera"}},
       .further =
           [](Outfit& o) {
             o.routineFlag(false);
             o.reactionLevel(4);
           }},
      {.type = H::Werewolf,
       .hand = Of({"item/sharp_scythe"}),
       .armour = Of({kRags[0], kRags[1], kRags[2]}),
       .further =
           [](Outfit& o) {
             o.routineFlag(false);
             o.reactionLevel(4);
           }},
  };
  return rows;
}

const Row* FindRow(int humanType) {
  for (const Row& row : Rows()) {
    if (static_cast<int>(row.type) == humanType) return &row;
  }
  return nullptr;
}

void DressFromRow(Outfit& o, const Row& row) {
  if (row.first != nullptr) row.first(o);
  Draw(o, row.hand, o.hand);
  Draw(o, row.shield, o.shield);
  Draw(o, row.hat, o.hat);
  Draw(o, row.armour, o.armour);
  DrawName(o, row.name);
  if (row.further != nullptr) row.further(o);
  o.giantChance = row.giantChance;
}

// ---- townsfolk ----

// Kept for the run once made.
const std::vector<ResourceID>& HandListA() {
  static const std::vector<ResourceID> list = {GetResourceID("item/rope"), GetResourceID("item/smorkin_pipe"),
                                               GetResourceID("item/small_wicker_basket"),
                                               GetResourceID("item/pronged_fork")};
  return list;
}

const std::vector<ResourceID>& HandListB() {
  static const std::vector<ResourceID> list = {GetResourceID("item/rope"), GetResourceID("item/torch"),
                                               GetResourceID("item/shovel")};
  return list;
}

void DressByCulture(Outfit& o, int culture, WealthTier tier) {
  const auto id = [](const char* name) { return GetResourceID(name); };
  const auto handA = [&o] { o.hand = o.rng.pick(HandListA()); };
  switch (culture) {
    case 32:
      if (tier == WealthTier::Poor) {
        o.armour = o.pick({"item/armour_light_sand", "item/armour_light_rags"});
        if (o.moreThan(33)) o.hat = o.pick({"item/wicker_hat", "item/smorkin_pipe"});
      } else if (tier == WealthTier::Middle) {
        o.armour = id("item/armour_leather_hard");
      } else {
        o.hat = id("item/wicker_basket");
      }
      break;
    case 64:
      if (tier == WealthTier::Poor) {
        if (!o.male() || o.chance(25)) o.armour = id("item/armour_light_sand");
        if (o.chance(75)) o.hat = o.pick({"item/leaf_hat", "item/fern_hat", "item/fern_hat_2"});
      } else if (tier == WealthTier::Middle) {
        o.armour = id("item/armour_light_tunic_green");
        o.hat = id("item/snail_hat");
      } else {
        o.hat = id("item/tree_spirit_mask");
      }
      break;
    case 256:
      if (tier == WealthTier::Poor) {
        o.armour = id("item/armour_light_rags_yellow");
        if (o.chance(10)) {
          o.hat = id("item/bird_mask");
        } else if (o.chance(75)) {
          o.hat = o.pick({"item/white_turban", "item/red_turban", "item/smorkin_pipe"});
        }
        if (o.chance(75)) handA();
      } else if (tier == WealthTier::Middle) {
        o.armour = id("item/armour_light_sand");
        if (o.chance(75)) handA();
      } else {
        o.armour = id("item/armour_light_tunic_green");
        o.hat = id("item/fez");
        if (o.moreThan(25)) handA();
      }
      break;
    case 257:
      if (tier == WealthTier::Poor) {
        o.armour = id("item/armour_light_rags");
        if (o.moreThan(33)) o.hat = o.pick({"item/pilgrim_hat", "item/pilgrim_hat_2"});
      } else if (tier == WealthTier::Middle) {
        o.armour = id("item/armour_leather_hard");
        if (o.moreThan(50)) o.hat = id("item/captains_hat");
      } else {
        o.armour = id("item/armour_blacksmith");
        o.hat = id("item/bell_helmet");
      }
      break;
    case 258:
      if (tier == WealthTier::Poor) {
        o.armour = o.pick({"item/armour_light_leather", "item/armour_light_leather_plain"});
        if (o.moreThan(50)) o.hat = o.pick({"item/stetson", "item/big_stetson"});
      } else if (tier == WealthTier::Middle) {
        o.armour = id("item/armour_light_leather");
        if (o.moreThan(25)) o.hat = id("item/cowboys_hat");
      } else {
        o.armour = id("item/armour_leather_hard");
        o.hat = id("item/feathered_hat");
      }
      break;
    case 316:  // the same at every tier
      o.armour = o.pick({"item/armour_light_rags", "item/armour_light_rags_brown"});
      o.hat = o.pick({nullptr, nullptr, nullptr, "item/feathered_hat"});
      o.hand = o.rng.pick(HandListB());
      break;
    default:
      break;
  }
}

void DressTownsperson(Outfit& o, int requestCulture, bool angry, int moonType) {
  int culture = o.mobType == kVillagerMobType ? requestCulture : 0;
  if (culture == 0 || culture == 1 || culture == 2) culture = PickOf(o.rng, {32, 64, 256, 257, 258});
  const WealthTier tier = o.rng.chooseWeighted(
      {std::pair{WealthTier::Poor, 1.0f}, std::pair{WealthTier::Middle, 0.5f}, std::pair{WealthTier::Rich, 0.15f}});
  o.humanoid.wealthRich = tier == WealthTier::Rich;
  o.humanoid.wealthMiddle = tier == WealthTier::Middle;
  DressByCulture(o, culture, tier);
  if (!angry) ToolAt(o, 5);
  if (moonType == kUmbrellaMoon && o.chance(20)) o.hand = GetResourceID("item/umbrella");
  if (angry) {
    o.hand = o.pick({"item/spear", "item/hatchet", "item/dagger"});
    if (o.rng.uniform() <= 0.5) {
      o.hat = o.pick({"item/dog_mask", "item/pig_mask", "item/cat_mask", "item/bird_mask", "item/llama_mask",
                      "item/donkey_mask"});
    } else if (o.rng.uniform() <= 0.5) {
      o.shield = o.pick({"item/shield_wooden", "item/shield_wooden_2"});
    }
    ToolAt(o, 5);
    if (o.chance(5)) o.armour = PickRandomArmour(o.rng);
    HatAt(o, 5);
    o.behaviourKind(0);
  }
  RollCommonDecorations(o.rng, o.humanoid);
}

// ---- the exit ----

void MakeGiant(Outfit& o) {
  constexpr float kGrowth[] = {1.05f, 1.1f, 1.1f, 1.15f};
  const float f = kGrowth[IntHash::Hash(static_cast<std::uint32_t>(o.entity.value)) & 3u];
  PartScale(o.humanoid).x *= f;
  PartScale(o.humanoid).y *= f;
  o.mob.strength *= 1.25;
  o.mob.variant = kGiantVariant;
  o.health.health *= 1.25f;
  o.health.maxHealth *= 1.25f;
  if (o.hand == GetResourceID("item/sword") || o.hand == GetResourceID("item/silver_sword")) {
    o.hand = GetResourceID("item/giant_sword");
  } else if (o.hand == GetResourceID("item/axe")) {
    o.hand = GetResourceID("item/giant_axe");
  } else if (o.hand == GetResourceID("item/hammer")) {
    o.hand = GetResourceID("item/giant_mace");
  }
  o.postPermanent(StatusEffectType::MoveSpeed, -0.2);
  o.postPermanent(StatusEffectType::JumpHeight, -0.2);
}

void Finish(Outfit& o, Entity& e, bool checkShield, bool giveWeapon, bool giveClothes, bool nameEmpty,
            int moonType) {
  if (checkShield && o.shield != ResourceID()) {
    const ItemInfo* info = FindItemInfo(o.shield);
    o.mob.shieldKnockback = info != nullptr && info->wearable.knockback;
  }
  o.mob.moveSpeedBonus += 0.05;
  if (o.body() == kWerewolfBody) o.hat = ResourceID();
  if (o.head != ResourceID()) SetHeadSprite(o.entity, o.head);
  if (nameEmpty && !o.name.empty()) e.name = o.name;
  if (moonType == kGiantsMoon && o.mobType != kVillagerMobType && o.rng.uniform() <= o.giantChance) MakeGiant(o);

  if (giveWeapon && o.hand != ResourceID()) {
    EntityID item = InvalidID;
    {
      ScopedItemRandom itemRandom(&o.rng);
      CreateItem(item, o.hand);
    }
    EvGiveItem give;
    give.entity = o.entity;
    give.itemId = item;
    give.wield = true;
    give.wear = false;
    give.part = Wearable::Helm;
    o.spawner.stream(give, 1);
  }
  if (giveClothes) {
    if (o.armour != ResourceID()) o.spawner.giveItem(o.rng, o.entity, o.armour, -1, 1);
    if (o.shield != ResourceID()) o.spawner.giveItem(o.rng, o.entity, o.shield, -1, 2);
    if (o.hat != ResourceID()) o.spawner.giveItem(o.rng, o.entity, o.hat, -1, 0);
  }
}

}  // namespace

void RollCommonDecorations(Random& random, Humanoid& humanoid) {
  if (Chance(random, 5)) {
    PouchDecoration(humanoid) = PickOf(random, {PouchBottle1, PouchBottle2, PouchRope, PouchAxe, PouchWaterskin});
  }
  if (Chance(random, 5)) ChestDecoration(humanoid) = ChestAmuletPlain;
}

void RollWarriorDecorations(Random& random, Humanoid& humanoid) {
  if (Chance(random, 25)) ChestDecoration(humanoid) = PickOf(random, {ChestPlate, ChestSkull});
  if (Chance(random, 25)) PouchDecoration(humanoid) = PickOf(random, {PouchBottle1, PouchBottle2, PouchDrum});
}

void RollRoyalDecorations(Random& random, Humanoid& humanoid) {
  if (Chance(random, 50)) BackDecoration(humanoid) = BackPlate;
  if (Chance(random, 50)) ChestDecoration(humanoid) = PickOf(random, {ChestPlate, ChestSkull});
  if (Chance(random, 50)) {
    PouchDecoration(humanoid) = PickOf(random, {PouchBottle1, PouchBottle2, PouchSkull, PouchDrum});
  }
}

void MobSpawner::equipMob(Random& random, EntityID entity, int mobType, int humanType, int culture, bool giveWeapon,
                          bool giveClothes, bool nameEmpty) {
  Entity& e = GetEntity(entity);
  // A component the entity lacks is written to a scratch copy, never to the
  // store's shared empty component.
  Humanoid scratchHumanoid;
  Mob scratchMob;
  AIControl scratchAi;
  Health scratchHealth;
  Physics scratchPhysics;
  Effectable scratchEffectable;
  Outfit o{*this,
           random,
           entity,
           Writable(e, scratchHumanoid),
           Writable(e, scratchMob),
           Writable(e, scratchAi),
           Writable(e, scratchHealth),
           Writable(e, scratchPhysics),
           Writable(e, scratchEffectable),
           e.has<Breather>() ? &e.get<Breather>() : nullptr,
           mobType,
           humanType};

  bool checkShield = true;
  if (humanType == static_cast<int>(HumanType::Normal) || humanType == static_cast<int>(HumanType::AngryMob)) {
    DressTownsperson(o, culture, humanType == static_cast<int>(HumanType::AngryMob), mMoonType);
  } else if (const Row* row = FindRow(humanType)) {
    DressFromRow(o, *row);
    checkShield = row->checkShield;
  }
  Finish(o, e, checkShield, giveWeapon, giveClothes, nameEmpty, mMoonType);
}

}  // namespace tq
