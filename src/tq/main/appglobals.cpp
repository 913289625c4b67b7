#include "tq/main/appglobals.h"

namespace tq {

std::string gLogFilePath;
sf::Time gTimeSinceStart;
platform::CrashReporter* gCrashSender = nullptr;

const char* const GameVersionString = "611400";

}  // namespace tq
