#pragma once
// The game's built-in achievements: id, the title and description shown to the
// player, and the name the platform's achievement service knows it by.

#include <string>
#include <vector>

namespace tq {

struct Achievement {
  Achievement(int id, std::string title, std::string description, std::string platformName);

  int id;  // also the index of its flag in the application state's achieved array
  bool unlocked = false;
  std::string title;
  std::string description;
  bool shownWhileLocked = true;  // listed (greyed) before it is unlocked
  bool hasPlatformName;
  std::string platformName;

  friend bool operator==(const Achievement&, const Achievement&) = default;
};

// A fresh list of every achievement, in table order, all locked.
std::vector<Achievement> AchievementTable();

}  // namespace tq
