#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/planner/planner_package.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/game/game.h"
#include "tq/game/names/dialogue.h"
#include "tq/game/names/dialoguetables.h"
#include "tq/gui/richstring.h"
#include "tq/world/region.h"

namespace {

using tq::DialogueLine;
using tq::GenerateDialogue;
using tq::Random;

template <std::size_t N>
std::vector<std::string> Lines(const char* const (&table)[N]) {
  return std::vector<std::string>(std::begin(table), std::end(table));
}

template <std::size_t N>
std::vector<std::string> MarkedUp(const char* const (&table)[N]) {
  std::vector<std::string> out;
  for (const char* line : table) out.push_back(tq::MarkupDialogue(line));
  return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::string Babble(int id) { return tq::gDialoguePhrases[id % 1850]; }

// ---- Tables ----

TEST(DialogueTables, SizesAndOpeningRows) {
  struct Case {
    std::size_t size;
    std::size_t expected;
    const char* const* table;
    std::vector<std::string> opening;
  };
  const Case cases[] = {
      {std::size(tq::gDialoguePhrases), 1850, tq::gDialoguePhrases, {"I lost my nose jar.", "I used to be a ruler.", "I saw lumber."}},
      {std::size(tq::gCraftingHints), 10, tq::gCraftingHints,
       {"Make a *digstick* from *lumber.*\nIt's good at .. erm .. digging!",
        "Make a *mallet* from *lumber* to smash through *rocks*!"}},
      {std::size(tq::gSmithingHints), 9, tq::gSmithingHints, {"If you find *gold* out there, take it to the *goldsmith.*"}},
      {std::size(tq::gWorldHints), 15, tq::gWorldHints, {"Harvest some *fruit* from wild *plants* if you get hungry."}},
      {std::size(tq::gDialogueKind3Lines), 4, tq::gDialogueKind3Lines, {"Smash those *rocks* with a *mallet!*", "Can you craft a *mallet?*"}},
      {std::size(tq::gDialogueKind4Lines), 5, tq::gDialogueKind4Lines, {"Look upon my wares.", "Traveller, I have many things."}},
      {std::size(tq::gDialogueKind5Lines), 5, tq::gDialogueKind5Lines, {"Traveller, I have many things.", "What do you need?"}},
      {std::size(tq::gDialogueKind6Lines), 5, tq::gDialogueKind6Lines, {"Ahhh, a stranger.", "What do you need?", "A good smith needs the right metal."}},
      {std::size(tq::gDialogueKind7Lines), 9, tq::gDialogueKind7Lines, {"Stay out of trouble!", "Get out of the way!"}},
      {std::size(tq::gDialogueKind7RareLines), 2, tq::gDialogueKind7RareLines, {"Have you heard of the high elves?"}},
      {std::size(tq::gDialogueKind8Lines), 7, tq::gDialogueKind8Lines, {"Farewell!", "So long!", "May moons be with you."}},
      {std::size(tq::gDialogueKind9Lines), 10, tq::gDialogueKind9Lines, {"Go! Find the Moonstones!", "Time is short."}},
      {std::size(tq::gDialogueKind10Lines), 6, tq::gDialogueKind10Lines, {"You have found a moonstone!", "Your quest is not over yet."}},
      {std::size(tq::gDialogueKind11Lines), 8, tq::gDialogueKind11Lines, {"You have saved us!", "Great job!"}},
      {std::size(tq::gDialogueKind12Lines), 7, tq::gDialogueKind12Lines, {"Call me *Mosberry!*"}},
      {std::size(tq::gDialogueKind12QuestLines), 3, tq::gDialogueKind12QuestLines, {"The *hive* lies beneath the *forest.*"}},
      {std::size(tq::gDialogueKind13Lines), 8, tq::gDialogueKind13Lines, {"Huh?", "Where *Plod* pipe?"}},
      {std::size(tq::gDialogueKind13QuestLines), 3, tq::gDialogueKind13QuestLines, {"I saw the knights take the *moonstone.*"}},
      {std::size(tq::gDialogueKind14Lines), 7, tq::gDialogueKind14Lines, {"You're brave, for an unshelled!"}},
      {std::size(tq::gDialogueKind14QuestLines), 3, tq::gDialogueKind14QuestLines, {"Head to the *volcano*, you'll find the moonstone there."}},
      {std::size(tq::gDialogueKind15Lines), 5, tq::gDialogueKind15Lines, {"Ehk!", "Oof!", "Gah!"}},
      {std::size(tq::gDialogueKind17Lines), 6, tq::gDialogueKind17Lines, {"Ooff!", "Die!", "Attack!"}},
      {std::size(tq::gDialogueKind18Lines), 10, tq::gDialogueKind18Lines, {"Come back!", "Where are you going?", "Coward!"}},
      {std::size(tq::gDialogueKind19Lines), 6, tq::gDialogueKind19Lines, {"..", "...", "...", "...", "....", "....."}},
      {std::size(tq::gDialogueKind20Lines), 6, tq::gDialogueKind20Lines, {"Arrrghhh", "Grrr!", "Hehehe!!"}},
      {std::size(tq::gDialogueKind21Lines), 13, tq::gDialogueKind21Lines, {"Meet your maker!", "Are you worthy of ascension?"}},
      {std::size(tq::gDialogueKind22Lines), 11, tq::gDialogueKind22Lines, {"Avast!", "En gard!", "Put your dukes up!"}},
      {std::size(tq::gDialogueKind23Lines), 4, tq::gDialogueKind23Lines, {"Artless dewberry!", "Craven giglet!"}},
      {std::size(tq::gDialogueKind24Lines), 9, tq::gDialogueKind24Lines, {"Let us clash!", "To battle!"}},
      {std::size(tq::gDialogueKind25Lines), 9, tq::gDialogueKind25Lines, {"By the will of the forest!", "Moon to dust."}},
      {std::size(tq::gDialogueKind26Lines), 4, tq::gDialogueKind26Lines, {"Oof", "Woo!", "Jump", "Hyurgh!"}},
      {std::size(tq::gDialogueKind27Lines), 4, tq::gDialogueKind27Lines, {"om", "nom", "nom nom", "om nom nom"}},
      {std::size(tq::gDialogueKind28Lines), 4, tq::gDialogueKind28Lines,
       {"Ahh!", "I'm outta here!", "Please, leave me alone.", "Ahh, get away!"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.size, c.expected) << c.opening.front();
    for (std::size_t i = 0; i < c.opening.size(); ++i) EXPECT_EQ(c.table[i], c.opening[i]);
    for (std::size_t i = 0; i < c.size; ++i) EXPECT_FALSE(std::string(c.table[i]).empty());
  }
}

TEST(DialogueTables, PhrasesRepeatAndHoldActions) {
  const std::vector<std::string> phrases = Lines(tq::gDialoguePhrases);
  EXPECT_EQ(std::set<std::string>(phrases.begin(), phrases.end()).size(), 1455u);
  EXPECT_TRUE(Contains(phrases, "(Babbling about house)"));
}

// ---- Line choice ----

TEST(GenerateDialogue, PhraseIdWrapsAndNegativeIdWarns) {
  Random rng(1);
  EXPECT_EQ(GenerateDialogue(rng, 2, 1850).text, "I lost my nose jar.");
  EXPECT_EQ(GenerateDialogue(rng, 2, 1851).text, GenerateDialogue(rng, 2, 1).text);

  tq::test::LogCapture log;
  const DialogueLine line = GenerateDialogue(rng, 2, -5);
  EXPECT_EQ(line.text, "I lost my nose jar.");
  EXPECT_FALSE(line.hint);
  EXPECT_EQ(log.count("Dialogue id is < 0"), 1);
}

TEST(GenerateDialogue, UnknownKindsGiveAnEmptyLine) {
  for (tq::DialogueType type : {0, 29, -3, 1000}) {
    Random rng(5);
    const DialogueLine line = GenerateDialogue(rng, type, 3);
    EXPECT_TRUE(line.text.empty()) << type;
    EXPECT_FALSE(line.hint) << type;
  }
}

// Kinds that answer with babble when one uniform draw falls below a
// threshold, and otherwise with their list line.
TEST(GenerateDialogue, ListKindsFallBackOnTheirDraw) {
  struct Case {
    tq::DialogueType type;
    double threshold;
    std::vector<std::string> lines;
    bool hint;
  };
  const Case cases[] = {
      {3, 0.15, MarkedUp(tq::gDialogueKind3Lines), true},  {4, 0.125, Lines(tq::gDialogueKind4Lines), false},
      {5, 0.125, Lines(tq::gDialogueKind5Lines), false},   {6, 0.125, Lines(tq::gDialogueKind6Lines), false},
      {9, 0.125, Lines(tq::gDialogueKind9Lines), false},   {10, 0.125, Lines(tq::gDialogueKind10Lines), true},
      {11, 0.125, Lines(tq::gDialogueKind11Lines), false},
  };
  for (const Case& c : cases) {
    int fallbacks = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      const int id = static_cast<int>(seed * 7919 % 5000);
      Random probe(seed);
      const bool fallback = probe.uniform() < c.threshold;
      Random rng(seed);
      const DialogueLine line = GenerateDialogue(rng, c.type, id);
      if (fallback) {
        ++fallbacks;
        EXPECT_EQ(line.text, Babble(id)) << "kind " << c.type << " seed " << seed;
        EXPECT_FALSE(line.hint);
      } else {
        EXPECT_EQ(line.text, c.lines[id % c.lines.size()]) << "kind " << c.type << " seed " << seed;
        EXPECT_EQ(line.hint, c.hint);
      }
      EXPECT_EQ(rng.state, probe.state) << "one draw, kind " << c.type;
    }
    EXPECT_GT(fallbacks, 0) << c.type;
  }
}

TEST(GenerateDialogue, Kind7HasRareLinesBeforeItsFallback) {
  const std::vector<std::string> lines = Lines(tq::gDialogueKind7Lines);
  const std::vector<std::string> rare = Lines(tq::gDialogueKind7RareLines);
  int rareSeen = 0;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    const int id = static_cast<int>(seed % 97);
    Random probe(seed);
    Random rng(seed);
    const DialogueLine line = GenerateDialogue(rng, 7, id);
    if (probe.uniform() < 0.01) {
      ++rareSeen;
      EXPECT_EQ(line.text, rare[id % 2]);
    } else if (probe.uniform() < 0.125) {
      EXPECT_EQ(line.text, Babble(id));
    } else {
      EXPECT_EQ(line.text, lines[id % 9]);
    }
    EXPECT_EQ(rng.state, probe.state);
  }
  EXPECT_GT(rareSeen, 0);
}

TEST(GenerateDialogue, Kind8NeverFallsBack) {
  const std::vector<std::string> lines = Lines(tq::gDialogueKind8Lines);
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Random rng(seed);
    const std::uint32_t before = rng.state;
    const int id = static_cast<int>(seed * 31);
    EXPECT_EQ(GenerateDialogue(rng, 8, id).text, lines[id % 7]);
    EXPECT_EQ(rng.state, before);
  }
}

TEST(GenerateDialogue, PickKindsDrawOneLineFromTheirArray) {
  struct Case {
    tq::DialogueType type;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {15, Lines(tq::gDialogueKind15Lines)}, {16, Lines(tq::gDialogueKind15Lines)}, {17, Lines(tq::gDialogueKind17Lines)},
      {18, Lines(tq::gDialogueKind18Lines)}, {19, Lines(tq::gDialogueKind19Lines)}, {20, Lines(tq::gDialogueKind20Lines)},
      {21, Lines(tq::gDialogueKind21Lines)}, {22, Lines(tq::gDialogueKind22Lines)}, {23, Lines(tq::gDialogueKind23Lines)},
      {24, Lines(tq::gDialogueKind24Lines)}, {25, Lines(tq::gDialogueKind25Lines)}, {26, Lines(tq::gDialogueKind26Lines)},
      {27, Lines(tq::gDialogueKind27Lines)}, {28, Lines(tq::gDialogueKind28Lines)},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
      Random probe(seed);
      const std::string expected = c.lines[probe.uniformInt(0, static_cast<int>(c.lines.size()) - 1)];
      Random rng(seed);
      const DialogueLine line = GenerateDialogue(rng, c.type, static_cast<int>(seed));
      EXPECT_EQ(line.text, expected) << "kind " << c.type;
      EXPECT_FALSE(line.hint);
      EXPECT_EQ(rng.state, probe.state);
    }
  }
  // Kind 16 speaks kind 15's lines for the same state.
  Random a(1234);
  Random b(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GenerateDialogue(a, 15, i).text, GenerateDialogue(b, 16, i).text);
}

// Kinds 12 to 14 first ask the cosmetic source whether to tell a quest line.
TEST(GenerateDialogue, QuestKindsDrawFromTheCosmeticSource) {
  struct Case {
    tq::DialogueType type;
    std::vector<std::string> lines;
    std::vector<std::string> quest;
    bool fallback;
  };
  const Case cases[] = {
      {12, MarkedUp(tq::gDialogueKind12Lines), MarkedUp(tq::gDialogueKind12QuestLines), true},
      {13, MarkedUp(tq::gDialogueKind13Lines), MarkedUp(tq::gDialogueKind13QuestLines), false},
      {14, MarkedUp(tq::gDialogueKind14Lines), MarkedUp(tq::gDialogueKind14QuestLines), true},
  };
  for (const Case& c : cases) {
    tq::CSrand(77);
    int quests = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      const int id = static_cast<int>(seed * 13);
      const std::uint32_t cstate = tq::CRandState();
      const bool quest = tq::RandUnit() < 0.33;
      tq::SetCRandState(cstate);
      Random probe(seed);
      Random rng(seed);
      const DialogueLine line = GenerateDialogue(rng, c.type, id);
      EXPECT_FALSE(line.hint);
      if (quest) {
        ++quests;
        EXPECT_TRUE(Contains(c.quest, line.text)) << line.text;
        EXPECT_EQ(rng.state, probe.state) << "no draw from the random source";
      } else if (c.fallback && probe.uniform() < 0.05) {
        EXPECT_EQ(line.text, Babble(id));
      } else {
        EXPECT_EQ(line.text, c.lines[id % c.lines.size()]);
      }
      if (!c.fallback) {
        EXPECT_EQ(rng.state, Random(seed).state);
      }
    }
    EXPECT_GT(quests, 50) << c.type;
    EXPECT_LT(quests, 150) << c.type;
  }
}

TEST(GenerateDialogue, HintKindWithoutARunningGame) {
  int hints = 0;
  int fallbacks = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Random probe(seed);
    const std::string hint = tq::GetHintLine(probe);
    const bool fallback = probe.uniform() < 0.4;
    Random rng(seed);
    const DialogueLine line = GenerateDialogue(rng, 1, 9);
    if (fallback) {
      ++fallbacks;
      EXPECT_EQ(line.text, Babble(9));
      EXPECT_FALSE(line.hint);
    } else {
      ++hints;
      EXPECT_EQ(line.text, hint);
      EXPECT_TRUE(line.hint);
    }
    EXPECT_EQ(rng.state, probe.state);
  }
  EXPECT_GT(hints, 0);
  EXPECT_GT(fallbacks, 0);
}

TEST(GenerateRandomDialogue, SeedsAFreshRandomFromTheCosmeticSource) {
  tq::CSrand(2024);
  const DialogueLine first = tq::GenerateRandomDialogue(2);
  tq::CSrand(2024);
  Random rng(static_cast<std::uint32_t>(tq::RandSeed()));
  const int id = rng.uniformInt(0, 999);
  EXPECT_EQ(first.text, Babble(id));

  tq::CSrand(2024);
  EXPECT_EQ(tq::GenerateRandomDialogue(2).text, first.text);
  EXPECT_TRUE(tq::GenerateRandomDialogue(29).text.empty());
}

// ---- Hints and rumours ----

TEST(GetHintLine, GroupsAndEmptyRumours) {
  std::vector<std::string> crafting = MarkedUp(tq::gCraftingHints);
  std::vector<std::string> smithing = MarkedUp(tq::gSmithingHints);
  std::vector<std::string> world = MarkedUp(tq::gWorldHints);
  const std::vector<tq::Region> noFeatures(2);
  int groups[4] = {};
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Random probe(seed);
    const int draw = probe.uniformInt(0, 7);
    Random rng(seed);
    const std::string hint = tq::GetHintLine(rng, noFeatures);
    if (draw < 4) {
      ++groups[0];
      EXPECT_EQ(hint, "");  // the markup of an empty rumour
    } else if (draw == 4) {
      ++groups[1];
      EXPECT_TRUE(Contains(crafting, hint)) << hint;
    } else if (draw == 5) {
      ++groups[2];
      EXPECT_TRUE(Contains(smithing, hint)) << hint;
    } else {
      ++groups[3];
      EXPECT_TRUE(Contains(world, hint)) << hint;
    }
  }
  for (int count : groups) EXPECT_GT(count, 0);
}

std::vector<tq::Region> TwoRegions() {
  std::vector<tq::Region> regions(2);
  regions[0].name = "Ashwood";
  regions[1].name = "Cinder Peak";
  tq::RegionFeature house;
  house.type = 1;
  tq::RegionFeature trees;
  trees.type = 16;
  tq::RegionFeature gold;
  gold.type = 20;
  gold.oreType = 2;
  regions[0].features.push_back(house);
  regions[0].features.push_back(trees);
  regions[1].features.push_back(gold);
  return regions;
}

TEST(GetRumourLine, TellsOfTreesAndOreInTheirRegions) {
  const std::vector<tq::Region> regions = TwoRegions();
  const std::string visit = "(I went to |I visited |I discovered |My friend visited )";
  const std::string ago = "( years ago\\.| a long time ago\\.| once\\.|\\.)";
  const std::regex tree(
      "There are \\*trees\\* out there\\.|" + visit + "\\*Ashwood\\*" + ago +
      "\nAre there any \\*trees\\* left\\?|There used to be (majestic|huge|a few|some|many) \\*trees\\* in \\*Ashwood\\.\\*");
  const std::regex ore("There is \\*gold ore\\* out there\\.|" + visit + "\\*Cinder Peak\\*" + ago +
                       "\nIs there any \\*gold ore\\* left, I wonder\\.|"
                       "(Long ago |Yesterday |Some time ago |Once upon a time |When I was young )"
                       "I found \\*gold ore\\* in \\*Cinder Peak\\.\\*");
  std::set<std::string> forms;
  for (std::uint32_t seed = 1; seed <= 500; ++seed) {
    Random rng(seed);
    const std::string rumour = tq::GetRumourLine(rng, regions);
    const bool isTree = std::regex_match(rumour, tree);
    const bool isOre = std::regex_match(rumour, ore);
    EXPECT_TRUE(isTree || isOre) << rumour;
    forms.insert(rumour.substr(0, 10));
  }
  EXPECT_GE(forms.size(), 6u);
  // Two equal random states tell the same rumour.
  Random a(99);
  Random b(99);
  EXPECT_EQ(tq::GetRumourLine(a, regions), tq::GetRumourLine(b, regions));
}

TEST(GetRumourLine, NoFeaturesNoRumourAndOreKindZeroHasNoName) {
  Random rng(3);
  EXPECT_EQ(tq::GetRumourLine(rng, {}), "");
  EXPECT_EQ(rng.state, Random(3).state);

  std::vector<tq::Region> regions(1);
  regions[0].name = "Deepdark";
  tq::RegionFeature ore;
  ore.type = 20;
  ore.oreType = 0;
  regions[0].features.push_back(ore);
  bool sawEmptyName = false;
  for (std::uint32_t seed = 1; seed <= 200 && !sawEmptyName; ++seed) {
    Random r(seed);
    const std::string rumour = tq::GetRumourLine(r, regions);
    if (rumour == "There is ** out there.") {
      sawEmptyName = true;
      EXPECT_EQ(tq::MarkupDialogue(rumour),
                tq::gui::RichString().appendText("There is ").appendEmphasis("").appendText(" out there.").toMarkup());
    }
  }
  EXPECT_TRUE(sawEmptyName);
}

// ---- Markup ----

TEST(MarkupDialogue, StarsBecomeEmphasis) {
  using tq::gui::RichString;
  struct Case {
    std::string text;
    RichString expected;
  };
  std::vector<Case> cases;
  cases.push_back({"Can you craft a *mallet?*", RichString().appendText("Can you craft a ").appendEmphasis("mallet?")});
  cases.push_back({"No stars here.", RichString().appendText("No stars here.")});
  cases.push_back({"*never closed", RichString().appendEmphasis("never closed")});
  cases.push_back({"**", RichString().appendEmphasis("")});
  cases.push_back({"", RichString()});
  cases.push_back({"a**b*c*", RichString().appendText("a").appendEmphasis("").appendText("b").appendEmphasis("c")});
  cases.push_back({"*A*\n*B*", RichString().appendEmphasis("A").appendText("\n").appendEmphasis("B")});
  cases.push_back({"end*", RichString().appendText("end")});
  for (const Case& c : cases) EXPECT_EQ(tq::MarkupDialogue(c.text), c.expected.toMarkup()) << c.text;

  // The emphasis is a group in the emphasis style, the plain run untouched.
  const std::string markup = tq::MarkupDialogue("Can you craft a *mallet?*");
  EXPECT_EQ(markup.rfind("Can you craft a ", 0), 0u);
  EXPECT_NE(markup.find("@)mallet?("), std::string::npos);
}

// ---- Rumours of the running game ----

class RumoursOfTheRunningGame : public tq::test::PlannerOverPackage {};

TEST_F(RumoursOfTheRunningGame, AHintLineOfAPlannedGameNamesOneOfItsOreOrTreeRegions) {
  tq::Game game;
  tq::GameSeed seed;
  seed.number = 1234;
  seed.mode = tq::GameMode::Test;
  seed.character = 100;
  game.prepareNewGame(seed);
  game.setupGame();
  ASSERT_TRUE(game.hasSetupGame());
  // The regions a rumour may name: those with an ore (20) or tree (16) feature.
  std::set<std::string> named;
  bool ore = false;
  for (int i = 0; i < game.regionCount(); ++i) {
    for (const tq::RegionFeature& feature : game.region(i)->features) {
      if (feature.type == 20 || feature.type == 16) named.insert(game.region(i)->name);
      ore = ore || feature.type == 20;
    }
  }
  ASSERT_TRUE(ore) << "the planned test game has no ore feature";

  int rumours = 0;
  for (std::uint32_t s = 1; s <= 200; ++s) {
    Random rng(s);
    const DialogueLine line = GenerateDialogue(rng, 1, 9);
    for (const std::string& region : named) {
      if (line.text.find(region) != std::string::npos) {
        ++rumours;
        break;
      }
    }
    // Every rumour-group line has text now: the empty line is gone.
    if (line.hint) EXPECT_FALSE(line.text.empty());
  }
  EXPECT_GT(rumours, 0);
}

}  // namespace
