// The driver's shared body state: the play, the cells and the body as the
// player sees them, the keys, the pointer and the buttons, the hotbar, the
// clock and the watch, settling and the story on arrival, and the trace.

#include "driver.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <SFML/Window/Event.hpp>

#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aipath.h"
#include "tq/game/exitstate.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace velmora::autoplay::detail {

namespace {

// The death cause and damage cause of the stuck check's damage.
constexpr int kBuriedCause = 11;

// The least time in a block before the stuck check hurts (with many
// contacts; a second with few).
constexpr double kStuckSeconds = 0.25;

// Fights stop the moves' clock for this long in a step at most, so that a
// foe that cannot be got at, or a stream of them, cannot hold a step for ever.
constexpr double kStepFightSeconds = 40.0;

// How long a story on arrival may take, and the frames between clicks.
constexpr double kStorySeconds = 120.0;
constexpr int kStoryClickFrames = 20;

// How many times a play may take up the route again where a move left the
// body, on past its landing or back at an earlier step.
constexpr int kRejoins = 4;

}  // namespace

Driver::Driver(tq::RegionScene& scene, const Route& route, const PlayOptions& options,
               const std::function<void()>& frame)
    : mScene(scene), mRoute(route), mOptions(options), mFrame(frame), mHeld(std::make_shared<std::vector<int>>()) {}

PlayResult Driver::play() {
  PlayResult result;
  tq::InputManager& input = *tq::gCore->inputManager;
  std::shared_ptr<std::vector<int>> held = mHeld;
  input.setKeyReader([held](int key) { return std::find(held->begin(), held->end(), key) != held->end(); });
  try {
    if (!alive()) throw Stop{Failure::Killed, feetCell(), "the player is not alive"};
    mLastHealth = health();
    mStartHealth = mLastHealth;
    mFullHealth = body().has<tq::Health>() ? body().get<tq::Health>().maxHealth : 0.0f;
    startStepClock();
    mStepLimit = mOptions.stepSeconds;
    readThroughStory();
    if (screenOpen()) closeScreen();  // left open by an earlier play that went wrong
    settle();
    // Room in the bag before setting out, while there is room to throw: a
    // moonstone's item comes out where the stone hung, as the body touches
    // it, and is lost to a full bag.
    if (mOptions.use) {
      const sf::Vector2i goal = toWorld({mOptions.use->x, mOptions.use->y});
      const Vec away(goal.x + 0.5, goal.y);
      const bool stone = mOptions.use->kind == reach::GoalKind::Moonstone;
      if (stone && bagFull()) makeRoom(away);
      keepRoom(away, mOptions.room);
    }
    healUp(false);
    int rejoins = 0;
    for (std::size_t i = 0; i < mRoute.steps.size(); ++i) {
      mStep = static_cast<int>(i);
      try {
        playStep(mRoute.steps[i]);
      } catch (const Stop& stop) {
        // A move that carried the body elsewhere on the route (on past the
        // landing to a later step's, or back to where an earlier step
        // starts) goes on from there, as a player would.
        constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
        const std::size_t next =
            stop.failure == Failure::LandingMissed && rejoins < kRejoins ? rejoinAt(i).value_or(kNowhere) : kNowhere;
        if (mOptions.trace != nullptr) {
          *mOptions.trace << "step " << i << " stopped at " << mGameClock << ": " << FailureName(stop.failure) << ": "
                          << stop.detail
                          << (next != kNowhere ? ", taken up again at step " + std::to_string(next) : std::string())
                          << "\n";
        }
        if (next == kNowhere) throw;
        ++rejoins;
        i = next - 1;
      }
    }
    mStep = static_cast<int>(mRoute.steps.size()) - 1;
    finish();
    result.reached = true;
    result.step = -1;
    if (mOptions.use) {
      result.answer = useGoal();
      result.done = true;
    }
    if (!mOptions.craft.empty() && !mOptions.use) craftAtToolkit(mCrafted);
    for (const std::string& item : mOptions.hotbar) {
      if (slotHolding(item) < 0 || slotHolding(item) >= hotbarSlots()) toHotbar(item);
    }
    if (!mOptions.place.empty()) {
      placeItem(mOptions.place);
      result.placed = true;
    }
  } catch (const Stop& stop) {
    // Whatever went wrong after the game took the goal's door (the frames
    // stop with it) went wrong after the goal was done.
    if (const std::string taken = mOptions.use ? doorTakenOnTheWay(*mOptions.use) : std::string(); !taken.empty()) {
      result.reached = true;
      result.done = true;
      result.answer = taken;
      result.failure = Failure::None;
      result.step = -1;
    } else {
      result.failure = stop.failure;
      result.step = mStep;
      result.cell = toMap(stop.cell);
      result.detail = stop.detail;
      // A player closes a screen a refusal left open before going on.
      if (alive() && screenOpen()) {
        try {
          closeScreen();
        } catch (const Stop&) {
        }
      }
    }
  }
  releaseAll();
  pointNowhere();
  input.setKeyReader([](int) { return false; });
  if (mButtonDown) {
    mScene.handleEvent(Button(mButton, false));
    mButtonDown = false;
  }
  result.gameSeconds = mGameClock;
  result.frames = mFrames;
  result.healthLost = mHealthLost;
  result.drownedHealth = mDrownedHealth;
  result.ended = mEnded;
  result.crafted = mCrafted;
  if (alive()) result.feet = toMap(feetCell());
  return result;
}

sf::Vector2i Driver::toWorld(sf::Vector2i map) const { return map + mOptions.worldOffset; }

sf::Vector2i Driver::toMap(sf::Vector2i world) const { return world - mOptions.worldOffset; }

tq::Block Driver::blockAt(sf::Vector2i cell) {
  if (cell.x < 0 || cell.y < 0) return tq::Block();
  return tq::gCore->world->getBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
}

bool Driver::solidAt(sf::Vector2i cell) {
  const tq::Block block = blockAt(cell);
  return block.type != 0 && !tq::IsPassableCollision(tq::GetBlockInfo(block.type, true).collision);
}

tq::EntityID Driver::player() const { return mScene.mEventState.mPlayerEntity; }

bool Driver::alive() const {
  return mScene.mEventState.mAlive && player() != tq::InvalidID && tq::gCore->entitySystem->has(player());
}

tq::Entity& Driver::body() const { return tq::gCore->entitySystem->getEntity(player()); }

const tq::Physics& Driver::physics() const { return body().get<tq::Physics>(); }

Vec Driver::position() const { return body().position; }

double Driver::vx() const { return physics().velocity.x; }

double Driver::vy() const { return physics().velocity.y; }

bool Driver::grounded() const { return physics().onGround; }

// Not moving at all: resting on something, an object's top among them,
// which the physics does not count as ground.
bool Driver::still() const { return std::fabs(vx()) < 0.05 && std::fabs(vy()) < 0.05; }

// On the ground, a ladder, in water, or still on something.
bool Driver::held() const { return grounded() || physics().climbing || physics().submerged || still(); }

float Driver::health() const { return body().has<tq::Health>() ? body().get<tq::Health>().health : 0.0f; }

// The cell the feet stand in (a hair over a floor's top is on it). On a
// slope the feet are in the slope's cell, as the reach check has them:
// the body's box rests on the slope's high side, up to half a cell over
// the cell's top.
sf::Vector2i Driver::feetCell() const {
  if (!alive()) return mLastFeet;
  const Vec p = position();
  const sf::Vector2i cell(Floor(p.x), Floor(p.y + 0.02));
  if (p.y - cell.y < 0.5 && blockAt(cell).type == 0 && slopeAt({cell.x, cell.y - 1})) return {cell.x, cell.y - 1};
  return cell;
}

// A ladder in the body's column, from the feet up.
bool Driver::ladderAtBody() const { return LadderInBodyAt(feetCell()); }

// A ladder starting just over the head: up takes it (the game jumps the
// body to it).
bool Driver::ladderOverHead() const { return LadderAt({feetCell().x, feetCell().y + kBodyRows}); }

bool Driver::ladderUnderFeet() const { return LadderAt({feetCell().x, feetCell().y - 1}); }

bool Driver::platformUnderFeet() const {
  const tq::Block block = blockAt({feetCell().x, feetCell().y - 1});
  return block.type != 0 && tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_PLATFORM;
}

// A ladder in the next column on the side, among the rows the body fills
// where it is now.
bool Driver::ladderBesideBody(int side) const {
  const Vec p = position();
  for (int row = Floor(p.y); row <= Floor(p.y + kBodyHeight); ++row) {
    if (LadderAt({Floor(p.x) + side, row})) return true;
  }
  return false;
}

// For each cell of a walk's way after its start (the cells between, then
// the end), whether the way rises or sinks a row there onto a ladder in
// the live world.
std::vector<bool> Driver::LadderRows(const RouteStep& step, sf::Vector2i offset) {
  const std::vector<sf::Vector2i> cells = step.feetCells();
  std::vector<bool> rows;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    rows.push_back(cells[i].y != cells[i - 1].y && LadderInBodyAt(cells[i] + offset));
  }
  return rows;
}

// A ladder among the rows a body standing in the cell fills.
bool Driver::LadderInBodyAt(sf::Vector2i feet) {
  for (int row = feet.y; row < feet.y + kBodyRows; ++row) {
    if (LadderAt({feet.x, row})) return true;
  }
  return false;
}

bool Driver::LadderAt(sf::Vector2i cell) {
  const tq::Block block = blockAt(cell);
  return block.type != 0 && tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_LADDER;
}

bool Driver::slopeAt(sf::Vector2i cell) {
  const tq::Block block = blockAt(cell);
  return block.type != 0 && tq::IsWalkableSlope(tq::GetBlockInfo(block.type, true), block);
}

int Driver::key(int action) const {
  const int k = tq::gCore->inputManager->keyForAction(action);
  if (k < 0) throw Stop{Failure::Stuck, feetCell(), "no key is bound to an action the route needs"};
  return k;
}

void Driver::setKey(int action, bool down) {
  const int k = key(action);
  std::vector<int>& held = *mHeld;
  const auto at = std::find(held.begin(), held.end(), k);
  if (down && at == held.end()) held.push_back(k);
  if (!down && at != held.end()) held.erase(at);
}

void Driver::releaseAll() { mHeld->clear(); }

void Driver::steerKeys(int direction) {
  setKey(tq::IA_PLAYER_MOVE_LEFT, direction < 0);
  setKey(tq::IA_PLAYER_MOVE_RIGHT, direction > 0);
}

sf::Event Driver::Button(sf::Mouse::Button button, bool pressed) {
  sf::Event event{};
  event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
  event.mouseButton.button = button;
  return event;
}

void Driver::pressButton(sf::Mouse::Button button) {
  if (mButtonDown) releaseButton();
  aimPointer();
  mScene.handleEvent(Button(button, true));
  mButton = button;
  mButtonDown = true;
}

void Driver::releaseButton() {
  if (!mButtonDown) return;
  mScene.handleEvent(Button(mButton, false));
  mButtonDown = false;
}

// The longest a slot's choice waits for the player's action to end, seconds.
constexpr double kBusySeconds = 1.0;

// The 1 to 8 key of the slot, pressed and let go.
void Driver::selectSlot(int slot) {
  if (slot < 0 || slot > 7 || mScene.mEventState.mSelectedHotbarIndex == slot) return;
  sf::Event event{};
  event.key.code = static_cast<sf::Keyboard::Key>(sf::Keyboard::Num1 + slot);
  for (int attempt = 0; attempt < 30 && mScene.mEventState.mSelectedHotbarIndex != slot; ++attempt) {
    // A story that begins after the arrival holds the keys until it is
    // read through.
    if (mScene.mInCutscene) readThroughStory();
    // The game takes no slot while a screen is open, and holds the choice
    // back while a swing or a use is under way: the screen is closed, the
    // button let go and the action let end, as a player does.
    if (screenOpen()) closeScreen();
    if (mScene.isPlayerBusy()) {
      if (mButtonDown) releaseButton();
      waitFor([&] { return !mScene.isPlayerBusy(); }, kBusySeconds);
    }
    event.type = sf::Event::KeyPressed;
    mScene.handleEvent(event);
    tick();
    event.type = sf::Event::KeyReleased;
    mScene.handleEvent(event);
    for (int i = 0; i < 3; ++i) tick();
  }
  if (mScene.mEventState.mSelectedHotbarIndex != slot) {
    if (!alive()) throw Stop{Failure::Killed, feetCell(), "died while choosing hotbar slot " + std::to_string(slot + 1)};
    throw Stop{Failure::Stuck, feetCell(), "hotbar slot " + std::to_string(slot + 1) + " could not be chosen" + whyNoInput()};
  }
}

// What keeps the game from taking a player's action, for a failure's text.
std::string Driver::whyNoInput() {
  if (tq::gCore->isInputLocked()) return " (input locked)";
  if (mScene.gameMenu() != nullptr && mScene.gameMenu()->isShown()) return " (a menu page is open)";
  if (mScene.mInCutscene) return " (a cutscene runs: " + std::to_string(mScene.mCutsceneKind) + ")";
  if (mScene.mInGameGUI != nullptr && mScene.mInGameGUI->mInventoryOpen) return " (the inventory is open)";
  if (const tq::ExitState* exit = exitTaken()) {
    return " (the game has left the region: exit " + std::to_string(static_cast<int>(exit->type)) + " to region " +
           std::to_string(exit->targetRegion) + ")";
  }
  if (mScene.isPlayerBusy()) return " (the player is busy)";
  return "";
}

void Driver::pointAt(sf::Vector2i worldCell, Vec within) {
  mPointing = true;
  mPointCell = worldCell;
  mPointWithin = within;
  aimPointer();
}

void Driver::pointNowhere() { mPointing = false; }

// The window pixel over the cell's centre with the camera as it is now,
// set as the window's mouse moves set it.
void Driver::aimPointer() {
  if (!mPointing) return;
  const Vec want(mPointCell.x + mPointWithin.x, mPointCell.y + mPointWithin.y);
  const auto worldAt = [](int px, int py) {
    tq::gCore->mousePosition = {px, py};
    tq::gui::gMousePosition = {px, py};
    return tq::GetMouseWorldPosition();
  };
  int px = mPixel.x;
  int py = mPixel.y;
  if (px == 0 && py == 0) {
    px = static_cast<int>(tq::gRenderHost.windowSize.x) / 2;
    py = static_cast<int>(tq::gRenderHost.windowSize.y) / 2;
  }
  for (int pass = 0; pass < 4; ++pass) {
    const Vec here = worldAt(px, py);
    if (Floor(here.x) == mPointCell.x && Floor(here.y) == mPointCell.y && pass > 0) break;
    const Vec step = worldAt(px + 100, py + 100) - here;  // cells per 100 pixels
    if (step.x == 0.0 || step.y == 0.0) break;
    px += static_cast<int>(std::lround((want.x - here.x) * 100.0 / step.x));
    py += static_cast<int>(std::lround((want.y - here.y) * 100.0 / step.y));
  }
  worldAt(px, py);
  mPixel = {px, py};
}

// Two clocks: mGameClock counts every frame; mClock, which the moves time
// themselves by, stands still while the player fights, so that a fight
// spends none of a move's patience.
void Driver::tick() {
  if (!mFighting && grounded()) {
    const tq::EntityID foe = foeInReach();
    if (foe != tq::InvalidID) {
      fightBack(foe);
    } else if (still()) {
      healUp(false);
    }
  }
  aimPointer();
  mFrame();
  ++mFrames;
  mGameClock += mOptions.frameSeconds;
  if (mFighting) mStepFought += mOptions.frameSeconds;
  if (!mFighting || mStepFought > kStepFightSeconds) mClock += mOptions.frameSeconds;
  if (mOptions.trace != nullptr) traceFrame(*mOptions.trace);
  watch();
  if (!mFighting && mClock - mStepStart > mStepLimit) {
    throw Stop{Failure::Stuck, feetCell(),
               "the step took longer than its " + Seconds(mStepLimit) + " s" +
                   (mStepFought > kStepFightSeconds ? ", after " + Seconds(mStepFought) + " s of fighting" : "")};
  }
}

void Driver::startStepClock() {
  mStepStart = mClock;
  mStepFought = 0.0;
}

void Driver::traceFrame(std::ostream& out) const {
  if (!alive()) return;
  const Vec p = position() - Vec(mOptions.worldOffset.x, mOptions.worldOffset.y);
  const auto down = [this](int action) {
    const int k = tq::gCore->inputManager->keyForAction(action);
    return std::find(mHeld->begin(), mHeld->end(), k) != mHeld->end();
  };
  const sf::Vector2i feet = toMap(feetCell());
  out << std::fixed << std::setprecision(3) << "step " << mStep << " t " << mGameClock << " at " << p.x << ","
      << p.y << " v " << vx() << "," << vy() << " feet " << CellText(feet) << (grounded() ? " ground" : " air")
      << (physics().climbing ? " ladder" : "") << (physics().submerged ? " water" : "") << " keys "
      << (down(tq::IA_PLAYER_MOVE_LEFT) ? "L" : "") << (down(tq::IA_PLAYER_MOVE_RIGHT) ? "R" : "")
      << (down(tq::IA_JUMP) ? "J" : "") << (down(tq::IA_PLAYER_MOVE_DOWN) ? "D" : "")
      << (down(tq::IA_PLAYER_MOVE_UP) ? "U" : "") << (mButtonDown ? " button" : "")
      << (mScene.isPlayerBusy() ? " busy" : "");
  // The foot sensors' counts (full, platform, left slope, right slope, low
  // block) and the ground's normal, where the walk's rules read them.
  const tq::Physics& ph = physics();
  const auto foot = [&out](const tq::Physics::FootContacts& f) {
    for (int i = 0; i < 5; ++i) out << f[i];
  };
  out << " feet L";
  foot(ph.leftFoot);
  out << " R";
  foot(ph.rightFoot);
  out << std::setprecision(2) << " n " << ph.groundNormal.x << "," << ph.groundNormal.y;
  // The lung and the health, where the head is under.
  tq::Entity& e = body();
  if (headUnder() && e.has<tq::Breather>()) {
    out << std::setprecision(1) << " head under, breath " << e.get<tq::Breather>().breath << " hp " << health();
  }
  out << "\n";
}

std::string Driver::Seconds(double s) {
  std::ostringstream text;
  text.precision(3);
  text << s;
  return text.str();
}

void Driver::watch() {
  if (!alive()) {
    const tq::HealthSystem* system = tq::gCore->healthSystem;
    const int cause = system != nullptr ? static_cast<int>(system->mLastPlayerDamage.damageCause) : 0;
    if (cause == kBuriedCause || stuckHurts()) throw Stop{Failure::Buried, mLastFeet, "died buried"};
    std::string by;
    if (system != nullptr) {
      if (const tq::Entity* killer = tq::FindLiveEntity(system->mLastPlayerDamage.damager)) {
        by = std::string(" by ") + killer->name.c_str();
      }
    }
    const std::string hurt = mStartHealth < mFullHealth ? ", the play begun at " + Seconds(mStartHealth) : "";
    throw Stop{Failure::Killed, mLastFeet, "died (cause " + std::to_string(cause) + ")" + by + hurt};
  }
  mLastFeet = feetCell();
  const float now = health();
  if (now < mLastHealth) {
    const float lost = mLastHealth - now;
    mHealthLost += lost;
    if (drowning()) mDrownedHealth += lost;
    if (mOptions.trace != nullptr) traceHurt(lost, now);
    if (stuckHurts()) {
      // The heart sensor sits at the body's middle.
      const Vec heart = position() + Vec(0.0, physics().size.y / 2.0);
      const tq::Block in = blockAt({Floor(heart.x), Floor(heart.y)});
      const std::string what = in.type != 0 ? tq::GetBlockInfo(in.type, true).name : "a block";
      throw Stop{Failure::Buried, mLastFeet, "stuck damage " + Seconds(lost) + " inside " + what};
    }
    if (mOptions.failWhenHurt) throw Stop{Failure::Hurt, mLastFeet, "lost " + Seconds(lost) + " health"};
  }
  mLastHealth = now;
  mStuckBefore = mStuckLast;
  mStuckLast = physics().stuckTime;
}

bool Driver::headUnder() const {
  tq::Entity& e = body();
  return e.has<tq::WorldObject>() && e.get<tq::WorldObject>().headSubmerged;
}

// Whether the body is out of breath with its head under: what it loses
// now it loses drowning.
bool Driver::drowning() const {
  tq::Entity& e = body();
  return headUnder() && e.has<tq::Breather>() && e.get<tq::Breather>().breath <= 0.0f;
}

// A line of the trace for each blow or harm the body takes: how much, and
// drowning or the nearest foe.
void Driver::traceHurt(float lost, float now) const {
  *mOptions.trace << "hurt at " << mGameClock << ": lost " << Seconds(lost) << ", health " << Seconds(now);
  if (drowning()) {
    *mOptions.trace << ", drowning";
  } else if (const tq::EntityID foe = nearestFoe(); foe != tq::InvalidID) {
    tq::Entity& e = tq::gCore->entitySystem->getEntity(foe);
    const Vec d = e.position - position();
    *mOptions.trace << ", " << e.name.c_str() << " at " << Seconds(d.x) << "," << Seconds(d.y);
  }
  *mOptions.trace << "\n";
}

// Whether the stuck check's timer ran long enough to hurt in the frames
// the harm can come from (it starts again once it hurts). A body brushing
// blocks runs it a frame at a time: harm then (drowning) is no burial.
bool Driver::stuckHurts() const {
  return std::max(mStuckLast, mStuckBefore) + mOptions.frameSeconds >= kStuckSeconds;
}

void Driver::wait(double seconds) {
  const double until = mClock + seconds;
  while (mClock < until) tick();
}

// A story told on arrival (a new game's opening lines) is clicked
// through as a player does: the left button pressed and let go once a
// line may be passed.
void Driver::readThroughStory() {
  const double until = mClock + kStorySeconds;
  while (mScene.mInCutscene && mClock < until) {
    if (mScene.mCutscene.promptDelay <= 0.0f) {
      mScene.handleEvent(Button(sf::Mouse::Left, true));
      mScene.handleEvent(Button(sf::Mouse::Left, false));
    }
    for (int i = 0; i < kStoryClickFrames; ++i) tick();
  }
  startStepClock();
  if (mScene.mInCutscene) throw Stop{Failure::Stuck, feetCell(), "the story on arrival did not end"};
}

// Until the body rests on something (or holds a ladder, or swims), at
// most the seconds.
void Driver::settle(double seconds) {
  releaseAll();
  const double until = mClock + seconds;
  int still = 0;
  while (mClock < until && still < 3) {
    tick();
    const bool resting = (grounded() && std::fabs(vy()) < 0.5) || physics().climbing || physics().submerged;
    still = resting && std::fabs(vx()) < 0.3 ? still + 1 : 0;
  }
}

}  // namespace velmora::autoplay::detail
