// How the built program starts for a new player: as the play script tells
// one without a desktop to run it, under a fresh X server of its own (which
// resets whenever its last client leaves) from a fresh user folder, on a
// machine without a sound card; and without any display at all.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/Image.hpp>

#include "main/support/child_program.h"
#include "main/support/x_session.h"
#include "support/temp_folder.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadFileBytes;

const char* const kXvfbRun = "/usr/bin/xvfb-run";

// The processes a process started (its threads' children).
std::vector<pid_t> StartupChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code ec;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(parent) + "/task", ec)) {
    std::ifstream in(task.path() / "children");
    for (pid_t child = 0; in >> child;) children.push_back(child);
  }
  return children;
}

// The game's process among the descendants of the script, or -1.
pid_t StartupFindGame(pid_t script) {
  std::vector<pid_t> pending{script};
  while (!pending.empty()) {
    const pid_t at = pending.back();
    pending.pop_back();
    std::ifstream comm("/proc/" + std::to_string(at) + "/comm");
    std::string name;
    comm >> name;
    if (at != script && name == "velmora") return at;
    for (const pid_t child : StartupChildrenOf(at)) pending.push_back(child);
  }
  return -1;
}

// The display and the authority file of the server the script started.
struct StartupServer {
  std::string display;
  std::string authority;
};
StartupServer StartupFindServer(pid_t script) {
  StartupServer server;
  for (const pid_t child : StartupChildrenOf(script)) {
    std::ifstream in("/proc/" + std::to_string(child) + "/cmdline");
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
    if (args.empty() || fs::path(args[0]).filename() != "Xvfb") continue;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i].rfind(":", 0) == 0) server.display = args[i];
      if (args[i] == "-auth" && i + 1 < args.size()) server.authority = args[i + 1];
    }
  }
  return server;
}

// The main menu's panel (the first start's graphics notice, or the menu's
// rows): its dark teal rows over the middle of the window.
int StartupMenuPanelPixels(const sf::Image& window) {
  const sf::Vector2u size = window.getSize();
  int count = 0;
  for (unsigned y = size.y / 4; y < size.y * 3 / 4; y += 2) {
    for (unsigned x = size.x / 3; x < size.x * 2 / 3; x += 2) {
      const sf::Color c = window.getPixel(x, y);
      if (c.r < 20 && c.g >= 55 && c.g <= 100 && c.b >= 70 && c.b <= 100) ++count;
    }
  }
  return count;
}

// Connects to the script's server once the game's window holds it open (a
// connection of the test's before would keep the server from resetting),
// and waits for the main menu in a window wholly on the screen.
void StartupExpectTheMenu(pid_t script, int start) {
  const StartupServer server = StartupFindServer(script);
  ASSERT_FALSE(server.display.empty());
  const std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const std::string oldAuthority = std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "";
  setenv("DISPLAY", server.display.c_str(), 1);
  setenv("XAUTHORITY", server.authority.c_str(), 1);
  {
    test::XSession x;
    setenv("DISPLAY", oldDisplay.c_str(), 1);
    if (oldAuthority.empty()) {
      unsetenv("XAUTHORITY");
    } else {
      setenv("XAUTHORITY", oldAuthority.c_str(), 1);
    }
    ASSERT_TRUE(x.connected()) << server.display;
    const std::optional<sf::IntRect> window = x.waitForWindow(1024, 720, 30s);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->top, 0);
    EXPECT_GE(window->left, 0);
    EXPECT_LE(window->left + window->width, 1280);
    sf::Image picture;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
      picture = x.grab(*window);
      if (StartupMenuPanelPixels(picture) > 2000) break;
      std::this_thread::sleep_for(200ms);
    }
    fs::create_directories("startup_program_shots");
    test::SaveScreenshot(picture, "startup_program_shots/start_" + std::to_string(start) + ".png");
    EXPECT_GT(StartupMenuPanelPixels(picture), 2000) << "no main menu";
  }
}

int StartupCount(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

class StartupProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(VELMORA_PACKAGE_DIR) / "package.json")) {
      GTEST_SKIP() << "The default package is not built yet: build the content first.";
    }
    if (!fs::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  }
};

// Ten starts in a row, each under a new server without -noreset and from a
// new user folder, with a sound library that finds no device: each reaches
// the main menu with one line about the missing sound, its log already on
// disk while it runs, and ends with 0 on SIGTERM. Nothing connects to the
// test's servers meanwhile: the game is their only client.
TEST_F(StartupProgramTest, TenFreshStartsOnFreshServersReachTheMainMenu) {
  const fs::path executable = VELMORA_EXECUTABLE;
  for (int start = 0; start < 10; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    test::TempFolder home;
    test::ChildProgram script(kXvfbRun, executable.parent_path(), home.path(),
                              {"-a", "-s", "-screen 0 1280x720x24", executable.string()},
                              {{"ALSOFT_DRIVERS", "no-such-driver"}});
    ASSERT_TRUE(script.waitForOutput("Loading core resources on another thread", 60s)) << script.output();
    const pid_t game = StartupFindGame(script.pid());
    ASSERT_GT(game, 0) << script.output();
    StartupExpectTheMenu(script.pid(), start + 1);

    // The quiet log of the menu is on disk within a second.
    const fs::path user = home / "share" / "velmora" / "steam";
    std::this_thread::sleep_for(1500ms);
    EXPECT_NE(ReadFileBytes(user / "log.txt").find("Renderer: starting"), std::string::npos);
    kill(game, SIGTERM);
    ASSERT_EQ(script.wait(30s), 0) << script.output();

    const std::string output = script.output();
    EXPECT_EQ(output.find("Failed to open X11 display"), std::string::npos) << output;
    EXPECT_EQ(StartupCount(output, "No audio device could be opened"), 1) << output;
    EXPECT_EQ(output.find("AL lib"), std::string::npos) << output;
    EXPECT_EQ(output.find("OpenAL error"), std::string::npos) << output;
    EXPECT_NE(output.find("Goodbye"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(user / "CrashReport.zip"));
  }
}

// No display at all: one line that says what is missing and how to run the
// game on a virtual display, exit code 1, and nothing left in the user folder.
TEST_F(StartupProgramTest, WithoutADisplayOneLineSaysHowToRunItAndTheExitCodeIsOne) {
  test::TempFolder home;
  test::ChildProgram program(VELMORA_EXECUTABLE, fs::path(VELMORA_EXECUTABLE).parent_path(), home.path(), {},
                             {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(program.wait(30s), 1) << program.output();
  std::istringstream lines(program.output());
  std::vector<std::string> said;
  for (std::string line; std::getline(lines, line);) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << program.output();
  EXPECT_NE(said[0].find("needs an X display"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("xvfb-run -a -s \"-screen 0 1280x720x24\" "), std::string::npos) << said[0];
  EXPECT_FALSE(fs::exists(home / "share" / "velmora" / "steam" / "CrashReport.zip"));
  EXPECT_FALSE(fs::exists(home / "share" / "velmora" / "steam" / "log.txt"));
}

}  // namespace
}  // namespace tq
