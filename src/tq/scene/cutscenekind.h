#pragma once
// The kinds of the region scene's cutscenes.

namespace tq {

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

}  // namespace tq
