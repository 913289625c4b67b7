#pragma once
// Where the desktop keeps per-user data and where the running program lies.

#include <optional>
#include <string>

namespace tq::platform {

// The folder for the user's application data: $XDG_DATA_HOME when it is set
// to an absolute path, else $HOME/.local/share. Empty when neither is usable.
std::optional<std::string> UserDataFolder();

// The absolute path of the running executable (from /proc/self/exe); empty
// when it cannot be read.
std::string ExecutablePath();

}  // namespace tq::platform
