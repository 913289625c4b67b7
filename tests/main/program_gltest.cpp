// The built program end to end under a display: started as its own process
// from a temporary folder, with a small package made here or with the
// default package of the build.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <json/json.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "main/support/child_program.h"
#include "support/temp_folder.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Picture(unsigned width, unsigned height, sf::Color colour) {
  sf::Image image;
  image.create(width, height, colour);
  // A second colour, so that a drawn picture is told from a cleared target.
  for (unsigned y = 0; y < height / 2; ++y)
    for (unsigned x = 0; x < width; ++x) image.setPixel(x, y, sf::Color(200, 160, 40));
  TempFolder scratch;
  EXPECT_TRUE(image.saveToFile(scratch.file("p.png")));
  return ReadFileBytes(scratch / "p.png");
}

// A package folder "data" in root. full: loading pictures, cursors and fonts
// too; otherwise only what the program cannot start without.
void WritePackage(const fs::path& root, bool full) {
  const fs::path data = root / "data";
  std::map<std::string, std::vector<std::string>> lists;
  auto add = [&](const std::string& type, const std::string& name, const std::string& bytes) {
    lists[type].push_back(name);
    fs::create_directories((data / (name + "." + type)).parent_path());
    WriteFileBytes(data / (name + "." + type), bytes);
  };

  fs::create_directories(data / "png" / "loading");
  // The render system loads the sprite sheet and the particle sprites at start.
  SpriteDbFile spriteFile;
  auto particleMap = [&](const std::string& name, std::vector<const char*> modes) {
    SpriteDbFile::Map map;
    ASSERT_TRUE(map.header.setName("sprite/particle/" + name));
    for (const char* mode : modes) {
      SpriteDbFile::Mode m;
      m.header.name = FourCC(std::string(mode));
      m.header.framesPerSecond = 10;
      SpriteDbFile::Frame frame;
      frame.header.width = 8;
      frame.header.height = 8;
      m.frames.push_back(frame);
      map.modes.push_back(m);
    }
    spriteFile.maps.push_back(map);
  };
  for (const char* name : {"p1", "p2", "p3", "p4", "p5", "p6", "o1", "o2", "o3", "o4", "o5", "o6", "x3", "x3b", "x4",
                           "x5", "x5b", "x5c", "x6", "x6b", "g1", "g2", "g3", "g4"}) {
    particleMap(name, {"wrld"});
  }
  particleMap("fx", {"glt1", "glt2", "glt3", "glt4", "poln", "rust", "sqre", "sped", "heal", "glph", "rd_1",
                     "rd_2", "flkr", "bg_1", "bg_2", "bg_3", "powr", "curs", "blod", "magk", "fire", "bubl"});
  add("png", "png/spritesheet", Picture(64, 64, sf::Color(200, 200, 200)));
  std::string sprites;
  ASSERT_TRUE(WriteSpriteDatabase(spriteFile, sprites));
  WriteFileBytes(data / "all_sprites.bin", sprites);
  add("json", "plants-yaml", R"({"data": []})");
  add("json", "music", "{}");  // the music manager's track list: no tracks
  add("json", "blocks", R"j({"sprite_sheet": "(texture/blocks, png)"})j");
  add("png", "texture/blocks", Picture(64, 64, sf::Color(100, 80, 60)));
  add("json", "keybindings", R"({"version": 1, "bindings": [{"name": "QWERTY", "keys": []}]})");
  add("png", "png/random", Picture(64, 64, sf::Color(128, 128, 128)));
  // The window's, the sprites', the renderer's composition, blur and tile programs.
  for (const char* shader : {"window_composite", "render_sprite", "render_mask", "tone_map", "render_drop_shadow",
                             "create_distort_texture", "scene_comp", "scene_comp_1b", "scene_comp_2",
                             "light_and_composite_fluid", "apply_lighting", "render_with_mask", "blur_h_alpha",
                             "blur_v_alpha", "blur_h", "blur_v", "render_tile", "sky", "render_background_layer"}) {
    add("frag", std::string("shader/") + shader,
        ReadFileBytes(fs::path(VELMORA_CONTENT_DIR) / "shaders" / (std::string(shader) + ".frag")));
  }
  if (full) {
    for (const char* name : {"adventurers", "dungeon_zevo", "ore_elemental", "ore_knight"}) {
      WriteFileBytes(data / "png" / "loading" / (std::string(name) + ".png"), Picture(160, 90, sf::Color(90, 30, 120)));
    }
    WriteFileBytes(data / "png" / "cursors.png", Picture(112, 48, sf::Color::White));
    fs::create_directories(data / "font");
    for (const char* font : {"roundabout.ttf", "bavarg.ttf"}) fs::copy_file(kDejaVu, data / "font" / font);
  }

  Json::Value root_(Json::objectValue);
  for (const auto& [type, names] : lists) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) list.append(name);
    root_[type] = list;
  }
  WriteFileBytes(data / "package.json", Json::writeString(Json::StreamWriterBuilder(), root_));
  // The package is found as a folder under the default name's other form.
  WriteFileBytes(root / "settings.json", R"({"data_path": "data/", "graphics_preset": "medium"})");
}

// The built program as a child process.
class Program : public test::ChildProgram {
 public:
  Program(const fs::path& workDir, const fs::path& home, const std::vector<std::string>& args)
      : ChildProgram(VELMORA_EXECUTABLE, workDir, home, args) {}
};

// After loading the main menu runs until the window is closed. The loading
// scene stays at least a second more once the renderer has started; closed
// before it handed over, the program would quit without saving.
void CloseFromTheMenu(Program& program, std::chrono::seconds timeout) {
  ASSERT_TRUE(program.waitForOutput("Renderer: starting", timeout)) << program.output();
  std::this_thread::sleep_for(3s);
  program.signal(SIGTERM);
}

// The colours of the root window (every second row and column) with their
// pixel counts, leaving out black and white (the bare screen's pattern).
// Empty without a display.
std::map<unsigned long, int> ScreenColours() {
  std::map<unsigned long, int> colours;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return colours;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    for (int y = 0; y < attributes.height; y += 2) {
      for (int x = 0; x < attributes.width; x += 2) {
        const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
        if (p != 0 && p != 0xFFFFFF) ++colours[p];
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return colours;
}

const char* const kStartupMilestones[] = {
    "Velmora Log",
    "[Core] Loading settings from ",
    "[Core] Render Mode: FBO",
    "[Core] Loaded package ",
    "Velmora version 611400",
    "[Core] Loading systems",
    "Loading core resources on another thread",
    "[Core] Success!",
    "[Core] Resources loaded [",
};

class ProgramTest : public ::testing::Test {
 protected:
  // The X server resets when its last client leaves, and refuses the next
  // program for a moment: the test stays connected throughout.
  void SetUp() override { mDisplay = XOpenDisplay(nullptr); }
  void TearDown() override {
    if (mDisplay != nullptr) XCloseDisplay(mDisplay);
  }

  Display* mDisplay = nullptr;
  TempFolder work;
  TempFolder home;
};

TEST_F(ProgramTest, StartsLoadsAndEndsThroughTheExitScene) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full package" : "no pictures, cursor or fonts");
    TempFolder folder;
    WritePackage(folder.path(), full);
    Program program(folder.path(), home.path(), {"--portable"});
    CloseFromTheMenu(program, 60s);
    ASSERT_EQ(program.wait(60s), 0) << program.output();
    EXPECT_EQ(program.output().find("Window closed while loading"), std::string::npos);

    const std::string log = ReadFileBytes(folder / "log.txt");
    for (const char* milestone : kStartupMilestones) EXPECT_NE(log.find(milestone), std::string::npos) << milestone;
    EXPECT_NE(log.find("Played for "), std::string::npos);
    EXPECT_NE(log.find("[Core] Shutting down systems"), std::string::npos);
    EXPECT_EQ(log.find("!FATAL"), std::string::npos) << log;
    // The full shutdown saved the settings and the application state.
    EXPECT_TRUE(fs::exists(folder / "app.dat"));
    EXPECT_NE(ReadFileBytes(folder / "settings.json").find("\"window_width\""), std::string::npos);
  }
}

TEST_F(ProgramTest, ClosingDuringLoadingExitsWithoutSaving) {
  WritePackage(work.path(), true);
  const std::string settingsBefore = ReadFileBytes(work / "settings.json");
  Program program(work.path(), home.path(), {"--portable"});
  ASSERT_TRUE(program.waitForOutput("Loading core resources on another thread", 30s)) << program.output();
  program.signal(SIGTERM);
  ASSERT_EQ(program.wait(30s), 0) << program.output();

  EXPECT_NE(program.output().find("Window closed while loading"), std::string::npos);
  EXPECT_EQ(program.output().find("Played for"), std::string::npos);
  EXPECT_FALSE(fs::exists(work / "app.dat"));
  EXPECT_EQ(ReadFileBytes(work / "settings.json"), settingsBefore);
}

TEST_F(ProgramTest, TheLoadingSceneShowsItsPicture) {
  WritePackage(work.path(), true);
  Program program(work.path(), home.path(), {"--portable"});
  ASSERT_TRUE(program.waitForOutput("Loading core resources on another thread", 30s)) << program.output();
  // The loading scene shows for more than a second, from its first frame
  // on (which waits for the window's programs to compile).
  int large = 0;
  std::size_t seen = 0;
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (large < 2 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
    const std::map<unsigned long, int> colours = ScreenColours();
    seen = colours.size();
    large = 0;
    // The two halves of the picture (as the window's presentation colours
    // them) each cover a large part of the window: it is not blank.
    for (const auto& [colour, count] : colours) large += count > 20000 ? 1 : 0;
  }
  EXPECT_GE(large, 2) << seen << " colours on the screen";
  EXPECT_NE(program.output().find("Loading core resources"), std::string::npos);
  program.signal(SIGTERM);
  EXPECT_EQ(program.wait(30s), 0);
}

// A damaged package is the program's own diagnosis, not a crash: the FATAL
// line ends it with exit code 1 and leaves no crash report, whether the main
// thread found the damage during start-up or in the loading scene, or the
// loading thread did.
TEST_F(ProgramTest, ADamagedPackageEndsWithItsFatalMessage) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& root)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"package.json is no JSON (start-up)",
       [](const fs::path& root) { WriteFileBytes(root / "data" / "package.json", "{\"png\": ["); },
       "Error loading resource package"},
      {"the archive is no zip (start-up)",
       [](const fs::path& root) {
         WriteFileBytes(root / "data.dat", std::string("PK\x03\x04 cut short", 15));
         WriteFileBytes(root / "settings.json", R"({"data_path": "data.dat", "graphics_preset": "medium"})");
       },
       "Could not locate package.json in "},
      {"a font that is no font (start-up)",
       [](const fs::path& root) { WriteFileBytes(root / "data" / "font" / "bavarg.ttf", "not a font"); },
       "Couldn't load font: font/bavarg.ttf"},
      {"the block table is no JSON (loading thread)",
       [](const fs::path& root) { WriteFileBytes(root / "data" / "blocks.json", "{\"sprite_sheet\": "); },
       "Can't load blocks.json"},
      {"a program that does not compile (loading scene)",
       [](const fs::path& root) { WriteFileBytes(root / "data" / "shader" / "render_sprite.frag", "void main( {"); },
       "Error loading shader shader/render_sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WritePackage(folder.path(), true);
    c.damage(folder.path());
    Program program(folder.path(), home.path(), {"--portable"});
    ASSERT_EQ(program.wait(60s), 1) << program.output();

    const std::string output = program.output();
    const std::string log = ReadFileBytes(folder / "log.txt");
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
    EXPECT_NE(log.find("!FATAL"), std::string::npos) << log;
    EXPECT_EQ(output.find("Sending crash report"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder / "CrashReport.zip"));
  }
}

TEST_F(ProgramTest, TheDefaultPackageLoadsFromAFreshUserFolder) {
  const fs::path package = VELMORA_PACKAGE_DIR;
  if (!fs::exists(package / "package.json")) {
    GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
  }
  const fs::path exe = VELMORA_EXECUTABLE;
  Program program(exe.parent_path(), home.path(), {});
  CloseFromTheMenu(program, 120s);
  ASSERT_EQ(program.wait(60s), 0) << program.output();
  const fs::path user = home / "share" / "velmora" / "steam";
  const std::string log = ReadFileBytes(user / "log.txt");
  for (const char* milestone : kStartupMilestones) {
    if (std::string(milestone) == "[Core] Render Mode: FBO") continue;  // the package's preset decides
    EXPECT_NE(log.find(milestone), std::string::npos) << milestone;
  }
  EXPECT_EQ(log.find("!FATAL"), std::string::npos) << log;
  // The renderer started and found every picture it loads.
  EXPECT_NE(log.find("Renderer: starting"), std::string::npos);
  EXPECT_EQ(log.find("Couldn't find"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(user / "settings.json"));
  EXPECT_TRUE(fs::exists(user / "app.dat"));
}

// The audio starts and stops cleanly over the default package under the null
// driver, with every sound and track loaded or with either kind switched off.
TEST_F(ProgramTest, TheAudioStartsAndStopsWithEachSwitch) {
  const fs::path package = VELMORA_PACKAGE_DIR;
  if (!fs::exists(package / "package.json")) {
    GTEST_SKIP() << "The default package is not built yet (" << package << "): build the content first.";
  }
  const fs::path exe = VELMORA_EXECUTABLE;
  for (const char* setting : {"", "debug_disable_wavs", "debug_disable_oggs"}) {
    SCOPED_TRACE(*setting ? setting : "every sound");
    TempFolder userHome;
    const fs::path user = userHome / "share" / "velmora" / "steam";
    fs::create_directories(user);
    WriteFileBytes(user / "settings.json",
                   *setting ? "{\"version\": 1, \"" + std::string(setting) + "\": true}" : "{\"version\": 1}");
    Program program(exe.parent_path(), userHome.path(), {});
    CloseFromTheMenu(program, 120s);
    ASSERT_EQ(program.wait(60s), 0) << program.output();
    const std::string log = ReadFileBytes(user / "log.txt");
    EXPECT_NE(log.find("[Core] Shutting down systems"), std::string::npos) << log;
    for (const char* fault : {"!FATAL", "!WARN", "!ERROR", "Couldn't load", "not in soundData"}) {
      EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    }
    // With its sounds loaded the manager finds them when it starts; without
    // them it says so and stays quiet.
    EXPECT_NE(log.find("SoundManager::startUp"), std::string::npos);
    const bool wavsOff = std::string(setting) == "debug_disable_wavs";
    EXPECT_EQ(log.find("No sounds available") != std::string::npos, wavsOff) << log;
  }
}

}  // namespace
}  // namespace tq
