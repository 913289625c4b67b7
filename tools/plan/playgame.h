#pragma once
// The whole-game play: a machine plays planned first games through the real
// game (tq::Game's state machine, a frame at a time, as the program's frame
// loop runs it), each goal done as a player does it, with only a player's
// input (autoplay/autoplay.h). A game starts as New Game starts it: the
// seed of a first game, the game set up and its start region loaded, the
// character's starting kit as the game gives it, the opening story read
// through with the confirm key. The way is planned before playing over the
// door graph of the reach sweep's results for the game (gameway.h) and
// planned again from wherever the player stands after each goal; in each
// region the reach check runs on the world as entered from where the feet
// stand, with the tools in the hotbar and the blocks dug so far, and the
// autoplayer plays its route to the next goal and uses it there (a door
// taken, a key chest emptied, a moonstone taken up, the moon machine
// filled), a play that goes wrong taken up again as the play sweep does.
// After the first region left, the game is quit to the menu with the
// in-game menu's Quit To Menu and a fresh game object continues the save, as
// Continue does. A game ends with the machine's cutscene and the ending read
// through, left by the statistics page's way out (the exit state says the
// game was completed), or where and why it stopped. Each game plays in a
// forked child (common/childruns.h), N at a time.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::plan {

struct PlayGameOptions {
  std::uint32_t firstGame = 1;
  std::uint32_t games = 1;
  std::string mode = "beta";
  int character = 0;
  double secondsPerStep = 15.0;  // game seconds a route's step may take
  int retakes = 10;              // plays of one goal taken up again at most
  double gameMinutes = 180.0;    // the game time a game may take before it counts as stopped
  int jobs = 1;
  int timeoutMs = 3600000;  // per game, the reach sweep's regions each its own
  std::string package;
  std::filesystem::path scratch;  // must exist
};

// Where and why a game stopped.
struct GameStop {
  int region = -1;
  std::string type;   // the region type's "RT_" name
  std::string goal;   // what the player was going for: "door 2 wo/door_cave at 40,77"
  std::string cause;  // "tools", "no way", the autoplayer's failure ("landing missed", "use refused")
  std::string detail;  // the step and cell (the autoplayer's DescribeResult), or what shut the way
};

struct GamePlay {
  int game = 0;
  bool won = false;
  std::string way;  // the tool set and carried blocks the planned way was planned with, and its goals
  int regionsEntered = 0;  // region entries, the start's first among them
  int moonstones = 0;      // found, as the game counts them
  int deaths = 0;
  int retakes = 0;  // plays taken up again on the way
  int goalsDone = 0;
  double gameSeconds = 0.0;
  bool continued = false;  // quit to the menu and continued
  // The kitting up on the way (kitplay.h): trunks cut and the lumber taken
  // up, cells dug and the raw stone and solid blocks they gave, the items
  // crafted and the stations put down, in order.
  int trees = 0;
  int lumber = 0;
  int dug = 0;
  int stone = 0;
  int blocks = 0;
  std::vector<std::string> crafted;
  std::vector<std::string> placed;
  std::vector<GameStop> stops;  // the stop of a game not won
  std::string error;  // the game could not be played (not planned, the child died)
};
std::string EncodeGamePlay(const GamePlay& play);
bool DecodeGamePlay(const std::string& text, GamePlay& play);

struct PlayGameResult {
  std::vector<GamePlay> games;
  std::string error;
  double wallSeconds = 0.0;
  double playSeconds = 0.0;  // of it, the games' plays (after the reach sweep)
};
// The reach sweep over the games first, then each game played in a child.
PlayGameResult PlayGames(const PlayGameOptions& options);

// Game options.firstGame played in this process with the autoplayer's
// trace (a line a frame) and a line for each goal to `out`.
GamePlay TraceGame(const PlayGameOptions& options, std::ostream& out);

// Per game: won or not, regions entered, moonstones, deaths, game minutes;
// then every stop with its region, goal and cause, and what each game
// gathered, crafted and put down.
std::string PlayGameTable(const PlayGameResult& result);

}  // namespace velmora::plan
