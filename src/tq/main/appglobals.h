#pragma once
// Process-wide values of the entry routine that other parts of the game read.

#include <string>

#include <SFML/System/Time.hpp>

namespace tq {

namespace platform {
class CrashReporter;
}

// Absolute path of "log.txt" in the user folder; empty until the log file is
// opened.
extern std::string gLogFilePath;
// Time since the frame loop began, refreshed every frame.
extern sf::Time gTimeSinceStart;
// The crash reporter; null when crash reporting is not set up.
extern platform::CrashReporter* gCrashSender;

// The program's version text (crash reports, game seeds, the log).
extern const char* const GameVersionString;

}  // namespace tq
