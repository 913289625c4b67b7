// Fighting back: a hostile creature that comes near the body is fought as
// a player would, and the step goes on as it was.

#include "driver.h"

#include <ostream>

#include "tq/component/aicontrol.h"
#include "tq/component/health.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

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

// Where on a creature the pointer goes: its middle, over its feet.
constexpr double kFightAimHeight = 1.0;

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

tq::EntityID Driver::foeInReach() const {
  if (!alive()) return tq::InvalidID;
  tq::EntityID best = tq::InvalidID;
  double nearest = kFightReach;
  for (tq::AIControl& ai : tq::gCore->entitySystem->getComponentArray<tq::AIControl>()) {
    tq::Entity& e = ai.getEntity();
    if (!isFoe(e) || !within(e, kFightReach, kFightRows)) continue;
    const auto left = mLeftFoes.find(e.id);
    if (left != mLeftFoes.end() && mGameClock < left->second && !within(e, kSwingReach, kFightRows)) continue;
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

void Driver::fightBack(tq::EntityID foe) {
  struct Fighting {
    bool& flag;
    explicit Fighting(bool& f) : flag(f) { flag = true; }
    ~Fighting() { flag = false; }
  } fighting(mFighting);
  const std::vector<int> keys = *mHeld;
  const bool pointing = mPointing;
  const sf::Vector2i pointCell = mPointCell;
  const Vec pointWithin = mPointWithin;
  const bool button = mButtonDown;
  const sf::Mouse::Button which = mButton;
  const int slot = mScene.mEventState.mSelectedHotbarIndex;
  const double start = mGameClock;
  releaseButton();
  releaseAll();
  const int weapon = weaponSlot();
  if (weapon >= 0) selectSlot(weapon);
  if (mOptions.trace != nullptr) {
    *mOptions.trace << "fight at " << mGameClock << " with " << tq::gCore->entitySystem->getEntity(foe).name.c_str()
                    << " at health " << tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health
                    << " with slot " << weapon << "\n";
  }
  double close = mGameClock;
  while (mGameClock - start < kFightSeconds && tq::gCore->entitySystem->has(foe)) {
    tq::Entity& e = tq::gCore->entitySystem->getEntity(foe);
    if (!isFoe(e) || !within(e, kFightDraw, kFightDrawRows)) break;
    if (within(e, kSwingReach, kFightRows)) close = mGameClock;
    if (mGameClock - close > kFightWaitSeconds) {
      mLeftFoes[foe] = mGameClock + kLeaveSeconds;
      break;
    }
    const Vec at = e.position + Vec(0.0, kFightAimHeight);
    pointAt({Floor(at.x), Floor(at.y)}, {at.x - Floor(at.x), at.y - Floor(at.y)});
    if (!mButtonDown) pressButton(sf::Mouse::Left);
    tick();
  }
  releaseButton();
  if (mOptions.trace != nullptr) {
    const bool gone = !tq::gCore->entitySystem->has(foe);
    *mOptions.trace << "fight over at " << mGameClock << ": the foe "
                    << (gone ? std::string("gone")
                             : "at health " + Seconds(tq::gCore->entitySystem->getEntity(foe).get<tq::Health>().health))
                    << ", the player at " << health() << "\n";
  }
  if (slot >= 0 && slot < 8) selectSlot(slot);
  *mHeld = keys;
  mPointing = pointing;
  mPointCell = pointCell;
  mPointWithin = pointWithin;
  if (button) pressButton(which);
}

}  // namespace velmora::autoplay::detail
