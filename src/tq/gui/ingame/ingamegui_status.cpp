// Status effects as the HUD shows them (icon, badge, sentences), the status
// bar's refresh and the region title card.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/component/effectable.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::gui {

namespace {

using T = StatusEffectType;

// The damage source that stands for the weather.
constexpr EntityID kExposureSource{66u};

ResourceID IconId(const char* name) { return GetResourceID(name); }

// The icons that depend on the type alone.
const std::unordered_map<int, ResourceID>& IconTable() {
  static const std::unordered_map<int, ResourceID> table = [] {
    std::unordered_map<int, ResourceID> t;
    const auto add = [&t](T type, const char* name) { t[static_cast<int>(type)] = IconId(name); };
    add(T::Recovering, "sprite/gui/e_injured");
    add(T::Heal, "sprite/gui/e_heal");
    add(T::Damage, "sprite/gui/e_bleed");
    add(T::Bleed, "sprite/gui/e_bleed");
    add(T::Ignite, "sprite/gui/e_ignited");
    add(T::Freeze, "sprite/gui/e_frozen");
    add(T::Poison, "sprite/gui/e_poison");
    add(T::Curse, "sprite/gui/e_cursed");
    add(T::Illuminate, "sprite/gui/e_torch");
    add(T::BreatheWater, "sprite/gui/e_breathe_water");
    add(T::ResistDamage, "sprite/gui/e_resist_damage");
    add(T::FallSpeed, "sprite/gui/e_float");
    add(T::Blind, "sprite/gui/e_blind");
    add(T::Confused, "sprite/gui/e_confused");
    add(T::OreSight, "sprite/gui/e_treasure_sight");
    add(T::Poisonous, "sprite/gui/e_radioactive");
    add(T::Protection, "sprite/gui/e_protection");
    add(T::Frenzy, "sprite/gui/e_frenzy");
    add(T::Immortal, "sprite/gui/e_immortal");
    add(T::Hellfire, "sprite/gui/e_ignited");
    add(T::Polymorph, "sprite/gui/e_confused");
    return t;
  }();
  return table;
}

// The short and long sentence of an effect; null for none.
struct EffectSentences {
  const char* shortForm;
  const char* longForm;
};

EffectSentences Sentences(T type, bool belowZero) {
  switch (type) {
    case T::Heal: return {"Restores health.", "Restores health."};
    case T::Damage:
    case T::Bleed: return {"Damages health.", "Depletes health."};
    case T::Ignite: return {"Creates fire.", "Creates fire."};
    case T::Freeze: return {"Slows movement.", "Slows movement."};
    case T::Poison: return {"Damages health.", "Take poison damage."};
    case T::Curse: return {"Decreases success.", "Decreases success."};
    case T::ModifyMining:
    case T::ResistEffect:
    case T::SpawnMob:
    case T::Confused: return {nullptr, "Has no effect."};
    case T::Stun: return {"Stunned.", "Temporarily incapacitates."};
    case T::Illuminate:
      return belowZero ? EffectSentences{"Darkens.", "Darkens the surrounding area."}
                       : EffectSentences{"Illuminates.", "Illuminates the surrounding area."};
    case T::BreatheWater: return {"Breath underwater.", "Enables breathing underwater."};
    case T::ResistDamage: return {"Resists damage.", "Resists damage."};
    case T::MoveSpeed:
      return belowZero ? EffectSentences{"Decreases speed.", "Decreases movement speed."}
                       : EffectSentences{"Increases speed.", "Increases movement speed."};
    case T::JumpHeight:
      return belowZero ? EffectSentences{"Lower jump.", "Decreases jump height."}
                       : EffectSentences{"Higher jump.", "Increases jump height."};
    case T::FallSpeed:
      return belowZero ? EffectSentences{"Speeds descent.", "Speeds descent."}
                       : EffectSentences{"Slows descent.", "Slows descent."};
    case T::Blind: return {"Obscures vision.", "Obscures vision."};
    case T::OreSight: return {"Ore is more visible.", "Ore is more visible."};
    case T::Haggle: return {"Improved bartering.", "Reduces cost of buying items."};
    case T::Poisonous: return {"Poisons others.", "Poisons nearby creatures."};
    case T::Protection: return {"Stronger, tougher.", "Increased attack and defense."};
    case T::Armoured: return {"Increases defence.", "Reduces damage from attacks."};
    case T::Wounded:
    case T::CriticallyWounded: return {"Reduces health.", "Permanent loss of health."};
    case T::Frenzy: return {"Increases speed.", "Increases speed and strength."};
    case T::Immortal: return {"Immune to wounds.", "Immune to wounds."};
    case T::Hellfire: return {"Burns others.", "Burns nearby creatures."};
    case T::Polymorph: return {"Changes form.", "Assumes an alternative form."};
    case T::Butterflies: return {"Creates butterflies.", "Creates a cloud of butterflies."};
    default: return {nullptr, nullptr};
  }
}

const char* MoonName(int moonType) {
  switch (moonType) {
    case 8: return "Pale Moon";
    case 9: return "Giant Moon";
    case 10: return "Death Moon";
    case 11: return "Snow Moon";
    case 12: return "Sand Moon";
    case 13: return "Sanguine Moon";
    case 14: return "Water Moon";
    case 15: return "Treasure Moon";
    case 16: return "Rock Moon";
    case 17: return "Frog Moon";
    case 18: return "Fire Moon";
    default: return "";
  }
}

// The lines of the title card: short names whole, longer ones wrapped at
// word boundaries (the first line is three columns shorter).
std::vector<std::string> TitleLines(const std::string& name) {
  if (name.size() <= 24) return {name};
  std::string text;
  std::size_t column = 3;
  for (const std::string& word : SplitString(name, ' ')) {
    if (column + word.size() <= 26) {
      text += word + ' ';
      column += word.size() + 1;
    } else {
      // A first word too long for the first line starts it rather than
      // leaving an empty line above it.
      if (!text.empty()) text += '\n';
      text += word + ' ';
      column = word.size() + 1;
    }
  }
  if (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  std::vector<std::string> lines = SplitString(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

ResourceID StatusEffectIcon(StatusEffectType type, const std::string& alternativeName, EntityID source,
                            double strength) {
  switch (type) {
    case T::Damage:
      if (source == kExposureSource) return IconId("sprite/gui/e_exposure");
      break;
    case T::Illuminate:
      if (alternativeName == "moonlight") return IconId("sprite/gui/e_moonlight");
      break;
    case T::MoveSpeed: return IconId(strength > 0.0 ? "sprite/gui/e_fast" : "sprite/gui/e_slow");
    case T::JumpHeight: return IconId(strength > 0.0 ? "sprite/gui/e_jump_higher" : "sprite/gui/e_jump_lower");
    case T::Haggle: return IconId(alternativeName == "acting" ? "sprite/gui/e_acting" : "sprite/gui/e_unknown");
    case T::Armoured: return IconId("sprite/gui/e_armour_1");
    case T::Wounded: return IconId("sprite/gui/e_wounded");
    case T::CriticallyWounded: return IconId("sprite/gui/e_death");
    case T::RenderEffect: return IconId("sprite/gui/e_render_effect");
    default: break;
  }
  const auto& table = IconTable();
  const auto found = table.find(static_cast<int>(type));
  return found != table.end() ? found->second : IconId("sprite/gui/e_unknown");
}

int StatusEffectCount(StatusEffectType type, double strength) {
  switch (type) {
    case T::Heal: return static_cast<int>(std::round(strength / 5.0));
    case T::Damage:
    case T::Bleed:
    case T::Ignite:
    case T::Freeze:
    case T::Poison:
    case T::Curse:
    case T::Stun:
    case T::Blind:
    case T::Confused:
    case T::Wounded:
    case T::CriticallyWounded:
    case T::Polymorph: return -1;
    case T::ModifyMining:
    case T::FallSpeed: return strength > 0.0 ? 1 : (strength < 0.0 ? -1 : 0);
    case T::Cure:
    case T::Uncurse:
    case T::Illuminate:
    case T::BreatheWater:
    case T::ResistDamage:
    case T::ResistEffect:
    case T::OreSight:
    case T::Haggle:
    case T::Protection:
    case T::Frenzy:
    case T::Immortal:
    case T::Butterflies: return 1;
    case T::MoveSpeed:
    case T::JumpHeight: return static_cast<int>(std::round(strength * 5.0));
    default: return static_cast<int>(std::round(strength));
  }
}

void StatusEffectIconMarkup(RichString& text, StatusEffectType type, double strength,
                            const std::string& alternativeName) {
  const ResourceID icon = StatusEffectIcon(type, alternativeName, InvalidID, strength);
  int n = std::abs(StatusEffectCount(type, strength));
  if (n == 1) n = 0;
  text.appendSprite(icon == ResourceID() ? std::string("sprite/gui/e_general") : GetResourceName(icon), "icon",
                    true, n);
  text.styleLast(6, true);
  text.appendSpace();
}

std::string StatusEffectDescription(StatusEffectType type, double strength, bool shortForm) {
  const EffectSentences sentences = Sentences(type, !(strength >= 0.0));
  const char* sentence = shortForm ? sentences.shortForm : sentences.longForm;
  if (sentence == nullptr) return std::string();
  const int colour = StatusEffectPolarity(type, strength) < 0 ? 2 : 0;
  RichString text;
  const std::string line = sentence;
  text.appendText(line, line == "Has no effect." ? -1 : colour);
  if (!shortForm && (type == T::Wounded || type == T::CriticallyWounded)) {
    text.newLine();
    text.appendHint(type == T::Wounded ? "Acquire too many wounds and you'll die." : "The next wound will be fatal.",
                    true);
  }
  return text.toMarkup();
}

std::vector<std::string> SplitString(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

void InGameGUI::refreshStatusBar() {
  mStatusEffectCount = 0;
  ItemGrid& bar = *mStatusBar;
  for (int c = 0; c < bar.mColumns; ++c) {
    for (int r = 0; r < bar.mRows; ++r) {
      bar.clearCell(c, r);
      bar.setCellShadow(c, r, false);
      bar.setCellCursorColour(c, r, sf::Color::Transparent);
    }
  }
  if (mMainEntityId == InvalidID && !mNoMainEntity) return;
  Entity& player = GetEntity(mMainEntityId);
  if (!player.has<Effectable>()) return;

  int i = 0;
  int row = 0;
  for (const Status& status : player.get<Effectable>().statuses) {
    const StatusEffect& effect = status.effect;
    if (!IsStatusShown(status)) continue;
    const ResourceID icon = StatusEffectIcon(effect.type, effect.altName.str(), status.owner, effect.value);
    bar.setCellSprite(i, row, MakeSprite(icon, FourCC(), mScale));
    const int n = StatusEffectCount(effect.type, effect.value);
    if (n > 0) bar.setCellCount(i, row, n);
    // An effect that has just arrived flashes once.
    if (!status.applied) bar.flashCell(i, row, sf::Color::Black);
    ++mStatusEffectCount;
    if (++i == bar.mColumns) {
      i = 0;
      ++row;
    }
  }
}

void InGameGUI::setRegionTitle(const std::string& name, bool isGoal, int moonType) {
  mRegionName = name;
  const std::vector<std::string> lines = TitleLines(name);
  mMoonName = MoonName(moonType);
  mRegionTitleLines.clear();
  const float s = HudTextScale();
  for (const std::string& line : lines) {
    RichString text;
    // The goal region's title is pale green.
    text.appendText(line, isGoal ? 1 : 0);
    RichLabel label;
    label.mBackgroundColour = ColourSlate192;
    label.mMarkup = text.toMarkup();
    label.mScale = s;
    label.mSpacing = 2.0f;
    label.mOutline = false;
    label.mFont = 1;
    label.mDirty = true;
    mRegionTitleLines.push_back(label);
  }
}

}  // namespace tq::gui
