#pragma once
// tq::HumanoidController: the component system of every tq::Humanoid, the
// player's character and every human-shaped creature. It builds each body
// once the physics body exists and then, per frame and humanoid, runs the
// action cycle, the movement inputs and the body animation; it reacts to
// deaths, landings, shield bumps, submerging, wielding and wearing. Whatever
// steers a humanoid (the region scene's input, the player controller, the AI)
// does so through the control functions declared here. Main thread only.
//
// Sources: humanoidcontroller.cpp (the system and its frame),
// humanoidcontrols.cpp (the control interface), humanoidbody.cpp (body,
// tweens, part and sprite helpers), humanoidactions.cpp (held-item state,
// mining, place/attach/use/activate requests), humanoidactioncycle.cpp,
// humanoidaim.cpp (attach points, muzzle, arm pose), humanoidmovement.cpp,
// humanoidevents.cpp, humanoidanimation.cpp, humanoidposes.cpp (attachment
// poses), humanoidhelditems.cpp, humanoidwornitems.cpp and
// humanoidwornitemeffects.cpp.

#include <cstdint>
#include <memory>
#include <string>

#include <SFML/System/Vector2.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/strongalias.h"
#include "tq/component/humanoid.h"
#include "tq/system/entity/componentsystem.h"

namespace tq {

class Entity;
class ItemInfo;
struct Renderable;
struct SpriteDriver;
struct TweenState;
struct EvWieldItem;
struct EvWearItem;

class HumanoidController final : public ComponentSystem {
 public:
  HumanoidController();
  ~HumanoidController() override;

  // ---- the component system (humanoidcontroller.cpp) ----
  bool handlesComponentType(int typeIndex) override;
  void onComponentEnabled(Entity& entity, ComponentID id) override;
  void onComponentDisabled(Entity& entity, ComponentID id) override;
  void update(int phase, double dt) override;
  void clearFrameState() override;
  void onEvent(EventType kind, void* record) override;  // humanoidevents.cpp
  std::string getName() override { return "humanoid controller"; }

  // A valid entity, not queued for removal, with a Humanoid.
  static bool hasHumanoidControl(EntityID id);
  // hasHumanoidControl, with the two WARN lines when it fails.
  static bool requireHumanoidControl(EntityID id);

  // ---- control interface (humanoidcontrols.cpp) ----
  void setBlockTarget(EntityID id, bool active, std::uint8_t checkReach, std::uint8_t flag, std::uint32_t x,
                      std::uint32_t y);
  void stopAction(EntityID id, bool withEvent);

  // ---- body (humanoidbody.cpp) ----
  void buildBody(Humanoid& h);
  int getPartIndex(Humanoid& h, const std::string& name);
  void startRagdoll(EntityID id);
  void squash(EntityID id);
  void brace(EntityID id);
  void stretch(EntityID id, float strength);
  void nod(EntityID id);
  void widen(EntityID id, float strength);
  void startOffsetTween(EntityID id, sf::Vector2<double> offset, float duration);

  // ---- actions (humanoidactions.cpp) ----
  void refreshWieldState(Humanoid& h);
  void hitBlock(Humanoid& h, std::uint32_t x, std::uint32_t y);
  void hitTargetBlock(Humanoid& h, std::uint32_t x, std::uint32_t y);
  void postTryPlaceBlock(Humanoid& h, std::uint32_t x, std::uint32_t y);
  void postTryAttachItem(Humanoid& h);
  void postTryUseItem(Humanoid& h);
  void postActivateWorldObject(Humanoid& h, EntityID object, sf::Vector2<double> point);
  void updateHandVisibility(Humanoid& h);

  // ---- per-frame steps ----
  void updateActions(Humanoid& h, double dt);    // humanoidactioncycle.cpp
  void updateMovement(Humanoid& h, double dt);   // humanoidmovement.cpp
  void updateAnimation(Humanoid& h, double dt);  // humanoidanimation.cpp

  // ---- events (humanoidevents.cpp) ----
  void startDeathFall(Entity& entity, Humanoid& h, float x);

  // ---- held items (humanoidhelditems.cpp) ----
  void wieldItem(Humanoid& h, const EvWieldItem& event);
  void updateHeldItemPose(Humanoid& h, double dt);
  void aimArm(Humanoid& h, bool restartAnimation, bool keepAnimation);
  void aimArmAhead(Humanoid& h);
  void buildSwingTrail(Humanoid& h);
  void emitSwingSpark(std::uint32_t colour, std::uint32_t secondary, int kind, double a,
                      sf::Vector2<double> position, int segment);

  // ---- worn items (humanoidwornitems.cpp, humanoidwornitemeffects.cpp) ----
  EntityID wearItem(Humanoid& h, int part, int slot);
  void unwearItem(EntityID entity, int part);
  void poseWornItem(Humanoid& h, int part);
  void refreshWornGlow(Humanoid& h);
  void applyWornItem(Entity& entity, Humanoid& h, EntityID itemId, int part);  // the wear procedure
  void takeOffWornItem(Humanoid& h, int part);
  static void copyWornGroup(WornItem& destination, const WornItem& source);

  // ---- attachment poses (humanoidposes.cpp) ----
  void chooseSwingFrame(Humanoid& h, double& headTilt, double& torsoTilt, bool onLadder);
  void poseHelmetAttachments(Humanoid& h, const TweenState& state);
  void syncRagdollPose(Humanoid& h);
  void updateHeadScale(Humanoid& h);
  void poseArmourAttachments(Humanoid& h);
  void followShieldAttachment(Humanoid& h);
  void mirrorShield(Humanoid& h);
  void swapLadderAttachments(Humanoid& h);
  void setShieldRaised(Humanoid& h, bool raise);

  // ---- arm pose (humanoidaim.cpp) ----
  void resetArmPose(Humanoid& h);

  double mClock = 0.0;  // seconds, advanced in phase 2 unless paused
  EntityID mPlayerId = InvalidID;
  // WieldItem and WearItem records of humanoids whose body is not made yet,
  // replayed by buildBody in arrival order.
  struct DeferredEvents;
  std::unique_ptr<DeferredEvents> mDeferredEvents;
};

// ---- control interface (humanoidcontrols.cpp) ----
void SetHumanoidLeftPressed(EntityID id, bool pressed);
void SetHumanoidRightPressed(EntityID id, bool pressed);
void SetHumanoidUpPressed(EntityID id, bool pressed);
void SetHumanoidDownPressed(EntityID id, bool pressed);
void SetHumanoidJumpPressed(EntityID id, bool pressed, double strength);
void SetHumanoidMoveSpeed(EntityID id, double speed);
void SetHumanoidLookDirection(EntityID id, float direction);
void SetHumanoidAimTarget(EntityID id, sf::Vector2<double> point);
void SetHumanoidTarget(EntityID id, bool has, EntityID entity);
void SetHumanoidSecondaryTarget(EntityID id, bool has, EntityID entity);
void StartHumanoidAction(EntityID id);
void StartHumanoidAttack(EntityID id);
void StartHumanoidPlace(EntityID id);
void StartHumanoidUse(EntityID id);
void StartHumanoidSecondaryAction(EntityID id);
bool IsHumanoidActing(EntityID id);
bool IsHumanoidAttackPending(EntityID id);
bool CanHumanoidAct(EntityID id);
bool IsHumanoidWielding(EntityID id);
bool IsHumanoidWieldingAttachable(EntityID id);
bool IsHumanoidWieldingUsable(EntityID id);
bool IsHumanoidWieldingWeapon(EntityID id);
bool IsHumanoidHoldingBlock(EntityID id);
bool IsHumanoidHoldingWallBlock(EntityID id);
const ItemInfo* GetHumanoidWieldedItemInfo(EntityID id);

// ---- part and sprite helpers (humanoidbody.cpp) ----
void SetHumanoidPartRotation(Humanoid& h, int part, int degrees);
bool HasHumanoidPartFrameChanged(Humanoid& h, int part);
void SetSpriteAnimation(SpriteDriver& driver, bool loop, FourCC animation);
void SetEntityRenderRotation(Entity& entity, Renderable& renderable, int degrees);
void SetSpriteFrame(SpriteDriver& driver, int frame);
void CopyPartSprite(EntityID owner, int part, SpriteDriver& target, Renderable& targetRenderable);
bool AttachRenderable(int layerOffset, EntityID parent, EntityID child);
// A decoration follows its parent and is removed with it, but keeps its
// own colours and size.
void MarkAsDecoration(Renderable& r);

// ---- actions (humanoidactions.cpp) ----
// |x - cx| <= 4 and cy - 3 <= y <= cy + 6 around the cell (cx, cy).
bool IsCellWithinReach(int cx, int cy, int x, int y);
bool IsBlockWithinReach(sf::Vector2<double> position, std::uint32_t x, std::uint32_t y);
// The wear of a tool of a tier (0 to 8) on a block of a material class.
double ToolWearFactor(int materialClass, int tier);
sf::Vector2f WieldedItemScale(EntityID item);

// ---- held-item placement and aim (humanoidaim.cpp) ----
bool FindHumanoidAttachPoint(EntityID entity, sf::Vector2<double> aim, int& x, int& y, int& dx, int& dy);
bool FindAttachPoint(const ItemInfo* info, sf::Vector2<double> aim, int& x, int& y, int& dx, int& dy, int hx, int hy);
void GetHumanoidMuzzle(sf::Vector2<double>& base, sf::Vector2<double>& offset, Entity& body, Humanoid& h);

// ---- worn items (humanoidwornitems.cpp) ----
bool CanWearItemAt(EntityID item, int part);
// The sprites of the humanoid's back, chest and pouch attachment kinds
// (tq::HumanoidDecoration); the invalid id for any other kind.
ResourceID BackAttachmentSprite(int kind);
ResourceID ChestAttachmentSprite(int kind);
ResourceID PouchAttachmentSprite(int kind);

// Test hooks: the process-wide timers and caches of the controller start
// afresh (the held items' recharge and drain timers, the cape's frame
// table, the plume sets and the helmet list stay as built).
void ResetHumanoidTimersForTests();

}  // namespace tq
