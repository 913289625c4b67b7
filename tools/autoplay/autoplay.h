#pragma once
// The autoplayer: plays a route of the reach check in the running game as a
// player does, with nothing but a player's input. Keys are held through the
// input manager's key reader (the movement and jump actions' keys), the
// hotbar slot is chosen with the 1 to 8 keys and the mouse buttons are
// pressed as the window's events to the region scene, the pointer is kept on
// a cell through the window's mouse position as the camera follows the
// player. It never moves the body, sets a velocity or edits the world: what
// happens is the game's own physics, controllers, creatures and fluids.
//
// Each step: the listed cells are dug (a hotbar tool that breaks the block
// is chosen by the game's mining rule, the pointer put on the cell and the
// left button held until the cell is open or a time-out), the listed blocks
// placed (a hotbar block chosen, the pointer on the cell, a right click),
// then the move is made: a walk holds the direction and lets go early enough
// to stop in the target column (taps take up the rest, and its last stretch
// over a slope), a jump presses jump for the whole boost window when held or
// for a frame or two when tapped and steers toward the landing column, a
// climb holds up or down on the ladder, a swim holds jump or down, a drop
// holds down and taps jump on the platform, a fall walks off the edge (or
// waits, through a dug floor), and a pillar jumps and places the block under
// the feet once they are above it.
//
// Where a move ends: in the step's target cell, or on its row one column
// beside it (on a slope, where the feet's cell steps a row with each column,
// a diagonal neighbour too). Every move starts by walking onto its own start
// column when the body stands on that row a column off, or up to three
// off over ground it stands on all the way, as a creature's blow leaves it
// (a walk or a fall simply walks on to its target), so a landing a column
// short costs a step, not the route. A body on another row, or further
// off, is a miss. The feet
// stand in a slope's cell, as the reach check has them, when the body rests
// on the slope's high side up to half a cell over the cell. Before the first
// step the body walks along its row to the route's start from wherever the
// game's arrival put it.
//
// A hostile creature (a humanoid that is no villager) that comes within six
// columns and three rows of the body on the ground is fought, as a player
// would: the step's keys let go, the hotbar's hand weapon with the most
// damage a second chosen, the pointer on the creature and the left button
// held until it falls, draws off or 20 s pass. One on the body's row that
// keeps further off than a swing (a spear, a long blade) is stepped up to
// over standing ground, at most four columns, and the body walks back once
// the fight is over. One that keeps out of a swing's reach for 3 s is left
// for 10 s unless it comes within a swing; one within a swing that loses no
// health for 4 s (no blow reaches it: under the floor, behind a block) is
// left for 60 s unless the player is hurt meanwhile. Then the step goes on
// as it was: a fight stops the clock the step's patience is counted by, for
// 40 s of fighting in a step at most. A hurt player eats the quick slot's food with
// the use-food key (the game fills the slot again from the bag) while what
// it heals fits into the health lost, at rest or after a fight, and any of
// it in a fight once the health is low.
//
// The watch, every frame: health lost while the body's heart sensor touches
// a block (or the stuck check's timer runs) is burial, and so is a death the
// health system names as one; any other death is a kill; other health lost
// (a fall, a creature) is counted, and stops the play only when asked.
//
// The route's cells are the region map's; the live world's cell is the
// map's plus the generator's frame (tq::kWorldFrame) on both axes.
//
// The scene must be running (entered, past the arrival), its camera sized by
// the render host's window size, and the caller's frame must run one game
// frame (a test game's frame, or the game's own loop body). The key reader is
// left reading nothing held when the play ends.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "reach.h"
#include "route.h"
#include "tq/common/strongalias.h"

namespace tq {
class RegionScene;
}

namespace velmora::autoplay {

// Why a play stopped short of the goal.
enum class Failure : std::uint8_t {
  None,
  JumpTooLow,     // the jump never rose to the landing row (or did not start)
  LandingMissed,  // a move ended on another row or too far from its column
  DigRefused,     // the block stayed under the held button
  BlockRefused,   // the right click placed no block
  Buried,         // the body took the stuck damage of a block it is inside
  Hurt,           // health lost (a failure only when the options ask)
  Killed,         // the player died
  Stuck,          // no progress within the step's time limit
  UseRefused,     // at the goal, the game did not answer its use
};
const char* FailureName(Failure failure);

struct PlayOptions {
  float frameSeconds = 1.0f / 60.0f;  // the length of the caller's frame: the play's clock counts it
  double stepSeconds = 15.0;          // the time limit of one step, digging and placing included
  double digSeconds = 8.0;            // the longest the button is held on one cell
  double placeSeconds = 1.0;          // the longest a right click waits for its block
  int tapFrames = 1;                  // frames a tapped jump is held
  double heldJumpSeconds = 0.35;      // a held jump's hold: the whole boost window (0.3 s) and a little
  // Hotbar slots (0 to 7) of the digging tool and the block to place; -1: the
  // driver finds them (the tool by the game's mining rule for each block, the
  // block as the first hotbar stack of a solid block).
  int toolSlot = -1;
  int blockSlot = -1;
  bool failWhenHurt = false;
  // The goal's anchor cell (the map's): the play is over when the feet are
  // within use range of it. Without one, the feet must reach the route's end.
  std::optional<sf::Vector2i> goal;
  // The goal to use at the route's end, as a player uses it (its anchor is
  // the map's cell, and it is the goal the play ends by): a door pressed with
  // the right button (a locked one given its key from the bag through its
  // slot first), a chest opened and emptied into the bag, a station opened,
  // a moonstone walked into, the moon machine given the stones in the bag.
  // The play is done only when the game answers: the way out taken toward
  // the door's region, the chest's keys in the bag,
  // the station's panel open, the stone's found flag set and its item in
  // the bag, the machine opened (filled, when the bag holds the stones its
  // slots take, and its ending played through: `ended`), a block goal dug
  // out and what it dropped picked up (a trunk fells its tree: the lumber
  // lying round it is walked to).
  std::optional<reach::Goal> use;
  // Items crafted at the route's end, in order, each with a shift click on
  // its recipe (the product goes into the bag): at the station the goal to
  // use opens, or, with no goal to use, at the inventory screen's toolkit.
  std::vector<std::string> craft;
  // An item of the bag (a station, a chest) placed at the route's end, on
  // the floor beside the body: moved into the hotbar, chosen and put down
  // with the right button.
  std::string place;
  // Items of the bag (tools crafted, "block:SOIL" for a stack of blocks to
  // place) moved into the hotbar at the route's end, after the crafting, as
  // a player moves them on the inventory screen: into a free slot, or in
  // place of the last slot's item that is neither a hand tool nor a block,
  // which goes into the bag. One already in the hotbar stays where it is.
  std::vector<std::string> hotbar;
  // Free bag slots kept for what the way takes up: before setting out, as
  // many stacks the way does not need as it takes are thrown out onto the
  // world, on the side away from the goal (a moonstone's item needs one).
  int room = 0;
  // The live world's cell of map cell (0, 0).
  sf::Vector2i worldOffset{256, 256};
  // A line a frame of the body and the keys held, for finding out why a
  // play went wrong.
  std::ostream* trace = nullptr;
};

struct PlayResult {
  bool reached = false;
  bool done = false;          // the goal to use was used, and the game answered
  std::string answer;         // what the game answered the use with
  bool ended = false;         // the moon machine filled and the game's ending played
  std::vector<std::string> crafted;  // of the items to craft, those the game made
  bool placed = false;        // the item to place stands in the world
  Failure failure = Failure::None;
  int step = -1;              // the step that failed; -1 when reached (or before any step)
  sf::Vector2i cell{0, 0};    // the map cell it failed at: the feet, or the cell dug or placed
  std::string detail;         // a line of what was seen
  double gameSeconds = 0.0;   // game time played
  int frames = 0;
  float healthLost = 0.0f;    // all health lost on the way
  float drownedHealth = 0.0f;  // of it, lost drowning
  sf::Vector2i feet{0, 0};    // where the feet ended (map cell)
};

// One line: "reached in 12.3 s" (with the game's answer to a use), "use at 4,5:
// use refused: ..." or "step 3 (jump held 12,40 -> 15,43) at 13,41: jump too low: ...".
std::string DescribeResult(const PlayResult& result, const reach::Route& route);

PlayResult PlayRoute(tq::RegionScene& scene, const reach::Route& route, const PlayOptions& options,
                     const std::function<void()>& frame);

// After the player's death, what a player does: lets the death play out,
// takes the respawn page's first choice with the confirm key (Return) as the
// window gives it ("Nearby", or "Respawn" where it is the only one), and
// waits for the new body to stand in the region. False, with why, when no
// page or no body came in time, or the respawn took the player elsewhere.
bool Respawn(tq::RegionScene& scene, const std::function<void()>& frame, float frameSeconds, std::string& why);

// What a death dropped lies in a stash by where the body fell, which a
// player walks back to and empties. The nearest stash that still holds
// something, as a chest goal of the map (its anchor the map's cell, the
// world's less `worldOffset`), and of what it holds the hand tools and the
// solid blocks to place, named as PlayOptions::hotbar names them, to go
// back into the hotbar once taken.
struct LostItems {
  reach::Goal stash;
  std::vector<std::string> hotbar;
  int stacks = 0;  // the stacks in it
};
std::optional<LostItems> DeathStash(const tq::RegionScene& scene, sf::Vector2i worldOffset);

// A creature of the region carrying an item for the player to win: it drops
// it when it falls. Fallen ones are listed too, for what a refusal says.
struct Bearer {
  tq::EntityID entity = tq::InvalidID;
  sf::Vector2<double> position;  // world position
  std::string name;
  bool living = false;
};
std::vector<Bearer> BearersOf(const std::string& itemName);

// The item a moonstone object of the type gives when found ("item/moonstone_pale"
// for "wo/moonstone_pale"); null for an object that is no moonstone.
const char* MoonstoneItemOf(const std::string& objectType);

}  // namespace velmora::autoplay
