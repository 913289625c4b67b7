#pragma once
// Spoken lines: townsfolk babble, greetings, warnings, hints, rumours and the
// shouts of foes, made from the built-in tables (dialoguetables.h). A line
// chosen by a tq::Random and a line id is reproducible, except for the kinds
// that draw from the cosmetic C-library-style source. '*' in a line marks
// emphasis; the marked-up kinds turn it into rich-text markup.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class Random;
struct Region;

struct DialogueLine {
  std::string text;   // for the marked-up kinds already rich-text markup
  bool hint = false;  // the line is a hint the caller may show as such

  DialogueLine() = default;
  DialogueLine(const std::string& line, bool isHint = false) : text(line), hint(isHint) {}
  DialogueLine(std::string&& line, bool isHint = false) : text(std::move(line)), hint(isHint) {}
  DialogueLine(const char* line, bool isHint = false) : text(line), hint(isHint) {}
};

// The kind of a line, 1 to 28; anything else gives an empty line.
using DialogueType = std::int32_t;

// A line of the kind. A negative id warns "Dialogue id is < 0" and is taken
// as 0. Many kinds sometimes answer with townsfolk babble (kind 2) instead.
// Kind 1 reads the running game's regions for rumours.
DialogueLine GenerateDialogue(Random& rng, DialogueType type, int id);

// A line of the kind from a fresh tq::Random seeded from the cosmetic source.
DialogueLine GenerateRandomDialogue(DialogueType type);

// A hint in markup form: a rumour about the running game's regions, or a
// crafting, smithing or world hint.
std::string GetHintLine(Random& rng);
// The same, with rumours about the given regions.
std::string GetHintLine(Random& rng, const std::vector<Region>& regions);

// A rumour about a tree or ore feature of the regions, with '*' emphasis;
// empty when no region has either.
std::string GetRumourLine(Random& rng, const std::vector<Region>& regions);

// The text with its '*'-delimited runs emphasised, as rich-text markup. An
// emphasis that is never closed runs to the end.
std::string MarkupDialogue(const std::string& text);

}  // namespace tq
