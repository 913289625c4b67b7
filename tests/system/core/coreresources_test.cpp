#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/main/appglobals.h"
#include "tq/main/crashreporting.h"
#include "tq/main/loadingthread.h"
#include "tq/platform/crashreporter.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/shader.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"

namespace tq {
namespace {

using test::LogCapture;
using test::ResourceCoreTest;
using test::TestPackage;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A package with one of each kind the headless pass loads, plus kinds it
// ignores.
TestPackage ContentPackage(bool graphicsKinds = true) {
  TestPackage p;
  SpriteDbFile sprites;
  sprites.maps.emplace_back();
  EXPECT_TRUE(sprites.maps.back().header.setName("sprite/wo/torch"));
  std::string spriteBytes;
  EXPECT_TRUE(WriteSpriteDatabase(sprites, spriteBytes));
  p.file("all_sprites.bin", spriteBytes);
  p.add("json", "blocks", R"j({"sprite_sheet": "(texture/blocks, png)", "block_list": ["(block/stone, block)"],
                               "wall_list": ["(block/stone_wall, block)"]})j");
  p.add("block", "block/stone", R"({"name": "Stone", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 8, "y": 0}})");
  p.add("block", "block/stone_wall", R"({"name": "Stone wall", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
  p.withCoreFiles();
  p.add("json", "plants-yaml", R"({"data": [{"species": "fern", "sprite": "sprite/wo/plant_fern"}]})");
  p.add("wo", "wo/egg", R"({"name": "egg"})");
  p.add("wo", "wo/torch", R"({"name": "torch", "type": "normal", "att": "side"})");
  p.add("template", "template/hut",
        R"({"version": 1, "name": "hut", "w": 2, "h": 2,
            "objects": [{"type": "wo", "res": "wo/torch", "x": 0, "y": 0},
                        {"type": "plant", "sprite": "sprite/wo/plant_fern", "x": 1, "y": 0}]})");
  p.add("bin", "names", "binary");
  p.add("comp", "sprite/test/figure",
        R"j({"rootIndex": 0, "parts": [{"name": "lamp", "part": "(sprite/wo/torch, spritemap)"}, {"name": "hook"}]})j");
  p.add("item", "item/torch", R"({"name": "Torch", "type": "attachable", "wo": "wo/torch"})");
  for (const char* type : {"wav", "mob"}) {
    p.add(type, std::string("skipped/") + type, "x");
  }
  if (graphicsKinds) {
    for (const char* type : {"png", "frag", "ogg", "ttf"}) p.add(type, std::string("skipped/") + type, "x");
  }
  return p;
}

class CoreResourcesTest : public ResourceCoreTest {};

TEST_F(CoreResourcesTest, HeadlessPassOverFolderAndArchive) {
  for (const bool archive : {false, true}) {
    SCOPED_TRACE(archive ? "archive" : "folder");
    CoreSystem::shutdown();
    CoreSystem& core = startWithPackage(ContentPackage(), archive);
    LogCapture log;
    core.loadResources();

    EXPECT_TRUE(core.resourcesLoaded.load());
    EXPECT_TRUE(log.contains("[Core] Success!"));
    bool timing = false;
    for (const std::string& line : log.lines()) {
      timing = timing || std::regex_search(line, std::regex("\\[Core\\] Resources loaded \\[[0-9]+ ms\\]"));
    }
    EXPECT_TRUE(timing);
    // Every kind is bound or ignored: nothing unknown, nothing loaded of the skipped kinds.
    EXPECT_FALSE(log.contains("No resource loader registered"));
    EXPECT_FALSE(log.contains("Starting audio systems"));
    EXPECT_EQ(core.resourceManager->numLoaded(), core.resourceManager->numResources());
    EXPECT_FLOAT_EQ(core.resourceManager->progress(), 1.0f);
    if (archive) {
      EXPECT_FALSE(core.resourcePackage->isArchiveOpen());
    }

    // Commit, sprite table and post-load steps.
    EXPECT_NE(core.resources->get<Dictionary>(GetResourceID("plants-yaml")), nullptr);
    EXPECT_TRUE(core.resourceManager->loaded().empty());
    EXPECT_EQ(GetActiveSpriteLoader(), core.spriteLoader);
    EXPECT_EQ(core.spriteLoader->spriteMapCount(), 1u);
    EXPECT_NE(core.spriteLoader->findSpriteMap(GetResourceID("sprite/wo/torch")), nullptr);
    // Composite sprites load headless too and resolve after the sprite table.
    const CompositeSprite* figure = core.resources->get<CompositeSprite>(GetResourceID("sprite/test/figure"));
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->parts.size(), 2u);
    EXPECT_EQ(figure->parts[0].spriteMap, core.spriteLoader->findSpriteMap(GetResourceID("sprite/wo/torch")));
    EXPECT_NE(figure->parts[0].spriteMap, nullptr);
    EXPECT_EQ(figure->parts[1].spriteMap, nullptr);
    EXPECT_FALSE(log.contains("Empty SpriteMap"));

    // The block tables, with the template manager's name lookups bound to them.
    ASSERT_NE(core.blockManager, nullptr);
    EXPECT_TRUE(core.blockManager->loaded());
    EXPECT_EQ(GetBlockInfo(1, true).name, "Stone");
    EXPECT_EQ(GetBlockInfo(1, false).name, "Stone wall");
    EXPECT_EQ(core.blockManager->findBlockId("block/stone"), 1);

    // The content tables read from the table, templates resolved against them.
    ASSERT_NE(GetPlantInfo(1), nullptr);
    EXPECT_EQ(GetPlantInfo(1)->species, "fern");
    ASSERT_NE(FindWOInfo(GetResourceID("wo/torch")), nullptr);
    EXPECT_EQ(FindWOInfo(GetResourceID("wo/torch"))->attachment, AttachmentType::Side);
    // Item types, with attach points from their world objects.
    const ItemInfo* torch = FindItemInfo(GetResourceID("item/torch"));
    ASSERT_NE(torch, nullptr);
    EXPECT_EQ(torch->name, "Torch");
    EXPECT_TRUE(torch->attachPoints.east && torch->attachPoints.west);
    Template* hut = GetTemplateByName("template/hut");
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(GetTemplate(GetResourceID("template/hut")), hut);
    ASSERT_EQ(hut->objects.size(), 2u);
    EXPECT_TRUE(hut->objects[0].resolved);
    EXPECT_TRUE(hut->objects[1].resolved);
    EXPECT_EQ(hut->objects[1].id.value, 1u);
  }
}

TEST_F(CoreResourcesTest, CancelledPassBuildsNoTablesAndSetsNoFlag) {
  CoreSystem& core = startWithPackage(ContentPackage());
  core.resourceManager->cancel();
  LogCapture log;
  core.loadResources();
  EXPECT_FALSE(core.resourcesLoaded.load());
  EXPECT_FALSE(log.contains("Success!"));
  EXPECT_TRUE(core.plantManager->plants.empty());
  EXPECT_TRUE(core.templateManager->templates.empty());
  EXPECT_EQ(core.resources->size(), 0u);
}

TEST_F(CoreResourcesTest, WithGraphicsTheFontOggAndAudioStepsRun) {
  TestPackage p = ContentPackage(false);
  p.add("ttf", "font/test", test::ReadFileBytes(kDejaVu));
  p.add("ogg", "music/theme", std::string("OggS\0\1", 6));
  p.add("json", "music", R"json({"Theme": {"filename": "(music/theme, ogg)"}})json");
  sf::Image picture;
  picture.create(2, 3, sf::Color(255, 0, 255));
  test::TempFolder scratch;
  ASSERT_TRUE(picture.saveToFile(scratch.file("magenta.png")));
  p.add("png", "png/magenta", test::ReadFileBytes(scratch / "magenta.png"));
  p.add("frag", "shader/flat", "void main() { gl_FragColor = vec4(1.0); }");
  const std::string path = p.writeFolder(folder.path());
  Dictionary overrides;
  overrides.set("data_path", path);
  const GraphicsProbes probes = test::FakeProbes(true, true, "");
  CoreSystem::Initialise(overrides, false, &probes);
  gCore->findResourcePackage();
  gCore->loadSystems();
  LogCapture log;
  gCore->loadResources();

  EXPECT_TRUE(log.contains("[Core] Starting audio systems"));
  EXPECT_TRUE(log.contains("[Core] Success!"));
  const Font* font = gCore->resources->get<Font>(GetResourceID("font/test"));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->path, "font/test.ttf");
  EXPECT_EQ(font->font.getInfo().family, "DejaVu Sans");
  EXPECT_NE(gCore->resources->get<CompositeSprite>(GetResourceID("sprite/test/figure")), nullptr);
  const OggData* ogg = gCore->resources->get<OggData>(GetResourceID("music/theme"));
  ASSERT_NE(ogg, nullptr);
  EXPECT_EQ(ogg->bytes, std::string("OggS\0\1", 6));
  // The music manager read its tracks on the same pass.
  EXPECT_EQ(gCore->musicManager->findTrack("Theme").ogg, GetResourceID("music/theme"));
  // Pictures are decoded (magenta made transparent) and shader texts kept.
  const ImageResource* image = gCore->resources->get<ImageResource>(GetResourceID("png/magenta"));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->image, nullptr);
  EXPECT_EQ(image->image->getSize(), sf::Vector2u(2, 3));
  EXPECT_EQ(image->image->getPixel(1, 2).a, 0);
  const ShaderSource* shader = gCore->resources->get<ShaderSource>(GetResourceID("shader/flat"));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->text, "void main() { gl_FragColor = vec4(1.0); }");
  // The input manager initialises on the loading thread's pass.
  EXPECT_TRUE(gCore->inputManager->isInitialised());
}

TEST_F(CoreResourcesTest, PackageFoundUnderItsOtherForm) {
  EXPECT_EQ(OtherPackagePath("C:/game/data.dat"), "C:/game/data/");
  EXPECT_EQ(OtherPackagePath("C:/game/data/"), "C:/game/data.dat");
  EXPECT_EQ(OtherPackagePath("C:/game/data\\"), "C:/game/data.dat");
  EXPECT_EQ(OtherPackagePath("C:/game/data"), "C:/game/data.dat");

  const std::string folderPath = TestPackage().packageJson("{}").writeFolder(folder.path());
  Dictionary overrides;
  overrides.set("data_path", folder.file("data.dat"));
  const GraphicsProbes probes = test::FakeProbes(true, true, "");
  CoreSystem::Initialise(overrides, true, &probes);
  LogCapture log;
  gCore->findResourcePackage();
  EXPECT_TRUE(log.contains("[Core] Error loading resource package: " + folder.file("data.dat")));
  EXPECT_TRUE(log.contains("[Core] Found package at \"" + folderPath + "\""));
  EXPECT_EQ(gCore->dataPath, folderPath);
  ASSERT_NE(gCore->resourcePackage, nullptr);
  EXPECT_TRUE(gCore->resourcePackage->isDirectory());
}

TEST_F(CoreResourcesTest, NoPackageUnderEitherFormIsFatal) {
  start(R"({"data_path": "nowhere/data"})");
  EXPECT_DEATH(test::DiesByFatal([] { gCore->findResourcePackage(); }), "\\[Core\\] Error loading resource package: .*nowhere/data\n");
}

TEST_F(CoreResourcesTest, JsonResourcesReadThroughThePackageFromTwoThreads) {
  TestPackage p;
  p.add("json", "a", R"({"value": 1, "text": "first"})");
  p.add("json", "b", R"({"value": 2, "pad": ")" + std::string(5000, 'x') + R"("})");
  p.add("json", "broken", R"({"value": )");
  CoreSystem& core = startWithPackage(p, true, false);

  LogCapture log;
  Dictionary broken;
  EXPECT_FALSE(JsonTools::LoadResource(&broken, "broken.json"));
  EXPECT_TRUE(log.contains("Failed to parse resource broken.json"));

  // The shared buffer is guarded: each thread always sees its own file.
  auto reader = [](const char* file, int expected, int* failures) {
    for (int i = 0; i < 200; ++i) {
      Dictionary d;
      if (!JsonTools::LoadResource(&d, file) || d.get<int>("value", 0) != expected) ++*failures;
    }
  };
  int failuresA = 0;
  int failuresB = 0;
  std::thread a(reader, "a.json", 1, &failuresA);
  std::thread b(reader, "b.json", 2, &failuresB);
  a.join();
  b.join();
  EXPECT_EQ(failuresA, 0);
  EXPECT_EQ(failuresB, 0);
  EXPECT_NE(core.resourcePackage, nullptr);
}

TEST_F(CoreResourcesTest, JsonResourcesNeedANameACoreAndAPackage) {
  Dictionary d;
  EXPECT_DEATH(test::DiesByFatal([&] { JsonTools::LoadResource(&d, "a.json"); }),
               "Check failed: \\(tq::gCore != nullptr\\): ");
  start();
  EXPECT_DEATH(test::DiesByFatal([&] { JsonTools::LoadResource(&d, "a.json"); }),
               "Check failed: \\(tq::gCore->resourcePackage != nullptr\\): ");
  EXPECT_DEATH(test::DiesByFatal([&] { JsonTools::LoadResource(&d, nullptr); }), "Check failed: \\(path != nullptr\\): ");
}

TEST_F(CoreResourcesTest, FontsLoadFromThePackage) {
  TestPackage p;
  const std::string dejavu = test::ReadFileBytes(kDejaVu);
  p.file("font/roundabout.ttf", dejavu).file("font/bavarg.ttf", dejavu);
  CoreSystem& core = startWithPackage(p, false, false);
  core.loadFonts();
  ASSERT_NE(core.fonts[0], nullptr);
  ASSERT_NE(core.fonts[1], nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(core.textStyles[i].font, core.fonts[1]);
    EXPECT_EQ(core.textStyles[i].size, 8u);
    EXPECT_TRUE(core.textStyles[i].integerScale);
  }
  EXPECT_EQ(core.textStyles[4].font, core.fonts[0]);
  EXPECT_EQ(core.textStyles[4].size, 32u);
  EXPECT_FLOAT_EQ(core.textStyles[4].scale, 0.33f);
  EXPECT_FLOAT_EQ(core.textStyles[4].offset, -0.25f);
  EXPECT_TRUE(core.textStyles[4].smooth);
}

TEST_F(CoreResourcesTest, MissingFontStaysNullAndABrokenOneIsFatal) {
  TestPackage p;
  p.file("font/bavarg.ttf", "not a font");
  CoreSystem& core = startWithPackage(p, false, false);
  EXPECT_DEATH(test::DiesByFatal([&] { core.loadFonts(); }), "Couldn't load font: font/bavarg.ttf");

  test::WriteFileBytes(std::filesystem::path(core.dataPath) / "font" / "bavarg.ttf", test::ReadFileBytes(kDejaVu));
  core.loadFonts();
  EXPECT_EQ(core.fonts[0], nullptr);
  EXPECT_NE(core.fonts[1], nullptr);
  EXPECT_EQ(core.textStyles[4].font, nullptr);
}

// The report of a failed loading thread, written where the parent test can
// find it: a path named after the process that runs the test.
std::filesystem::path ReportPath(pid_t testProcess) {
  return std::filesystem::temp_directory_path() / ("velmora-loading-report-" + std::to_string(testProcess) + ".zip");
}

// In the child: crash reporting as at start-up, the report redirected, then
// the loading thread over the core.
void RunLoadingThreadInChild() {
  SetupCrashReporting();
  gCrashSender->setUserZipPath(ReportPath(getppid()).string());
  std::thread loading(RunResourceLoading, std::ref(*gCore));
  loading.join();
  std::exit(0);  // not reached: the failure ends the process
}

// A loader that breaks as program faults do, with an exception of its own.
struct BrokenLoaderObject {};

// A FATAL is the program's own diagnosis of bad data: exit code 1 and no
// crash report. Any other failure of the thread is a fault: reported first.
TEST_F(CoreResourcesTest, LoadingThreadFailureEndsTheProgram) {
  struct Case {
    const char* what;
    bool loadSystems;
    TestPackage package;
    std::string message;
    bool report;
  };
  TestPackage moonstone = ContentPackage();
  moonstone.add("wo", "wo/moonstone", R"({"name": "moonstone", "type": "moonstone"})");
  TestPackage broken = ContentPackage();
  broken.add("broken", "x/broken", "x");
  std::vector<Case> cases;
  cases.push_back({"systems not loaded", false, ContentPackage(),
                   "Check failed: \\(mSystemsLoaded\\): Systems aren't loaded!(.|\n)*Resource loading failed", false});
  cases.push_back({"fatal check in a loader", true, moonstone,
                   "Check failed: \\(o.has\\(\"moonstone_type\"\\)\\): wo/moonstone doesn't have a moonstone_type!"
                   "(.|\n)*Resource loading failed",
                   false});
  cases.push_back(
      {"exception in a loader", true, broken, "Resource loading failed: the loader broke(.|\n)*Sending crash report", true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoreSystem::shutdown();
    CoreSystem& core = startWithPackage(c.package, false, c.loadSystems);
    if (c.report) {
      core.resourceManager->registerLoader<BrokenLoaderObject>(
          static_cast<int>(GetResourceTypeID("broken")),
          [](const std::string&, const std::string&, ResourceID) -> void* { throw std::logic_error("the loader broke"); },
          LoadedObjects::FreedByResourceManager);
    }
    std::filesystem::remove(ReportPath(getpid()));
    EXPECT_EXIT(RunLoadingThreadInChild(), ::testing::ExitedWithCode(1), c.message);
    EXPECT_EQ(std::filesystem::exists(ReportPath(getpid())), c.report);
    std::filesystem::remove(ReportPath(getpid()));
  }
}

TEST_F(CoreResourcesTest, LoadingThreadLeavesQuietlyWhenCancelled) {
  CoreSystem& core = startWithPackage(ContentPackage());
  core.resourceManager->cancel();
  std::thread loading(RunResourceLoading, std::ref(core));
  loading.join();
  EXPECT_FALSE(core.resourcesLoaded.load());

  CoreSystem::shutdown();
  CoreSystem& again = startWithPackage(ContentPackage());
  LogCapture log;
  std::thread ok = StartResourceLoading();
  ok.join();
  EXPECT_TRUE(again.resourcesLoaded.load());
  EXPECT_TRUE(log.contains("Loading core resources on another thread"));
}

}  // namespace
}  // namespace tq
