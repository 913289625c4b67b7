#pragma once
// A core without a window over a resource package, for the developer tools
// that generate regions or fly projectiles as the game does, and the writer
// of their outputs.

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

// Writes a tool's output (a table, a picture text) to the path, a file or a
// device alike; false with the reason when the text did not all get there,
// the close included (a full disk shows only when the last bytes go out).
bool WriteToolOutput(const std::string& path, const std::string& text, std::string& error);

}  // namespace tq::tools
