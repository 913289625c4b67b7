#pragma once
// Where a player gets to in a generated region: from a door's arrival cell,
// moving as the player does (a body three cells high, walking, the jump of
// the game's measured humanoid, ladders, platforms, swimming and falls that
// leave some health), digging what a set of tools breaks and placing blocks
// it carries (soil, platforms or ladders, one a cell), which of the region's
// doors and goals (moonstones, key chests, stations, the moon machine) come
// within reach with the blocks carried, the fewest placed blocks that reach
// each, and for each not reached, what shut it.
//
// Blocks are placed as the game allows: into an empty cell within the place
// distance of the cell stood on, next to a block (the 3 by 3 cells round it)
// or before a wall, never into the body. The check places them from where the
// body stands: under itself while it jumps a row (a pillar), beside its feet
// over a drop (a bridge), or onto the cell a jump then lands on. A block
// placed in mid-air at a jump's top is a trick it leaves out; a placed block
// is not in the way of later moves.
//
// The check reads plain records: a copy of the generated block grid with the
// region's goals, and per block type whether the tools break it (judged by the
// game's own mining rule over the block and item tables). Tests build small
// maps and block tables of their own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "regiongen.h"
#include "route.h"
#include "tq/common/strongalias.h"

namespace tq {
struct BlockInfo;
class WorldGeneratorImpl;
}  // namespace tq

namespace velmora::reach {

// The player's movement in cells.
struct Movement {
  int bodyHeight = 3;  // rows the body fills from its feet up (it is 2.8 high)
  int jumpRise = 4;    // the most rows a jump lands above its take-off
  int jumpReach = 7;   // the most columns a jump lands beside its take-off
  int jumpDrop = 12;   // the most rows a sideways jump lands below its take-off
  int safeFall = 64;   // the longest fall that leaves some health
  // How far above the head a ladder may start for a standing player to take
  // it (the body jumps up to it); ladders are not grabbed in mid-air.
  int ladderReach = 1;
  // The blocks carried to place; a goal that needs more is not reached.
  int carried = 0;
  // Whether blocks are placed at all (the explanations measure gaps without).
  bool places = true;
  // Whether water lifts the body as a ladder does (the player swims up with
  // jump or up held and jumps off the surface); without, the body swims
  // across and sinks, and jumps from the ground or a ladder only.
  bool swimsUp = true;
  // Seconds the head may stay under water on the way (the player's lung and
  // the drowning the health lives through); 0: no limit.
  double breath = 0.0;
  // Of it, the lungful, before drowning hurts: the health a dive's drowning
  // takes stays lost on the dives after it (0: each dive has all of it).
  double lung = 0.0;
  double breathUsed = 0.0;  // of it, the seconds the head has been under at the start
  double drowningUsed = 0.0;  // of the drowning lived through, the seconds the health lost at the start took
  // Moves (from a feet cell to a feet cell) a play found the game does not
  // make: the check goes another way.
  std::vector<std::pair<sf::Vector2i, sf::Vector2i>> refusedMoves;
};
// The feet's highest rise, in cells, of the player's jump with jump held
// for so many physics steps (1/30 s) from the take-off's on: 1 is a tap,
// JumpBoostSteps() the whole boost (holding longer adds nothing); in webs,
// touching one from the take-off to the top (half the start impulse, the
// drag on the rise). Stepped as the game's movement control steps it.
double JumpRise(int holdSteps, bool inWebs = false);
int JumpBoostSteps();

// From the table of the humanoid's measured jumps (the highest apex and the
// widest row), the fall damage of a full-health player and the ladder probe
// above the head.
Movement PlayerMovement();
// The seconds a player of this health drowns for and lives: a hit each
// interval, up to the last that leaves some health.
double DrowningSecondsLived(double health);

// One cell of the block grid.
struct Cell {
  std::uint16_t block = 0;  // the foreground block type, 0 for air
  bool flipH = false;
  bool flipV = false;
  bool swim = false;  // water, swamp, mud or lava: the body swims in it
  bool floor = false;  // a world object stood on like a platform (a bridge's part)
  bool wall = false;   // a background wall behind: blocks may be placed against it
  // Beyond the rows and columns the region's camera ever shows: the body
  // may go there, but no pointer reaches it to dig or place a block.
  bool outside = false;
  // Beyond the playable bounds: inside the world's boundary wall, which the
  // body never passes and nothing breaks.
  bool beyond = false;
  // The fluid is lava: the body swims in it as in water, and burns.
  bool lava = false;
};

// Block: a block cell a player digs for what it drops (a tree's trunk for
// its lumber, rock for raw stone); the maps never list one of their own, a
// player choosing what to gather adds it. Bearer: a person who carries a
// door's key (its anchor the cell it stands in, key the key), won by
// striking it down; the maps never list one, the play adds it.
enum class GoalKind { Door, Moonstone, KeyChest, Station, Machine, Block, Bearer };
const char* GoalKindName(GoalKind kind);

struct Goal {
  GoalKind kind = GoalKind::Door;
  std::string name;  // the world-object type's resource name
  int x = 0;         // its anchor cell
  int y = 0;
  // Doors: the region's door index, where it leads and its lock.
  int door = -1;
  int toRegion = -1;
  int toDoor = -1;
  bool locked = false;
  std::string key;                // the key item's name, empty for none
  std::vector<std::string> keys;  // key chests: the key items inside
};

// A world object as the body and the pointer meet it, in map cells (y up).
struct ObjectBox {
  std::string name;  // the world-object type's resource name
  // The box the body collides with (solid ones, doors) or the pointer finds
  // (interactive ones): left, bottom, right, top.
  double left = 0.0;
  double bottom = 0.0;
  double right = 0.0;
  double top = 0.0;
  bool solid = false;        // in the body's way and stood on: chests, crates, stations, tables
  bool interactive = false;  // a right click over it uses it instead of placing a block
  bool door = false;         // closed, solid to the body, but the player opens it
  bool hatch = false;        // a door in a floor: stood on, opened to drop through
  bool locked = false;       // a door locked (its key is not counted as held)
  std::optional<sf::Vector2i> cell;  // the cell it takes, where no block goes
};

struct RegionMap {
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;  // row by row from the bottom row (y up)
  std::vector<Goal> goals;
  std::vector<ObjectBox> objects;
  std::optional<sf::Vector2i> spawn;  // the region's spawn cell, when it has one

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y) * width + x]; }
  Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
};

// The finished generator's blocks, doors and goals, its world objects (their
// boxes from their records' collision sizes and their pictures' hit boxes,
// placed as the game places them) and its spawn cell.
RegionMap MapOfGenerator(const tq::WorldGeneratorImpl& generator);
// The live game world's region (gCore->world's centre chunk, the fluids,
// the world objects with the boxes of their physics bodies), in the
// generator's frame: map cell = world cell - the generator's frame. Goals
// are the world objects a player uses (doors, moonstones, key chests,
// stations, the moon machine).
RegionMap MapOfWorld();

// Whether the game refuses a solid block in the cell for the placer's body
// standing with the middle of its feet at `feet`: the cell's centre inside
// the body's box grown by 0.1 sideways and 0.35 up and down, or the cell
// overlapping the heart sensor (0.2 wide, 1.4 high, centred 1.4 over the
// feet, with the shapes' skins of 0.01 each), where a block would bury the
// player.
bool PlacementOverlapsBody(sf::Vector2<double> feet, sf::Vector2i cell);
// The bridges the population built between cliff edges, from the region's
// entities (in world cells, as regiongen::ListEntities gives them): their
// planks and posts are stood on.
void AddBridges(RegionMap& map, const std::vector<regiongen::EntityRecord>& entities);

// Foreground block records by id.
using BlockLookup = std::function<const tq::BlockInfo&(std::uint16_t)>;
BlockLookup GameBlocks();  // the core's block table
int GameBlockCount();

// What a set of tools breaks, by block type.
struct ToolSet {
  std::string name;                // "kit", "minipick", "pickaxe"
  std::string label;               // for tables: "the kit", "a Minipick", "a Pickaxe"
  std::vector<std::string> tools;  // the item names, for the report
  std::vector<bool> breaks;        // by block id; ids past the end break not
  bool breaksBlock(std::uint16_t id) const { return id < breaks.size() && breaks[id]; }
};
// By the game's mining rule: a block breaks when it can be destroyed and the
// bare hand or one of the tools mines it. Needs the core's entity system and
// item table (it makes a miner and the tools as entities and removes them).
ToolSet JudgeTools(const std::string& name, const std::vector<std::string>& tools, int blockCount,
                   const BlockLookup& blocks);
// The melee items of a character's starting kit.
std::vector<std::string> StartingKitTools(int character);
// The tool sets a player digs with, in the order they come by them, each
// the one before and a tool more: character C's starting kit, then a
// Minipick (crafted from the player's own list), then the toolbench's tools
// in the order its recipe list offers them (the Pickaxe first; a workbench
// makes the toolbench).
std::vector<ToolSet> PlayerToolSets(int character, int blockCount, const BlockLookup& blocks);

// Of one goal seen from one arrival.
struct GoalReach {
  bool reached = false;  // with at most the blocks carried
  int blocks = -1;       // the fewest placed blocks that reach it, -1 when no number does
  std::string shutBy;  // why not: "block Iron ore needs ORE 2", "a rise of 6 cells (a jump
                       // rises 4), from 31,40", "a span of 9 cells (a jump spans 7), from
                       // 8,12", "no way"; a gap names the feet cell it is met from; one
                       // that more blocks open starts "5 placed blocks: " and names the gap
  // The way found, when reached: from the arrival's cell to the cell the goal
  // is used from.
  std::optional<Route> route;
};

struct ArrivalReach {
  std::string from;  // "door 2" or "spawn"
  int door = -1;     // the door's index, -1 for the spawn
  bool placed = false;  // an arrival cell was found near it
  sf::Vector2i cell{0, 0};
  std::vector<GoalReach> goals;  // one per map goal
  int doorsReached = 0;
  int doorsTotal = 0;
  int goalsReached = 0;  // moonstones, key chests and stations
  int goalsTotal = 0;
  bool allDoors() const { return placed && doorsReached == doorsTotal; }
};

// Where a player arriving near the cell stands: the nearest cell, in
// growing squares up to 32 cells out, that the body fits and rests on (the
// ground under it; shallow water over that ground is stood in).
std::optional<sf::Vector2i> ArrivalCell(const RegionMap& map, sf::Vector2i near, const BlockLookup& blocks,
                                        const Movement& movement);

// The goals reached from the start cell; with explain, what shut each one not
// reached (by floods with every destroyable block broken, higher and wider
// jumps).
ArrivalReach CheckFrom(const RegionMap& map, sf::Vector2i start, const ToolSet& tools, const BlockLookup& blocks,
                       const Movement& movement, bool explain = true);

// From every door's arrival cell and, when asked, the spawn.
std::vector<ArrivalReach> CheckRegion(const RegionMap& map, const ToolSet& tools, const BlockLookup& blocks,
                                      const Movement& movement, bool withSpawn);

// The lines velmora_regiongen prints for one tool set.
std::string DescribeReach(const RegionMap& map, const ToolSet& tools, const std::vector<ArrivalReach>& arrivals);
// The routes to one goal: from every arrival, with the first of the tool
// sets (in their order, checks[i] made with sets[i]) that reaches it, each
// move a line; an arrival none reaches says so.
std::string DescribeRoutes(const RegionMap& map, int goal, const std::vector<ToolSet>& sets,
                           const std::vector<std::vector<ArrivalReach>>& checks);

}  // namespace velmora::reach
