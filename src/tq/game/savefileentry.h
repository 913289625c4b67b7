#pragma once
// A saved game as the menus know it: one ".sav" file of the saves folder and
// what its header told, once read. The main menu lists these and hands the
// chosen one to the game's load set-up.

#include <cstdint>
#include <string>

#include "tq/game/gameseed.h"

namespace tq {

enum class SaveFileState : int {
  NotLoaded = 0,   // the header is not read yet
  Unreadable = 1,  // the file has no readable header
  Loaded = 2,
};

struct SaveFileEntry {
  int id = 0;                // the position the last scan found it at
  std::string path;          // the file's full path
  std::int64_t fileTime = 0;  // last written, seconds since 1970: the list order
  SaveFileState state = SaveFileState::NotLoaded;
  std::string label;     // built from the header once loaded
  std::string dateText;  // when the header says it was saved, as a relative date
  GameSeed seed;
  bool compatible = false;  // well formed, of the supported version and this machine's byte order
  std::string regionName;
  std::uint16_t character = 0;
  std::uint8_t mode = 0;
  bool gameOver = false;
};

// The folder of the saved games: "saves" in the user folder, made absolute.
std::string SavesFolderPath();

}  // namespace tq
