#include "tq/scene/region/view/chatter.h"

#include <cstdint>

#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/renderer/renderer.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

constexpr int kTalkCycle = 10;
constexpr int kLinesBeforePause = 3;
constexpr float kTalkPause = 2.0f;
constexpr float kSpeechSeconds = 6.0f;

}  // namespace

bool Chatter(EntityID speaker, AIControl& ai, DialogueType type, const std::string& sigh, double height) {
  Random random(static_cast<std::uint32_t>(ai.talkSeed));
  std::string text = sigh;
  const bool speaks = ai.talkTimer <= 0.0f;
  if (speaks) {
    int line = 0;
    const int draws = ai.talkCount % kTalkCycle + 1;
    for (int i = 0; i < draws; ++i) line = random.nextInt();
    ++ai.talkCount;
    if (ai.talkCount >= ai.talkMark + kLinesBeforePause) {
      ai.talkMark = ai.talkCount;
      ai.talkTimer = kTalkPause;
    }
    text = GenerateDialogue(random, type, line).text;
  }
  if (Renderer* renderer = gCore != nullptr ? gCore->renderer : nullptr; renderer != nullptr) {
    renderer->removeTextPopups(speaker, "");
    renderer->addSpeechText(text, 0.0, height, speaker, kSpeechSeconds);
  }
  return speaks;
}

}  // namespace tq
