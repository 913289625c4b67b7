// The content tools run as the build runs them, over malformed input: the
// fuzz drivers' reproducers of sprite manifests (read by the sprite tool and,
// as authored manifests, by the item tool) and block tables, item tables
// whose extra keys give a sprite of another type or nest past the reader's
// limit, and sound recipes of another type. Each ends with a message and exit
// code 1 (naming the file and line where the tool can), never in an abort.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/harness/fuzz.h"
#include "support/temp_folder.h"

namespace tq {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

struct ContentToolRun {
  int status = -1;  // the exit code; -1 for a signal
  std::string err;
};

ContentToolRun RunContentTool(const TempFolder& folder, const std::string& tool, const std::vector<std::string>& args) {
  std::string command = "'" + tool + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  const std::string errPath = folder.file("stderr.txt");
  command += " >/dev/null 2>'" + errPath + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(errPath)};
}

std::vector<fuzz::Seed> ReproducersOf(const char* family) {
  std::vector<fuzz::Seed> kept;
  for (fuzz::Seed& seed : fuzz::FindFamily(family)->make()->seeds()) {
    if (seed.tag == fuzz::kReproducerTag) kept.push_back(std::move(seed));
  }
  return kept;
}

const std::string kItemsFolder = std::string(VELMORA_SOURCE_DIR) + "/content/items";

TEST(ContentToolInputs, MalformedSpriteManifestsEndWithAMessage) {
  TempFolder folder;
  const std::vector<fuzz::Seed> manifests = ReproducersOf("sprite_manifest");
  ASSERT_GE(manifests.size(), 10u);
  const std::string manifest = folder.file("manifest.json");
  for (const fuzz::Seed& seed : manifests) {
    SCOPED_TRACE(seed.name);
    WriteFileBytes(manifest, seed.bytes);
    const ContentToolRun sprites = RunContentTool(folder, VELMORA_SPRITEGEN, {folder.file("package"), manifest});
    EXPECT_EQ(sprites.status, 1);
    EXPECT_EQ(sprites.err.rfind("error: " + manifest + ": ", 0), 0u) << sprites.err;
    const ContentToolRun items = RunContentTool(
        folder, VELMORA_ITEMS,
        {kItemsFolder, folder.file("package"), folder.file("items.json"), folder.file("items.stamp"), manifest});
    EXPECT_EQ(items.status, 1);
    EXPECT_EQ(items.err.rfind("velmora_items: " + manifest + ": ", 0), 0u) << items.err;
  }

  // The reproducers' frame is a manifest the tool takes.
  WriteFileBytes(manifest, R"({"sprites": [{"name": "a", "kind": "item", "size": [8, 8], "modes": [{"name": "wrld"}]}]})");
  const ContentToolRun sound = RunContentTool(folder, VELMORA_SPRITEGEN, {folder.file("package"), manifest});
  EXPECT_EQ(sound.status, 0) << sound.err;
}

TEST(ContentToolInputs, TablesTheGameWouldRefuseEndWithAMessageNamingTheRow) {
  TempFolder folder;
  const std::vector<fuzz::Seed> tables = ReproducersOf("block_table");
  ASSERT_GE(tables.size(), 10u);
  const std::string csv = folder.file("blocks.csv");
  for (const fuzz::Seed& seed : tables) {
    SCOPED_TRACE(seed.name);
    WriteFileBytes(csv, seed.bytes);
    const ContentToolRun run = RunContentTool(folder, VELMORA_BLOCKS, {csv, folder.file("package")});
    EXPECT_EQ(run.status, 1);
    // Every reproducer's fault is on its fourth line, after the header and two sound rows.
    EXPECT_EQ(run.err.rfind("velmora_blocks: " + csv + ":4: ", 0), 0u) << run.err;
  }
}

TEST(ContentToolInputs, ItemTablesWithMalformedExtraKeysEndWithAMessage) {
  struct Case {
    const char* file;
    std::string row;
    const char* message;
  };
  const std::string deep = std::string(1200, '[') + std::string(1200, ']');
  const std::vector<Case> cases = {
      {"weapons.csv", R"(fuzz_axe,Fuzz axe,MEL,3,POK,POK=1,{"SPR": {"a": 1}})", R"(: fuzz_axe: "SPR" must name a sprite map)"},
      {"hats.csv", R"(fuzz_hat,Fuzz hat,hat,1,0,-,{"SPR": ["a"]})", R"(: fuzz_hat: "SPR" must name a sprite map)"},
      {"weapons.csv", R"(fuzz_axe,Fuzz axe,MEL,3,POK,POK=1,{"SPR": )" + deep + "}", "extra keys are not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.substr(0, 60));
    TempFolder folder;
    const std::filesystem::path items = folder / "items";
    std::filesystem::copy(kItemsFolder, items);
    WriteFileBytes(items / c.file, ReadFileBytes(items / c.file) + c.row + "\n");
    const ContentToolRun run = RunContentTool(
        folder, VELMORA_ITEMS, {items.string(), folder.file("package"), folder.file("items.json"), folder.file("stamp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(std::string("velmora_items: "), 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// The sound tool reads its recipe files member by member.
TEST(ContentToolInputs, SoundRecipesOfAnotherTypeEndWithAMessage) {
  const std::string tracks = R"({"tracks": []})";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", tracks},
      {R"({"sample_rate": -5, "rules": []})", tracks},
      {R"({"rules": [{"match": {"a": 1}, "recipe": "r"}], "recipes": {}})", tracks},
      {R"({"rules": [[1]]})", tracks},
      {R"({"rules": [{"match": "", "recipe": "r"}], "recipes": {"r": {"length": 1, "layers": [{"wave": [1]}]}}})", tracks},
      {R"({"rules": [{"match": "", "recipe": "r"}], "recipes": {"r": {"length": 0.01, "layers": [{"wave": "sine"}]}}})",
       R"({"tracks": [{"file": "music/a", "scale": ["c"]}]})"},
  };
  for (const auto& [effects, trackTable] : cases) {
    SCOPED_TRACE(effects + " " + trackTable);
    TempFolder folder;
    WriteFileBytes(folder / "effects.json", effects);
    WriteFileBytes(folder / "tracks.json", trackTable);
    const ContentToolRun run = RunContentTool(
        folder, VELMORA_SOUNDGEN,
        {folder.file("effects.json"), folder.file("tracks.json"), folder.file("package"), folder.file("stamp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace tq
