#pragma once
// The resource folder (the program, its resource package and the shipped
// default settings) and the user folder (the player's settings, key bindings,
// application state, log and saves), and the launch mode that decides them.
//
// Call order at start: SetWorkingDir, SetLaunchMode, PrepareUserFolder; the
// getters compute their value on first use and keep it for the process's
// lifetime. Paths come without a trailing separator: join them, never append.
// Everything here writes to standard output and standard error, since it runs
// before the log file exists.

#include <string>

namespace tq {

void SetWorkingDir(const std::string& path);
// "portable", "standalone", "itch" or "steam"; other texts are kept with a
// complaint on standard error.
void SetLaunchMode(const std::string& mode);
std::string GetLaunchMode();

// Portable mode: the working directory; otherwise the executable's folder.
std::string GetResourcePath();
// Portable mode: the working directory; otherwise "velmora/steam" in the
// user's data folder, or the resource folder when there is none.
std::string GetUserPath();
// The "debug" folder of the user folder, for debug images, frame dumps and
// world dumps (not created here).
std::string GetDebugPath();
// The folder of the running executable.
std::string GetExecutableFolder();

// Creates the user folder and its "saves" folder and seeds it with the shipped
// "settings.json" and "keybindings.json" (a user copy is replaced only by a
// shipped copy of a higher "version"). Ends the process with exit code 1 when
// a folder cannot be created.
void PrepareUserFolder();

// A path in double quotes, with '&' before every quote and ampersand inside.
std::string QuotePath(const std::string& path);

namespace detail {
// Forgets the working directory, launch mode and computed folders (tests).
void ResetFolders();
}  // namespace detail

}  // namespace tq
