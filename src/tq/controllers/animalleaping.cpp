// The leaper: its grounded wait and decisions, leaps, cobweb weaving and the
// spiders' spitting.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "tq/common/angles.h"
#include "tq/common/fourcc.h"
#include "tq/common/random/random.h"
#include "tq/component/animal.h"
#include "tq/component/mob.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"
#include "tq/controllers/projectilelaunchtable.h"
#include "tq/game/items/projectiles.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/calldelayed.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"


namespace tq {

namespace {

using animal::FlipToFacing;
using animal::SetAnimation;
using animal::VariantPitch;
using animal::WalkFacing;
using animal::WalkOff;

using Vec = sf::Vector2<double>;

constexpr FourCC kSide = FourCCOf("side");
constexpr FourCC kJump = FourCCOf("jump");
constexpr FourCC kFall = FourCCOf("fall");
constexpr FourCC kSpit = FourCCOf("emot");

constexpr std::uint16_t kCobweb = 38;
constexpr int kSoundSpit = 145;

enum Decision { None = 0, LeapAtPlayer = 1, LeapToOpenSide = 2, Weave = 3, Spit = 4 };

void Release(EntityID id) {
  SetEntityJumpInput(id, false, 1.0f);
  WalkOff(id);
}

Block CellAt(int x, int y, bool foreground) {
  const World* world = gCore->world;
  if (world == nullptr || x < 0 || y < 0) return Block();
  return world->getBlockInLayer(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), foreground);
}

bool IsSolid(int x, int y) {
  const Block block = CellAt(x, y, true);
  if (block.type == 0) return false;
  return !IsPassableCollision(GetBlockInfo(block.type, true).collision);
}

// Fewer than 3 of the 5 cells of the column 2 blocks to that side are solid.
bool SideOpen(Vec pos, double dx) {
  int solid = 0;
  for (int j = -1; j <= 3; ++j) {
    const int x = static_cast<int>(pos.x + dx);
    const int y = static_cast<int>(pos.y + j);
    if (IsSolid(x, y)) ++solid;
  }
  return solid < 3;
}

// Cobwebs in the cells around the spider: only over a wall, never over a block,
// and not where there are webs enough already.
void WeaveWebs(AnimalController& c, Vec pos) {
  const int bx = static_cast<int>(std::floor(pos.x));
  const int by = static_cast<int>(std::floor(pos.y));
  const int a = RandInt(0, 4);
  const int b = RandInt(0, 4);
  int webs = 0;
  bool found = false;
  int fx = 0, fy = 0;
  for (int i = 0; i <= 5; ++i) {
    for (int j = 0; j <= 5; ++j) {
      const int x = bx + ((i + a) % 5) - 2;
      const int y = by + ((j + b) % 5) - 2;
      const Block fg = CellAt(x, y, true);
      if (fg.type == kCobweb) ++webs;
      if (!found && fg.type == 0 && CellAt(x, y, false).type != 0) {
        found = true;
        fx = x;
        fy = y;
      }
    }
  }
  if (webs >= 4 || !found) return;
  for (int x = fx - 1; x <= fx + 1; ++x) {
    for (int y = fy - 1; y <= fy + 1; ++y) {
      if (x < 0 || y < 0) continue;
      if (CellAt(x, y, false).type == 0 || CellAt(x, y, true).type != 0) continue;
      EvSetBlock set;
      set.type = kCobweb;
      set.data = 0;
      set.x = static_cast<std::uint32_t>(x);
      set.y = static_cast<std::uint32_t>(y);
      set.wall = false;
      c.stream(set);
    }
  }
}

void ThrowGoop(EntityID owner, Vec mouth, Vec velocity, float pitch) {
  CallDelayed(0.25, [owner, mouth, velocity, pitch] {
    EntityID goop = InvalidID;
    CreateGoopProjectile(goop, owner, mouth, static_cast<float>(velocity.x), static_cast<float>(velocity.y));
    if (gCore != nullptr && gCore->soundManager != nullptr) {
      gCore->soundManager->playSound(kSoundSpit, mouth.x, mouth.y, 1.0f, pitch);
    }
  });
}

Vec Jitter() {
  const double x = 0.2 * RandUnit() - 0.1;
  const double y = 0.2 * RandUnit() - 0.1;
  return {x, y};
}

}  // namespace

void AnimalController::updateLeaper(Entity& entity, Animal& a, Mob& mob, double dt) {
  const EntityID id = entity.id;
  if (!entity.has<Physics>()) return;
  const Physics& physics = entity.get<Physics>();
  a.mOnGround = physics.onGround;
  const MobInfo* info = mob.mobInfo;
  const double halfFreq = 0.5 * (info != nullptr ? info->jumpFrequency : 1.0);
  const Vec pos = entity.position;

  if (a.mLeaping) {
    a.mLeapTime += static_cast<float>(dt);
    if (a.mLeapTime > 2.0f) a.mLanded = true;  // never stuck in a leap
    if (!a.mLanded) {
      SetEntityJumpInput(id, true, 1.0f);
      WalkFacing(id, a);
      if (physics.velocity.y < 0.0f && a.mHasFall) SetAnimation(id, kFall, false);
    }
    if (a.mLanded || a.mTimer > 0.0) {
      a.mLeaping = false;
      a.mTimer = 0.0;
      Release(id);
      SetAnimation(id, kSide, true);
      FlipToFacing(id, a);
    }
  }

  a.mSpitTimer += static_cast<float>(dt);

  if (a.mLeaping || !a.mOnGround) return;
  a.mTimer += dt;
  if (a.mTimer <= 1.0 / halfFreq) return;
  a.mTimer = 0.0;

  const Vec d = mPlayerPosition - pos;
  const double distance = VectorLength(d);
  const bool close = distance < 16.0;
  const bool inReach = distance < 64.0;
  const double leapChance = a.mSpitsSingle ? 0.05 : 0.7;
  const auto wantsToSpit = [&](bool spitter) {
    if (!spitter || !mHasPlayer) return false;
    if (!((close && RandUnit() < 1.0) || (inReach && RandUnit() < 0.5))) return false;
    if (a.mSpitTimer <= 3.0f) return false;
    a.mSpitTimer = 0.0f;
    return true;
  };

  Decision decision = None;
  if (a.mWeavesWebs && RandUnit() < 0.02) {
    decision = Weave;
  } else if (wantsToSpit(a.mSpitsVolley) || wantsToSpit(a.mSpitsSingle)) {
    decision = Spit;
  } else if (RandUnit() <= leapChance) {
    decision = a.mSpitsVolley ? LeapAtPlayer : LeapToOpenSide;
  }

  if (decision == LeapAtPlayer || decision == LeapToOpenSide) {
    bool right;
    if (decision == LeapAtPlayer) {
      right = mPlayerPosition.x > pos.x;
    } else {
      const bool leftOpen = SideOpen(pos, -2.0);
      const bool rightOpen = SideOpen(pos, 2.0);
      right = leftOpen != rightOpen ? rightOpen : RandUnit() < 0.5;
    }
    a.mLeaping = true;
    a.mLeapTime = 0.0f;
    a.mFacing = right ? 1 : 0;
    a.mTimer = 1.8 * RandUnit() - 2.0;
    SetEntityJumpInput(id, true, static_cast<float>(RandNormal(1.0, 0.1)));
    WalkFacing(id, a);
    SetAnimation(id, kJump, false);
    FlipToFacing(id, a);
    playTakeoffEffects(entity, mob, a, 1.0f);
    return;
  }

  a.mLeaping = false;
  Release(id);
  if (decision == Weave) {
    WeaveWebs(*this, pos);
    return;
  }
  if (decision != Spit) return;

  const bool right = mPlayerPosition.x > pos.x;
  a.mFacing = right ? 1 : 0;
  SetAnimation(id, kSpit, true);
  gCore->spriteSystem->playOnce(id, true);
  FlipToFacing(id, a);
  const Vec mouth = pos + Vec(right ? -0.4 : 0.4, 2.8);
  const Vec aim = mPlayerPosition + Vec(0.0, 1.5) - mouth;
  const Vec v = ProjectileLaunchTable::lookup(static_cast<int>(std::trunc(aim.x)), static_cast<int>(std::trunc(aim.y)));
  if (v.x == 0.0 && v.y == 0.0) return;  // out of reach
  const float pitch = VariantPitch(mob);
  if (a.mSpitsVolley) {
    for (int i = 0; i < 3; ++i) {
      const Vec spread = RotateVector(v, (i - 1) * std::numbers::pi / 8.0);
      ThrowGoop(id, mouth, spread + Jitter(), pitch);
    }
  } else {
    ThrowGoop(id, mouth, v + Jitter(), pitch);
  }
}

}  // namespace tq
