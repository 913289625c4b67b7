#pragma once
// tq::Humanoid: the whole per-entity state of a walking, jumping,
// item-wielding body (the player character and every humanoid creature), and
// tq::PlayerControl, the marker of the player entity. The humanoid
// controller gives the fields their meaning; the control calls write the
// input fields. Every field is a plain value, a fixed list or a non-owning
// pointer.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/ringbuffer.h"
#include "tq/common/strongalias.h"
#include "tq/common/tween.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

class Entity;
class ItemInfo;
struct BlockInfo;

// The body kind of a humanoid (Humanoid::hurtVoice).
enum class HumanoidBody : std::int32_t { Human = 0, Skeleton = 1, Unformed = 2, Zombie = 3, Werewolf = 4 };

// What hangs on a humanoid's back, chest or belt (drawn from
// "sprite/armour/attach/..."): back 1 to 3, chest 4 to 6, pouch 7 to 15.
enum class HumanoidDecoration : std::int32_t {
  None = 0,
  BackPack1 = 1,
  BackPack2 = 2,
  BackPlate = 3,
  ChestAmuletPlain = 4,
  ChestPlate = 5,
  ChestSkull = 6,
  PouchAxe = 7,
  PouchHammer = 8,
  PouchBottle1 = 9,
  PouchBottle2 = 10,
  PouchDrum = 11,
  PouchPouch = 12,
  PouchRope = 13,
  PouchSkull = 14,
  PouchWaterskin = 15,
};

// The player marker: nothing but its presence.
struct PlayerControl : Component {};

// One worn item and the entities made for it: helmet, armour or shield.
struct WornItem {
  WornItem() = default;
  WornItem(const WornItem&) = default;
  WornItem& operator=(const WornItem&) = default;
  ~WornItem() { extraIds.clear(); }

  bool worn = false;
  std::int32_t slot = -1;
  EntityID itemId = InvalidID;
  EntityID backId = InvalidID;                // helmet: the copy drawn behind the head
  sf::Vector2f headScale{1.0f, 1.0f};         // helmet: factors on the head's scale
  bool raised = true;                         // shield
  bool isHat = false;                         // helmet
  EntityID chestId = InvalidID;               // armour pieces from here on
  EntityID shoulderIds[2] = {InvalidID, InvalidID};
  EntityID leftArmId = InvalidID;
  EntityID rightArmId = InvalidID;
  EntityID rightHandId = InvalidID;
  EntityID capeId = InvalidID;
  EntityID capeMedalId = InvalidID;
  EntityID legsId = InvalidID;
  vek::inlined_vector<EntityID, 16> extraIds;  // effect emitters of the item
  EntityID decorationId = InvalidID;           // plume, bubble or pouch
  EntityID backDecorationId = InvalidID;
  EntityID chestDecorationId = InvalidID;
};

// A block cell the humanoid aims its hits at.
struct HumanoidTarget {
  bool active = false;
  std::uint8_t checkReach = 0;
  std::uint8_t flag = 0;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

// The block being mined: consecutive hits on one cell and layer wear the
// same health down.
struct HumanoidMiningBlock {
  bool active = false;
  bool wall = false;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  float health = 0.0f;
  const BlockInfo* info = nullptr;
};

// The part indices of the humanoid's composite body.
struct HumanoidParts {
  std::int32_t unused = 0;
  std::int32_t legs = 0;
  std::int32_t head = 0;
  std::int32_t tors = 0;
  std::int32_t larm = 0;
  std::int32_t rarm = 0;
  std::int32_t rhan = 0;
  std::int32_t itmr = 0;
  std::int32_t itml = 0;
  std::int32_t hat = 0;
  std::int32_t cape = 0;
  std::int32_t capm = 0;
  std::int32_t swoo = 0;
  std::int32_t lshl = 0;
  std::int32_t rshl = 0;
};

// The transforms of the ragdoll's pieces, taken when the ragdoll starts and
// written back from the physics ragdoll every frame after.
struct HumanoidBodyState {
  TweenState head;    // slot 0
  TweenState spare;   // slot 1: written by nothing
  TweenState body;    // slot 2
  TweenState item;    // slot 3: the wielded item
  TweenState shield;  // slot 4
  EntityID headEntity = InvalidID;
  EntityID bodyEntity = InvalidID;
};

struct Humanoid : Component {
  static constexpr int kWornParts = 3;  // helmet, armour, shield
  static constexpr int kTweenSlots = 14;
  static constexpr int kBodyPartCount = 6;
  static constexpr int kAllPartCount = 19;

  // Defined in component.cpp, not inline: the record is big.
  Humanoid();
  Humanoid(const Humanoid&);
  Humanoid& operator=(const Humanoid&);
  ~Humanoid();

  bool wieldsRanged() const;      // itemInfo of type Ranged, Staff or Wand
  bool wieldsAttachable() const;  // itemInfo of type 6
  bool wieldsUsable() const;      // itemInfo of type 7

  // The owner's entity is cached in the Component header (getEntity).
  bool frozen = false;        // asleep: the controller skips it
  bool awaitPhysics = false;  // woken: skipped until its body exists again
  bool inert = false;         // held still by the region editor and the mob spawner
  // Hurt sound kind; also the body kind (tq::HumanoidBody): human 0,
  // skeleton 1, ... werewolf 4.
  std::int32_t hurtVoice = 0;
  std::int32_t humanType = 0;  // tq::HumanType it was built as
  bool isMale = true;
  bool isVillager = false;  // a townsperson, until provoked
  bool heavy = false;              // lands hard, shakes the ground and may crush blocks
  bool bouncesOnCreatures = false;  // springs off the creatures it lands on
  float bumpCooldown = 0.0f;        // seconds before the player can bump into it again
  // From the loadout's wealth tier: rich, else middling; neither for the poor.
  bool wealthRich = false;
  bool wealthMiddle = false;
  // A trading villager: swings pass through it unless it is the locked
  // target.
  bool trades = false;
  std::int32_t recipeList = 0;  // what a trading villager offers (RecipeListType)
  std::uint32_t heldSlot = 0;
  std::int32_t wornSlot[kWornParts] = {-2, -2, -2};  // -2: nothing worn
  std::int32_t shieldLowered = 1;  // non-zero: the shield is down and does not block
  bool actionsBlocked = false;     // a shield block holds the humanoid
  bool knockedBack = false;
  // A humanoid that speaks now and then shows lines above its head unless
  // it has been silenced.
  bool speaking = false;
  bool silenced = false;
  float attackSpeed = 1.0f;  // divides the swing time
  std::int32_t heldItemBaseAngle = -30;
  std::uint32_t swingCount = 0;
  // The physics system zeroes it before an offset tween of the first kind.
  double offsetTween = 0.0;
  // Wind-up and recovery of this humanoid's swings before the item's.
  float baseWindUp = 0.0f;
  float baseRecovery = 0.0f;
  bool showHead = true;  // a skeleton loses its head once before it can die
  sf::Vector2f scale{1.0f, 1.0f};        // body scale
  sf::Vector2f sizeFactors{1.0f, 1.0f};  // multiplied into the head's scale
  bool large = false;                    // the torso is drawn lower
  bool lowStance = false;                // the player's pad aim drops with the body
  float slowTime = 0.0f;                 // seconds still slowed after a shove
  // tq::HumanoidDecoration values; 0 none.
  std::int32_t backAttachment = 0;
  std::int32_t chestAttachment = 0;
  std::int32_t pouchAttachment = 0;
  bool initialised = false;  // the body has been built
  float phase = 0.0f;        // desynchronises idle motion
  // 1 right, 0 left.
  std::uint32_t moveFacingRight = 1;
  std::uint32_t facingRight = 1;
  std::uint32_t previousFacingRight = 1;
  std::uint32_t previousMoveFacingRight = 1;
  float facingCheckTime = 0.0f;
  RingBuffer<sf::Vector2<double>, 32> positionHistory;
  float positionSampleTime = 0.0f;
  double horizontalHoldTime = 0.0;  // since the left or right level last changed
  RingBuffer<float, 16> velocityHistory;
  bool dead = false;
  bool walking = false;
  bool standing = false;
  bool handsDisabled = false;  // on a ladder
  bool falling = false;
  bool atApex = false;
  bool headSubmerged = false;
  std::uint8_t submergedFluid = 0;
  bool acting = false;
  bool swinging = false;
  bool actionAttack = false;
  bool actionPlace = false;
  bool actionUse = false;
  bool actionSecondary = false;
  bool activatedObject = false;
  bool usingUsable = false;
  bool headUnder = false;  // the head offers "undr"
  bool wielding = false;   // the held item is an item, not a block
  EntityID wieldedItem = InvalidID;
  EntityID itemDecoration = InvalidID;
  bool itemDecorationSwings = false;
  EntityID handEntity = InvalidID;
  const ItemInfo* itemInfo = nullptr;  // of the wielded item; not owned
  vek::inlined_vector<ItemAspect, 8> wieldedAspects;
  // Held-item state (refreshWieldState).
  bool holdingBlock = false;
  bool holdingWallBlock = false;
  std::uint16_t heldBlockType = 0;
  bool wieldingStaff = false;
  bool wieldingWand = false;
  float shotInterval = 1.0f;
  double accuracy = 1.0;
  bool heldItemHasEPose = false;
  std::int32_t swingStyle = 1;
  float swingReach = 1.0f;
  float swingDurationFactor = 1.0f;
  // [0] the held item's swing time; [1] the running swing pose's length.
  float swingTime[2] = {1.0f, 1.0f};
  bool heavySwing = false;
  float windUpTime = 0.0f;
  float recoveryTime = 0.0f;
  WornItem wornGroups[kWornParts];
  bool armourOverridesUpperBody = false;
  bool armourOverridesHands = false;
  bool armourBulky = false;
  float shieldBox[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // width, height, x and y offset
  bool endedWithEvent = false;
  bool swingPoseRequested = false;
  bool swingPoseActive = false;
  bool heavySwingPose = false;
  bool actionCancelled = false;
  double swingAnimTime = 0.0;
  bool hitDelivered = false;
  bool placeSwing = false;
  bool attachSwing = false;
  double actionTime = 0.0;
  double heldItemAngle = 0.0;  // radians
  double placeTime = 0.0;
  double shieldBumpTime = 0.0;
  HumanoidMiningBlock cmb;
  // Control inputs: the five virtual buttons and their edges.
  bool leftPressed = false;
  bool rightPressed = false;
  bool downPressed = false;
  bool upPressed = false;
  bool jumpPressed = false;
  double jumpStrength = 1.0;
  double moveSpeed = 1.0;
  bool downReleased = true;
  bool upReleased = true;
  bool jumpReleased = true;
  bool jumpHeld = false;
  float jumpHoldTime = 0.0f;
  bool leftTapped = false;
  bool rightTapped = false;
  double tapBuffer = 0.0;  // elapsed time of the glide after a release
  float lookSmoothed = 0.0f;
  float lookDirection = 0.0f;
  sf::Vector2<double> aimTarget{0.0, 0.0};
  sf::Vector2<double> swingAimOffset{0.0, 0.0};
  HumanoidTarget blockTarget;
  HumanoidTarget cursorTarget;
  bool hasTarget = false;
  EntityID target = InvalidID;  // InvalidID whenever hasTarget is false
  bool hasSecondaryTarget = false;
  EntityID secondaryTarget = InvalidID;
  bool ragdoll = false;
  HumanoidBodyState bodyState;
  HumanoidParts parts;
  std::int32_t bodyPartList[kBodyPartCount] = {0, 0, 0, 0, 0, 0};
  std::int32_t allPartList[kAllPartCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Tween tweens[kTweenSlots];
  bool offsetTweenStarted = false;

  // Copied into the Physics component every step: the hold flag (no walking
  // while set) and the climbing pose, which follows the body's climbing.
  bool hold = false;
  bool climbingPose = false;
  bool damageImmune = false;  // while set the entity takes no damage
};

}  // namespace tq
