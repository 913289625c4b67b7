#pragma once
// A core without a window over a resource package, for the developer tools
// that generate regions or fly projectiles as the game does.

#include <filesystem>
#include <string>

#include "tq/common/loggers.h"

namespace tq::tools {

// Warnings and errors to standard error; everything when verbose.
class ToolLogger : public cpplog::BaseLogger {
 public:
  explicit ToolLogger(bool verbose);
  bool sendMessage(cpplog::LogData* data) override;

 private:
  cpplog::WindowsOstreamLogger mConsole;
  bool mVerbose;
};

// Starts the core in portable mode in `scratch`, which receives the user
// files (the settings and key bindings that ship beside the package are
// copied in when there); false when the package's resources did not load.
bool StartHeadlessCore(const std::filesystem::path& scratch, const std::string& package);
void StopHeadlessCore();

}  // namespace tq::tools
