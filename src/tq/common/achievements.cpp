#include "tq/common/achievements.h"

#include <utility>

namespace tq {

Achievement::Achievement(int id_, std::string title_, std::string description_, std::string platformName_)
    : id(id_),
      title(std::move(title_)),
      description(std::move(description_)),
      hasPlatformName(!platformName_.empty()),
      platformName(std::move(platformName_)) {}

std::vector<Achievement> AchievementTable() {
  return {
      {8, "Complete Game", "Complete a game.", "EARLY_ACCESS_GAME_COMPLETED"},
      {16, "Unlock Tuvrin", "Complete a game with Tovrin.", "UNLOCK_TUVRIN"},
      {17, "Unlock Crusader", "Recover the lost totem.", "UNLOCK_CRUSADER"},
      {18, "Unlock Zevo", "Deploy the beacon.", "UNLOCK_ZEVO"},
      {19, "Unlock Elemental", "Rescue the halcyon heart.", "UNLOCK_ELEMENTAL"},
      {21, "Unlock Radizid", "Use a staff.", "UNLOCK_RADIZID"},
      {24, "Unlock Outlaw", "Kill a ruler.", "UNLOCK_OUTLAW"},
      {25, "Unlock Hunter", "Kill the villagers.", "UNLOCK_HUNTER"},
      {22, "Unlock Ririri", "Touch the igniting moonstone.", "UNLOCK_METEOR"},
      {27, "Unlock Zava", "Complete a game with Zevo.", "UNLOCK_ZAVA"},
      {64, "Nuclear Option", "Complete the game with Tuvrin.", "COMPLETE_NUCLEAR_OPTION"},
      {128, "Grot Milk?", "Kill a grot with a grot leg.", "KILL_GROT_MILK"},
      {129, "Sharpshooter", "Kill a snow menace with a projectile.", "KILL_SNOW_MENACE_WITH_ARROW"},
      {130, "Blindsided", "Kill a human while blind.", "KILL_WHILE_BLIND"},
      {131, "Kingslayer", "Kill a king.", "KILL_KING"},
      {134, "Once Bitten", "Kill a spider queen.", "KILL_SPIDER_QUEEN"},
      {196, "Brewer", "Craft mead.", "CRAFTING_MEAD"},
      {256, "That's Heavy", "Wield a giant weapon.", "WIELD_GIANT_WEAPON"},
      {300, "I'm Batman", "Wear batsuit and owl mask.", "WEAR_BATMAN"},
      {350, "Snailcatcher", "Net a snail.", "OTHER_SNAIL_CATCHER"},
      {351, "Mothcatcher", "Net a moth.", "OTHER_MOTH_CATCHER"},
      {354, "Moonstoned", "Find a moonstone.", "OTHER_FOUND_MOONSTONE"},
  };
}

}  // namespace tq
