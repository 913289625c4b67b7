// Fighting back: a hostile creature that comes near the body is fought as
// a player would, and the step goes on as it was.

#include "driver.h"

#include <ostream>

#include <SFML/Window/Event.hpp>

#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"

namespace velmora::autoplay::detail {

namespace {

// A hostile creature is fought once it comes within this many columns (and
// rows) of a body on the ground: the player stands and lets it come, the
// weapon swinging. The fight goes on until the creature is down, further off
// than the draw, or the fight has lasted its seconds.
constexpr double kFightReach = 6.0;
constexpr double kFightRows = 3.0;
constexpr double kFightDraw = 7.0;
constexpr double kFightDrawRows = 4.0;
constexpr double kFightSeconds = 20.0;

// A foe that keeps further off than a swing for this long is left, and then
// fought again only once it comes within a swing, or once its time is up.
constexpr double kSwingReach = 2.0;
constexpr double kFightWaitSeconds = 3.0;
constexpr double kLeaveSeconds = 10.0;

// A foe within a swing that loses no health for this long stands where no
// blow reaches it (under the floor, behind a block's corner): it is left,
// and the way gone on with, as a player does. Such a foe is fought again
// only once the player has been hurt since, or after the longer time: a
// pair of them fought in turn held a step for ever.
constexpr double kNoBlowSeconds = 4.0;
constexpr double kUnreachedLeaveSeconds = 60.0;

// Where on a creature the pointer goes: its middle, over its feet.
constexpr double kFightAimHeight = 1.0;

// A foe on the body's row (within these rows) that keeps further off than
// this many columns is stepped up to, the weapon swinging: a spear or a
// long blade hits from beyond the swing of a tool. The body goes at most
// this many columns from where the fight began, over ground it can stand
// on, and walks back there once the fight is over (for at most the
// seconds), so that the step goes on from where it was.
constexpr double kSameRows = 1.0;
constexpr double kStrikeColumns = 1.6;
constexpr double kChaseColumns = 4.0;
constexpr double kBackSeconds = 3.0;
// How far off a foe recovering from a blow is stepped back from: beyond the
// reach of a long blade's swing.
constexpr double kOutOfReach = 5.0;
// A foe walking at the body faster than this (columns a second) comes on.
constexpr double kComingOn = 1.0;

// Food is eaten (the quick slot's, with the use-food key) when what it
// heals fits into the health lost, give or take this much; in a fight,
// any food, once the health is down to this share of the whole. Meals are
// looked for at most every so many seconds, each waited on so long.
constexpr double kOverHeal = 0.5;
constexpr double kUrgentShare = 0.4;
constexpr double kMealPause = 2.0;
constexpr double kMealSeconds = 1.5;
constexpr int kMeals = 12;

// The moves' clock stands still while the player fights or eats (tick).
struct Busy {
  bool& flag;
  bool was;
  explicit Busy(bool& f) : flag(f), was(f) { flag = true; }
  ~Busy() { flag = was; }
};

// A line a frame of the fight, for the trace: where the foe stands from
// the body, its health, whether it is still recovering from a blow (a blow
// then does nothing) or swings, and whether the player's own swing runs.
void TraceFoe(std::ostream& out, tq::Entity& foe, tq::Entity& player) {
  const auto flags = out.flags();
  const auto precision = out.precision(2);
  out << std::fixed << "  foe " << foe.position.x - player.position.x << "," << foe.position.y - player.position.y
      << " health " << foe.get<tq::Health>().health;
  if (foe.has<tq::Mob>() && foe.get<tq::Mob>().mHitTimer > 0.0f) out << " recovering";
  if (foe.has<tq::Humanoid>() && foe.get<tq::Humanoid>().swinging) out << " swings";
  if (player.has<tq::Humanoid>() && player.get<tq::Humanoid>().swinging) out << ", the player swings";
  out << "\n";
  out.flags(flags);
  out.precision(precision);
}

}  // namespace

// A hostile creature that comes within kFightReach of the body is fought
// as a player would: the hardest-hitting hand weapon of the hotbar chosen,
// the pointer on the creature and the left button held until it falls,
// draws off or keeps out of a swing. Then the step goes on with the keys,
// the slot and the pointer it had; the moves' clock stood still meanwhile
// (tick).

// A humanoid that is not a villager comes at the player on sight.
bool Driver::isFoe(tq::Entity& e) const {
  if (e.id == player() || !e.valid() || !e.has<tq::AIControl>() || !e.has<tq::Health>()) return false;
  return e.get<tq::Health>().health > 0.0f && !e.get<tq::AIControl>().friendly;
}

bool Driver::within(tq::Entity& e, double columns, double rows) const {
  const Vec d = e.position - position();
  return std::fabs(d.x) <= columns && std::fabs(d.y) <= rows;
}

// On a ladder the hands hold on and no swing goes: the climb goes on, and
// a foe is fought once the body is off it.
tq::EntityID Driver::foeInReach() const {
  if (!alive() || physics().climbing) return tq::InvalidID;
  tq::EntityID best = tq::InvalidID;
  double nearest = kFightReach;
  for (tq::AIControl& ai : tq::gCore->entitySystem->getComponentArray<tq::AIControl>()) {
    tq::Entity& e = ai.getEntity();
    if (!isFoe(e) || !within(e, kFightReach, kFightRows)) continue;
    const auto left = mLeftFoes.find(e.id);
    if (left != mLeftFoes.end() && mGameClock < left->second) {
      const auto unreached = mUnhurtFoes.find(e.id);
      if (unreached != mUnhurtFoes.end() ? mHealthLost <= unreached->second : !within(e, kSwingReach, kFightRows)) {
        continue;
      }
    }
    const double d = std::fabs(e.position.x - position().x);
    if (d <= nearest) {
      nearest = d;
      best = e.id;
    }
  }
  return best;
}

// The nearest foe anywhere, for the trace.
tq::EntityID Driver::nearestFoe() const {
  tq::EntityID best = tq::InvalidID;
  double nearest = 0.0;
  for (tq::AIControl& ai : tq::gCore->entitySystem->getComponentArray<tq::AIControl>()) {
    tq::Entity& e = ai.getEntity();
    if (!isFoe(e)) continue;
    const Vec d = e.position - position();
    const double d2 = d.x * d.x + d.y * d.y;
    if (best == tq::InvalidID || d2 < nearest) {
      nearest = d2;
      best = e.id;
    }
  }
  return best;
}

// Where a creature stands from the body, for the trace.
std::string Driver::offsetText(tq::EntityID id) const {
  const Vec d = tq::gCore->entitySystem->getEntity(id).position - position();
  return Seconds(d.x) + "," + Seconds(d.y);
}

// The hotbar slot of the hand weapon with the most damage a second.
int Driver::weaponSlot() const {
  int best = -1;
  double most = 0.0;
  for (int slot = 0; slot < hotbarSlots(); ++slot) {
    const tq::EntityID id = slotItem(slot);
    if (id == tq::InvalidID) continue;
    const tq::ItemInfo* info = tq::FindItemInfo(tq::gCore->entitySystem->getEntity(id).get<tq::Item>().itemInfoId);
    if (info == nullptr || info->type != tq::ItemType::Melee) continue;
    double damage = 0.0;
    for (const double d : info->melee.damage) damage += d;
    const double perSecond = damage * info->melee.speed;
    if (perSecond > most) {
      most = perSecond;
      best = slot;
    }
  }
  return best;
}

// Whether a step along the row toward the side keeps the body on ground
// it stands on: no wall at its height, a floor under the next column.
bool Driver::groundToward(int way) const {
  const sf::Vector2i feet = feetCell();
  const sf::Vector2i next(Floor(position().x + way * (kHalfWidth + 0.3)), feet.y);
  return !wallAhead(way) && (solidAt({next.x, next.y - 1}) || slopeAt(next) || slopeAt({next.x, next.y - 1}));
}

// A step the way in a fight begun at column `from`: over ground the body
// stands on, and no further than the chase goes.
bool Driver::mayStep(int way, double from) const {
  return std::fabs(position().x + way * 0.5 - from) <= kChaseColumns && groundToward(way);
}

// A foe still recovering from a blow takes no other: the body steps back
// out of its reach meanwhile (over ground it stands on, no further than the
// chase goes from where the fight began), and stands while the foe comes on
// again, to meet it with the next swing: walking into a long blade's swing
// trades blow for blow. A foe that bites back for its health (the werewolf)
// is worn down only so. `approach` is the way the fight would step.
int Driver::fightWay(tq::Entity& foe, double from, int approach) const {
  if (!grounded() || !foe.has<tq::Mob>() || !foe.has<tq::Physics>()) return approach;
  const double dx = foe.position.x - position().x;
  if (std::fabs(dx) >= kOutOfReach || std::fabs(foe.position.y - position().y) >= kSameRows) return approach;
  if (foe.get<tq::Mob>().mHitTimer <= 0.0f) {
    const double closing = dx > 0.0 ? -foe.get<tq::Physics>().velocity.x : foe.get<tq::Physics>().velocity.x;
    return closing > kComingOn ? 0 : approach;
  }
  const int way = dx > 0.0 ? -1 : 1;
  return mayStep(way, from) ? way : 0;
}

Driver::HeldInput Driver::heldInput() const {
  return {*mHeld, mPointing, mPointCell, mPointWithin, mButtonDown, mButton};
}

void Driver::restoreInput(const HeldInput& held) {
  *mHeld = held.keys;
  mPointing = held.pointing;
  mPointCell = held.pointCell;
  mPointWithin = held.pointWithin;
  if (held.button) pressButton(held.which);
}

void Driver::strikeAt(Vec feet) {
  const Vec at = feet + Vec(0.0, kFightAimHeight);
  pointAt({Floor(at.x), Floor(at.y)}, {at.x - Floor(at.x), at.y - Floor(at.y)});
  if (!mButtonDown) pressButton(sf::Mouse::Left);
}

void Driver::fightBack(tq::EntityID foe) {
  const Busy fighting(mFighting);
  const HeldInput held = heldInput();
  const int slot = mScene.mEventState.mSelectedHotbarIndex;
  const double start = mGameClock;
  releaseButton();
  releaseAll();
  const int weapon = weaponSlot();
  if (weapon >= 0) selectSlot(weapon);
  if (mOptions.trace != nullptr) {
    *mOptions.trace << "fight at " << mGameClock << " with " << tq::gCore->entitySystem->getEntity(foe).name.c_str()
                    << " at health " << tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health
                    << " with slot " << weapon << ", it at " << offsetText(foe) << "\n";
  }
  double close = mGameClock;
  const double from = position().x;
  const float foeHealth = tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health;
  float lowest = foeHealth;
  double unreached = 0.0;  // time within a swing since the last blow landed
  bool leftUnreached = false;
  const char* why = "its time up";
  mUnhurtFoes.erase(foe);
  while (mGameClock - start < kFightSeconds && tq::gCore->entitySystem->has(foe)) {
    tq::Entity& e = tq::gCore->entitySystem->getEntity(foe);
    if (!isFoe(e) || !within(e, kFightDraw, kFightDrawRows)) {
      why = isFoe(e) ? "drawn off" : "down";
      break;
    }
    if (within(e, kSwingReach, kFightRows)) {
      close = mGameClock;
      unreached += mOptions.frameSeconds;
    }
    // A blow that lands counts as close too: a long reach and the steps
    // back while the foe recovers keep it further off than a swing.
    if (e.get<tq::Health>().health < lowest) {
      lowest = e.get<tq::Health>().health;
      unreached = 0.0;
      close = mGameClock;
    }
    if (mGameClock - close > kFightWaitSeconds) {
      mLeftFoes[foe] = mGameClock + kLeaveSeconds;
      why = "left out of a swing";
      break;
    }
    if (unreached > kNoBlowSeconds) {
      leftUnreached = true;
      why = "left where no blow reaches it";
      break;
    }
    if (health() < kUrgentShare * mFullHealth) {
      steerKeys(0);
      releaseButton();
      healUp(true);
    }
    const double dx = e.position.x - position().x;
    int way = 0;
    if (grounded() && std::fabs(e.position.y - position().y) < kSameRows && std::fabs(dx) > kStrikeColumns) {
      way = dx > 0.0 ? 1 : -1;
      if (!mayStep(way, from)) way = 0;
    }
    steerKeys(fightWay(e, from, way));
    strikeAt(e.position);
    tick();
    if (mOptions.trace != nullptr && tq::gCore->entitySystem->has(foe) && alive()) {
      TraceFoe(*mOptions.trace, tq::gCore->entitySystem->getEntity(foe), body());
    }
  }
  if (!tq::gCore->entitySystem->has(foe)) why = "down";
  releaseButton();
  steerKeys(0);
  pointNowhere();
  // A foe no blow reached is left, within a swing too, where a fight again
  // would go no better, until it hurts the player.
  if (leftUnreached || (mGameClock - start >= kFightSeconds && tq::gCore->entitySystem->has(foe) &&
                        tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health >= foeHealth)) {
    mLeftFoes[foe] = mGameClock + kUnreachedLeaveSeconds;
    mUnhurtFoes[foe] = mHealthLost;
  }
  // Back to where the fight began, along the ground it came over; a foe
  // that comes at the body meanwhile is fought at once.
  const double back = mGameClock + kBackSeconds;
  while (alive() && mGameClock < back && std::fabs(position().x - from) > kCentred && foeInReach() == tq::InvalidID) {
    steerToward(from);
    tick();
  }
  steerKeys(0);
  healUp(false);
  if (mOptions.trace != nullptr) {
    const bool gone = !tq::gCore->entitySystem->has(foe);
    *mOptions.trace << "fight over at " << mGameClock << ": the foe "
                    << (gone ? std::string("gone")
                             : "at health " + Seconds(tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health))
                    << ", the player at " << health() << (gone ? "" : ", it at " + offsetText(foe)) << " (" << why
                    << ")\n";
  }
  if (slot >= 0 && slot < 8) selectSlot(slot);
  restoreInput(held);
}

// What a bag item heals when eaten; 0 for what is no food.
double Driver::foodHeal(tq::EntityID id) const {
  if (id == tq::InvalidID) return 0.0;
  const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
  if (item.itemBaseType == static_cast<std::int32_t>(tq::ItemBaseType::Block) || item.count <= 0) return 0.0;
  const tq::ItemInfo* info = tq::FindItemInfo(item.itemInfoId);
  if (info == nullptr || info->type != tq::ItemType::Usable || info->useAction != tq::UseAction::Eat) return 0.0;
  double heal = 0.0;
  for (const tq::StatusEffect& effect : info->onUse) {
    if (effect.type == tq::StatusEffectType::Heal && effect.value > 0.0) heal += effect.value;
  }
  return heal;
}

// The use-food key pressed and let go, as the window gives it; whether the
// quick slot's food went (the game moves the next food of the bag into the
// slot once its stack is eaten).
bool Driver::pressUseFood() {
  const tq::Inventory* bag = inventory();
  if (bag == nullptr) return false;
  const int quick = bag->quickbarSlot;
  const tq::EntityID before = slotItem(quick);
  const int count = before != tq::InvalidID ? tq::gCore->entitySystem->getEntity(before).get<tq::Item>().count : 0;
  sf::Event event{};
  event.key.code = static_cast<sf::Keyboard::Key>(key(tq::IA_QUICKBAR_1));
  event.type = sf::Event::KeyPressed;
  mScene.handleEvent(event);
  tick();
  event.type = sf::Event::KeyReleased;
  mScene.handleEvent(event);
  const auto eaten = [&] {
    const tq::EntityID now = slotItem(quick);
    return now != before || (now != tq::InvalidID && tq::gCore->entitySystem->getEntity(now).get<tq::Item>().count != count);
  };
  waitFor(eaten, kMealSeconds);
  // The meal heals a frame or two after it goes.
  const float had = health();
  if (eaten()) waitFor([&] { return health() != had; }, kMealSeconds);
  if (mOptions.trace != nullptr) {
    *mOptions.trace << "ate at " << mGameClock << (eaten() ? "" : ": the food stayed") << ", health " << health() << "\n";
  }
  return eaten();
}

// A hurt player eats, as a careful one does: the quick slot's food with
// the use-food key while what it heals fits into the health lost (in a
// fight, with `urgent`, any of it below a share of the whole). The game
// fills the slot again from the bag's food as its stack is eaten.
void Driver::healUp(bool urgent) {
  if (mGameClock < mNextMeal || !alive() || mFullHealth <= 0.0f || mScene.mInCutscene || screenOpen()) return;
  if (health() > mFullHealth - kOverHeal) return;
  const tq::Inventory* bag = inventory();
  if (bag == nullptr || bag->quickbarSlot < 0 || bag->quickbarSlot >= bag->size) return;
  mNextMeal = mGameClock + kMealPause;
  const int quick = bag->quickbarSlot;
  const auto fits = [&](double heal) {
    return heal > 0.0 &&
           (heal <= mFullHealth - health() + kOverHeal || (urgent && health() < kUrgentShare * mFullHealth));
  };
  if (!fits(foodHeal(slotItem(quick)))) return;

  const Busy eating(mFighting);
  const HeldInput held = heldInput();
  releaseButton();
  releaseAll();
  for (int meal = 0; meal < kMeals && alive() && fits(foodHeal(slotItem(quick))); ++meal) {
    if (!pressUseFood()) break;
  }
  restoreInput(held);
}

}  // namespace velmora::autoplay::detail
