// Item tooltips and the help text near the cursor.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/component/item.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/richstring.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/region.h"

namespace tq::gui {

namespace {

constexpr int kRed = 2;
constexpr int kPaleGreen = 1;

// The small boxed icon that opens a category or state line.
void AppendTooltipIcon(RichString& text, const std::string& sprite) {
  text.appendSprite(sprite, "icon", true, 0).styleLast(6, true);
  text.appendSpace();
}

// A line of a "sprite/gui/" icon and a text.
void AppendIconLine(RichString& text, const std::string& icon, const std::string& words, int colour) {
  AppendTooltipIcon(text, "sprite/gui/" + icon);
  text.appendText(words, colour);
  text.appendLineFeed();
}

// One strength icon as written inside the mining and melee lines: boxed and
// starred, with a blank on either side inside the box and its level as badge
// (blank for 1). The builder has no part with a leading blank, so the
// markup is written here.
std::string StrengthIconMarkup(const std::string& sprite, int level) {
  std::string badge = level == 1 ? "@} {" : "@}" + std::to_string(level) + "{";
  return "@<*6 @{" + sprite + ":icon}" + badge + " @>";
}

bool HasAspect(const std::vector<ItemAspect>& aspects, ItemAspect aspect) {
  return std::find(aspects.begin(), aspects.end(), aspect) != aspects.end();
}

int AdjustedMiningLevel(const ItemInfo& info, const std::vector<ItemAspect>& aspects, int type) {
  int level = info.melee.miningLevel[type];
  if (type == static_cast<int>(MiningType::Ore) && HasAspect(aspects, ItemAspect::Miner)) ++level;
  if (type == static_cast<int>(MiningType::Chop) && HasAspect(aspects, ItemAspect::Sharp)) ++level;
  if (HasAspect(aspects, ItemAspect::Defective)) --level;
  return level;
}

// The rounded-up melee damage of bash, slash and poke (types 1 to 3).
int MeleeDamage(const ItemInfo& info, int type) { return CeilToInt(info.melee.damage[type]); }

// The mining and melee lines of a melee item; a tool names its mining first.
void AppendStrengthLines(RichString& text, const ItemInfo& info, const std::vector<ItemAspect>& aspects,
                         bool miningTool) {
  std::string miningIcons;
  for (int t = 0; t < kNumMiningTypes; ++t) {
    const int level = AdjustedMiningLevel(info, aspects, t);
    if (level > 0) {
      miningIcons += StrengthIconMarkup(MiningTypeIconSprite(static_cast<MiningType>(t), std::min(level, 3)), level);
    }
  }
  std::string damageIcons;
  for (int t = 1; t <= 3; ++t) {
    const int damage = MeleeDamage(info, t);
    if (damage > 0) damageIcons += StrengthIconMarkup(DamageTypeIconSprite(static_cast<DamageType>(t)), damage);
  }
  auto line = [&text](const char* icon, const char* words, const std::string& icons) {
    text.appendSprite(icon, "icon", true, 1);
    text.appendSpace();
    text.appendText(words);
    text.appendRaw(icons);
  };
  const bool both = !miningIcons.empty() && !damageIcons.empty();
  const auto mining = [&] {
    if (!miningIcons.empty()) line("sprite/gui/d_mining", "Mining ", miningIcons);
  };
  const auto melee = [&] {
    if (!damageIcons.empty()) line("sprite/gui/d_melee", "Melee ", damageIcons);
  };
  if (miningTool) {
    mining();
    if (both) text.appendLineFeed();
    melee();
  } else {
    melee();
    if (both) text.appendLineFeed();
    mining();
  }
}

bool IsMiningTool(const ItemInfo& info, const std::vector<ItemAspect>& aspects) {
  int level = AdjustedMiningLevel(info, aspects, 0);
  for (int t = 1; t < kNumMiningTypes; ++t) level = std::max(level, AdjustedMiningLevel(info, aspects, t));
  int damage = MeleeDamage(info, 1);
  for (int t = 2; t <= 3; ++t) damage = std::max(damage, MeleeDamage(info, t));
  return level > damage;
}

// Where the moonstone goes in the current region's story (its start kind).
std::string MoonstoneHint() {
  const Region* region = gGame != nullptr ? gGame->currentRegion() : nullptr;
  if (region == nullptr) return {};
  switch (static_cast<int>(region->attributes.customRegionType)) {
    case 1: return "Place within the moon machine.";
    case 2: return "Return to the temple.";
    case 3: return "Place within your spaceship.";
    case 4: return "Feed to the forest spirit.";
    case 5: return "Set upon thy ancient throne.";
    default: return "Return to the rightful place.";
  }
}

std::string FluidWord(int fluid) {
  switch (fluid) {
    case 0: return " Water";
    case 1: return " Swamp Water";
    case 2: return " Lava";
    case 4: return " Mud";
    default: return " Unknown Fluid";
  }
}

std::string WorldObjectWord(ResourceID wo) {
  const WOInfo* info = GetWOInfo(wo);
  if (info == nullptr) return "Object";
  switch (info->type) {
    case WOType::Door:
    case WOType::HDoor:
    case WOType::IDoor:
      return "Door";
    case WOType::Chest:
      return "Container";
    case WOType::Crafter:
      return "Crafter";
    default:
      return "Object";
  }
}

// The category of the item's type into text, its usage hints into hints.
void AppendCategory(RichString& text, RichString& hints, const ItemInfo& info, const Item& item,
                    const std::vector<ItemAspect>& aspects) {
  const int type = static_cast<int>(info.type);
  switch (type) {
    case 0:
      if (info.special) text.appendLine("Special Item");
      if (info.hasMoonstoneType) {
        const std::string hint = MoonstoneHint();
        if (!hint.empty()) hints.appendHint(hint, true);
      }
      break;
    case 1:
    case 2:
    case 3:
    case 4: {
      if (info.hint == 1) text.appendText("Basic ");
      const bool miningTool = type == 1 && IsMiningTool(info, aspects);
      if (type == 1) {
        const int attack = static_cast<int>(info.melee.attackType);
        if (attack >= 0 && attack <= 3) {
          text.appendText(miningTool ? "Mining Tool" : "Weapon");
        } else if (attack == 4) {
          text.appendText("Block");
        }
      } else {
        text.appendText(type == 2 ? "Ranged Weapon" : type == 3 ? "Magical Staff" : "Magical Wand");
      }
      text.newLine();
      if (type == 1) {
        AppendStrengthLines(text, info, aspects, miningTool);
        text.newLine();
      }
      break;
    }
    case 5:
      text.appendLine("Projectile");
      break;
    case 6:
      text.appendLine(info.wo == ResourceID{} ? "Object" : WorldObjectWord(info.wo));
      hints.appendHint("Can be placed.", true);
      break;
    case 7:
      if (item.isBucket) {
        if (item.bucketFull) {
          AppendTooltipIcon(text, "sprite/gui/e_fluid");
          text.appendText(FluidWord(item.bucketFluid));
          text.newLine();
        }
        hints.appendHint(item.bucketFull ? "Can be emptied." : "Can be filled.", true);
      } else if (info.useAction == UseAction::Eat) {
        AppendTooltipIcon(text, "sprite/gui/d_potion");
        if (info.consumableType == 0) {
          switch (info.foodType) {
            case FoodType::Meat: text.appendText("Meat"); break;
            case FoodType::Vegetable: text.appendText("Vegetable"); break;
            case FoodType::Other: text.appendText("Food"); break;
            default: break;
          }
          text.newLine();
          hints.appendHint("Can be eaten.", true);
        } else if (info.consumableType == 1) {
          text.appendLine("Potion");
          hints.appendHint("Can be drunk.", true);
        }
      } else {
        text.appendLine("Item");
        hints.appendHint("Can be used.", true);
      }
      break;
    case 8:
      AppendTooltipIcon(text, "sprite/gui/d_hat");
      text.appendLine(info.wearable.isOtherHeadwear ? "Helmet" : info.wearable.isGlasses ? "Face-wear" : "Hat");
      break;
    case 9:
      AppendTooltipIcon(text, "sprite/gui/d_armour");
      text.appendLine(info.wearable.bulky ? "Heavy Armour" : "Armour");
      break;
    case 10:
      AppendTooltipIcon(text, "sprite/gui/d_off_hand");
      text.appendLine("Shield");
      break;
    default:
      break;
  }
}

void AppendEffectAspect(RichString& text, StatusEffectType type, double value, const char* words, int colour) {
  StatusEffectIconMarkup(text, type, value, "");
  text.appendText(words, colour);
  text.appendLineFeed();
}

void AppendAspect(RichString& text, RichString& hints, ItemAspect aspect) {
  switch (aspect) {
    case ItemAspect::Defective: AppendIconLine(text, "d_broken", "Defective", kRed); break;
    case ItemAspect::Perfect: AppendIconLine(text, "e_special", "Perfect", -1); break;
    case ItemAspect::Weak: AppendIconLine(text, "e_smaller", "Weak", kRed); break;
    case ItemAspect::Giant: AppendIconLine(text, "e_bigger", "Giant", -1); break;
    case ItemAspect::Sharp: AppendIconLine(text, "e_bleed", "Sharp", -1); break;
    case ItemAspect::Illuminating:
      AppendEffectAspect(text, static_cast<StatusEffectType>(19), 1.0, "Illuminating", -1);
      break;
    case ItemAspect::Fast: AppendEffectAspect(text, static_cast<StatusEffectType>(22), 1.0, "Fast", -1); break;
    case ItemAspect::Slow: AppendEffectAspect(text, static_cast<StatusEffectType>(22), -1.0, "Slow", kRed); break;
    case ItemAspect::Poisonous:
      AppendEffectAspect(text, static_cast<StatusEffectType>(8), 1.0, "Poisonous", kRed);
      break;
    case ItemAspect::Jumping:
      AppendEffectAspect(text, static_cast<StatusEffectType>(23), 1.0, "Jump Higher", -1);
      break;
    case ItemAspect::Recharging:
      AppendIconLine(text, "e_special", "Recharges", -1);
      hints.appendHint("Item recharges when equipped.", true);
      break;
    case ItemAspect::Durable:
      AppendIconLine(text, "e_special", "Durable", -1);
      hints.appendHint("Durability is doubled.", true);
      break;
    case ItemAspect::Energised:
      AppendIconLine(text, "e_special", "Energised", -1);
      hints.appendHint("Energy reserves are doubled.", true);
      break;
    case ItemAspect::Miner: AppendIconLine(text, "e_general", "Miner", -1); break;
    default: break;  // cursed, fire, ice: nothing to say here
  }
}

// Charge, lock and wear of an item that exists.
void AppendState(RichString& text, RichString& hints, const ItemInfo& info, const Item& item) {
  const int type = static_cast<int>(info.type);
  if (type >= 2 && type <= 4 && info.energy > 0.0 && item.energy <= 0.0) {
    AppendIconLine(text, "d_error", "Uncharged", kRed);
  }
  if (item.locked || item.cursed) {
    AppendIconLine(text, "it_locked", "Locked", kRed);
    hints.appendHint("Cannot remove.", true);
  }
  if (item.broken) {
    AppendIconLine(text, "d_broken", "Broken", kRed);
    hints.appendHint("Broken items are ineffective.", true);
  } else if (item.maxDurability > 0.0) {
    if (item.durability < 0.25 * item.maxDurability) {
      AppendIconLine(text, "d_broken", "Heavily Damaged", kRed);
    } else if (item.durability < 0.5 * item.maxDurability) {
      AppendIconLine(text, "d_broken", "Damaged", kRed);
    }
  }
}

// The hint of a gadget item, empty for any other.
std::string GadgetHint(ResourceID id) {
  if (id == GetResourceID("item/compass")) return GadgetHintText(GadgetType::Compass);
  if (id == GetResourceID("item/clock")) return GadgetHintText(GadgetType::Clock);
  if (id == GetResourceID("item/map") || id == GetResourceID("item/map_space")) return GadgetHintText(GadgetType::Map);
  return {};
}

}  // namespace

std::string GadgetHintText(GadgetType type) {
  switch (type) {
    case GadgetType::Compass: return "Points to closest exit.";
    case GadgetType::Clock: return "Tracks the time.";
    case GadgetType::Map:
    case GadgetType::SpaceMap: return "Displays the local area.";
    default: return {};
  }
}

bool AppendBlockTitle(RichString& text, std::uint16_t blockType, bool foreground, int count) {
  const BlockInfo& block = GetBlockInfo(blockType, foreground);
  if (block.id == 0) return false;  // no such block
  text.appendBlockIcon(blockType, foreground, count);
  text.appendText(TitleCase(block.name), -1);
  text.newLine();
  text.appendText(foreground ? "Block" : "Wall Block", -1);
  return true;
}

void AppendItemTitle(RichString& text, const ItemInfo& info, const std::string& name, int count, int colour,
                     const std::string& body) {
  if (info.sprite != ResourceID{}) text.appendSpriteWithCount(info.spriteName, "icon", count);
  text.appendText(name, colour);
  if (!body.empty()) {
    text.newLine();
    text.appendRaw(body);
  }
}

void InGameGUI::clearHelpText(bool resetDelay) {
  if (resetDelay) mTooltipDelay = 0.0f;
  auto set = [](RichLabel& label, auto& field, auto value) {
    if (field != value) {
      field = value;
      label.mDirty = true;
    }
  };
  mHelpText.clear();
  mHelpLabel.clear();
  mHelpLabel.mTitleBoxColour = sf::Color::Transparent;
  set(mHelpLabel, mHelpLabel.mTextColour, sf::Color(255, 255, 255, 255));
  set(mHelpLabel, mHelpLabel.mWrapWidth, 24);
  mHelpLabel.mBackgroundColour = ColourDeepTeal;
  mHelpLabel.mTitle.clear();

  mHelpSubText.clear();
  mHelpSubLabel.clear();
  set(mHelpSubLabel, mHelpSubLabel.mTextColour, sf::Color(255, 255, 255, 255));
  set(mHelpSubLabel, mHelpSubLabel.mWrapWidth, 24);
  mHelpSubLabel.mBackgroundColour = ColourPlum;

  mHelpAnchor = {0.0f, 0.0f};
  mTooltipVisible = false;
  mTooltipWanted = false;
  mTooltipFlag = false;
  mRecipeLineShown = false;
  mRecipeLabel.clear();
  set(mRecipeLabel, mRecipeLabel.mWrapWidth, 24);
}

void InGameGUI::setHelpText(const std::string& markup, const std::string& subMarkup) {
  mHelpText = markup;
  mTooltipWanted = true;
  mHelpLabel.mMarkup = markup;
  mHelpLabel.mDirty = true;
  mHelpSubText = subMarkup;
  if (!subMarkup.empty()) {
    mHelpSubLabel.mMarkup = subMarkup;
    mHelpSubLabel.mDirty = true;
  }
}

void InGameGUI::showItemTooltip(EntityID item) {
  if (item == InvalidID) return;
  Entity& entity = GetEntity(item);
  if (!entity.has<Item>()) return;
  const Item& component = entity.get<Item>();
  RichString title;
  if (component.itemBaseType == static_cast<int>(ItemBaseType::Block)) {
    if (!AppendBlockTitle(title, component.blockType, !component.isWall, component.count)) return;
    if (mTooltipHintMode) {
      const std::string hint = RichString().appendHint("Can be placed.", false).toMarkup(true);
      if (!hint.empty()) {
        title.newLine();
        title.appendRaw(hint);
      }
    }
    setHelpText(title.toMarkup(true), std::string());
  } else {
    const ItemInfo* info = FindItemInfo(component.itemInfoId);
    if (info == nullptr) return;
    const bool special = info->special || component.special;
    const std::string body = buildItemTooltip(*info, component, Recipe());
    // An item's own name carries its aspect words.
    const std::string name = TitleCase(component.entityId != InvalidID ? entity.name.str() : info->name);
    AppendItemTitle(title, *info, name, component.count, special ? kPaleGreen : -1, body);
    RichString lore;
    lore.appendSprite("sprite/gui/d_lore", "icon", true, 1);
    lore.appendSpace();
    // One item in sixteen tells its joke instead.
    const std::string& story = (component.seed & 15) == 0 && !info->joke.empty() ? info->joke : info->description;
    setHelpText(title.toMarkup(true), story.empty() ? std::string() : lore.appendText(story).toMarkup(true));
  }
  mHelpLabel.setMinSize({0, 0});
  mHelpLabel.mTitleBoxColour = ColourTeal;
}

std::string InGameGUI::buildItemTooltip(const ItemInfo& info, const Item& item, const Recipe& recipe) {
  // A default Item (the recipe tooltip's) stands for no item in the world:
  // no state lines and no hints.
  const bool hasEntity = item.entityId != InvalidID;
  std::vector<ItemAspect> aspects;
  if (hasEntity) {
    aspects.assign(item.aspects.begin(), item.aspects.end());
  } else {
    aspects.assign(info.aspects.begin(), info.aspects.end());
    if (recipe.id != 0) aspects.insert(aspects.end(), recipe.aspects.begin(), recipe.aspects.end());
  }

  RichString text;
  RichString hints;
  RichString effects;
  std::set<int> shownTypes;
  for (const ItemEffectList* list : {&info.onHit, &info.onHitSuccess, &info.onUse, &info.onWear, &info.onWield}) {
    for (const StatusEffect& effect : *list) {
      const int type = static_cast<int>(effect.type);
      if (type == 10 && effect.durationType == EffectDuration::Used && hasEntity && item.curseRevealed) continue;
      if (!shownTypes.insert(type).second) continue;
      const std::string alternative = effect.altName.str();
      StatusEffectIconMarkup(effects, effect.type, effect.value, alternative);
      effects.appendText(TitleCase(alternative.empty() ? StatusEffectTypeName(effect.type, effect.value) : alternative));
      effects.appendLineFeed();
    }
  }
  if (info.id == GetResourceID("item/god_pickaxe")) return {};

  AppendCategory(text, hints, info, item, aspects);
  text.append(effects);
  const int type = static_cast<int>(info.type);
  if (type == 1 && !item.broken && info.hasTag(ItemTag::Crumble)) AppendIconLine(text, "e_general", "Crumbles", -1);
  for (ItemAspect aspect : aspects) AppendAspect(text, hints, aspect);
  if (hasEntity) AppendState(text, hints, info, item);

  const std::string gadgetHint = GadgetHint(info.id);
  if (!gadgetHint.empty()) {
    text.appendText("Special Item");
    text.appendLineFeed();
    hints.appendHint(gadgetHint, true);
    hints.appendHint("Equip in hotbar.", true);
  }
  if (info.useless) {
    text.appendText("Useless", kRed);
    text.appendLineFeed();
  }
  if (hasEntity && type >= 2 && type <= 4 && info.ranged.hasProjectileType) {
    if (const ItemInfo* projectile = GetItemInfo(info.ranged.projectileType)) {
      text.newLine();
      text.appendText("Requires");
      text.softBreak();
      text.appendSpriteWithCount(projectile->spriteName, "icon", 1);
      text.appendText(TitleCase(projectile->name));
      text.appendLineFeed();
    }
  }
  if (hasEntity && mTooltipHintMode && !hints.parts().empty()) {
    text.newLine();
    text.append(hints);
  }
  return text.toMarkup(true);
}

bool InGameGUI::canTakeItem(EntityID item) {
  Entity* entity = FindLiveEntity(item);
  if (entity == nullptr) return false;
  const Item& component = entity->get<Item>();
  if (mGodMode && component.cursed) gCore->notify("God Mode: Remove cursed item.");
  if (component.locked) return false;
  return !component.cursed || mGodMode;
}

}  // namespace tq::gui
