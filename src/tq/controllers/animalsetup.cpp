// The species set-up of a new animal once its body exists: the mob table
// values the movement needs, the species marks, the first mode, action and
// animation, and the plume decoration some mobs carry.

#include <cmath>
#include <unordered_set>

#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/animalcontroller_internal.h"
#include "tq/controllers/humanoidcontroller.h"

#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/animal.h"
#include "tq/component/compositedriver.h"
#include "tq/component/decoration.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

namespace {

using animal::IsAnyOf;

bool IsSpider(ResourceID id) {
  static const std::unordered_set<ResourceID> spiders = {
      GetResourceID("mob/spider"),          GetResourceID("mob/spider_sentinel"),
      GetResourceID("mob/spider_baby"),     GetResourceID("mob/spider_baby_mudmite"),
      GetResourceID("mob/spider_green"),    GetResourceID("mob/spider_mudmite"),
      GetResourceID("mob/spider_queen"),    GetResourceID("mob/spider_tick"),
  };
  return spiders.contains(id);
}

void MarkSpecies(Animal& animal, Renderable& renderable, ResourceID id) {
  if (IsAnyOf(id, {"mob/komodo", "mob/komodo_dragon"})) animal.mIsKomodo = true;
  if (id == GetResourceID("mob/snow_menace")) animal.mIsSnowMenace = true;
  if (IsSpider(id)) {
    animal.mIsSpider = true;
    if (id == GetResourceID("mob/spider")) animal.mWeavesWebs = true;
    if (id == GetResourceID("mob/spider_queen")) animal.mSpitsVolley = true;
    if (id == GetResourceID("mob/spider_sentinel")) {
      animal.mWeavesWebs = false;
      animal.mSpitsSingle = true;
    }
  }
  if (IsAnyOf(id, {"mob/brute", "mob/charger", "mob/brute_gloom"})) animal.mIsCharger = true;
  if (IsAnyOf(id, {"mob/wyrm_bawl", "mob/wyrm_bawl_mini"})) {
    animal.mIsWyrm = true;
    renderable.pulse = true;
  }
}

void Play(SpriteDriver& driver, const char (&name)[5], bool loop) {
  SpriteSystem::setAnimation(driver, FourCCOf(name), loop);
}

void StartFirstAnimation(Entity& entity, Animal& animal, SpriteDriver& driver, const MobInfo& mi, bool hasShow) {
  switch (animal.mMobility) {
    case Mobility::Jump:
      Play(driver, "side", false);
      break;
    case Mobility::Fly:
    case Mobility::Dart:
      animal.mFlightState = 0;
      Play(driver, "fly_", true);
      break;
    case Mobility::Hover:
      animal.mHoverState = 0;
      animal.mRestsOnWall = mi.restOnWall;
      Play(driver, "fly_", true);
      break;
    case Mobility::Swim:
      animal.mSwimState = 2;
      Play(driver, "side", true);
      break;
    case Mobility::Immobile:
      Play(driver, "side", true);
      break;
    default:
      if (hasShow) {
        Play(driver, "show", false);
        gCore->spriteSystem->playOnce(entity.id, false);
      } else if (animal.mMode == AnimalMode::Asleep) {
        Play(driver, "slep", false);
        SpriteSystem::setFrame(driver, -1);
      } else {
        Play(driver, "side", true);
      }
      break;
  }
}

void AddPlume(Entity& entity, const MobInfo& mi, ResourceID mobId) {
  const EntityID animalId = entity.id;
  const EntityID plume = CreateBasicSpriteEntity(mi.spriteDecorationPlume, false, 0.5f, 0.5f);
  if (plume == InvalidID) return;  // the factory has reported the missing sprite
  GetEntity(plume).name = "decoration (plume)";
  AttachToParentSprite(animalId, plume);
  Entity& p = GetEntity(plume);
  MarkAsDecoration(p.get<Renderable>());
  p.enable<SpriteDriver>();
  p.enable<Renderable>();

  Decoration decoration;
  decoration.mKind = gCore->getGraphicsLevel() >= 2 ? 2 : 0;
  decoration.mPlacement = 0;
  decoration.mParent = animalId;
  decoration.mAnchor = 0;
  const bool horse = IsAnyOf(mobId, {"mob/horse", "mob/horse_feathered", "mob/horse_oak", "mob/horse_pine"});
  decoration.mOffset = horse ? sf::Vector2<double>(-0.15, 0.4) : sf::Vector2<double>(0.0, 0.0);
  decoration.mBodyFlag = mi.spriteDecorationPlumeStiff;
  p.add(decoration);
}

}  // namespace

void AnimalController::setUpAnimal(Entity& entity, Animal& animal, Mob& mob) {
  if (!(entity.has<CompositeDriver>() || entity.has<SpriteDriver>())) {
    TQ_LOG(G_FATAL) << "Check failed: (animal.has<CompositeDriver>() || animal.has<SpriteDriver>()): ";
    return;
  }
  if (!entity.has<Physics>()) {
    TQ_LOG(G_FATAL) << "Check failed: (animal.has<Physics>()): ";
    return;
  }
  if (!entity.has<Mob>()) {
    TQ_LOG(G_FATAL) << "Check failed: (animal.has<Mob>()): ";
    return;
  }
  if (!entity.has<Renderable>()) {
    TQ_LOG(G_FATAL) << "Check failed: (animal.has<Renderable>()): ";
    return;
  }
  if (mob.type != static_cast<std::int32_t>(MobType::Mob)) {
    TQ_LOG(FATAL) << "Check failed: (mob.type == MobType::Mob): ";
    return;
  }
  Renderable& renderable = entity.get<Renderable>();
  SpriteDriver& driver = entity.get<SpriteDriver>();

  animal.mEmoteTimer = -1.0;
  const MobInfo* mi = MOB_INFO(mob.info);
  if (mi == nullptr) {
    TQ_LOG(G_FATAL) << "Check failed: (mi != nullptr): ";
    return;
  }
  animal.mSleeper = mi->sleeper;
  animal.mMobility = animal.mSpawnMobility;

  MarkSpecies(animal, renderable, mob.info);

  SpriteSystem& sprites = *gCore->spriteSystem;
  animal.mHasHide = sprites.hasAnimation(entity.id, FourCCOf("hide"));
  animal.mHasJump = sprites.hasAnimation(entity.id, FourCCOf("jump"));
  animal.mHasFall = sprites.hasAnimation(entity.id, FourCCOf("fall"));
  const bool hasShow = sprites.hasAnimation(entity.id, FourCCOf("show"));

  // Friendliness decides first: an unfriendly sleeper is hostile, not asleep.
  if (mi->mobility != Mobility::Slug && !mi->friendly) {
    animal.mMode = AnimalMode::Hostile;
    animal.mTimer = RandUnit() * 1.5 - 0.5;
  } else if (animal.mSleeper) {
    animal.mMode = AnimalMode::Asleep;
  } else {
    animal.mMode = AnimalMode::Wander;
    animal.mTimer = RandUnit() * 1.5 - 0.5;
  }
  animal.mAction = hasShow ? AnimalAction::Showing : AnimalAction::Idle;

  // A composite-only animal has no driver to play on; writing through the
  // missing one would change the store's null record.
  if (entity.has<SpriteDriver>()) StartFirstAnimation(entity, animal, driver, *mi, hasShow);
  renderable.scale.x = std::fabs(renderable.scale.x);

  if (mi->spriteDecorationPlume != ResourceID()) AddPlume(entity, *mi, mob.info);
}

void AttachToParentSprite(EntityID parent, EntityID child) {
  if (!AttachRenderable(-5, parent, child)) return;
  // The decoration system turns the child itself.
  GetEntity(child).get<Renderable>().inheritRotation = false;
}

}  // namespace tq
