// The region tool run as developers run it, over the built package: every
// bad argument and every failure ends in one line of its own with exit code
// 2 or 1, never in a terminate, and the scratch folder under TMPDIR goes.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tq::test::ReadFileBytes;
using tq::test::TempFolder;
using tq::test::WriteFileBytes;

struct RegiongenRun {
  int status = -1;  // the exit code, -1 for a signal
  std::string out;
  std::string err;
};

// Runs the tool in `work` with TMPDIR set as given.
RegiongenRun RunRegiongen(const std::vector<std::string>& args, const fs::path& work, const std::string& tmpdir) {
  const std::string outPath = (work / "stdout.txt").string();
  const std::string errPath = (work / "stderr.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(work.c_str()) != 0) _exit(127);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
    std::vector<std::string> copies = args;
    std::string exe = VELMORA_REGIONGEN;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RegiongenRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(outPath);
  run.err = ReadFileBytes(errPath);
  return run;
}

// The tool's own lines on standard error.
std::vector<std::string> ToolLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("velmora_regiongen: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

std::string RegionRecord(const char* name) {
  return std::string(VELMORA_SOURCE_DIR) + "/tests/generator/regions/" + name + ".json";
}

TEST(Regiongen, EveryBadArgumentAndFailureEndsInOneLine) {
  TempFolder fixtures;
  WriteFileBytes(fixtures / "garbage.dat", "PK\x03\x04 not a zip");
  fs::create_directories(fixtures / "empty_package");
  fs::create_directories(fixtures / "folder");
  WriteFileBytes(fixtures / "broken.json", "{\"type\": ");
  // A region record without the template its generator is built from.
  WriteFileBytes(fixtures / "bare.json", R"({"name": "Bare"})");
  const std::string f = fixtures.path().string() + "/";

  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;  // in the tool's line
  };
  const Case cases[] = {
      // Bad arguments.
      {{}, 2, "a region type and a seed are needed; usage: "},
      {{"RT_TEST"}, 2, "a region type and a seed are needed"},
      {{"RT_NOWHERE", "1"}, 2, "unknown region type RT_NOWHERE"},
      {{"0", "1"}, 2, "unknown region type 0"},
      {{"30", "1"}, 2, "unknown region type 30"},
      {{"28", "-1"}, 2, "the seed must be a number"},
      {{"28", "4294967296"}, 2, "the seed must be a number"},
      {{"28", "1", "--bogus"}, 2, "unknown option --bogus"},
      {{"28", "1", "--print"}, 2, "--print needs a value"},
      {{"28", "1", "--spec", f + "missing.json"}, 2, "no region record at "},
      {{"28", "1", "--spec", f + "folder"}, 2, "no region record at "},
      {{"28", "1", "--package", f + "missing.dat"}, 2, "no package at "},
      {{"RT_SUB_CASTLE", "1"}, 2, "RT_SUB_CASTLE is built from the template its region record names"},
      {{"20", "1"}, 2, "RT_SUB_PYRE_ARCHIVE is built from the template its region record names"},
      {{"21", "1"}, 2, "RT_SUB_SURFACE_CUSTOM is built from the template its region record names"},
      {{"28", "--sweep", "1"}, 2, "--sweep needs the first seed and the number of seeds"},
      {{"28", "--sweep", "x", "2"}, 2, "the first seed must be a number"},
      {{"28", "--sweep", "1", "0"}, 2, "the number of seeds must be at least 1"},
      {{"28", "--sweep", "4294967295", "2"}, 2, "end at seed 4294967295 at most"},
      {{"28", "--sweep", "0", "2", "-j", "0"}, 2, "-j must be from 1 to 256"},
      {{"28", "--sweep", "0", "2", "--timeout-ms", "1s"}, 2, "--timeout-ms must be from 1 to 3600000"},
      {{"28", "--sweep", "0", "2", "--print", "-"}, 2, "--print does not go with --sweep"},
      {{"28", "1", "-j", "2"}, 2, "-j belongs to --sweep"},
      {{"28", "1", "--route", "first"}, 2, "--route must be a goal index from 0 to 100000"},
      {{"28", "--sweep", "0", "2", "--route", "1"}, 2, "--route does not go with --sweep"},
      {{"12", "--sweep", "0", "2"}, 2, "RT_SUB_CASTLE is built from the template its region record names"},
      // Failures.
      {{"28", "1", "--package", f + "garbage.dat"}, 1, "can't load the package "},
      {{"28", "1", "--package", f + "empty_package"}, 1, "Could not locate package.json"},
      {{"28", "1", "--spec", f + "broken.json"}, 1, "can't read the region spec "},
      {{"20", "1", "--spec", f + "bare.json"}, 1, "can't generate RT_SUB_PYRE_ARCHIVE 1: Check failed: "},
      {{"12", "1", "--spec", f + "bare.json"}, 1, "couldn't generate RT_SUB_CASTLE 1"},
      {{"RT_SUB_ROOM", "1"}, 1, "no generator for RT_SUB_ROOM: No generator for region Region"},
      {{"28", "1", "--print", f + "folder"}, 1, "can't write "},
      {{"28", "1", "--print", "/dev/full"}, 1, "can't write /dev/full: No space left on device"},
      {{"28", "1", "--print", "-", "--route", "0"}, 1, "no goal 0: the region has 0"},
      {{"28", "1", "--print", "-", "--html", f + "no/such/folder/x.html"}, 1, "can't write "},
      // Sweeps that find something.
      {{"20", "--sweep", "1", "2", "--spec", f + "bare.json"}, 1,
       "the sweep of RT_SUB_PYRE_ARCHIVE found 0 failed, 2 FATAL, 0 hung and 0 crashed seeds"},
      {{"12", "--sweep", "1", "2", "--spec", f + "bare.json"}, 1, "RT_SUB_CASTLE found 2 failed, 0 FATAL"},
      {{"28", "--sweep", "1", "2", "--timeout-ms", "1"}, 1, "RT_TEST found 0 failed, 0 FATAL, 2 hung"},
      {{"28", "--sweep", "1", "2", "--package", f + "garbage.dat"}, 1, "the sweep of RT_TEST stopped: exit code 121"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += " " + a;
    SCOPED_TRACE("velmora_regiongen" + shown);
    TempFolder work;
    TempFolder tmp;
    const RegiongenRun run = RunRegiongen(c.args, work.path(), tmp.path().string());
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::vector<std::string> lines = ToolLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_TRUE(run.err.ends_with(lines[0] + "\n")) << "not the last line";
    EXPECT_TRUE(tmp.listing().empty()) << "left behind: " << tmp.listing().front();
    // Only a region that was generated has a digest (the outputs come after it).
    if (std::string(c.says).rfind("can't write ", 0) != 0 && std::string(c.says).rfind("no goal ", 0) != 0) {
      EXPECT_EQ(run.out.find("digest"), std::string::npos) << run.out;
    }
  }
}

TEST(Regiongen, AnUnusableTmpdirIsAFailure) {
  TempFolder work;
  WriteFileBytes(work / "a_file", "x");
  for (const std::string& tmpdir : {work.file("a_file"), work.file("missing")}) {
    SCOPED_TRACE(tmpdir);
    const RegiongenRun run = RunRegiongen({"RT_TEST", "1", "--print", "-"}, work.path(), tmpdir);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = ToolLines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("no folder for scratch files (TMPDIR=" + tmpdir + ")"), std::string::npos) << lines[0];
  }
  EXPECT_FALSE(fs::exists(work / "missing"));
}

// The scratch folder goes on success too; a region built from its record's
// template generates.
TEST(Regiongen, GeneratesAndLeavesNothingBehind) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"RT_TEST", "7", "--print", "picture.txt"},
        std::vector<std::string>{"RT_SUB_CASTLE", "1", "--spec", RegionRecord("castle"), "--print", "picture.txt"}}) {
    SCOPED_TRACE(args[0]);
    TempFolder work;
    TempFolder tmp;
    const RegiongenRun run = RunRegiongen(args, work.path(), tmp.path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("generated     yes"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("digest        "), std::string::npos) << run.out;
    EXPECT_TRUE(ToolLines(run.err).empty()) << run.err;
    EXPECT_FALSE(ReadFileBytes(work / "picture.txt").empty());
    EXPECT_TRUE(tmp.listing().empty());
  }
}

// A sweep prints a line for each seed that went wrong or needed more than
// one attempt, with what it logged, then the counts and the slowest seed.
TEST(Regiongen, SweepsSayWhatEachSeedDid) {
  TempFolder fixtures;
  WriteFileBytes(fixtures / "bare.json", R"({"name": "Bare"})");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> says;  // on standard output
  };
  const Case cases[] = {
      {{"RT_TEST", "--sweep", "5", "4", "-j", "2"},
       0,
       {"sweeping RT_TEST seeds 5 to 8\n",
        "seeds 4  generated 4  retried 0 (most attempts 1)  failed 0  FATAL 0  hangs 0  crashes 0\nslowest seed "}},
      {{"RT_SUB_CASTLE", "--sweep", "0", "3", "--spec", RegionRecord("castle")}, 0, {"seeds 3  generated 3  "}},
      {{"RT_SUB_PYRE_ARCHIVE", "--sweep", "7", "1", "--spec", fixtures.file("bare.json")},
       1,
       {"seed 7          FATAL    ",
        "\n    Check failed: (mFeatures.size() > 0): ArchiveGenerator expected a template feature\n"}},
      {{"RT_SUB_CASTLE", "--sweep", "3", "1", "--spec", fixtures.file("bare.json")},
       1,
       {"seed 3          failed    10 attempts  ", "\n    no region after 10 attempts\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    TempFolder work;
    TempFolder tmp;
    const RegiongenRun run = RunRegiongen(c.args, work.path(), tmp.path().string());
    EXPECT_EQ(run.status, c.status) << run.err;
    for (const std::string& text : c.says) EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
    EXPECT_EQ(ToolLines(run.err).size(), c.status == 0 ? 0u : 1u) << run.err;
    EXPECT_TRUE(tmp.listing().empty()) << "left behind: " << tmp.listing().front();
  }
}

}  // namespace
