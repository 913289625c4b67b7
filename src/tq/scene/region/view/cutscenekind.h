#pragma once
// The kinds of the region scene's cutscenes and the record of the running one.

#include <string>
#include <vector>

#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {

class RenderContext;

enum CutsceneKind : int {
  CK_INTRO = 0,
  CK_APPEAR = 1,
  CK_DEATH = 2,
  CK_ENDING = 4,
  CK_GAME_OVER = 5,
  CK_MOON_MACHINE = 6,
  CK_TALK = 7,
  CK_IRIS_OUT = 10,
  CK_IRIS_IN = 11,
};

// Replaced by a fresh record at every start.
struct CutsceneState {
  bool letterbox = false;
  // The world stands while it runs (the intro lets it run for its first
  // second).
  bool freezeWorld = false;
  // The text may not be dismissed before this runs out.
  float promptDelay = 0.5f;

  std::vector<std::string> introLines;
  int introLine = 0;
  float introTime = 0.0f;

  std::vector<std::string> endingLines;
  int endingLine = 0;
  float endingTime = 0.0f;

  float machineTime = 0.0f;
  int machinePhase = 0;

  float deathTimer = 1.0f;
  bool deathMenuShown = false;
  std::string deathText;
  // With the wounds modifier: how many more deaths the player survives
  // before one ends the game (0: the next one does); -1 when deaths never
  // end it.
  int deathsLeft = -1;

  float gameOverTimer = 1.0f;
  bool gameOverMenuShown = false;
  std::string gameOverText;

  float appearTime = 1.25f;
  float showPlayerTime = 0.75f;

  float talkDelay = 0.75f;
  float lineTime = 4.0f;
  EntityID talker;
  bool lineShown = false;
  bool scripted = false;
  int talkScript = 0;
  int talkLine = 0;
  bool skipDelays = false;

  // Radii in pixels, centres in world units.
  float irisTime = 0.0f;
  float irisFrom = 0.0f;
  float irisTo = 0.0f;
  float irisRadius = 0.0f;
  sf::Vector2<double> irisCentreFrom{0.0, 0.0};
  sf::Vector2<double> irisCentreTo{0.0, 0.0};
  sf::Vector2<double> irisCentre{0.0, 0.0};
  bool irisSoundPlayed = false;
};

// The dialogue filters: "[Forest]", "[Mountain]" and "[Cathedral]" become
// the names of the game's regions of those types; "*" toggles emphasis
// (rich-text markup out).
std::string ResolveRegionNames(const std::string& text);
std::string ApplyEmphasis(const std::string& text);

// The black bars at the top and bottom of the target; answers their height
// in pixels (nothing is drawn when measureOnly).
float DrawLetterbox(RenderContext& context, bool measureOnly);

// The story tables: the intro and ending lines of a player character (the
// pronoun class words the default intro), a talk script's nine lines.
std::vector<std::string> IntroLines(int characterId, int pronoun);
std::vector<std::string> EndingLines(int characterId);
const std::vector<std::string>& TalkScriptLines(int script);

}  // namespace tq
