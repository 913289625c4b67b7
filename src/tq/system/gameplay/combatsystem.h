#pragma once
// tq::CombatSystem: turns melee swings, bare-hand blows and direct attacks
// into hits. It hears the controllers' attack events, asks the physics
// system which entities a swing touches (adding the player's locked target
// when the swing reaches it) and resolves the hits into events on its own
// stream: damage, statuses, knockback, recoil, wear and sounds. It also runs
// the creatures' hit timers down. Main thread only.
//
// combatsystem.cpp: the events and the queries; combathits.cpp: the hit
// resolution and world-object hits; miningability.cpp: what a tool mines and
// what a ranged weapon deals.

#include <array>
#include <memory>
#include <string>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/game/items/iteminfo.h"
#include "tq/physics/physicssystem.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

struct EvEntitySwipeMeleeWeapon;
struct EvEntityUseMeleeHand;
struct EvEntityUseMeleeWeapon;
struct Humanoid;
struct Mob;
struct StatusEffect;
struct WorldObject;

class CombatSystem final : public ComponentSystem {
 public:
  using HitList = PhysicsSystem::MeleeResults;

  // What a swing asks of the world and hands on: the two physics melee
  // queries and the hit resolution. The system's own backend asks the core's
  // physics system and resolves through this system; tests put a recording
  // one in its place to see every query and what resolution is handed.
  class MeleeBackend {
   public:
    virtual ~MeleeBackend() = default;
    // A fan of rays around angle (PhysicsSystem::meleeTestArc).
    virtual void fan(double angle, EntityID attacker, double x, double y, double spread, double length,
                     HitList& results, bool staticMaskZero, bool debugDraw, int rays) = 0;
    // Parallel rays across width along angle (PhysicsSystem::meleeTestSweep).
    virtual void line(double angle, EntityID attacker, double x, double y, double width, double length,
                      HitList& results, bool staticMaskZero, bool debugDraw, int rays) = 0;
    // resolveMeleeHits and hitWorldObject.
    virtual bool resolveHits(EntityID attacker, double x, double y, const HitList& hits, unsigned tick,
                             EntityID weaponItem, double objectStrength, bool direct) = 0;
    virtual bool strikeObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem,
                              double objectStrength, double x, double y) = 0;
  };

  CombatSystem();
  ~CombatSystem() override;
  CombatSystem(const CombatSystem&) = delete;
  CombatSystem& operator=(const CombatSystem&) = delete;

  // Not owned; null puts the system's own backend back.
  void setMeleeBackend(MeleeBackend* backend);

  // ---- component system ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;
  std::string getName() override { return "combat system"; }

  // A single ray from the swing point at the target's body centre; true, with
  // the target's impact data, when it reaches the target within reach.
  bool canReachMeleeTarget(EntityID attacker, EntityID target, double x, double y, double angle, double reach,
                           PhysicsSystem::MeleeTestResult& impact);

  // Resolves one swing's hits; true when the last fighter that came to the
  // fumble test was not fumbled.
  bool resolveMeleeHits(EntityID attacker, double x, double y, const HitList& hits, unsigned tick, EntityID weaponItem,
                        double objectStrength, bool direct);
  // Strikes one world object; whether it was struck.
  bool hitWorldObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem, double objectStrength,
                      double x, double y);

  // Written by the region scene (and by tests until it does).
  EntityID mPlayerId = InvalidID;
  EntityID mMeleeTargetId = InvalidID;  // the player's locked target during one melee attack
  EntityID mAutoTargetId = InvalidID;

 private:
  // The locked target when the event comes from the player during a melee
  // attack; InvalidID otherwise.
  EntityID lockedTargetOf(EntityID attacker) const;
  // Whether the results or, failing that, a direct reach test find the
  // locked target; its impact data in impact.
  bool findLockedTarget(EntityID attacker, EntityID target, const HitList& results, double x, double y,
                        double angle, double reach, PhysicsSystem::MeleeTestResult& impact);
  void strikeLockedObject(EntityID attacker, EntityID target, unsigned tick, EntityID weaponItem,
                          double objectStrength, const PhysicsSystem::MeleeTestResult& impact);
  void addLockedMob(EntityID attacker, double x, double y, double angle, double reach, HitList& hits);

  void onSwipe(const EvEntitySwipeMeleeWeapon& event);
  void onUseHand(const EvEntityUseMeleeHand& event);
  void onUseWeapon(const EvEntityUseMeleeWeapon& event);

  std::unique_ptr<MeleeBackend> mOwnBackend;
  MeleeBackend* mBackend = nullptr;
};

// 1 when defence is not above attack, else halved for every whole point by
// which it is, down to 0 from five points on.
double DefenceFactor(double attack, double defence);

// A fighter's defence against a blow struck from attackerX, per physical
// type in the order bash, slash, poke: its own resistances, its worn armour
// and hat and (facing the blow, not lowered) its shield; whether the shield
// and the armour took part, and their sound materials.
struct FighterDefence {
  double value[3] = {};
  bool shielded = false;
  bool armourHit = false;
  int armourSoundMaterial = 0;
  int shieldSoundMaterial = 0;
};
FighterDefence DefenceAgainst(Entity& target, double attackerX);

// A melee blow's attack: the attacker's level (its strength), its attack per
// physical type in the order bash, slash, poke (the mob's own strength plus
// the weapon's damage), and the weapon's scale (broken, weak, giant, sharp).
struct BlowAttack {
  double level = 0.0;
  double attack[3] = {};
  double scale = 1.0;
};

// The attack of the attacker's blow with the weapon item (InvalidID or a
// block: a bare hand).
BlowAttack MeleeBlowAttack(const Mob& attacker, EntityID weaponItem);

// The damage of one blow against the target's defence per physical type
// (bash, slash, poke): the best of the base and each type's blow, before the
// curses, giants, silver and criticals; the type that gave it in bestType.
double BlowDamage(const BlowAttack& blow, const double defence[3], DamageType& bestType);

// A humanoid's defence against a damage type from its worn armour, hat and
// (facing the attacker, not suspended) shield.
double GetHumanoidDefence(const Humanoid& humanoid, DamageType type, double attackerX, double targetX,
                          int& armourSoundMaterial, int& shieldSoundMaterial, bool& shieldUsed, bool& armourHit);
double GetWornArmourDefence(const Humanoid& humanoid, DamageType type, int& soundMaterial);
double GetShieldDefence(const Humanoid& humanoid, DamageType type, int& soundMaterial);

// Posts the effects of one item effect list on the target; knockback goes
// along the (normalised) direction.
void ApplyItemEffects(const ItemEffectList& effects, EntityID target, EntityID owner, EntityID other, double dx,
                      double dy);

// How well each mining type (NON .. SMS) works on the object.
void GetObjectMaterialWeights(Entity& target, const WorldObject& object, double weights[8]);

// What a tool mines and how fast.
struct MiningAbility {
  bool canDestroy = false;
  bool canMine = false;
  double speed = 0.0;
  MiningType miningType = MiningType::Smash;
  int miningLevel = 0;
};
struct BlockInfo;
MiningAbility GetMiningAbility(EntityID entity, EntityID tool, const BlockInfo& block);

// The damage a ranged weapon, staff or wand deals per damage type.
std::array<float, 12> GetRangedDamage(const ItemInfo* info);
// The damage a weapon deals per damage type: GetRangedDamage for ranged
// weapons, staffs and wands, the melee table's amounts for the others (all
// zero without an info).
std::array<float, 12> GetWeaponDamage(const ItemInfo* info);

}  // namespace tq
