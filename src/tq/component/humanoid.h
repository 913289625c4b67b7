#pragma once
// tq::Humanoid: the whole per-entity state of a walking, jumping,
// item-wielding body (the player character and every humanoid creature), and
// tq::PlayerControl, the marker of the player entity. The humanoid and player
// controllers give the fields their meaning; the control calls write the
// input fields. Unnamed controller state is grouped by width and default and
// carries the number of its place in the record (int4, flag16, ...).
// Every field is a plain value, a fixed list or a non-owning pointer.

#include <cstdint>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "tq/common/tween.h"
#include "tq/component/component.h"
#include "vek/inlined_vector.h"

namespace tq {

class ItemInfo;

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

struct Humanoid : Component {
  static constexpr int kWearIndexCount = 3;
  static constexpr int kPartCount = 14;

  // One worn item, one per wear index 0, 1 and 2.
  struct WornItem {
    WornItem() = default;
    WornItem(const WornItem&) = default;
    WornItem& operator=(const WornItem&) = default;
    ~WornItem() { partEntities.clear(); }

    bool worn = false;
    std::int32_t slot = -1;
    EntityID itemIds[2] = {};
    float scale[2] = {1.0f, 1.0f};
    bool visible = true;
    bool flipped = false;
    EntityID chestId = InvalidID;  // must be valid once the item is worn
    EntityID partIds[8] = {};
    vek::inlined_vector<EntityID, 16> partEntities;
    EntityID extraIds[3] = {};
  };

  // An action input block, filled by SetHumanoidInputs.
  struct ActionInput {
    bool active = false;
    std::uint8_t bytes[2] = {0, 0};
    std::int32_t value = 0;
    std::uint32_t reference = 0;
  };

  struct Entry16 {
    std::uint64_t words[2] = {0, 0};
  };

  Humanoid() = default;
  Humanoid(const Humanoid&) = default;
  Humanoid& operator=(const Humanoid&) = default;
  ~Humanoid() { aspects.clear(); }

  bool frozen = false;  // set while its AI sleeps
  bool inert = false;   // held still by the region editor and the mob spawner
  // Hurt sound kind; also the body kind: 1 skeleton, 3 zombie (bone sounds,
  // silver, scratches).
  std::int32_t hurtVoice = 0;  // the body kind (tq::HumanoidBody): human 0, skeleton 1, ... werewolf 4
  std::int32_t humanType = 0;  // tq::HumanType it was built as
  std::int32_t int3 = 0;
  bool isMale = true;
  bool isVillager = false;  // a townsperson, until provoked
  // Set on trading villagers: swings pass through it unless it is the locked
  // target.
  bool mNoMeleeTarget = false;
  std::int32_t recipeList = 0;  // what a trading villager offers (RecipeListType)
  std::int32_t wieldedSlot = 0;
  std::int32_t wornSlots[kWearIndexCount] = {-2, -2, -2};  // -2: nothing worn
  std::int32_t shieldLowered = 1;  // non-zero: the shield is down and does not block
  // A humanoid that speaks now and then shows lines above its head unless
  // it has been silenced.
  bool speaking = false;
  bool silenced = false;
  float attackSpeed = 1.0f;  // divides the duration of its actions
  std::int32_t int10 = -30;
  std::int32_t int11 = 0;
  std::uint64_t words12[2] = {0, 0};
  // Lead-in and tail copied into every action it starts.
  float baseWindUp = 0.0f;
  float baseRecovery = 0.0f;
  bool showHead = true;  // a skeleton loses its head once before it can die
  float floats15[2] = {1.0f, 1.0f};
  float headScale[2] = {1.0f, 1.0f};  // x, y: multiplied into the head's scale
  bool isShort = false;  // the head sits lower (0.75; 0.5 in one posture)
  float slowTime = 0.0f;  // seconds still slowed after a shove
  // tq::HumanoidDecoration values; 0 none.
  std::int32_t backAttachment = 0;
  std::int32_t chestAttachment = 0;
  std::int32_t pouchAttachment = 0;
  bool initialised = false;  // set by the controller once the body is set up
  std::int32_t int19 = 0;
  // 1 right, 0 left.
  std::int32_t moveFacingRight = 1;
  std::int32_t facingRight = 1;
  std::int32_t previousFacingRight = 1;
  std::int32_t previousMoveFacingRight = 1;
  std::int32_t int21 = 0;
  Entry16 entries22[32];
  std::int32_t ints23[3] = {0, 0, 0};
  double horizontalInputTime = 0.0;  // since the left or right level last changed
  std::uint64_t words25[8] = {};
  std::int32_t ints26[2] = {0, 0};
  // [0] dead; [8] and [10..15] acting flags cleared when the action stops;
  // [17] wielding.
  bool statusFlags[18] = {};
  EntityID ids28[2] = {};
  bool flag29 = false;
  EntityID id30 = InvalidID;
  const ItemInfo* itemInfo = nullptr;  // item type of the wielded item; not owned
  vek::inlined_vector<ItemAspect, 8> aspects;  // of the wielded item
  bool holdingBlock = false;
  bool holdingWallBlock = false;
  // The physics system zeroes it before an offset tween of the first kind.
  double offsetTween = 0.0;
  // Copied into the body every physics step.
  bool hold = false;
  bool climbingPose = false;
  bool flags34[3] = {false, false, false};
  float float35 = 1.0f;
  double double36 = 1.0;
  bool flag37 = false;
  std::int32_t int38 = 1;
  float floats39[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool flag40 = false;
  std::int32_t ints41[2] = {0, 0};
  WornItem wornItems[kWearIndexCount];
  bool flags43[3] = {false, false, false};
  std::int32_t ints44[4] = {0, 0, 0, 0};
  // [0] set and [2] cleared when an action stops with notification.
  bool actionFlags[4] = {false, false, false, false};
  bool flag46 = false;  // cleared when an action stops
  double doubles47[2] = {0.0, 0.0};
  bool flags48[3] = {false, false, false};
  double doubles49[4] = {0.0, 0.0, 0.0, 0.0};
  std::int16_t short50 = 0;
  std::int32_t ints50[4] = {0, 0, 0, 0};
  // The five virtual buttons.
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
  bool jumpLatch = false;
  std::int32_t jumpState = 0;
  bool leftReleased = false;
  bool rightReleased = false;
  double releaseBuffer = 0.0;  // grace time after a left or right release
  std::int32_t int59 = 0;
  float lookDirection = 0.0f;
  std::int32_t aimTargetKind = 0;
  std::uint32_t aimTarget[3] = {0, 0, 0};
  std::uint32_t words62[4] = {0, 0, 0, 0};
  ActionInput inputs[2];
  bool hasTarget = false;
  EntityID target = InvalidID;  // InvalidID whenever hasTarget is false
  bool hasSecondaryTarget = false;
  EntityID secondaryTarget = InvalidID;
  bool bodyBuilt = false;
  TweenState bodyState[5];
  EntityID bodyIds[2] = {};  // the second is a linked child entity
  std::int32_t partIndices[kPartCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::uint64_t words70[3] = {0, 0, 0};
  std::int32_t ints71[19] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Tween tweens[kPartCount];
  bool flag73 = false;

  // What the physics system reads to build the body and the ragdoll; the
  // humanoid controller keeps them current.
  struct BodyPose {
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;  // degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
  };
  float bodyScale[2] = {1.0f, 1.0f};  // horizontal, vertical
  BodyPose headPose;
  BodyPose torsoPose;
  BodyPose itemPose;
  BodyPose shieldPose;
  bool hasItem = false;    // holds an item (it gets a ragdoll part)
  bool hasShield = false;  // holds a shield
  bool damageImmune = false;  // while set the entity takes no damage
};

}  // namespace tq
