#pragma once
// A friendly character's chatter: its next line, or a sigh while it rests.

#include <string>

#include "tq/common/strongalias.h"
#include "tq/game/names/dialogue.h"

namespace tq {

struct AIControl;

// Shows, as the speaker's speech at the height for 6 s (its earlier texts
// go): while its talk pause runs, the sigh; otherwise the line of the type
// kept by its talk count (count mod 10 + 1 draws from a tq::Random seeded
// with its talk seed, the last one kept), and the count grows, every third
// line starting a 2 s pause. Answers whether it said a line.
bool Chatter(EntityID speaker, AIControl& ai, DialogueType type, const std::string& sigh, double height);

}  // namespace tq
