// The content tools run as the build runs them, over malformed input: the
// fuzz drivers' reproducers of sprite manifests (read by the sprite tool and,
// as authored manifests, by the item tool) and block tables, item tables
// whose extra keys give a sprite of another type or nest past the reader's
// limit, sound recipes of another type or beyond their ranges, and mob
// tables that are no JSON. Each ends with a message and exit code 1 (naming
// the file, and the line where the tool can), never in an abort.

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

// The sound tool reads its recipe files member by member; whatever stops
// it, the message names the file it stopped on.
TEST(ContentToolInputs, SoundRecipesTheToolRefusesEndWithAMessageNamingTheFile) {
  const std::string tracks = R"({"tracks": []})";
  const std::string shortEffects =
      R"({"rules": [{"match": "", "recipe": "r"}], "recipes": {"r": {"length": 0.01, "layers": [{"wave": "sine"}]}}})";
  const auto track = [](const std::string& members) { return R"({"tracks": [{"file": "music/a", )" + members + "}]}"; };
  struct Case {
    std::string effects;
    std::string tracks;
    const char* named;   // the file the message names
    const char* detail;  // and a part of the message
  };
  const std::vector<Case> cases = {
      {"[]", tracks, "effects.json", "another type"},
      {R"({"sample_rate": -5, "rules": []})", tracks, "effects.json", "another type"},
      {R"({"rules": [{"match": {"a": 1}, "recipe": "r"}], "recipes": {}})", tracks, "effects.json", "another type"},
      {R"({"rules": [[1]]})", tracks, "effects.json", "another type"},
      {R"({"rules": [{"match": "", "recipe": "r"}], "recipes": {"r": {"length": 1, "layers": [{"wave": [1]}]}}})",
       tracks, "effects.json", "another type"},
      {R"({"rules": [{"match": "", "recipe": "r"}], "recipes": {"r": {"layers": []}}})", tracks, "effects.json",
       "r: a recipe needs a list of layers"},
      {R"({"rules": [{"match": "nothing"}]})", tracks, "effects.json", "no rule for "},
      {R"({"rules": [)", tracks, "effects.json", "Line 1"},
      {shortEffects, R"({"tracks": [)", "tracks.json", "Line 1"},
      {shortEffects, R"({"tracks": [{"file": "music/a", "scale": ["c"]}]})", "tracks.json", "another type"},
      {shortEffects, R"({"tracks": [{"style": "ambient"}]})", "tracks.json", "a track needs a file"},
      // A root or seed beyond its range, refused before it is cast.
      {shortEffects, track(R"("root": 18446744073709551616)"), "tracks.json", "music/a: \"root\" must be a MIDI note"},
      {shortEffects, track(R"("root": -1)"), "tracks.json", "\"root\" must be a MIDI note"},
      {shortEffects, track(R"("root": 128)"), "tracks.json", "\"root\" must be a MIDI note"},
      {shortEffects, track(R"("seed": 4294967296)"), "tracks.json", "\"seed\" must be a number"},
      {shortEffects, track(R"("seed": -1)"), "tracks.json", "\"seed\" must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effects + " " + c.tracks);
    TempFolder folder;
    WriteFileBytes(folder / "effects.json", c.effects);
    WriteFileBytes(folder / "tracks.json", c.tracks);
    const ContentToolRun run = RunContentTool(
        folder, VELMORA_SOUNDGEN,
        {folder.file("effects.json"), folder.file("tracks.json"), folder.file("package"), folder.file("stamp")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("velmora_soundgen: " + folder.file(c.named) + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.detail), std::string::npos) << run.err;
  }

  // The edges of the ranges are taken.
  TempFolder folder;
  WriteFileBytes(folder / "effects.json", shortEffects);
  WriteFileBytes(folder / "tracks.json",
                 R"({"tracks": [{"file": "music/a", "length": 0.5, "root": 0, "seed": 4294967295},
                                {"file": "music/b", "length": 0.5, "root": 127.5, "seed": 0}]})");
  const ContentToolRun run = RunContentTool(
      folder, VELMORA_SOUNDGEN,
      {folder.file("effects.json"), folder.file("tracks.json"), folder.file("package"), folder.file("stamp")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "package" / "music" / "b.ogg"));
}

// The mob tool names the table it cannot read.
TEST(ContentToolInputs, MobTablesTheToolCannotReadEndWithAMessageNamingTheFile) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"mobs.json", R"({"mobs": [)"},
      {"mobs.json", "{\"mobs\": []} trailing"},
      {"mobs.json", std::string(1200, '[') + std::string(1200, ']')},
      {"missing.json", ""},
  };
  for (const auto& [file, text] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    TempFolder folder;
    if (std::string(file) != "missing.json") WriteFileBytes(folder / file, text);
    const ContentToolRun run =
        RunContentTool(folder, VELMORA_MOBS, {folder.file(file), folder.file("package"), folder.file("manifest.json")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("velmora_mobs: " + folder.file(file) + ": ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace tq
