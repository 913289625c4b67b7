#pragma once
// The pieces of playing the reach check's routes in the running region scene
// that the play sweep and the whole-game play share: the check run from where
// the feet stand on the live world, with what the player carries (the tools
// still in the hotbar, the solid blocks there, the breath spent), and a route
// played by the autoplayer and taken up again where it went wrong (from where
// the body ended, another way than every move that failed; after a death,
// from where the respawned body stands).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "autoplay.h"
#include "reach.h"
#include "route.h"

namespace tq {
class RegionScene;
}

namespace velmora::plan {

// Tabs and line breaks would break a child's answer.
std::string Flat(std::string text);

// "door 3 wo/door_cave at 40,77", "moonstone wo/moonstone_pale at 12,30".
std::string GoalText(const reach::Goal& goal);

// The map round a cell as lines of text, the top row first, for a trace:
// '#' a solid block, '+' another block, '~' water, '=' an object's floor,
// 'x' outside the camera's reach or beyond the bounds, '@' the cell.
std::string MapPicture(const reach::RegionMap& map, sf::Vector2i centre, int columns, int rows);

// The route's steps, then the stops each walk makes on its way.
std::string DescribeWithStops(const reach::Route& route);

// The cause of an autoplayer's failure text without its step, cell and
// numbers: "stuck", "jump too low", "dig refused" (the text reads "step N
// (...) at X,Y: cause: what was seen").
std::string FailureKind(const std::string& failure);

// The check on a live world's map from the feet cell, with the tools and so
// many blocks to place, going another way than the refused moves, with the
// breath and the drowning already spent (PlayerBreathUsed).
reach::ArrivalReach CheckHere(const reach::RegionMap& map, sf::Vector2i feet, const reach::ToolSet& tools,
                              int carried = 0,
                              const std::vector<std::pair<sf::Vector2i, sf::Vector2i>>& refused = {},
                              std::pair<double, double> breathUsed = {});

// The check from where the body stands: from the feet cell, else (a body
// pressed against an object's side, or held on a block's lip, in a cell the
// check has closed or as air) from the first of the cells beside and over
// it from which it reaches any goal; its `cell` is the cell it started
// from.
reach::ArrivalReach CheckFromBody(const reach::RegionMap& map, sf::Vector2i feet, const reach::ToolSet& tools,
                                  int carried, std::pair<double, double> breathUsed);

// The player's feet cell in the region map (the world's less its frame).
sf::Vector2i PlayerMapCell(const tq::RegionScene& scene);

// The solid blocks in the player's hotbar: what digging has put there, and
// what a player who fell short builds back up with.
int HotbarSolidBlocks(const tq::RegionScene& scene);

// The player's breath and health as the lung's seconds spent (BreathUsed).
std::pair<double, double> PlayerBreathUsed(const tq::RegionScene& scene);

// Whether the player carries an item of the type: anywhere, or in the
// hotbar, where the autoplayer takes its tools from. A broken tool stays in
// its slot but mines nothing, so it is not counted.
bool Carries(const tq::RegionScene& scene, const std::string& type, bool inHotbar = false);

// The set's tools the player still has in the hotbar, judged again where
// some are gone (worn out, or taken by a death).
reach::ToolSet CarriedTools(const tq::RegionScene& scene, const reach::ToolSet& set);

// The move of a route that a play went wrong in, from a feet cell to a feet
// cell as the check makes it: the one-column move of a long walk that the
// feet stood at the start of, else the step's own.
std::optional<std::pair<sf::Vector2i, sf::Vector2i>> FailedMove(const reach::Route& route,
                                                                const autoplay::PlayResult& result);

// The autoplayer's options for a route to the goal and the goal's use in the
// region scene (whose world frames the map), a game frame of `frameSeconds`
// a call, each step given `stepSeconds`, with a line a frame into `trace`.
autoplay::PlayOptions GoalPlayOptions(const reach::Goal& goal, float frameSeconds, double stepSeconds,
                                      std::ostream* trace);

// A route played, taken up again where it went wrong.
struct Played {
  autoplay::PlayResult result;  // of the last play, its game seconds those of all of them
  reach::Route route;           // the last route played
  int retakes = 0;
  std::string firstMiss;  // where the first play went wrong, when it did
  float drownedHealth = 0.0f;  // over all the plays
  int deaths = 0;              // of the retakes, those after a respawn
};

struct RetakeOptions {
  int retakes = 10;  // plays taken up again at most
  // Each retake: the live map as the check now has it, the route that went
  // wrong, the cell it went wrong at, the text of the miss and the route on.
  std::function<void(const reach::RegionMap& now, const reach::Route& failed, sf::Vector2i at,
                     const std::string& missed, const reach::Route& onward)>
      retaken;
};

// The route played by the autoplayer with the options (their goal and use the
// goal's), one game frame a call of `frame`. Where a play goes wrong and the
// body lives on unburied, the check runs again on the world as it now is,
// from where the feet ended (or the block's top beside a lip the body hangs
// on, or a row up from feet a hair inside an object's top), with the tools
// still carried from `tools`, the solid blocks in the hotbar and the breath
// spent, and without the moves that went wrong so far; its route to the same
// goal is played on. A retake from a cell an earlier play began at with no
// new move refused, a check that finds no way on, a use the game refused and
// the retakes spent end it. A player killed respawns as a player does
// (autoplay::Respawn) and goes on from where the new body stands, at the
// goal's use as anywhere on the way.
Played PlayWithRetakes(tq::RegionScene& scene, const reach::ToolSet& tools, const reach::Route& claimed,
                       const reach::Goal& goal, const autoplay::PlayOptions& options, const RetakeOptions& retakes,
                       const std::function<void()>& frame);

}  // namespace velmora::plan
