#pragma once
// The five scene slots of the frame loop and the switch from a scene that has
// stopped running to its successor. The frame loop owns the transitions: a
// scene names its successor only through its own state (the menu's choice,
// the game's exit record), which the switch reads through SceneSwitchHooks.
//
// Successors: LoadingApp -> Menu; Menu -> Exit | LoadingGame;
// LoadingGame -> InGame; InGame -> Menu (or quit with "debug_skip_menus");
// Exit -> quit. While a build has no menu scene, LoadingApp leads to Exit.

#include <functional>
#include <string>

namespace tq {

class Scene;

// The scene the frame loop runs (null until the loading scene is entered)
// and its SceneId.
extern Scene* gCurrentScene;
extern int gCurrentSceneId;

// The scene objects by SceneId; null for a scene not made (or not in this
// build). The entry routine fills them at start-up and clears them at
// shutdown.
inline constexpr int kSceneSlots = 5;
extern Scene* gSceneSlots[kSceneSlots];

// What the switch asks of the menu, the game and the music. Each is filled by
// the system that provides it; an empty one means that system is not there.
struct SceneSwitchHooks {
  // The menu's choice when it ends: 0 quit, 1 new game, 2 load game; any
  // other value switches nothing.
  std::function<int()> menuChoice;
  // Hand the menu's game seed (new game) or its selected save entry (load
  // game) to the game, then set the game up. A loaded game answers false
  // when the load refused the save: the menu comes back with its error page.
  std::function<void()> setUpNewGame;
  std::function<bool()> setUpLoadedGame;
  // Whether the game reports that it is set up.
  std::function<bool()> gameHasSetup;
  // The game's exit record: its type and, for a system error, the text of
  // the exception it kept (empty when it has none).
  std::function<int()> gameExitType;
  std::function<std::string()> gameExceptionText;
  // The menu's error page and its credits view.
  std::function<void(const std::string& text)> showMenuError;
  std::function<void()> openMenuCredits;
  // Menu music: forget the last ten choices, take the tag "titles", and move
  // on to the next track when asked.
  std::function<void(bool nextTrack)> playMenuMusic;
};
extern SceneSwitchHooks gSceneSwitchHooks;

// Exit types of the game's exit record that the switch reads.
inline constexpr int kGameExitCredits = 5;
inline constexpr int kGameExitWorldGenerationError = 7;
inline constexpr int kGameExitSystemError = 8;

// Makes the scene of the id current and starts it (FATAL when it will not
// start), then gives it the window's focus and tells it the input device.
// Id 0 is refused: the loading scene is entered once, by start-up.
void EnterScene(int id);
// Once per frame after drawing: ends the current scene when it has stopped
// running and enters its successor. False: the program quits.
bool UpdateCurrentScene();

// The menu's error page after a saved game that could not be loaded.
inline constexpr const char* kLoadGameFailedText = "Couldn't load saved game!";

// The error text an ended game leaves for the menu ("" for none).
std::string GameExitErrorText(int exitType, const std::string& exceptionText);

}  // namespace tq
