#pragma once
// tq::AIControl: the state of a computer-controlled creature. The AI
// controller gives the fields their meaning; unnamed state is grouped here by
// width and default.

#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "tq/component/component.h"
#include "tq/controllers/aitypes.h"
#include "vek/inlined_vector.h"

namespace tq {

struct AIControl : Component {
  // 16 bytes of controller state, zero by default.
  struct Block16 {
    std::uint64_t words[2] = {0, 0};
  };

  AIControl() = default;
  AIControl(const AIControl&) = default;
  AIControl& operator=(const AIControl&) = default;
  ~AIControl() { plan.clear(); }

  bool friendly = false;  // the villager flag: talks and trades, does not attack
  bool halted = false;
  bool mNoMeleeTarget = false;  // swings pass through it unless it is the locked target
  bool crowdAware = true;
  std::int32_t aiMode = 0;
  AIAttitude aiAttitude = AIAttitude::WanderLocal;
  std::int32_t aiState = 9;  // the wander behaviour starts in state 9
  std::int32_t reactionLevel = 2;
  std::int32_t wideRange = 1;
  std::int32_t specialStyle = 0;  // the controller tests it for 1 and 3
  vek::inlined_vector<AIAction, 64, true> plan;
  // Plan-following state.
  std::int32_t planIndex = -1;
  Block16 planGoal;
  std::int32_t planInts[6] = {};
  bool planFlag = false;
  Block16 planBlock;
  std::int16_t planShort = 1;
  std::int32_t planInts2[2] = {};
  bool planFlag2 = false;
  std::int32_t planInt3 = 0;
  std::int16_t planShort2 = 0;
  std::int32_t planInts4[5] = {};
  bool planFlag3 = true;
  Block16 planBlocks[2];
  bool planFlag4 = false;
  std::int32_t planInts5[2] = {};
  // Behaviour state.
  bool disturbed = false;
  std::int32_t behaviourInts[5] = {};
  Block16 behaviourBlocks[3];
  bool requestAction = false;
  std::int32_t requestInt = 0;
  float guardApproach = 3.0f;
  bool engageFlag = false;
  std::int32_t engageInts[4] = {};
  float wanderApproach = 3.0f;
  std::int32_t heardInt = 0;
  std::int16_t heardShorts[2] = {0, 0};
  // Guard configuration: the post, the box around the AI in which the player
  // is noticed and the box around the post within which it is chased
  // (columns, rows); quickReturn: back to the post soon, retrying fast.
  sf::Vector2<double> guardPost{0.0, 0.0};
  sf::Vector2<double> watchRange{0.0, 0.0};
  sf::Vector2<double> chaseRange{0.0, 0.0};
  Block16 specialBlock;
  double specialTime = 0.0;
  bool quickReturn = false;
  std::int32_t guardInt = 0;
  bool guardFlag2 = false;
  double moveSpeed = 1.0;
  std::int32_t wanderInts[6] = {};
  bool wanderFlag = false;
  std::int32_t wanderInts2[4] = {};
  std::int16_t wanderShort = 0;
  std::int32_t wanderInt3 = 0;
  // Dialogue: the seed of its line sequence, lines spoken or heard so far,
  // the pause after some lines and the count when it was last set.
  std::int32_t talkSeed = 0;
  std::int32_t talkCount = 0;
  float talkTimer = 0.0f;
  std::int32_t talkMark = 0;
  float reactionTime = 1.0f;
  std::int32_t sampleInts[2] = {};
  Block16 sampleBlock;
  std::int32_t sampleCount = 0;
  float samples[5] = {100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
  bool asleep = false;
  std::int32_t sleepInt = 0;
  bool hostile = false;  // a provoked villager: friendly is cleared with it
};

}  // namespace tq
