#pragma once
// The autoplayer's driver, private to tools/autoplay/: one play of a route
// and the body state its moves share (the scene, the route, the options, the
// keys held, the pointer, the clocks, the health watch). Each move lives in a
// file of its own; a move stops the play by throwing a Stop.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Mouse.hpp>

#include "autoplay.h"
#include "route.h"
#include "tq/common/strongalias.h"

namespace sf {
class Event;
}

namespace tq {
struct Block;
struct ExitState;
class Entity;
struct Inventory;
struct Physics;
class RegionScene;
namespace gui {
class CraftGrid;
class InGameGUI;
}  // namespace gui
}  // namespace tq

namespace velmora::autoplay::detail {

using reach::MoveKind;
using reach::Route;
using reach::RouteStep;
using Vec = sf::Vector2<double>;

// The body's half width, and how high it stands, in cells.
constexpr double kHalfWidth = 0.4;
constexpr int kBodyRows = 3;
constexpr double kBodyHeight = 2.8;

// A grounded body falls no faster than this (cells a second) at rest: a
// foot sensor brushing a corner on the way down reads ground too.
constexpr double kRestSpeed = 0.5;

// A drop centres the body within this of its column's middle, taking at
// most these seconds.
constexpr double kCentred = 0.1;
constexpr double kCentreSeconds = 1.5;

// A body slower than this (cells a second) is tapped on, not held: a step
// off an edge in taps, the air's brake let go.
constexpr double kTapSpeed = 0.5;

// No progress toward a walk's column for this long is being stuck.
constexpr double kWalkPatience = 2.0;

// Seconds a walk is held on the ground with no way made before a hop.
constexpr double kSnagPatience = 1.0;

inline std::string CellText(sf::Vector2i cell) { return std::to_string(cell.x) + "," + std::to_string(cell.y); }

inline std::string StepText(const RouteStep& step) {
  std::string text = reach::MoveKindName(step.kind);
  if (step.kind == MoveKind::Jump) text += step.held ? " held" : " tapped";
  text += " " + CellText(step.from) + " -> " + CellText(step.to);
  return text;
}

// A play stops with this, thrown from wherever it is found out.
struct Stop {
  Failure failure = Failure::None;
  sf::Vector2i cell{0, 0};  // world cell
  std::string detail;
};

inline int Floor(double v) { return static_cast<int>(std::floor(v)); }

class Driver {
 public:
  Driver(tq::RegionScene& scene, const Route& route, const PlayOptions& options, const std::function<void()>& frame);

  PlayResult play();

 private:
  // ---- driver.cpp: the cells, and the body as the player sees it ----
  sf::Vector2i toWorld(sf::Vector2i map) const;
  sf::Vector2i toMap(sf::Vector2i world) const;
  static tq::Block blockAt(sf::Vector2i cell);
  static bool solidAt(sf::Vector2i cell);
  tq::EntityID player() const;
  bool alive() const;
  tq::Entity& body() const;
  const tq::Physics& physics() const;
  Vec position() const;
  double vx() const;
  double vy() const;
  bool grounded() const;
  bool still() const;
  bool held() const;
  float health() const;
  sf::Vector2i feetCell() const;
  bool ladderAtBody() const;
  bool ladderOverHead() const;
  bool ladderUnderFeet() const;
  bool platformUnderFeet() const;
  bool ladderBesideBody(int side) const;
  static std::vector<bool> LadderRows(const RouteStep& step, sf::Vector2i offset);
  static bool LadderInBodyAt(sf::Vector2i feet);
  static bool LadderAt(sf::Vector2i cell);
  static bool slopeAt(sf::Vector2i cell);

  // ---- driver.cpp: a player's input (keys, buttons, the hotbar, the pointer) ----
  int key(int action) const;
  void setKey(int action, bool down);
  void releaseAll();
  void steerKeys(int direction);
  static sf::Event Button(sf::Mouse::Button button, bool pressed);
  void pressButton(sf::Mouse::Button button);
  void releaseButton();
  void selectSlot(int slot);
  std::string whyNoInput();
  void pointAt(sf::Vector2i worldCell, Vec within = {0.5, 0.5});
  void pointNowhere();
  void aimPointer();

  // ---- driver.cpp: the clock, the watch, settling and the story on arrival ----
  void tick();
  void startStepClock();
  void traceFrame(std::ostream& out) const;
  static std::string Seconds(double s);
  void watch();
  bool headUnder() const;
  bool drowning() const;
  void traceHurt(float lost, float now) const;
  bool stuckHurts() const;
  void wait(double seconds);
  void readThroughStory();
  void settle(double seconds = 2.0);

  // ---- fight.cpp: fighting back ----
  bool isFoe(tq::Entity& e) const;
  bool within(tq::Entity& e, double columns, double rows) const;
  tq::EntityID foeInReach() const;
  tq::EntityID nearestFoe() const;
  int weaponSlot() const;
  bool groundToward(int way) const;
  bool mayStep(int way, double from) const;
  int fightWay(tq::Entity& foe, double from, int approach) const;
  void fightBack(tq::EntityID foe);
  std::string offsetText(tq::EntityID id) const;
  // The pointer on a creature's middle and the left button held: a swing.
  void strikeAt(Vec feet);
  // The keys, pointer and button a move holds, kept over what breaks into
  // it (a fight, a meal) and given back after.
  struct HeldInput {
    std::vector<int> keys;
    bool pointing = false;
    sf::Vector2i pointCell;
    Vec pointWithin;
    bool button = false;
    sf::Mouse::Button which = sf::Mouse::Left;
  };
  HeldInput heldInput() const;
  void restoreInput(const HeldInput& held);
  double foodHeal(tq::EntityID item) const;
  bool pressUseFood();
  void healUp(bool urgent);

  // ---- walk.cpp: walking ----
  void steerToward(double x, bool careful = false);
  bool creepsOnSlope(double e) const;
  bool wallAhead(int direction, double reach = 0.15, std::optional<sf::Vector2i> landing = std::nullopt) const;
  bool inColumn(int column) const;
  void walkTo(int column, bool through = false);
  bool openDoorAhead(int side);
  void stepOff(sf::Vector2i to, int side);
  void walkDigging(const RouteStep& step);
  void align(sf::Vector2i from, bool anywhere);
  bool standingWayTo(sf::Vector2i cell) const;
  int tapToward(double x) const;
  void centreOn(int column, double at = 0.5);

  // ---- jump.cpp: jumps, the air and landings ----
  void steerInAir(int column, int side, std::optional<int> row = std::nullopt);
  int airSteer(int column, int side, std::optional<int> row) const;
  int airKey(double target, int side, int row) const;
  static int stepBeside(int column, int row);
  int pendingGlide() const;
  double landingMiddle(sf::Vector2i to, int from) const;
  static std::optional<std::pair<double, double>> objectTopIn(sf::Vector2i cell);
  double lipClearMiddle(sf::Vector2i to, int from) const;
  static bool lipInto(sf::Vector2i cell, int side);
  static bool makesLips(sf::Vector2i cell);
  int landingRowBelow(int column) const;
  void tapJump();
  void hopInto(sf::Vector2i to);
  void land(sf::Vector2i to, int side);
  void jump(const RouteStep& step, sf::Vector2i from, sf::Vector2i to, const sf::Vector2i* pillar);

  // ---- swim.cpp: ladders, water and drops ----
  void offLadder();
  void diveTo(sf::Vector2i to);
  void climbOrSwim(sf::Vector2i to, int action);
  void drop(sf::Vector2i to);
  bool afloat() const;
  bool landsToDig();
  static bool openUnder(sf::Vector2i cell);
  bool swimsOn(sf::Vector2i to, bool up) const;
  void sinkTo(sf::Vector2i to);
  void holdRow(sf::Vector2i to);
  void swimTo(sf::Vector2i to);
  double feetAhead() const;
  std::optional<int> rowWalked(int way) const;
  bool onSlopeUnderRow(int row) const;
  bool sinksBelow(int row) const;
  bool risesAbove(int row) const;
  bool platformIn(int row) const;

  // ---- dig.cpp: tools, blocks, digging and placing ----
  tq::Inventory* inventory() const;
  int hotbarSlots() const;
  tq::EntityID slotItem(int slot) const;
  int toolFor(std::uint16_t type, bool* mines) const;
  int blockSlot() const;
  bool inReach(sf::Vector2i cell) const;
  void approach(sf::Vector2i cell);
  void dig(sf::Vector2i cell);
  void aimClearOf(sf::Vector2i cell);
  void selectBlock();
  bool clickPlace(sf::Vector2i cell, double seconds);
  void place(sf::Vector2i cell);
  std::string placeRefusal(sf::Vector2i cell) const;

  // ---- step.cpp: a step of the route ----
  void playStep(const RouteStep& step);
  void arrive(const RouteStep& step, sf::Vector2i to);

  // ---- finish.cpp: the end of the route, and rejoining it ----
  bool standsAt(sf::Vector2i feet, sf::Vector2i cell) const;
  std::optional<std::size_t> rejoinAt(std::size_t failed);
  bool workLeft(const RouteStep& step) const;
  void finish();

  // ---- use.cpp: the goal used at the route's end ----
  std::string useGoal();
  tq::EntityID goalObject(const reach::Goal& goal) const;
  bool hoverOn(tq::EntityID object) const;
  bool blockTakesPress() const;
  tq::gui::InGameGUI& gui() const;
  void rightPressOn(tq::EntityID object);
  void waitFor(const std::function<bool()>& answered, double seconds);
  bool screenOpen() const;
  void openScreenOn(tq::EntityID object, int panelMode);
  void pressInventoryKey();
  void openScreen();
  void closeScreen();
  void clickAt(sf::Vector2f pixel, bool shift);
  sf::Vector2f slotPixel(int slot);
  int slotHolding(const std::string& itemName) const;
  int carried(const std::string& itemName) const;
  std::string bagState() const;
  void putIntoSlot(const std::string& itemName, int cell);
  std::string useDoor(const reach::Goal& goal);
  // The game's exit once it has left the region (the region's frames no
  // longer run); none while it plays the region.
  const tq::ExitState* exitTaken() const;
  // Said of a door goal the game has already left the region by (taken on
  // the way: a press in a fight beside it), else empty.
  std::string doorTakenOnTheWay(const reach::Goal& goal);
  bool leftBy(tq::EntityID door) const;
  std::string emptyChest(const reach::Goal& goal);
  std::string openStation(const reach::Goal& goal);
  tq::EntityID bearerOf(const std::string& itemName) const;
  void takeKeyFromBearer(const std::string& key);
  std::string findStone(const reach::Goal& goal);
  std::string fillMachine(const reach::Goal& goal);

  // ---- craft.cpp: digging for drops, crafting and placing at the end ----
  std::string digBlock(const reach::Goal& goal);
  tq::EntityID looseItemNear(Vec around, const std::string& itemName) const;
  void takeUpLoose(Vec around, const std::string& itemName);
  int freePickupSlots() const;
  bool bagFull() const { return freePickupSlots() == 0; }
  int junkSlot() const;
  void makeRoom(Vec away);
  void keepRoom(Vec away, int slots);
  void craftIn(tq::gui::CraftGrid& grid, std::vector<std::string>& crafted);
  void craftAtToolkit(std::vector<std::string>& crafted);
  int toHotbar(const std::string& itemName);
  void placeItem(const std::string& itemName);

  // ---- the state the moves share ----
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
  std::map<tq::EntityID, float> mUnhurtFoes;  // of them, those no blow reached: the health lost when left
  double mNextMeal = 0.0;  // the game clock before which no meal is looked for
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
  bool mEnded = false;      // the machine filled and the game's ending played
  std::vector<std::string> mCrafted;  // the items the game made of those to craft
};

}  // namespace velmora::autoplay::detail
