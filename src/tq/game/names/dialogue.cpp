#include "tq/game/names/dialogue.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/game/gameservices.h"
#include "tq/game/names/dialoguetables.h"
#include "tq/gui/richstring.h"
#include "tq/world/region.h"

namespace tq {

namespace {

constexpr int kTreeFeature = 16;
constexpr int kOreFeature = 20;

using LineList = std::vector<std::string>;

template <std::size_t N>
LineList MakeList(const char* const (&table)[N]) {
  return LineList(std::begin(table), std::end(table));
}

// The line lists of kinds 3 to 14, built once on first use.
struct KindLists {
  std::array<LineList, 15> lines;  // by kind; 3 to 14 are filled
  LineList rare7;
  LineList quest12;
  LineList quest13;
  LineList quest14;
};

const KindLists& GetKindLists() {
  static const KindLists lists = [] {
    KindLists l;
    l.lines[3] = MakeList(gDialogueKind3Lines);
    l.lines[4] = MakeList(gDialogueKind4Lines);
    l.lines[5] = MakeList(gDialogueKind5Lines);
    l.lines[6] = MakeList(gDialogueKind6Lines);
    l.lines[7] = MakeList(gDialogueKind7Lines);
    l.lines[8] = MakeList(gDialogueKind8Lines);
    l.lines[9] = MakeList(gDialogueKind9Lines);
    l.lines[10] = MakeList(gDialogueKind10Lines);
    l.lines[11] = MakeList(gDialogueKind11Lines);
    l.lines[12] = MakeList(gDialogueKind12Lines);
    l.lines[13] = MakeList(gDialogueKind13Lines);
    l.lines[14] = MakeList(gDialogueKind14Lines);
    l.rare7 = MakeList(gDialogueKind7RareLines);
    l.quest12 = MakeList(gDialogueKind12QuestLines);
    l.quest13 = MakeList(gDialogueKind13QuestLines);
    l.quest14 = MakeList(gDialogueKind14QuestLines);
    return l;
  }();
  return lists;
}

const std::string& ListLine(const LineList& list, int id) {
  return list[static_cast<std::size_t>(id) % list.size()];
}

// A line from the cosmetic source: the first line of a list shorter than
// two, else line CRand() mod size.
std::string CRandLine(const LineList& list) { return RandomElement(list.begin(), list.end()); }

// Townsfolk babble: the answer of every fallback.
DialogueLine Babble(int id) {
  return DialogueLine(gDialoguePhrases[static_cast<std::size_t>(id) % std::size(gDialoguePhrases)]);
}

template <std::size_t N>
DialogueLine Pick(Random& rng, const char* const (&table)[N]) {
  return DialogueLine(rng.pick(std::begin(table), std::end(table)));
}

// The regions of the running game (none while no game runs).
std::vector<const Region*> RunningGameRegions() {
  std::vector<const Region*> regions;
  if (gGame == nullptr) return regions;
  const int count = gGame->regionCount();
  regions.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    if (const Region* region = gGame->region(i)) regions.push_back(region);
  }
  return regions;
}

std::vector<const Region*> RegionPointers(const std::vector<Region>& regions) {
  std::vector<const Region*> pointers;
  pointers.reserve(regions.size());
  for (const Region& region : regions) pointers.push_back(&region);
  return pointers;
}

const char* OreName(int oreKind) {
  switch (oreKind) {
    case 0:
      return "";
    case 1:
      return "iron ore";
    case 2:
      return "gold ore";
    case 3:
      return "coal";
    case 4:
      return "silver ore";
    case 5:
      return "jade";
    case 6:
      return "salt";
    case 7:
      return "sugar";
    default:
      return "ore";
  }
}

std::string VisitPhrase(Random& rng, const std::string& region) {
  static constexpr const char* kVisits[] = {"I went to ", "I visited ", "I discovered ", "My friend visited "};
  static constexpr const char* kWhen[] = {" years ago.", " a long time ago.", " once.", "."};
  const char* visit = kVisits[rng.uniformInt(0, 3)];
  const char* when = kWhen[rng.uniformInt(0, 3)];
  return std::string(visit) + "*" + region + "*" + when;
}

std::string TimePhrase(Random& rng) {
  static constexpr const char* kTimes[] = {"Long ago ", "Yesterday ", "Some time ago ", "Once upon a time ",
                                           "When I was young "};
  return kTimes[rng.uniformInt(0, 4)];
}

std::string RumourAbout(Random& rng, const std::vector<const Region*>& regions) {
  struct Candidate {
    std::size_t region;
    bool ore;
    int oreKind;
  };
  std::vector<Candidate> candidates;
  for (std::size_t r = 0; r < regions.size(); ++r) {
    for (const RegionFeature& feature : regions[r]->features) {
      if (feature.type == kOreFeature) {
        candidates.push_back({r, true, feature.oreType});
      } else if (feature.type == kTreeFeature) {
        candidates.push_back({r, false, 0});
      }
    }
  }
  if (candidates.empty()) return {};

  const Candidate& c = candidates[static_cast<std::size_t>(rng.uniformInt(0, static_cast<int>(candidates.size()) - 1))];
  const std::string& region = regions[c.region]->name;
  if (c.ore) {
    const std::string ore = OreName(c.oreKind);
    if (rng.uniform() < 0.1) return "There is *" + ore + "* out there.";
    if (rng.uniform() < 0.5) return VisitPhrase(rng, region) + "\nIs there any *" + ore + "* left, I wonder.";
    return TimePhrase(rng) + "I found *" + ore + "* in *" + region + ".*";
  }
  if (rng.uniform() < 0.1) return "There are *trees* out there.";
  if (rng.uniform() < 0.5) return VisitPhrase(rng, region) + "\nAre there any *trees* left?";
  static constexpr const char* kHowMany[] = {"majestic", "huge", "a few", "some", "many"};
  return std::string("There used to be ") + kHowMany[rng.uniformInt(0, 4)] + " *trees* in *" + region + ".*";
}


std::string HintLineAbout(Random& rng, const std::vector<const Region*>& regions) {
  static constexpr int kGroups[] = {0, 0, 0, 0, 1, 2, 3, 3};
  std::string text;
  switch (kGroups[rng.uniformInt(0, 7)]) {
    case 0:
      text = RumourAbout(rng, regions);
      break;
    case 1:
      text = gCraftingHints[rng.uniformInt(0, static_cast<int>(std::size(gCraftingHints)) - 1)];
      break;
    case 2:
      text = gSmithingHints[rng.uniformInt(0, static_cast<int>(std::size(gSmithingHints)) - 1)];
      break;
    default:
      text = gWorldHints[rng.uniformInt(0, static_cast<int>(std::size(gWorldHints)) - 1)];
      break;
  }
  return MarkupDialogue(text);
}

}  // namespace

DialogueLine GenerateDialogue(Random& rng, DialogueType type, int id) {
  if (id < 0) {
    TQ_LOG(WARN) << "Dialogue id is < 0";
    id = 0;
  }
  const KindLists& kinds = GetKindLists();
  switch (type) {
    case 1: {
      std::string hint = GetHintLine(rng);
      if (rng.uniform() < 0.4) return Babble(id);
      return DialogueLine(std::move(hint), true);
    }
    case 2:
      return Babble(id);
    case 3:
      if (rng.uniform() < 0.15) return Babble(id);
      return DialogueLine(MarkupDialogue(ListLine(kinds.lines[3], id)), true);
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
      if (rng.uniform() < 0.125) return Babble(id);
      return DialogueLine(ListLine(kinds.lines[static_cast<std::size_t>(type)], id), type == 10);
    case 7:
      if (rng.uniform() < 0.01) return DialogueLine(ListLine(kinds.rare7, id));
      if (rng.uniform() < 0.125) return Babble(id);
      return DialogueLine(ListLine(kinds.lines[7], id));
    case 8:
      return DialogueLine(ListLine(kinds.lines[8], id));
    case 12:
      if (RandUnit() < 0.33) return DialogueLine(MarkupDialogue(CRandLine(kinds.quest12)));
      if (rng.uniform() < 0.05) return Babble(id);
      return DialogueLine(MarkupDialogue(ListLine(kinds.lines[12], id)));
    case 13:
      if (RandUnit() < 0.33) return DialogueLine(MarkupDialogue(CRandLine(kinds.quest13)));
      return DialogueLine(MarkupDialogue(ListLine(kinds.lines[13], id)));
    case 14:
      if (RandUnit() < 0.33) return DialogueLine(MarkupDialogue(CRandLine(kinds.quest14)));
      if (rng.uniform() < 0.05) return Babble(id);
      return DialogueLine(MarkupDialogue(ListLine(kinds.lines[14], id)));
    case 15:
    case 16:
      return Pick(rng, gDialogueKind15Lines);
    case 17:
      return Pick(rng, gDialogueKind17Lines);
    case 18:
      return Pick(rng, gDialogueKind18Lines);
    case 19:
      return Pick(rng, gDialogueKind19Lines);
    case 20:
      return Pick(rng, gDialogueKind20Lines);
    case 21:
      return Pick(rng, gDialogueKind21Lines);
    case 22:
      return Pick(rng, gDialogueKind22Lines);
    case 23:
      return Pick(rng, gDialogueKind23Lines);
    case 24:
      return Pick(rng, gDialogueKind24Lines);
    case 25:
      return Pick(rng, gDialogueKind25Lines);
    case 26:
      return Pick(rng, gDialogueKind26Lines);
    case 27:
      return Pick(rng, gDialogueKind27Lines);
    case 28:
      return Pick(rng, gDialogueKind28Lines);
    default:
      return DialogueLine();
  }
}

DialogueLine GenerateRandomDialogue(DialogueType type) {
  Random rng(static_cast<std::uint32_t>(RandSeed()));
  const int id = rng.uniformInt(0, 999);
  return GenerateDialogue(rng, type, id);
}

std::string GetHintLine(Random& rng) { return HintLineAbout(rng, RunningGameRegions()); }

std::string GetHintLine(Random& rng, const std::vector<Region>& regions) {
  return HintLineAbout(rng, RegionPointers(regions));
}

std::string GetRumourLine(Random& rng, const std::vector<Region>& regions) {
  return RumourAbout(rng, RegionPointers(regions));
}

std::string MarkupDialogue(const std::string& text) {
  gui::RichString rich;
  bool emphasis = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('*', i);
    if (end == std::string::npos) end = text.size();
    if (emphasis) {
      rich.appendEmphasis(text.substr(i, end - i));
      emphasis = false;
      i = end + 1;
    } else if (end == i) {
      emphasis = true;
      ++i;
    } else {
      rich.appendText(text.substr(i, end - i));
      i = end;
    }
  }
  return rich.toMarkup(false);
}

}  // namespace tq
