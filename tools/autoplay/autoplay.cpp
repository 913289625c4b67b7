#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <SFML/Window/Event.hpp>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/aipath.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/gui.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/box2dcompat.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/gamemenu/gamemenu.h"
#include "tq/scene/region/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace velmora::autoplay {

namespace {

using reach::MoveKind;
using reach::Route;
using reach::RouteStep;
using Vec = sf::Vector2<double>;

// How far a use reaches from a goal's anchor (the reach check's rule).
constexpr int kUseColumns = 2;
constexpr int kUseRows = 3;
// The body's half width, and how high it stands, in cells.
constexpr double kHalfWidth = 0.4;
constexpr int kBodyRows = 3;
constexpr double kBodyHeight = 2.8;
// A walk lets go of its key when the body, coasting, would come to rest
// this close to the column's centre: the release's glide and the braking
// carry it about this many seconds' worth of its speed.
constexpr double kCoastSeconds = 0.1;
// A grounded body falls no faster than this (cells a second) at rest: a
// foot sensor brushing a corner on the way down reads ground too.
constexpr double kRestSpeed = 0.5;
// How far past the body's side a jump looks for a face in its way before it
// steers across (cells).
constexpr double kJumpLookAhead = 0.35;
// A jump lets go of its key once the feet, coasting up, would rise this far
// over the landing's row above its column; the world's pull in cells a
// second a second.
constexpr double kOverLanding = 0.5;
constexpr double kGravity = 100.0;
// A drop centres the body within this of its column's middle, taking at
// most these seconds.
constexpr double kCentred = 0.1;
constexpr double kCentreSeconds = 1.5;
// A walk this near its column's middle (cells) over a slope goes on in taps.
constexpr double kCreepCells = 1.5;
// Frames a body must stay still to count as come to rest.
constexpr int kRestFrames = 3;
// A body slower than this (cells a second) is tapped on, not held: a step
// off an edge in taps, the air's brake let go.
constexpr double kTapSpeed = 0.5;
// The longest a body off its route in water swims back to the cell.
constexpr double kSwimBackSeconds = 4.0;
// Hops a fall makes into its column from beside it.
constexpr int kHops = 2;
// The longest a step off an edge taps on before it lands, seconds.
constexpr double kStepOffSeconds = 2.0;
// Jumps of at most this many columns follow the check's arc while they
// rise, this far (cells) ahead of it at most.
constexpr int kTrackedSpan = 2;
// Jumps of at most this many columns take off with no key across (the air's
// control carries the body five columns in a full jump).
constexpr int kStraightTakeOffSpan = 4;
constexpr double kArcSlack = 0.15;
// How far from a column's middle a fall past lips on one side comes down.
constexpr double kLipShift = 0.1;
// How far over a step's top the feet may still be to count as down beside
// it (cells).
constexpr double kStepClearance = 0.25;
// Seconds ahead a swimmer's feet are foreseen when it holds a row.
constexpr double kSwimLookAhead = 0.15;
// How many physics steps ahead the air's steering looks.
constexpr int kAirLookAhead = 45;
// The body's centre counts as in the column within this of its middle.
constexpr double kColumnTolerance = 0.3;
// Walking up to a cell to dig it gives up after this long without getting
// nearer (the dig then says whether it reaches).
constexpr double kApproachPatience = 1.0;
// No progress toward a walk's column for this long is being stuck.
constexpr double kWalkPatience = 2.0;
// Seconds a walk is held on the ground with no way made before a hop.
constexpr double kSnagPatience = 1.0;
// Seconds of the step back a snagged walk takes before it goes on.
constexpr double kSnagBackSeconds = 0.2;
// A jump that has not left the ground this long after its press did not start.
constexpr double kTakeOffSeconds = 0.4;
// A pillar's block goes in once the feet are this far over the cell's top.
constexpr double kPillarClearance = 0.1;
// The death cause and damage cause of the stuck check's damage.
constexpr int kBuriedCause = 11;
// The least time in a block before the stuck check hurts (with many
// contacts; a second with few).
constexpr double kStuckSeconds = 0.25;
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
// Fights stop the moves' clock for this long in a step at most, so that a
// foe that cannot be got at, or a stream of them, cannot hold a step for ever.
constexpr double kStepFightSeconds = 40.0;
// Where on a creature the pointer goes: its middle, over its feet.
constexpr double kFightAimHeight = 1.0;

std::string CellText(sf::Vector2i cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

std::string StepText(const RouteStep& step) {
  std::string text = reach::MoveKindName(step.kind);
  if (step.kind == MoveKind::Jump) text += step.held ? " held" : " tapped";
  text += " " + CellText(step.from) + " -> " + CellText(step.to);
  return text;
}

// A walk that stalls this long looks for a closed door in its way, within
// this many cells, and gives the door these frames to swing open.
constexpr double kDoorPatience = 0.4;
constexpr double kDoorReach = 2.5;
constexpr int kDoorFrames = 20;

// How long a story on arrival may take, and the frames between clicks.
constexpr double kStorySeconds = 120.0;
constexpr int kStoryClickFrames = 20;

// How many times a play may take up the route again where a move left the
// body, on past its landing or back at an earlier step.
constexpr int kRejoins = 4;

// The physics' fixed step: a route counts a jump's hold in these.
constexpr double kPhysicsStep = 1.0 / 30.0;

// A play stops with this, thrown from wherever it is found out.
struct Stop {
  Failure failure = Failure::None;
  sf::Vector2i cell{0, 0};  // world cell
  std::string detail;
};

int Floor(double v) { return static_cast<int>(std::floor(v)); }

class Driver {
 public:
  Driver(tq::RegionScene& scene, const Route& route, const PlayOptions& options, const std::function<void()>& frame)
      : mScene(scene), mRoute(route), mOptions(options), mFrame(frame), mHeld(std::make_shared<std::vector<int>>()) {}

  PlayResult play() {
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
      settle();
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
    } catch (const Stop& stop) {
      result.failure = stop.failure;
      result.step = mStep;
      result.cell = toMap(stop.cell);
      result.detail = stop.detail;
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
    if (alive()) result.feet = toMap(feetCell());
    return result;
  }

 private:
  // ---- cells ----
  sf::Vector2i toWorld(sf::Vector2i map) const { return map + mOptions.worldOffset; }
  sf::Vector2i toMap(sf::Vector2i world) const { return world - mOptions.worldOffset; }
  static tq::Block blockAt(sf::Vector2i cell) {
    if (cell.x < 0 || cell.y < 0) return tq::Block();
    return tq::gCore->world->getBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
  }
  static bool solidAt(sf::Vector2i cell) {
    const tq::Block block = blockAt(cell);
    return block.type != 0 && !tq::IsPassableCollision(tq::GetBlockInfo(block.type, true).collision);
  }

  // ---- what the player sees of their body ----
  tq::EntityID player() const { return mScene.mEventState.mPlayerEntity; }
  bool alive() const {
    return mScene.mEventState.mAlive && player() != tq::InvalidID && tq::gCore->entitySystem->has(player());
  }
  tq::Entity& body() const { return tq::gCore->entitySystem->getEntity(player()); }
  const tq::Physics& physics() const { return body().get<tq::Physics>(); }
  Vec position() const { return body().position; }
  double vx() const { return physics().velocity.x; }
  double vy() const { return physics().velocity.y; }
  bool grounded() const { return physics().onGround; }
  // Not moving at all: resting on something, an object's top among them,
  // which the physics does not count as ground.
  bool still() const { return std::fabs(vx()) < 0.05 && std::fabs(vy()) < 0.05; }
  // On the ground, a ladder, in water, or still on something.
  bool held() const { return grounded() || physics().climbing || physics().submerged || still(); }
  float health() const { return body().has<tq::Health>() ? body().get<tq::Health>().health : 0.0f; }
  // The cell the feet stand in (a hair over a floor's top is on it). On a
  // slope the feet are in the slope's cell, as the reach check has them:
  // the body's box rests on the slope's high side, up to half a cell over
  // the cell's top.
  sf::Vector2i feetCell() const {
    if (!alive()) return mLastFeet;
    const Vec p = position();
    const sf::Vector2i cell(Floor(p.x), Floor(p.y + 0.02));
    if (p.y - cell.y < 0.5 && blockAt(cell).type == 0 && slopeAt({cell.x, cell.y - 1})) return {cell.x, cell.y - 1};
    return cell;
  }
  // A ladder in the body's column, from the feet up.
  bool ladderAtBody() const { return LadderInBodyAt(feetCell()); }
  // A ladder starting just over the head: up takes it (the game jumps the
  // body to it).
  bool ladderOverHead() const { return LadderAt({feetCell().x, feetCell().y + kBodyRows}); }
  bool ladderUnderFeet() const { return LadderAt({feetCell().x, feetCell().y - 1}); }
  bool platformUnderFeet() const {
    const tq::Block block = blockAt({feetCell().x, feetCell().y - 1});
    return block.type != 0 && tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_PLATFORM;
  }
  // A ladder in the next column on the side, among the rows the body fills
  // where it is now.
  bool ladderBesideBody(int side) const {
    const Vec p = position();
    for (int row = Floor(p.y); row <= Floor(p.y + kBodyHeight); ++row) {
      if (LadderAt({Floor(p.x) + side, row})) return true;
    }
    return false;
  }
  // For each cell of a walk's way after its start (the cells between, then
  // the end), whether the way rises or sinks a row there onto a ladder in
  // the live world.
  static std::vector<bool> LadderRows(const RouteStep& step, sf::Vector2i offset) {
    const std::vector<sf::Vector2i> cells = step.feetCells();
    std::vector<bool> rows;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      rows.push_back(cells[i].y != cells[i - 1].y && LadderInBodyAt(cells[i] + offset));
    }
    return rows;
  }
  // A ladder among the rows a body standing in the cell fills.
  static bool LadderInBodyAt(sf::Vector2i feet) {
    for (int row = feet.y; row < feet.y + kBodyRows; ++row) {
      if (LadderAt({feet.x, row})) return true;
    }
    return false;
  }
  static bool LadderAt(sf::Vector2i cell) {
    const tq::Block block = blockAt(cell);
    return block.type != 0 && tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_LADDER;
  }
  // A body a ladder still holds where the route walks on the ground (it
  // grabbed one on the way) is let down onto it: the game mines only from
  // the ground, and down at the ground takes the body off the ladder.
  void offLadder() {
    const double until = mClock + kCentreSeconds;
    while (physics().climbing && !ladderUnderFeet() && mClock < until) {
      setKey(tq::IA_PLAYER_MOVE_DOWN, true);
      tick();
    }
    setKey(tq::IA_PLAYER_MOVE_DOWN, false);
  }
  static bool slopeAt(sf::Vector2i cell) {
    const tq::Block block = blockAt(cell);
    return block.type != 0 && tq::IsWalkableSlope(tq::GetBlockInfo(block.type, true), block);
  }

  // ---- a player's input ----
  int key(int action) const {
    const int k = tq::gCore->inputManager->keyForAction(action);
    if (k < 0) throw Stop{Failure::Stuck, feetCell(), "no key is bound to an action the route needs"};
    return k;
  }
  void setKey(int action, bool down) {
    const int k = key(action);
    std::vector<int>& held = *mHeld;
    const auto at = std::find(held.begin(), held.end(), k);
    if (down && at == held.end()) held.push_back(k);
    if (!down && at != held.end()) held.erase(at);
  }
  void releaseAll() { mHeld->clear(); }
  void steerKeys(int direction) {
    setKey(tq::IA_PLAYER_MOVE_LEFT, direction < 0);
    setKey(tq::IA_PLAYER_MOVE_RIGHT, direction > 0);
  }
  static sf::Event Button(sf::Mouse::Button button, bool pressed) {
    sf::Event event{};
    event.type = pressed ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
    event.mouseButton.button = button;
    return event;
  }
  void pressButton(sf::Mouse::Button button) {
    if (mButtonDown) releaseButton();
    aimPointer();
    mScene.handleEvent(Button(button, true));
    mButton = button;
    mButtonDown = true;
  }
  void releaseButton() {
    if (!mButtonDown) return;
    mScene.handleEvent(Button(mButton, false));
    mButtonDown = false;
  }
  // The 1 to 8 key of the slot, pressed and let go.
  void selectSlot(int slot) {
    if (slot < 0 || slot > 7 || mScene.mEventState.mSelectedHotbarIndex == slot) return;
    sf::Event event{};
    event.key.code = static_cast<sf::Keyboard::Key>(sf::Keyboard::Num1 + slot);
    for (int attempt = 0; attempt < 30 && mScene.mEventState.mSelectedHotbarIndex != slot; ++attempt) {
      // A story that begins after the arrival holds the keys until it is
      // read through.
      if (mScene.mInCutscene) readThroughStory();
      event.type = sf::Event::KeyPressed;
      mScene.handleEvent(event);
      tick();
      event.type = sf::Event::KeyReleased;
      mScene.handleEvent(event);
      for (int i = 0; i < 3; ++i) tick();
    }
    if (mScene.mEventState.mSelectedHotbarIndex != slot) {
      throw Stop{Failure::Stuck, feetCell(), "hotbar slot " + std::to_string(slot + 1) + " could not be chosen" + whyNoInput()};
    }
  }
  // What keeps the game from taking a player's action, for a failure's text.
  std::string whyNoInput() {
    if (tq::gCore->isInputLocked()) return " (input locked)";
    if (mScene.gameMenu() != nullptr && mScene.gameMenu()->isShown()) return " (a menu page is open)";
    if (mScene.mInCutscene) return " (a cutscene runs: " + std::to_string(mScene.mCutsceneKind) + ")";
    if (mScene.mInGameGUI != nullptr && mScene.mInGameGUI->mInventoryOpen) return " (the inventory is open)";
    if (mScene.isPlayerBusy()) return " (the player is busy)";
    return "";
  }
  void pointAt(sf::Vector2i worldCell, Vec within = {0.5, 0.5}) {
    mPointing = true;
    mPointCell = worldCell;
    mPointWithin = within;
    aimPointer();
  }
  void pointNowhere() { mPointing = false; }
  // The window pixel over the cell's centre with the camera as it is now,
  // set as the window's mouse moves set it.
  void aimPointer() {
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

  // ---- the clock and the watch ----
  // Two clocks: mGameClock counts every frame; mClock, which the moves time
  // themselves by, stands still while the player fights, so that a fight
  // spends none of a move's patience.
  void tick() {
    if (!mFighting && grounded()) {
      const tq::EntityID foe = foeInReach();
      if (foe != tq::InvalidID) fightBack(foe);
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
  void startStepClock() {
    mStepStart = mClock;
    mStepFought = 0.0;
  }
  void traceFrame(std::ostream& out) const {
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
        << (down(tq::IA_PLAYER_MOVE_UP) ? "U" : "") << (mButtonDown ? " button" : "");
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
  static std::string Seconds(double s) {
    std::ostringstream text;
    text.precision(3);
    text << s;
    return text.str();
  }
  void watch() {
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
  bool headUnder() const {
    tq::Entity& e = body();
    return e.has<tq::WorldObject>() && e.get<tq::WorldObject>().headSubmerged;
  }
  // Whether the body is out of breath with its head under: what it loses
  // now it loses drowning.
  bool drowning() const {
    tq::Entity& e = body();
    return headUnder() && e.has<tq::Breather>() && e.get<tq::Breather>().breath <= 0.0f;
  }
  // A line of the trace for each blow or harm the body takes: how much, and
  // drowning or the nearest foe.
  void traceHurt(float lost, float now) const {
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
  bool stuckHurts() const {
    return std::max(mStuckLast, mStuckBefore) + mOptions.frameSeconds >= kStuckSeconds;
  }
  void wait(double seconds) {
    const double until = mClock + seconds;
    while (mClock < until) tick();
  }
  // A story told on arrival (a new game's opening lines) is clicked
  // through as a player does: the left button pressed and let go once a
  // line may be passed.
  void readThroughStory() {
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
  void settle(double seconds = 2.0) {
    releaseAll();
    const double until = mClock + seconds;
    int still = 0;
    while (mClock < until && still < 3) {
      tick();
      const bool resting = (grounded() && std::fabs(vy()) < 0.5) || physics().climbing || physics().submerged;
      still = resting && std::fabs(vx()) < 0.3 ? still + 1 : 0;
    }
  }

  // ---- fighting back ----
  // A hostile creature that comes within kFightReach of the body is fought
  // as a player would: the hardest-hitting hand weapon of the hotbar chosen,
  // the pointer on the creature and the left button held until it falls,
  // draws off or keeps out of a swing. Then the step goes on with the keys,
  // the slot and the pointer it had; the moves' clock stood still meanwhile
  // (tick).

  // A humanoid that is not a villager comes at the player on sight.
  bool isFoe(tq::Entity& e) const {
    if (e.id == player() || !e.valid() || !e.has<tq::AIControl>() || !e.has<tq::Health>()) return false;
    return e.get<tq::Health>().health > 0.0f && !e.get<tq::AIControl>().friendly;
  }
  bool within(tq::Entity& e, double columns, double rows) const {
    const Vec d = e.position - position();
    return std::fabs(d.x) <= columns && std::fabs(d.y) <= rows;
  }
  tq::EntityID foeInReach() const {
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
  tq::EntityID nearestFoe() const {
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
  int weaponSlot() const {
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
  void fightBack(tq::EntityID foe) {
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

  // ---- walking ----
  // One frame's keys toward the world column x's centre: held while the
  // body, let go now, would stop short of it; a wall beside the body at its
  // height is not pushed into while it is in the air.
  void steerToward(double x, bool careful = false) {
    const Vec p = position();
    const double e = x - p.x;
    const double coast = vx() * kCoastSeconds;
    int direction = 0;
    if (e > kColumnTolerance * 0.5 && e - coast > kColumnTolerance * 0.5) direction = 1;
    if (e < -kColumnTolerance * 0.5 && e - coast < -kColumnTolerance * 0.5) direction = -1;
    // (A body on a ladder is not falling: it may press against the wall.)
    if (direction != 0 && !grounded() && !physics().climbing && wallAhead(direction)) direction = 0;
    if (direction != 0 && careful && creepsOnSlope(e)) direction = 0;
    steerKeys(direction);
  }
  // The last stretch of a walk over a slope is gone in taps: the ground's
  // brake takes off speed across only, so a body run up a slope's top leaves
  // the ground there and flies past a lower cell beyond it, and each press
  // down a slope kicks the body along it.
  bool creepsOnSlope(double e) const {
    const sf::Vector2i feet = feetCell();
    const bool onSlope = slopeAt(feet) || slopeAt({feet.x, feet.y - 1});
    return grounded() && onSlope && std::fabs(e) < kCreepCells && std::fabs(vx()) > kTapSpeed;
  }
  // A solid block beside the body at its height; a slope the body lands in
  // (`landing`) is not in the way: the feet ride onto it.
  bool wallAhead(int direction, double reach = 0.15, std::optional<sf::Vector2i> landing = std::nullopt) const {
    const Vec p = position();
    const int column = Floor(p.x + direction * (kHalfWidth + reach));
    const int feet = Floor(p.y + 0.05);
    for (int row = feet; row < feet + kBodyRows; ++row) {
      const sf::Vector2i cell{column, row};
      if (landing && cell == *landing && slopeAt(cell)) continue;
      if (solidAt(cell)) return true;
    }
    return false;
  }
  bool inColumn(int column) const { return std::fabs(position().x - (column + 0.5)) <= kColumnTolerance; }
  // Walks until the body's centre stands in the world column (and has come
  // to rest there). Off an edge on the way, the fall is steered only on the
  // way it goes (see land()), and a body landed within a column of the
  // column ends the walk there.
  // `through`: a stop on the way, not the walk's end: reached once the body
  // crosses the column's middle, with no braking there.
  void walkTo(int column, bool through = false) {
    const int heading = column + 0.5 > position().x ? 1 : -1;
    double best = std::fabs(position().x - (column + 0.5));
    double since = mClock;
    int resting = 0;
    int airborne = 0;
    bool fell = false;
    bool hopped = false;
    bool backed = false;
    double highest = position().y;
    while (resting < 3) {
      const int way = column + 0.5 > position().x ? 1 : -1;
      const std::optional<int> row = rowWalked(way);
      // In water the body is kept up to the row walked along: jump, which
      // swims up, held while the feet are under it. The feet on the face of
      // a slope a row under the row, or coming down onto it, are on the row:
      // the check has the face as the row over it. Standing on a platform in
      // the row (leaves in a flooded canopy) it is there: a jump off it rises
      // on up through the platforms over it.
      const bool onSlopeUnder = row && onSlopeUnderRow(*row);
      if (row) {
        const bool onPlatformInRow = grounded() && feetCell().y >= *row && platformUnderFeet();
        setKey(tq::IA_JUMP, physics().submerged && sinksBelow(*row) && !onSlopeUnder && !onPlatformInRow);
      }
      // A walk up past a ladder climbs it, up held while the feet are under
      // the row.
      // Over the row, a body still held by a ladder it has left behind is
      // let down onto the ground (down at the ground takes it off); on the
      // row it is left be, or up and down would take turns.
      if (row) {
        const bool under = feetCell().y < *row;
        const bool climbing = physics().climbing;
        // On a ladder against a wall the way on, a player climbs over it.
        const bool walled = climbing && !inColumn(column) && wallAhead(way);
        // A ladder beside the body the way on, where the row is higher than
        // the body steps: up takes it where the body touches it.
        const bool ladderAhead = under && !climbing && grounded() && ladderBesideBody(way);
        setKey(tq::IA_PLAYER_MOVE_UP,
               (under && (ladderAtBody() || climbing || ladderOverHead())) || walled || ladderAhead);
        setKey(tq::IA_PLAYER_MOVE_DOWN, (feetCell().y > *row && climbing && !ladderUnderFeet()) ||
                                            (physics().submerged && platformIn(*row) && risesAbove(*row)));
      }
      // Climbing to the row, the body keeps to its ladder until it is there:
      // sideways it would leave the ladder under a cell whose ladder is not
      // yet within its reach and fall. Held by a ceiling, it goes on across.
      const bool keepsToLadder = row && physics().climbing && feetCell().y < *row && vy() >= 0.0 &&
                                 !inColumn(column) && !ladderBesideBody(way);
      if (keepsToLadder) {
        steerKeys(0);
      } else if (through) {
        steerKeys(heading);
      } else if (airborne >= 3) {
        steerInAir(column, mTravel);
      } else {
        steerToward(column + 0.5, true);
      }
      tick();
      airborne = held() ? 0 : airborne + 1;
      if (airborne >= 3) fell = true;
      const double e = std::fabs(position().x - (column + 0.5));
      if (e < best - 0.05) {
        best = e;
        since = mClock;
      }
      const bool rests = airborne == 0 && (grounded() ? std::fabs(vy()) < kRestSpeed : true);
      // A ladder or the water lifts the body to the row walked along: not
      // there while it is under the row and rising.
      const bool lifted = physics().climbing || physics().submerged;
      const bool under = row && lifted && feetCell().y < *row && !onSlopeUnder;
      if (under && position().y > highest + 0.05) {
        highest = position().y;
        since = mClock;
      }
      // In the column, or in its cell at rest, or landed beside it.
      const bool there = !under && (inColumn(column) || (still() && feetCell().x == column) ||
                                    (fell && std::abs(feetCell().x - column) <= 1));
      if (through && !under && (position().x - (column + 0.5)) * heading >= 0.0) break;
      resting = there && rests && std::fabs(vx()) < 0.5 ? resting + 1 : 0;
      // A closed door in the way is opened as a player opens it: the
      // pointer on it and the right button.
      if (!there && mClock - since > kDoorPatience && openDoorAhead(column + 0.5 > position().x ? 1 : -1)) {
        since = mClock;
        best = std::fabs(position().x - (column + 0.5));
        continue;
      }
      // Snagged on the ground (a block's corner can hold the body where the
      // way is open): a player hops on, once a walk.
      if (!there && !hopped && grounded() && mClock - since > kSnagPatience) {
        hopped = true;
        since = mClock;
        tapJump();
        continue;
      }
      // Still held (a ceiling can refuse the hop): a step back the other way
      // and on again, once too.
      if (!there && hopped && !backed && grounded() && mClock - since > kSnagPatience) {
        backed = true;
        since = mClock;
        const int back = column + 0.5 > position().x ? -1 : 1;
        for (const double until = mClock + kSnagBackSeconds; mClock < until;) {
          steerKeys(back);
          tick();
        }
        continue;
      }
      if (!there && mClock - since > kWalkPatience) {
        steerKeys(0);
        throw Stop{Failure::Stuck, feetCell(),
                   "no nearer to column " + std::to_string(toMap({column, 0}).x) + " for " + Seconds(kWalkPatience) +
                       " s"};
      }
    }
    steerKeys(0);
    if (mSwimRow) {
      setKey(tq::IA_JUMP, false);
      setKey(tq::IA_PLAYER_MOVE_UP, false);
      setKey(tq::IA_PLAYER_MOVE_DOWN, false);
    }
    mWet = physics().submerged;
  }

  // The nearest closed door beside the body on the side, at the body's
  // height, clicked open; false when there is none to open.
  bool openDoorAhead(int side) {
    const Vec p = position();
    tq::EntitySystem& entities = *tq::gCore->entitySystem;
    tq::EntityID door = tq::InvalidID;
    Vec at;
    double nearest = kDoorReach;
    for (tq::Interactive& interactive : entities.getComponentArray<tq::Interactive>()) {
      if (interactive.id == tq::InvalidComponentID || interactive.open || interactive.locked) continue;
      if (interactive.kind != static_cast<int>(tq::WOType::Door)) continue;
      if (!entities.has(interactive.entityId)) continue;
      const Vec q = entities.getEntity(interactive.entityId).position;
      const double ahead = (q.x - p.x) * side;
      if (ahead < -0.5 || ahead > nearest || q.y > p.y + 2.0 || q.y < p.y - 3.0) continue;
      nearest = ahead;
      door = interactive.entityId;
      at = q;
    }
    if (door == tq::InvalidID || mOpened.count(door) != 0) return false;
    mOpened.insert(door);
    steerKeys(0);
    pointAt({static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y + 1.0))});
    tick();
    pressButton(sf::Mouse::Right);
    tick();
    releaseButton();
    for (int i = 0; i < kDoorFrames; ++i) tick();
    pointNowhere();
    return true;
  }

  // A body whose centre is over the column while it still stands on the
  // edge it came from: on toward the far side of the column until it drops,
  // then landed.
  void stepOff(sf::Vector2i to, int side) {
    const int row = feetCell().y;
    const double start = mClock;
    // On until the feet leave the row, in taps, so that the body goes over
    // the edge slowly enough to drop into a pit no wider than itself: a
    // body on the very corner of the edge may rest there with its feet
    // sensors clear of it.
    while (feetCell().y >= row && grounded() && mClock - start < kStepOffSeconds) {
      steerKeys(std::fabs(vx()) < kTapSpeed ? side : 0);
      tick();
    }
    land(to, side);
  }
  // One frame's keys in the air toward the column's middle, chosen by
  // looking ahead: the game's air control is plain (a key adds or takes off
  // 1.5 cells a second a physics step, up to the walk's limit; none keeps
  // nine tenths of the speed), so each frame the body's way down is played
  // forward for every "this key for k steps, then none" and the first key of
  // the plan that comes down nearest the middle is pressed. Where the feet
  // come down is where they fall past the landing's row (`row`); a body that
  // never rises to it is steered by where it tops out. Never back against
  // the way of travel once the body is slow: held toward the edge it left, a
  // foot touching that edge's side steps the body back up onto it. The
  // middle aimed at is clear of the lips the body still falls past (see
  // lipClearMiddle): beside a higher block, its lip holds a foot coming down
  // near the block's side.
  void steerInAir(int column, int side, std::optional<int> row = std::nullopt) {
    const int landing = row.value_or(landingRowBelow(column));
    const double aim = column + landingMiddle({column, landing}, std::max(landing, feetCell().y));
    steerKeys(airKey(aim, side, landing));
  }
  int airKey(double target, int side, int row) const {
    const tq::Physics& body = physics();
    double limit = std::fabs(body.walkSpeed * body.moveFactor * 1.2);
    if (body.cobwebContacts > 0) limit *= 0.6;
    const double gravity = kGravity * body.gravityFactor;
    const auto airStep = [limit](double v, int key) {
      if (key != 0) return std::clamp(v + 1.5 * key, -limit, limit);
      return std::fabs(v) < 0.3 ? 0.0 : 0.9 * v;
    };
    // The steps until the feet fall past the row: the keys do not change
    // the way down.
    int steps = 0;
    for (double y = position().y, v = vy(); steps < kAirLookAhead;) {
      ++steps;
      v -= gravity * kPhysicsStep;
      y += v * kPhysicsStep;
      if (v < 0.0 && y <= row) break;
    }
    // Where the centre comes down with the key pressed for the first k steps.
    const auto downAt = [&](int key, int k) {
      double x = position().x;
      double vxNow = vx();
      for (int n = 0; n < steps; ++n) {
        int pressed = n < k ? key : 0;
        if (side != 0 && pressed == -side && vxNow * side <= kTapSpeed) pressed = 0;
        vxNow = airStep(vxNow, pressed);
        x += vxNow * kPhysicsStep;
      }
      return x;
    };
    // A walk key let go of leaves a glide that the game plays on landing (a
    // tap's walk fading out), and beside a step one row up any walk toward
    // the step lifts the body onto it. Coming down over a landing beside
    // such a step, its key is not pressed, and a glide left toward it is
    // taken back by a tap the other way.
    const int step = stepBeside(Floor(target), row);
    const bool besideStep = step != 0 && vy() <= 0.0 && Floor(position().x) == Floor(target) &&
                            position().y < row + 1 + kStepClearance;
    if (besideStep && pendingGlide() == step) return -step;
    int best = 0;
    double bestMiss = std::fabs(downAt(0, 0) - target);
    for (const int key : {-1, 1}) {
      if (side != 0 && key == -side && vx() * side <= kTapSpeed) continue;
      if (besideStep && key == step) continue;
      for (int k = 1; k <= steps; ++k) {
        const double miss = std::fabs(downAt(key, k) - target);
        if (miss < bestMiss - 1e-3) {
          bestMiss = miss;
          best = key;
        }
      }
    }
    return best;
  }
  // The side (1: the right) of a landing on which a block stands a row up
  // from it, a step the game lifts a body walking toward it onto; 0 where
  // there is none or one on each side.
  static int stepBeside(int column, int row) {
    const auto step = [&](int s) { return solidAt({column + s, row}) && !solidAt({column + s, row + 1}); };
    const bool left = step(-1);
    const bool right = step(1);
    return left == right ? 0 : right ? 1 : -1;
  }
  // The way the glide left by the last walk key let go of goes: 0 when none
  // is pending or a walk key is down.
  int pendingGlide() const {
    const tq::Humanoid& h = body().get<tq::Humanoid>();
    if (h.leftPressed || h.rightPressed) return 0;
    return h.rightTapped ? 1 : h.leftTapped ? -1 : 0;
  }
  // Where in the landing's column (from its left edge) a body coming down
  // from row `from` is aimed: over the part of an object's top that holds it
  // (see objectTopIn), else clear of the lips (see lipClearMiddle).
  double landingMiddle(sf::Vector2i to, int from) const {
    if (const std::optional<std::pair<double, double>> top = objectTopIn(to)) return (top->first + top->second) / 2.0;
    return lipClearMiddle(to, from);
  }
  // The stretch of the cell's column (from its left edge) over which a solid
  // object's top, at the cell's floor with no block under the cell, reaches,
  // where it reaches over only part of the column: a chest standing half a
  // cell into it. The feet are round: a body whose middle is past the box's
  // edge slides off it.
  static std::optional<std::pair<double, double>> objectTopIn(sf::Vector2i cell) {
    constexpr double kTopNear = 0.05;
    if (blockAt({cell.x, cell.y - 1}).type != 0 || tq::gCore->entitySystem == nullptr) return std::nullopt;
    double left = 1.0;
    double right = 0.0;
    for (tq::WorldObject& object : tq::gCore->entitySystem->getComponentArray<tq::WorldObject>()) {
      tq::Entity& entity = object.getEntity();
      if (!entity.valid() || !object.inWorld || !entity.has<tq::Physics>()) continue;
      const tq::Physics& physics = entity.get<tq::Physics>();
      if (physics.body == nullptr) continue;
      for (b2Fixture* f = physics.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (tq::FixtureKindOf(f) != tq::FixtureKind::BlockFull) continue;
        const b2AABB& box = f->GetAABB(0);
        if (std::fabs(box.upperBound.y - cell.y) > kTopNear) continue;
        const double from = std::max(0.0, static_cast<double>(box.lowerBound.x) - cell.x);
        const double to = std::min(1.0, static_cast<double>(box.upperBound.x) - cell.x);
        if (to <= from) continue;
        left = std::min(left, from);
        right = std::max(right, to);
      }
    }
    if (right <= left || (left <= 0.0 && right >= 1.0)) return std::nullopt;
    return std::make_pair(left, right);
  }
  // Where in the landing's column (from its left edge) a body falling from
  // row `from` down to the landing comes down clear of the lips on its way.
  // The physics gives a block whose top is open a lip on each side where the
  // next two cells of its row are empty: a platform reaching 0.45 into the
  // first of them, at the block's top, which holds a foot circle whose middle
  // is not a little past its edge. A column with lips on one side is dropped
  // down nearer its other side; with lips on both, down its middle.
  double lipClearMiddle(sf::Vector2i to, int from) const {
    bool left = false;
    bool right = false;
    for (int top = to.y + 1; top <= from; ++top) {
      left = left || lipInto({to.x, top}, 1);
      right = right || lipInto({to.x, top}, -1);
    }
    if (left == right) return 0.5;
    return left ? 0.5 + kLipShift : 0.5 - kLipShift;
  }
  // A lip at the height `cell.y` reaching into the column `cell.x` from the
  // block beside it on the side against `side` (1: from the left).
  static bool lipInto(sf::Vector2i cell, int side) {
    const sf::Vector2i block{cell.x - side, cell.y - 1};
    const auto empty = [](sf::Vector2i c) { return blockAt(c) == tq::Block(); };
    if (!empty({cell.x, cell.y - 1}) || !empty({cell.x + side, cell.y - 1}) || !makesLips(block)) return false;
    const tq::Block above = blockAt({block.x, block.y + 1});
    return above == tq::Block() || tq::GetBlockInfo(above.type, true).isCover;
  }
  // Full blocks, flat platforms and a ladder's top have lips.
  static bool makesLips(sf::Vector2i cell) {
    const tq::Block block = blockAt(cell);
    if (block.type == 0) return false;
    const tq::BlockInfo& info = tq::GetBlockInfo(block.type, true);
    if (info.collision == tq::COLLISION_TYPE_FULL) return info.geometry == tq::GEOMETRY_TYPE_FULL;
    if (info.collision == tq::COLLISION_TYPE_PLATFORM) return !info.isSloped();
    if (info.collision == tq::COLLISION_TYPE_LADDER) {
      const tq::Block above = blockAt({cell.x, cell.y + 1});
      return above.type == 0 || tq::GetBlockInfo(above.type, true).collision != tq::COLLISION_TYPE_LADDER;
    }
    return false;
  }
  // The row a body over the column comes down on: the feet's row over the
  // first solid block under them.
  int landingRowBelow(int column) const {
    const int feet = Floor(position().y);
    for (int row = feet; row > feet - kAirLookAhead; --row) {
      if (solidAt({column, row - 1})) return row;
    }
    return feet - kAirLookAhead;
  }
  // Jump pressed for one frame.
  void tapJump() {
    setKey(tq::IA_JUMP, true);
    tick();
    setKey(tq::IA_JUMP, false);
  }
  // A tapped jump toward the column, steered and braked in the air so as to
  // come down in it.
  void hopInto(sf::Vector2i to) {
    const int side = to.x + 0.5 > position().x ? 1 : -1;
    tapJump();
    const double start = mClock;
    while (grounded() && mClock - start < kTakeOffSeconds) tick();
    land(to, side);
  }
  // Until the body rests again (at most the step's time), steered in the air
  // (see steerInAir). A landing a column off on the row walks into the
  // column.
  void land(sf::Vector2i to, int side) {
    int resting = 0;
    const double aim = to.x + landingMiddle(to, feetCell().y);
    while (resting < 3) {
      if (grounded()) {
        steerKeys(0);
      } else {
        steerKeys(airKey(aim, side, to.y));
      }
      tick();
      const bool rests = (grounded() && std::fabs(vy()) < kRestSpeed) || physics().climbing || physics().submerged ||
                         still();
      resting = rests ? resting + 1 : 0;
    }
    steerKeys(0);
    mWet = mWet || physics().submerged;
    diveTo(to);
    // Back toward the edge it fell from the body is not walked: beside a
    // one-cell step the game steps it up onto the edge again. A column past
    // the target passes (see arrive).
    const int off = feetCell().x - to.x;
    if (feetCell().y == to.y && std::abs(off) == 1 && (side == 0 || off != side)) walkTo(to.x);
  }

  // ---- tools and blocks ----
  tq::Inventory* inventory() const { return body().has<tq::Inventory>() ? &body().get<tq::Inventory>() : nullptr; }
  int hotbarSlots() const {
    const tq::Inventory* inv = inventory();
    return inv == nullptr ? 0 : std::clamp(static_cast<int>(inv->hotbarSize), 0, 8);
  }
  tq::EntityID slotItem(int slot) const {
    tq::Inventory* inv = inventory();
    if (inv == nullptr) return tq::InvalidID;
    const tq::EntityID id = inv->getSlot(slot).item;
    return id != tq::InvalidID && tq::gCore->entitySystem->has(id) ? id : tq::InvalidID;
  }
  // The hotbar slot whose item mines the block fastest by the game's rule
  // (an empty slot is the bare hand); -1 when none mines it.
  int toolFor(std::uint16_t type, bool* mines) const {
    if (mOptions.toolSlot >= 0) {
      *mines = true;
      return mOptions.toolSlot;
    }
    const tq::BlockInfo& info = tq::GetBlockInfo(type, true);
    int best = -1;
    double bestSpeed = -1.0;
    for (int slot = 0; slot < hotbarSlots(); ++slot) {
      const tq::MiningAbility ability = tq::GetMiningAbility(player(), slotItem(slot), info);
      if (!ability.canMine || !ability.canDestroy) continue;
      if (ability.speed > bestSpeed) {
        best = slot;
        bestSpeed = ability.speed;
      }
    }
    *mines = best >= 0;
    return best;
  }
  // The first hotbar stack of a solid block, else of any foreground block.
  int blockSlot() const {
    if (mOptions.blockSlot >= 0) return mOptions.blockSlot;
    int any = -1;
    for (int slot = 0; slot < hotbarSlots(); ++slot) {
      const tq::EntityID id = slotItem(slot);
      if (id == tq::InvalidID) continue;
      const tq::Item& item = tq::gCore->entitySystem->getEntity(id).get<tq::Item>();
      if (item.itemBaseType != static_cast<std::int32_t>(tq::ItemBaseType::Block) || item.isWall || item.count <= 0) {
        continue;
      }
      if (tq::GetBlockInfo(item.blockType, true).collision == tq::COLLISION_TYPE_FULL) return slot;
      if (any < 0) any = slot;
    }
    return any;
  }

  // Near enough to the cell to work on it: by the game's reach rule (the
  // reach window and a way to it clear of blocks), else walked along the
  // row toward the column beside it until it is, or a wall stops the body.
  bool inReach(sf::Vector2i cell) const {
    return tq::IsBlockWithinReach(position(), static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y));
  }
  void approach(sf::Vector2i cell) {
    if (inReach(cell) || !grounded()) return;
    const int side = cell.x + 0.5 > position().x ? 1 : -1;
    const double goal = cell.x - side + 0.5;
    double best = std::fabs(position().x - goal);
    double since = mClock;
    while (!inReach(cell) && !inColumn(cell.x - side) && mClock - since < kApproachPatience) {
      steerToward(goal);
      tick();
      const double e = std::fabs(position().x - goal);
      if (e < best - 0.05) {
        best = e;
        since = mClock;
      }
    }
    steerKeys(0);
    settle(0.5);
  }

  void dig(sf::Vector2i cell) {
    const tq::Block block = blockAt(cell);
    if (block.type == 0) return;  // open already
    const std::string name = tq::GetBlockInfo(block.type, true).name;
    offLadder();
    approach(cell);
    bool mines = false;
    const int tool = toolFor(block.type, &mines);
    // With no tool that mines it, the player swings what is in hand.
    if (tool >= 0) selectSlot(tool);
    aimClearOf(cell);
    pressButton(sf::Mouse::Left);
    const double until = mClock + mOptions.digSeconds;
    bool backInReach = false;
    while (mClock < until && blockAt(cell).type != 0) {
      // Swung at while the body was off the ground (afloat, or bobbing off
      // a floor under water), the block was not walked to, and can be out
      // of reach once the body is down (a glide on landing can step it up
      // onto a block beside): a player walks to it then, once.
      if (!backInReach && grounded() && !inReach(cell)) {
        backInReach = true;
        releaseButton();
        approach(cell);
        aimClearOf(cell);
        pressButton(sf::Mouse::Left);
      }
      tick();
    }
    // What the scene made of the pointer, for the refusal's line.
    std::string aimed;
    if (mScene.mTargetCellSet && toMap(mScene.mTargetCell) != toMap(cell)) {
      aimed += ", the pointer's target " + CellText(toMap(mScene.mTargetCell));
    }
    if (mScene.mHoverEntity != tq::InvalidID && tq::gCore->entitySystem->has(mScene.mHoverEntity)) {
      aimed += ", the pointer over " + std::string(tq::gCore->entitySystem->getEntity(mScene.mHoverEntity).name.view());
    }
    if (!mScene.mTargetHasBlock) aimed += ", no block under the pointer for the scene";
    if (!mScene.mTargetInReach) {
      aimed += ", out of reach";
      if (!tq::IsBlockWithinReach(position(), static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y))) {
        aimed += " (beyond the reach or behind a block)";
      } else if (!grounded()) {
        aimed += " (the body off the ground)";
      } else if (blockAt(cell).locked) {
        aimed += " (an object holds the block)";
      } else if (!tq::IsMouseInWindow()) {
        aimed += " (the pointer off the window at " + std::to_string(tq::gCore->mousePosition.first) + "," +
                 std::to_string(tq::gCore->mousePosition.second) + ")";
        const auto keep = tq::gCore->mousePosition;
        tq::gCore->mousePosition = {static_cast<int>(tq::gRenderHost.windowSize.x) / 2,
                                    static_cast<int>(tq::gRenderHost.windowSize.y) / 2};
        const Vec mid = tq::GetMouseWorldPosition() - Vec(mOptions.worldOffset.x, mOptions.worldOffset.y);
        tq::gCore->mousePosition = keep;
        aimed += " window centre " + std::to_string(mid.x) + "," + std::to_string(mid.y);
      }
    }
    releaseButton();
    pointNowhere();
    if (blockAt(cell).type != 0) {
      const std::string why = (mines ? "held " + Seconds(mOptions.digSeconds) + " s" : "no hotbar tool mines it") + aimed;
      throw Stop{Failure::DigRefused, cell, name + " stayed: " + why};
    }
    tick();
  }

  // The pointer on the cell where no object over it takes the swing (a
  // crystal or a plant on a block's face is hit instead of the block): the
  // middle first, then nearer its corners and edges, as a player moves the
  // mouse off the thing in the way.
  void aimClearOf(sf::Vector2i cell) {
    static constexpr double kSpots[][2] = {{0.5, 0.5},  {0.2, 0.2},  {0.8, 0.2}, {0.2, 0.8}, {0.8, 0.8},
                                           {0.5, 0.12}, {0.5, 0.88}, {0.12, 0.5}, {0.88, 0.5}};
    for (const auto& spot : kSpots) {
      pointAt(cell, {spot[0], spot[1]});
      tick();
      tick();
      const bool over = mScene.mHoverEntity != tq::InvalidID && mScene.mHoverTargetable && !mScene.mHoverPrefersBlock;
      if (!over) return;
    }
    pointAt(cell);
    tick();
  }

  void selectBlock() {
    const int slot = blockSlot();
    if (slot < 0) throw Stop{Failure::BlockRefused, feetCell(), "no block in the hotbar"};
    selectSlot(slot);
  }
  // A right click on the cell; true once a block is in it.
  bool clickPlace(sf::Vector2i cell, double seconds) {
    pointAt(cell);
    tick();
    pressButton(sf::Mouse::Right);
    const double until = mClock + seconds;
    while (mClock < until && blockAt(cell).type == 0) tick();
    releaseButton();
    pointNowhere();
    return blockAt(cell).type != 0;
  }
  void place(sf::Vector2i cell) {
    if (blockAt(cell).type != 0 && !tq::GetBlockInfo(blockAt(cell).type, true).isCover) return;
    selectBlock();
    if (!clickPlace(cell, mOptions.placeSeconds)) throw Stop{Failure::BlockRefused, cell, placeRefusal(cell)};
    tick();
  }
  std::string placeRefusal(sf::Vector2i cell) const {
    if (mScene.mHoverInteractive) return "the click used the object under the pointer";
    if (!tq::IsHumanoidHoldingBlock(player())) return "no block in hand";
    return mScene.mTargetPlaceable && mScene.mTargetInReach ? "the block was not placed" : "the cell was not offered";
  }

  // ---- the moves ----
  void playStep(const RouteStep& step) {
    startStepClock();
    mWet = false;
    mHeldBy.clear();
    if (mOptions.trace != nullptr) *mOptions.trace << "step " << mStep << " begins: " << StepText(step) << "\n";
    mStepLimit = mOptions.stepSeconds + mOptions.digSeconds * static_cast<double>(step.dug.size()) +
                 mOptions.placeSeconds * static_cast<double>(step.placed.size());
    const sf::Vector2i from = toWorld(step.from);
    const sf::Vector2i to = toWorld(step.to);
    const bool walks = step.kind == MoveKind::Walk || step.kind == MoveKind::Fall;
    mTravel = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
    if (!walks) align(from, mStep == 0);
    // A long walk digs on the way, each cell once it is within reach; any
    // other move digs its cells before it starts.
    const bool digsAlong = step.kind == MoveKind::Walk && !step.via.empty() &&
                           (!step.dug.empty() || std::ranges::any_of(LadderRows(step, mOptions.worldOffset),
                                                                     [](bool row) { return row; }));
    if (!digsAlong) {
      for (const sf::Vector2i& cell : step.dug) dig(toWorld(cell));
    }
    if (step.kind != MoveKind::Pillar) {
      for (const sf::Vector2i& cell : step.placed) place(toWorld(cell));
    }
    if (!walks) align(from, mStep == 0);
    // Straight down a column a lip reaches into, from where it is clear.
    if (step.kind == MoveKind::Fall && to.x == from.x && feetCell().x == to.x) {
      const double at = lipClearMiddle(to, feetCell().y);
      if (at != 0.5) centreOn(to.x, at);
    }
    mHighest = position().y;
    switch (step.kind) {
      case MoveKind::Walk:
      case MoveKind::Fall:
        // In water (a step up out of it onto a bank among them) the body
        // swims as it goes.
        if (digsAlong) {
          walkDigging(step);
        } else {
          mSwimRow = to.y;
          for (const sf::Vector2i& cell : step.via) mSwimStops.push_back(toWorld(cell));
          if (!mSwimStops.empty()) mSwimStops.push_back(to);
          walkTo(to.x);
          mSwimRow.reset();
          mSwimStops.clear();
        }
        if (feetCell().y > to.y) stepOff(to, to.x > from.x ? 1 : to.x < from.x ? -1 : 0);
        // Carried onto the far side of a pit (the walk's pull onto the
        // ground ahead takes a body over a gap it would drop into): hopped
        // over it and braked in the air above it.
        for (int hop = 0; hop < kHops && grounded() && feetCell().y > to.y && std::abs(feetCell().x - to.x) <= 2;
             ++hop) {
          hopInto(to);
        }
        break;
      case MoveKind::Jump:
        jump(step, from, to, nullptr);
        break;
      case MoveKind::Pillar: {
        const sf::Vector2i under = step.placed.empty() ? from : toWorld(step.placed.front());
        selectBlock();
        jump(step, from, to, &under);
        break;
      }
      case MoveKind::Climb:
        climbOrSwim(to, to.y > from.y ? tq::IA_PLAYER_MOVE_UP : tq::IA_PLAYER_MOVE_DOWN);
        break;
      case MoveKind::Swim:
        if (to.y < from.y && afloat()) {
          sinkTo(to);
        } else {
          climbOrSwim(to, to.y > from.y ? tq::IA_JUMP : tq::IA_PLAYER_MOVE_DOWN);
        }
        break;
      case MoveKind::Drop:
        drop(to);
        break;
    }
    arrive(step, to);
  }

  // A walk merged from many, digging as it goes: the cells in reach dug
  // (in the route's order), then on to the next column the route stands
  // in, until nothing is left to dig; then on to the end. A cell left at
  // the end is dug from there or refused.
  void walkDigging(const RouteStep& step) {
    std::vector<sf::Vector2i> pending;
    for (const sf::Vector2i& cell : step.dug) pending.push_back(toWorld(cell));
    // With the head under water, only what the way to the next stop needs:
    // the rest is dug from the stops after it, where the head may be out
    // (the breath lasts the route only so).
    std::optional<int> nextColumn;
    const auto digInReach = [&] {
      // The game mines only from the ground: not while a ladder holds the
      // body (the way digs from the cells after it), nor afloat over water
      // (the check digs from a stop on a floor): a block swum within reach
      // is dug once the body is let down onto the floor under it.
      if (physics().climbing) return;
      const int feetX = feetCell().x;
      const auto needed = [&](sf::Vector2i cell) {
        if (!nextColumn || !headUnder()) return true;
        return std::min(feetX, *nextColumn) <= cell.x && cell.x <= std::max(feetX, *nextColumn);
      };
      bool grounding = false;
      for (auto it = pending.begin(); it != pending.end();) {
        if (blockAt(*it).type == 0) {
          it = pending.erase(it);
        } else if (inReach(*it) && needed(*it) && (grounding || (grounding = landsToDig()))) {
          dig(*it);
          it = pending.erase(it);
        } else {
          ++it;
        }
      }
    };
    std::vector<sf::Vector2i> stops;
    for (const sf::Vector2i& cell : step.via) stops.push_back(toWorld(cell));
    stops.push_back(toWorld(step.to));
    // Where the way climbs a ladder a row, the walk goes cell by cell, each
    // row climbed before the next column: a walk straight to its end leaves
    // the ladder sideways.
    const std::vector<bool> climbed = LadderRows(step, mOptions.worldOffset);
    nextColumn = stops.front().x;
    digInReach();
    for (std::size_t i = 0; i < stops.size(); ++i) {
      const std::size_t first = i;
      if (pending.empty()) {
        while (i + 1 < stops.size() && !climbed[i]) ++i;
      }
      const sf::Vector2i at = stops[i];
      mSwimRow = at.y;
      mSwimStops.assign(stops.begin() + static_cast<std::ptrdiff_t>(first),
                        stops.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      // Afloat, the body digs nothing (the game mines only from the
      // ground): it swims on past a stop on the way instead of stopping at
      // each, as a player swims through.
      const bool onward = i + 1 < stops.size() && !climbed[i] &&
                          (stops[i + 1].x - at.x) * (at.x - feetCell().x) > 0;
      walkTo(at.x, afloat() && onward);
      mSwimRow.reset();
      mSwimStops.clear();
      nextColumn = i + 1 < stops.size() ? std::optional<int>(stops[i + 1].x) : std::nullopt;
      digInReach();
    }
    for (const sf::Vector2i& cell : pending) dig(cell);
    if (!pending.empty()) {
      mSwimRow = stops.back().y;
      walkTo(stops.back().x);
      mSwimRow.reset();
    }
  }

  // Onto the start column when the body stands on its row a column off, or
  // on a slope a cell off diagonally (or, before the first step, anywhere
  // on the row: the game's arrival may put the player a few columns from the
  // cell the check arrives in).
  void align(sf::Vector2i from, bool anywhere) {
    const sf::Vector2i feet = feetCell();
    // In the start cell is near enough: walking to its middle from its edge
    // may set off the step-up onto what stands beside it.
    if (feet == from) return;
    if (!grounded()) return;
    const bool slope = slopeAt(feet) || slopeAt(from) || slopeAt({feet.x, feet.y - 1}) || slopeAt({from.x, from.y - 1});
    const bool row = feet.y == from.y && (anywhere || std::abs(feet.x - from.x) <= 1);
    const bool diagonal = slope && std::abs(feet.y - from.y) <= 1 && std::abs(feet.x - from.x) <= 1;
    if (!row && !diagonal) return;
    walkTo(from.x);
  }

  // The arc the check swept a jump's body along: the feet's lift over the
  // take-off after s columns across is a s^2 + b s, through the rise and the
  // landing. Jumps of a column or two are held to it while they rise.
  struct Arc {
    bool tracked = false;
    double rise = 0.0;
    double b = 0.0;
    // How far across the body is on the arc when the feet have lifted so far,
    // rising.
    double across(double lift) const {
      if (lift <= 0.0) return 0.0;
      if (lift >= rise) return 2.0 * rise / b;
      return 2.0 * rise * (1.0 - std::sqrt(1.0 - lift / rise)) / b;
    }
  };
  static Arc ArcOf(const RouteStep& step) {
    Arc arc;
    const int n = std::abs(step.to.x - step.from.x);
    const int dy = step.to.y - step.from.y;
    if (step.kind != MoveKind::Jump || step.straightUp || n == 0 || n > kTrackedSpan || step.rise <= 0.0 ||
        dy >= step.rise) {
      return arc;
    }
    arc.tracked = true;
    arc.rise = step.rise;
    const double q = std::sqrt(std::max(0.0, 1.0 - dy / step.rise));
    arc.b = 2.0 * step.rise * (1.0 + q) / n;
    return arc;
  }

  // A jump from where the body stands: pressed for the boost window when
  // held, for a frame or two when tapped; steered toward the landing column
  // (never into a wall beside it in the air), and, for a pillar, the block
  // placed under the feet once they are clear of its cell.
  void jump(const RouteStep& step, sf::Vector2i from, sf::Vector2i to, const sf::Vector2i* pillar) {
    const double start = mClock;
    const double y0 = position().y;
    const Arc arc = pillar == nullptr ? ArcOf(step) : Arc{};
    bool leftGround = false;
    bool placed = false;
    bool clicking = false;
    bool boostSeen = false;
    int frames = 0;
    // Afloat, jump swims the body up, and the jump itself starts off the
    // water's surface with its whole first push: jump stays down while the
    // feet are under the landing's row, and after the push only while the
    // rise would not carry them over it.
    const bool fromWater = afloat() && pillar == nullptr;
    if (pillar != nullptr) pointAt(*pillar);
    setKey(tq::IA_JUMP, true);
    while (true) {
      const double t = mClock - start;
      // A route's jump says for how many physics steps jump is held, the
      // take-off's among them: after the k-th the jump timer reads k - 1
      // steps, so jump stays down while it reads fewer than the count less
      // one and a half. A pillar, or a jump that does not say, holds the
      // whole boost.
      if (!boostSeen && physics().jumpBoosting) boostSeen = true;
      const bool keep =
          step.holdSteps > 0 && pillar == nullptr
              ? !boostSeen ? t < kTakeOffSeconds : physics().jumpTimer < (step.holdSteps - 1.5) * kPhysicsStep
          : step.held || pillar != nullptr ? t < mOptions.heldJumpSeconds || (leftGround && vy() > 0.0)
                                           : frames < mOptions.tapFrames;
      // Rising far enough over the landing already, above its column (a
      // jump out of water rises higher, a platform lets the body through
      // from below): let go, as a player does, rather than rise on past it.
      const double apex = position().y + std::max(vy(), 0.0) * std::max(vy(), 0.0) / (2.0 * kGravity);
      const bool over = leftGround && pillar == nullptr && apex > to.y + kOverLanding &&
                        std::fabs(position().x - (to.x + 0.5)) < 0.5;
      // Up to a higher landing, a held jump stays down past the route's count while
      // the rise it has would not carry the feet over the landing's row (a
      // take-off low on a slope starts under the row the route counts from),
      // within the boost's window.
      const bool short_ = step.held && to.y > from.y && pillar == nullptr && vy() > 0.0 &&
                          apex < to.y + kOverLanding && t < mOptions.heldJumpSeconds;
      const bool surfacing = !boostSeen ? physics().submerged && position().y < to.y
                                        : vy() > 0.0 && apex < to.y + kOverLanding;
      setKey(tq::IA_JUMP, (fromWater ? surfacing : keep || short_) && !over);
      // Up the face of what stands between first, as a player does: the
      // body is steered across only once nothing solid is beside it at its
      // height; pushed into the face, it would catch on its corner.
      const int way = to.x > from.x ? 1 : to.x < from.x ? -1 : 0;
      const double lift = position().y - y0;
      if (way != 0 && wallAhead(way, kJumpLookAhead, to)) {
        steerKeys(0);
      } else if (!leftGround || (grounded() && vy() <= 0.0)) {
        // A jump of a few columns takes off straight and is steered across
        // in the air: a run-up's speed would carry the body ahead of the arc
        // the check swept, into what it rises past, and on a slope the walk
        // along it takes from the take-off's rise. Rising, it is in the air
        // though a foot brushes a lip it rises past (the physics counts that
        // as ground).
        if (std::abs(to.x - from.x) <= kStraightTakeOffSpan || step.straightUp) {
          steerKeys(0);
        } else {
          steerToward(to.x + 0.5);
        }
      } else if (step.straightUp && lift < to.y - from.y) {
        // Up the column until the feet are over the landing's row.
        steerToward(from.x + 0.5);
      } else if (arc.tracked && vy() > 0.0) {
        // Rising: no further across than the check's arc has the body at the
        // height it will have a step on.
        const double ahead = (position().x - (from.x + 0.5)) * way;
        const double allowed = arc.across(lift + vy() * kPhysicsStep) + kArcSlack;
        const double speed = vx() * way;
        if (ahead > allowed) {
          steerKeys(speed > kTapSpeed ? -way : 0);
        } else if (ahead + speed * kPhysicsStep < allowed) {
          steerKeys(way);
        } else {
          steerKeys(0);
        }
      } else {
        steerInAir(to.x, way, to.y);
      }
      if (pillar != nullptr && !placed) {
        const bool clear = position().y >= pillar->y + 1 + kPillarClearance;
        if (clear && !clicking) {
          pressButton(sf::Mouse::Right);
          clicking = true;
        }
        if (blockAt(*pillar).type != 0 && clicking) {
          releaseButton();
          placed = true;
          pointNowhere();
        }
      }
      tick();
      ++frames;
      mHighest = std::max(mHighest, position().y);
      if (!leftGround && (!grounded() || position().y > y0 + 0.1)) leftGround = true;
      if (!leftGround && mClock - start > kTakeOffSeconds) {
        setKey(tq::IA_JUMP, false);
        throw Stop{Failure::JumpTooLow, feetCell(), "the jump did not leave the ground"};
      }
      if (leftGround && mClock - start > 0.1) {
        const bool landed = (grounded() && std::fabs(vy()) < kRestSpeed) || physics().climbing;
        const bool swimming = physics().submerged && vy() <= 0.0;
        if (landed || swimming) break;
      }
    }
    setKey(tq::IA_JUMP, false);
    if (pillar != nullptr) {
      if (clicking && !placed && blockAt(*pillar).type != 0) placed = true;
      releaseButton();
      pointNowhere();
      if (!placed) {
        throw Stop{Failure::BlockRefused, *pillar,
                   clicking ? placeRefusal(*pillar) : "the feet never rose clear of the cell"};
      }
    }
    // Brought to rest in the landing column when it is on this row, but
    // not by a walk toward a step beside it within it (the game lifts the
    // body onto the step), nor toward the column's middle past the edge of
    // an object's top that holds the body.
    const int toMiddle = to.x + 0.5 > position().x ? 1 : -1;
    const bool intoStep = feetCell().x == to.x && stepBeside(to.x, to.y) == toMiddle;
    const bool onObject = objectTopIn(to).has_value();
    if (feetCell().y == to.y && !inColumn(to.x) && std::abs(feetCell().x - to.x) <= 1 && grounded() && !intoStep &&
        !onObject) {
      walkTo(to.x);
    }
    diveTo(to);
    settle(0.5);
  }
  // Come down into water over a landing on its floor: the water holds the
  // body up, so it swims down to it as a player dives.
  void diveTo(sf::Vector2i to) {
    if (physics().submerged && feetCell().y > to.y && std::abs(feetCell().x - to.x) <= 1) {
      climbOrSwim(to, tq::IA_PLAYER_MOVE_DOWN);
    }
  }

  void climbOrSwim(sf::Vector2i to, int action) {
    const bool up = action != tq::IA_PLAYER_MOVE_DOWN;
    double best = position().y;
    double since = mClock;
    bool hopped = false;
    setKey(action, true);
    while (up ? feetCell().y < to.y : feetCell().y > to.y) {
      if (to.x != feetCell().x) {
        steerToward(to.x + 0.5);
      } else if (!up) {
        // A lip beside the column holds a body sinking past it: nudged clear.
        steerKeys(tapToward(to.x + lipClearMiddle(to, feetCell().y)));
      } else {
        steerKeys(0);
      }
      tick();
      const double y = position().y;
      if (up ? y > best + 0.05 : y < best - 0.05) {
        best = y;
        since = mClock;
      }
      // Standing under a ladder that up alone does not take: a player jumps
      // for it, up held. Once a climb.
      if (up && !hopped && action == tq::IA_PLAYER_MOVE_UP && grounded() && !physics().climbing &&
          mClock - since > kSnagPatience) {
        hopped = true;
        since = mClock;
        tapJump();
        continue;
      }
      if (mClock - since > kWalkPatience) {
        releaseAll();
        throw Stop{Failure::Stuck, feetCell(), std::string(up ? "rose" : "sank") + " no further"};
      }
    }
    // Up a column of water the next row's swim is this one's, jump held on.
    if (action == tq::IA_JUMP && physics().submerged && swimsOn(to, true) && inColumn(to.x)) {
      mWet = true;
      return;
    }
    releaseAll();
    if (to.x != feetCell().x || !inColumn(to.x)) walkTo(to.x);
    mWet = false;
    const double until = mClock + 0.2;
    while (mClock < until) {
      tick();
      mWet = mWet || physics().submerged;
    }
  }

  // Down held and jump tapped on a platform: through it, down to the row. A
  // press the platform held through is pressed again, as a player would,
  // three times in all.
  void drop(sf::Vector2i to) {
    centreOn(to.x, lipClearMiddle(to, feetCell().y));
    const int row = feetCell().y;
    setKey(tq::IA_PLAYER_MOVE_DOWN, true);
    for (int press = 0; press < 3 && feetCell().y >= row && grounded(); ++press) {
      tick();
      setKey(tq::IA_JUMP, true);
      tick();
      tick();
      setKey(tq::IA_JUMP, false);
      for (int i = 0; i < 18 && feetCell().y >= row && grounded(); ++i) tick();
    }
    if (feetCell().y >= row && grounded()) {
      releaseAll();
      throw Stop{Failure::Stuck, feetCell(), "the platform held the body"};
    }
    // Down to the row; a body come to rest above it is a landing missed
    // (arrive says where), and the line names what holds it. Through into
    // open water the body sinks: it stops at the row, as a swimmer does.
    int resting = 0;
    while ((feetCell().y > to.y || !grounded()) && resting < kRestFrames * 10) {
      if (feetCell().y <= to.y && afloat() && openUnder(to)) break;
      tick();
      resting = grounded() && still() ? resting + 1 : 0;
    }
    releaseAll();
    if (afloat() && openUnder(to)) {
      holdRow(to);
    } else {
      settle(1.0);
    }
    if (feetCell().y > to.y) {
      const tq::Block under = blockAt({feetCell().x, feetCell().y - 1});
      mHeldBy = under.type != 0 ? tq::GetBlockInfo(under.type, true).name : "nothing under the feet";
    }
  }

  bool afloat() const { return physics().submerged && !grounded() && !physics().climbing; }
  // On the ground to mine: a body afloat over a floor right under its feet
  // is let down onto it (at most a second); afloat higher, it is not.
  bool landsToDig() {
    if (!afloat()) return true;
    const sf::Vector2i feet = feetCell();
    if (!solidAt({feet.x, feet.y - 1}) && !solidAt(feet)) return false;
    releaseAll();
    const double until = mClock + 1.0;
    while (mClock < until && afloat()) {
      steerKeys(tapToward(feet.x + 0.5));
      tick();
    }
    steerKeys(0);
    return grounded();
  }
  // Nothing under the cell to stand on (a swimmer sinks on past it).
  static bool openUnder(sf::Vector2i cell) {
    const tq::Block block = blockAt({cell.x, cell.y - 1});
    return block.type == 0 || tq::GetBlockInfo(block.type, true).collision == tq::COLLISION_TYPE_NONE;
  }
  // Whether the route's next step swims on the same way up or down the same
  // column: the body swims on through the row instead of stopping in it.
  bool swimsOn(sf::Vector2i to, bool up) const {
    const std::size_t next = static_cast<std::size_t>(mStep) + 1;
    if (mStep < 0 || next >= mRoute.steps.size()) return false;
    const RouteStep& step = mRoute.steps[next];
    return step.kind == MoveKind::Swim && toWorld(step.from) == to && step.to.x == step.from.x &&
           (step.to.y > step.from.y) == up && step.dug.empty() && step.placed.empty();
  }
  // Down through open water to the row: the body sinks of itself (the
  // water's lift is less than its weight), so jump is let go, and swum
  // against once the row is reached unless the way goes on down.
  void sinkTo(sf::Vector2i to) {
    releaseAll();
    double best = position().y;
    double since = mClock;
    while (feetCell().y > to.y) {
      if (to.x != feetCell().x) {
        steerToward(to.x + 0.5);
      } else {
        steerKeys(tapToward(to.x + lipClearMiddle(to, feetCell().y)));
      }
      tick();
      if (position().y < best - 0.05) {
        best = position().y;
        since = mClock;
      }
      if (mClock - since > kWalkPatience) {
        releaseAll();
        throw Stop{Failure::Stuck, feetCell(), "sank no further"};
      }
    }
    releaseAll();
    mWet = true;
    if (!swimsOn(to, false)) holdRow(to);
  }
  // The feet held in the row (and steered to the column) while the body
  // swims: jump held while the sinking would carry them under it, until the
  // body is about at rest there; at most a second.
  void holdRow(sf::Vector2i to) {
    const double until = mClock + 1.0;
    while (mClock < until && afloat()) {
      const bool low = sinksBelow(to.y);
      if (feetCell() == to && !low && std::fabs(vy()) < 1.0) break;
      setKey(tq::IA_JUMP, low);
      setKey(tq::IA_PLAYER_MOVE_DOWN, platformIn(to.y) && risesAbove(to.y));
      steerToward(to.x + 0.5);
      tick();
    }
    releaseAll();
    mWet = true;
  }

  // Swum toward the cell while the body is in water: down held while above
  // its row, jump while below, steered to its column; at most a few seconds.
  void swimTo(sf::Vector2i to) {
    const double until = mClock + kSwimBackSeconds;
    while (mClock < until && physics().submerged && feetCell() != to) {
      setKey(tq::IA_PLAYER_MOVE_DOWN, risesAbove(to.y));
      setKey(tq::IA_JUMP, sinksBelow(to.y));
      steerToward(to.x + 0.5);
      tick();
    }
    releaseAll();
    settle(0.5);
  }

  // A swimmer holds a row as a player does: swims up, or down, before the
  // way the body moves carries its feet out of the row, not once they are.
  double feetAhead() const { return position().y + vy() * kSwimLookAhead; }
  // The row a walk keeps the body up to. In water it is the row of the
  // route's next stop, the last of its column: a way under a low ceiling
  // is swum along under it, not up at the end's row against the ceiling.
  // The stop is the nearest the way goes: a body carried past the end and
  // heading back keeps to the end's row, not the row of the walk's first
  // stop behind it. A slope's cell is swum into from above: its top row is
  // held until the body is over its column, as afloat the feet do not ride
  // up its high side, a wall a row high.
  std::optional<int> rowWalked(int way) const {
    if (!mSwimRow || mSwimStops.empty() || !physics().submerged) return mSwimRow;
    const int column = feetCell().x;
    std::size_t k = mSwimStops.size();
    int nearest = 0;
    for (std::size_t i = 0; i < mSwimStops.size(); ++i) {
      const int ahead = (mSwimStops[i].x - column) * way;
      if (ahead < 0 || (k < mSwimStops.size() && ahead >= nearest)) continue;
      k = i;
      nearest = ahead;
    }
    if (k == mSwimStops.size()) return mSwimRow;
    while (k + 1 < mSwimStops.size() && mSwimStops[k + 1].x == mSwimStops[k].x) ++k;
    const sf::Vector2i stop = mSwimStops[k];
    return slopeAt(stop) && stop.x != column ? stop.y + 1 : stop.y;
  }
  // A slope in the feet's column a row under the row, the feet in its cell
  // or in the row's over it.
  bool onSlopeUnderRow(int row) const {
    const sf::Vector2i feet = feetCell();
    return (feet.y == row - 1 || feet.y == row) && slopeAt({feet.x, row - 1});
  }
  // In a platform's own cell the feet keep under its box (the cell's top
  // 0.4): risen into it slowly the platform lifts the body onto its top, and
  // a stroke while the feet brush it is a jump off the ground.
  bool sinksBelow(int row) const { return feetAhead() < row + (platformIn(row) ? 0.0 : 0.15); }
  bool risesAbove(int row) const { return feetAhead() > row + (platformIn(row) ? 0.3 : 0.85); }
  bool platformIn(int row) const {
    const tq::Block block = blockAt({feetCell().x, row});
    if (block.type == 0) return false;
    const int collision = tq::GetBlockInfo(block.type, true).collision;
    return collision == tq::COLLISION_TYPE_PLATFORM || collision == tq::COLLISION_TYPE_STACKABLE;
  }

  // The body nudged, in taps, to the middle of the column: a drop into a
  // hole the body's width goes down it only from there, not from its edge.
  // A tap's key toward world x, held only while the body is slow and off
  // centre by more than kCentred: the way a body is nudged onto a point.
  int tapToward(double x) const {
    const double e = x - position().x;
    return std::fabs(vx()) < kTapSpeed && std::fabs(e) >= kCentred ? (e > 0 ? 1 : -1) : 0;
  }
  void centreOn(int column, double at = 0.5) {
    const double until = mClock + kCentreSeconds;
    while (mClock < until && grounded()) {
      if (std::fabs(column + at - position().x) < kCentred && std::fabs(vx()) < kTapSpeed) break;
      steerKeys(tapToward(column + at));
      tick();
    }
    steerKeys(0);
    settle(0.3);
  }

  // Where the move ended against its target (see the header's rule).
  void arrive(const RouteStep& step, sf::Vector2i to) {
    // Water let in on the way (a dug floor under a lake floods the tunnel)
    // floats the body off the route: it swims back to the cell.
    if (physics().submerged && feetCell() != to) swimTo(to);
    const sf::Vector2i feet = feetCell();
    if (feet.y == to.y && std::abs(feet.x - to.x) <= 1) return;
    // The water bobs a floating body a row up and down.
    const bool wades = step.kind == MoveKind::Walk || step.kind == MoveKind::Fall || step.kind == MoveKind::Swim;
    if (wades && mWet && std::abs(feet.y - to.y) <= 1 && std::abs(feet.x - to.x) <= 1) return;
    // Along a slope the feet's cell steps a row with each column.
    const bool slope = slopeAt(feet) || slopeAt(to) || slopeAt({feet.x, feet.y - 1}) || slopeAt({to.x, to.y - 1});
    if (slope && std::abs(feet.y - to.y) <= 1 && std::abs(feet.x - to.x) <= 1) return;
    const bool rising = step.kind == MoveKind::Jump || step.kind == MoveKind::Pillar;
    const double highestRow = std::floor(mHighest + 0.02);
    if (rising && to.y > toWorld(step.from).y && highestRow < to.y) {
      throw Stop{Failure::JumpTooLow, feet,
                 "the feet rose to row " + std::to_string(static_cast<int>(highestRow) - mOptions.worldOffset.y) +
                     ", the landing is row " + std::to_string(step.to.y)};
    }
    throw Stop{Failure::LandingMissed, feet,
               "ended at " + CellText(toMap(feet)) + ", not " + CellText(step.to) +
                   (mHeldBy.empty() ? std::string() : ", held by " + mHeldBy)};
  }

  // Whether the feet stand where the route has them at `cell`, by arrive's
  // rule: on its row a column off at most, or a cell off along a slope.
  bool standsAt(sf::Vector2i feet, sf::Vector2i cell) const {
    if (feet.y == cell.y && std::abs(feet.x - cell.x) <= 1) return true;
    const bool slope =
        slopeAt(feet) || slopeAt(cell) || slopeAt({feet.x, feet.y - 1}) || slopeAt({cell.x, cell.y - 1});
    return slope && std::abs(feet.y - cell.y) <= 1 && std::abs(feet.x - cell.x) <= 1;
  }
  // The step to go on with after a move ended off its landing, resting: the
  // one after a later step (or this one: the body came to rest on it at
  // last) whose landing the feet stand on, else an earlier
  // (or this) step that starts there; none when the body is off the route.
  // A later landing counts only when the steps passed over left nothing to
  // dig or place: a landing a column off, skipped to, leaves the wall its
  // step digs standing in the next step's way.
  std::optional<std::size_t> rejoinAt(std::size_t failed) {
    if (!alive()) return std::nullopt;
    settle(1.0);
    const sf::Vector2i feet = feetCell();
    for (std::size_t j = mRoute.steps.size(); j-- > failed;) {
      if (!standsAt(feet, toWorld(mRoute.steps[j].to))) continue;
      bool undone = false;
      for (std::size_t k = failed + 1; k <= j && !undone; ++k) undone = workLeft(mRoute.steps[k]);
      if (!undone) return j + 1;
    }
    for (std::size_t j = failed + 1; j-- > 0;) {
      if (standsAt(feet, toWorld(mRoute.steps[j].from))) return j;
    }
    return std::nullopt;
  }

  // A cell the step digs still standing, or one it places still open.
  bool workLeft(const RouteStep& step) const {
    for (const sf::Vector2i& cell : step.dug) {
      if (blockAt(toWorld(cell)).type != 0) return true;
    }
    for (const sf::Vector2i& cell : step.placed) {
      if (blockAt(toWorld(cell)).type == 0) return true;
    }
    return false;
  }

  // At the end: within use range of the goal, or on the route's end. A
  // last move that ended a column off the route's end, out of the goal's
  // range, walks onto the end first, as a player steps up to what they use.
  void finish() {
    if (mOptions.goal) {
      const sf::Vector2i goal = *mOptions.goal;
      const auto inRange = [&] {
        const sf::Vector2i feet = toMap(feetCell());
        return std::abs(feet.x - goal.x) <= kUseColumns && std::abs(feet.y - goal.y) <= kUseRows;
      };
      if (inRange()) return;
      align(toWorld(mRoute.end), false);
      if (inRange()) return;
      throw Stop{Failure::LandingMissed, feetCell(), "out of use range of the goal at " + CellText(goal)};
    }
    const sf::Vector2i feet = toMap(feetCell());
    const sf::Vector2i end = mRoute.end;
    if (feet.y == end.y && std::abs(feet.x - end.x) <= 1) return;
    throw Stop{Failure::LandingMissed, feetCell(), "ended away from the route's end " + CellText(end)};
  }

  tq::RegionScene& mScene;
  const Route& mRoute;
  PlayOptions mOptions;
  const std::function<void()>& mFrame;
  std::shared_ptr<std::vector<int>> mHeld;  // the keys down, as the key reader answers
  std::set<tq::EntityID> mOpened;  // the doors clicked open on the way
  bool mPointing = false;
  sf::Vector2i mPointCell{0, 0};
  Vec mPointWithin{0.5, 0.5};  // the point in the cell, from its lower left corner
  sf::Vector2i mPixel{0, 0};
  bool mButtonDown = false;
  bool mFighting = false;
  sf::Mouse::Button mButton = sf::Mouse::Left;
  double mClock = 0.0;      // the moves' clock: stands still in a fight
  double mGameClock = 0.0;  // every frame's time
  double mStepFought = 0.0;  // the fighting time of the step
  std::map<tq::EntityID, double> mLeftFoes;  // foes left, until when
  int mFrames = 0;
  int mStep = -1;
  double mStepStart = 0.0;
  double mStepLimit = 0.0;
  float mLastHealth = 0.0f;
  float mHealthLost = 0.0f;
  float mDrownedHealth = 0.0f;  // of it, lost drowning
  float mStartHealth = 0.0f;  // at the play's start (a retake's body may be hurt)
  float mFullHealth = 0.0f;
  float mStuckLast = 0.0f;    // the stuck check's timer at the last frame's watch
  float mStuckBefore = 0.0f;  // and at the frame before
  sf::Vector2i mLastFeet{0, 0};
  double mHighest = 0.0;
  int mTravel = 0;  // the step's way along the row: -1, 0 or 1
  std::optional<int> mSwimRow;  // a walk's row: in water, jump is held while the feet are under it
  std::vector<sf::Vector2i> mSwimStops;  // the route's stops a walk goes straight past, its end last
  bool mWet = false;        // the body was in water at the end of the step's move
  std::string mHeldBy;      // what held a drop above its row
};

}  // namespace

const char* FailureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "none";
    case Failure::JumpTooLow:
      return "jump too low";
    case Failure::LandingMissed:
      return "landing missed";
    case Failure::DigRefused:
      return "dig refused";
    case Failure::BlockRefused:
      return "block refused";
    case Failure::Buried:
      return "buried";
    case Failure::Hurt:
      return "hurt";
    case Failure::Killed:
      return "killed";
    case Failure::Stuck:
      return "stuck";
    case Failure::UseRefused:
      return "use refused";
  }
  return "?";
}

std::string DescribeResult(const PlayResult& result, const Route& route) {
  std::ostringstream text;
  text.precision(3);
  if (result.reached) {
    text << "reached in " << result.gameSeconds << " s";
    return text.str();
  }
  text << "step " << result.step;
  if (result.step >= 0 && result.step < static_cast<int>(route.steps.size())) {
    text << " (" << StepText(route.steps[static_cast<std::size_t>(result.step)]) << ")";
  }
  text << " at " << CellText(result.cell) << ": " << FailureName(result.failure);
  if (!result.detail.empty()) text << ": " << result.detail;
  text << " (" << result.gameSeconds << " s)";
  return text.str();
}

PlayResult PlayRoute(tq::RegionScene& scene, const Route& route, const PlayOptions& options,
                     const std::function<void()>& frame) {
  Driver driver(scene, route, options, frame);
  return driver.play();
}

}  // namespace velmora::autoplay
