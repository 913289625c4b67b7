// The HUD's message list and status-effect list.

#include "tq/gui/ingame/ingamegui.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/stringtools.h"
#include "tq/component/item.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/richstring.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::gui {

namespace {

// The icon at the head of a notice: starred in the notice box, with a badge
// (0 blank).
void AppendNoticeIcon(RichString& text, const std::string& sprite, int badge) {
  text.appendSprite(sprite, "icon", true, badge).styleLast(6, true);
}

// The notice's markup as written, untrimmed.
void SetNoticeMarkup(RichLabel& label, const RichString& notice) {
  label.mMarkup = notice.toMarkup();
  label.mDirty = true;
}

// The badge of an effect notice: blank for the plain strengths 1 and -1.
int EffectBadge(const StatusEffect& effect) {
  const int n = StatusEffectCount(effect.type, effect.value);
  return n == 1 || n == -1 ? 0 : n;
}

}  // namespace

void InGameGUI::addMessage(const std::string& text) {
  RichString notice;
  AppendNoticeIcon(notice, "sprite/gui/e_unknown", 0);
  notice.appendText(TitleCase(text));
  HudMessage message;
  message.kind = 1;
  message.time = mTime;
  resetMessageLabelStyle(message.label, true);
  SetNoticeMarkup(message.label, notice);
  mMessages.push_back(message);
}

void InGameGUI::addPickupMessage(EntityID item, int count, bool onCursor) {
  Entity& entity = GetEntity(item);
  if (!entity.has<Item>()) return;
  const Item& picked = entity.get<Item>();
  RichString notice;
  HudMessage* merged = nullptr;
  HudMessage fresh;
  fresh.kind = 2;
  fresh.count = count;
  fresh.onCursor = onCursor;
  if (picked.itemBaseType != static_cast<int>(ItemBaseType::Block)) {
    const ItemInfo* info = GetItemInfo(picked.itemInfoId);
    if (info == nullptr) return;
    if (info->stackable) {
      for (HudMessage& m : mMessages) {
        if (m.kind == 2 && m.item == info->id && m.onCursor == onCursor) {
          merged = &m;
          break;
        }
      }
    }
    fresh.item = info->id;
    const int shown = merged != nullptr ? merged->count + count : count;
    notice.appendSpriteWithCount(info->spriteName, "icon", shown);
    notice.appendText(TitleCase(info->name));
  } else {
    const bool foreground = !picked.isWall;
    const BlockInfo& block = GetBlockInfo(picked.blockType, foreground);
    if (block.id == 0) return;  // no such block
    for (HudMessage& m : mMessages) {
      if (m.kind == 2 && m.item == ResourceID{} && m.block == picked.blockType && m.foreground == foreground &&
          m.onCursor == onCursor) {
        merged = &m;
        break;
      }
    }
    fresh.block = picked.blockType;
    fresh.foreground = foreground;
    const int shown = merged != nullptr ? merged->count + count : count;
    notice.appendBlockIcon(block.id, !block.isWall, shown);
    notice.appendText(TitleCase(block.name));
  }
  if (onCursor) notice.appendText(" (on the cursor)");
  HudMessage& message = merged != nullptr ? *merged : fresh;
  if (merged != nullptr) message.count += count;
  message.time = mTime;
  resetMessageLabelStyle(message.label, false);
  SetNoticeMarkup(message.label, notice);
  if (merged == nullptr) mMessages.push_back(fresh);
}

void InGameGUI::addStatusEffectMessage(const StatusEffect& effect, int key, bool notify, const std::string& text) {
  const std::string icon = GetResourceName(StatusEffectIcon(effect.type, effect.altName.str(), InvalidID, effect.value));
  const int badge = EffectBadge(effect);
  HudMessage message;
  message.kind = 1;
  message.key = key;
  message.effectType = effect.type;
  message.effectStrength = effect.value;
  message.time = mTime;
  if (notify) {
    RichString notice;
    AppendNoticeIcon(notice, icon, badge);
    notice.appendText(TitleCase(text));
    resetMessageLabelStyle(message.label, true);
    SetNoticeMarkup(message.label, notice);
    mMessages.push_back(message);
  }
  RichString line;
  AppendNoticeIcon(line, icon, badge);
  const std::string description = StatusEffectDescription(effect.type, effect.value, true);
  if (description.empty()) {
    line.appendText(TitleCase(text));
  } else {
    line.appendRaw(description);
  }
  resetMessageLabelStyle(message.label, true);
  message.label.mBackgroundColour = ColourSlate178;
  SetNoticeMarkup(message.label, line);
  mEffectMessages.push_back(message);
}

void InGameGUI::removeStatusEffectMessages(int key) {
  for (std::vector<HudMessage>* list : {&mEffectMessages, &mMessages}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->key == key) {
        list->erase(it);
        break;
      }
    }
  }
}

void InGameGUI::resetMessageLabelStyle(RichLabel& label, bool textNotice) {
  // Each setting marks the label dirty only when it changes; the caller sets
  // the markup afterwards.
  auto set = [&label](auto& field, auto value) {
    if (field != value) {
      field = value;
      label.mDirty = true;
    }
  };
  set(label.mOutline, false);
  set(label.mScale, 1.0f);
  set(label.mPixelStep, 1.0f);
  set(label.mSeed, std::rand() % 2147483647 + 1);
  set(label.mFont, 1);
  set(label.mSpacing, 1.5f);
  if (textNotice) set(label.mClampToTarget, false);
}

}  // namespace tq::gui
