#pragma once
// A real game (tq::Game over tq::test::GameRegions, headless) run a frame at
// a time as the program's frame loop runs it (the game's update, the core's,
// the camera as the draw moves it) on a clock of game seconds played, and
// driven with a player's keys as the window gives them: New Game from a seed,
// the story told on arrival read through with the confirm key, Quit To Menu
// from the in-game menu and Continue in a fresh game object, the ending read
// through and the statistics page left by its way out. The core must run over
// the default package (common/headlesscore.h).

#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include <SFML/Window/Keyboard.hpp>

namespace tq {
class Game;
class RegionScene;
class BlockSpriteManager;
struct GameSeed;
namespace test {
class GameRegions;
}
}  // namespace tq

namespace velmora::plan {

class GameSession {
 public:
  // The clocks the game times creatures' bites and queued actions by are
  // the session's game seconds while it lives.
  explicit GameSession(std::ostream* trace = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // New Game: the game set up from the seed and its start region entered.
  bool newGame(const tq::GameSeed& seed, std::string& why);
  // The region the game is loading, run: the player landed, its story read.
  bool enterRegion(std::string& why);
  // Quit To Menu chosen in the in-game menu with the keys, the game ended
  // once its save is written, and a fresh game object loading the save as
  // Continue does, on in the same region.
  bool quitAndContinue(std::string& why);
  // After the machine's cutscene began: the ending read through and the
  // statistics page left by its way out, the exit state saying the game was
  // completed.
  bool playEnding(std::string& why);

  // One frame of the frame loop.
  void frame();
  void frames(int count);
  // The autoplayer's frame: the region's while it runs; a door taken ends
  // it (waiting for the next region is enterRegion's).
  void playFrame();
  // A key pressed and let go as the window gives it, once the saving notice
  // no longer holds the input back.
  void pressKey(int code);
  static int KeyFor(int action, sf::Keyboard::Key otherwise);

  bool running();
  bool started() const { return mRegions != nullptr; }
  tq::Game& game();
  tq::RegionScene& scene();
  static double Seconds();  // game seconds played
  const std::set<int>& entered() const { return mEntered; }

 private:
  void freshGame();
  void endProgram();
  void readStory();

  std::ostream* mTrace = nullptr;
  std::unique_ptr<tq::test::GameRegions> mRegions;
  tq::BlockSpriteManager* mBlockSprites = nullptr;
  std::set<int> mEntered;  // the regions entered
};

}  // namespace velmora::plan
