// Every registered fuzzing driver runs a bounded number of damaged inputs:
// no crash, no hang, no wrong result. velmora_fuzz runs any number.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/harness/fuzz.h"
#include "support/temp_folder.h"

namespace tq::fuzz {
namespace {

std::string Describe(const Report& report) {
  std::string text;
  for (const Failure& f : report.failures) {
    text += std::string("\n* ") + FailureKindName(f.kind) + " at input " + std::to_string(f.index) + " (from " +
            f.seedName + ")";
    if (!f.savedPath.empty()) text += ", saved to " + f.savedPath;
    text += "\n  again: velmora_fuzz " + report.family + " --seed 1 --first " + std::to_string(f.index) +
            " --inputs 1\n" + f.message.substr(0, 3000);
  }
  return text;
}

class LoaderFuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(LoaderFuzz, DamagedInputsEndInTheDocumentedPaths) {
  const Family& family = *FindFamily(GetParam());
  Options options;
  options.seed = 1;
  options.failureFolder = (std::filesystem::temp_directory_path() / "velmora_fuzz_failures").string();
  const Report report = RunFamily(family, options);
  EXPECT_GT(report.inputs, 0u);
  EXPECT_TRUE(report.clean()) << report.family << ": " << report.crashes << " crashes, " << report.hangs << " hangs, "
                              << report.wrongResults << " wrong results in " << report.inputs << " inputs"
                              << Describe(report);
}

std::vector<std::string> All() {
  std::vector<std::string> all;
  for (const Family& family : Families()) all.push_back(family.name);
  return all;
}

INSTANTIATE_TEST_SUITE_P(Families, LoaderFuzz, ::testing::ValuesIn(All()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The harness itself: the same run seed and index give the same input, and
// a hang and a crash are caught and reported with their input.
TEST(FuzzHarness, InputsAreReproducible) {
  const std::vector<Seed> seeds = {{"a", "0123456789abcdef", 4, 0}, {"b", R"({"n": 1, "s": "x", "l": [1, 2]})", 0, 0}};
  for (std::uint64_t i = 0; i < 50; ++i) {
    EXPECT_EQ(MakeInput(seeds, InputKind::Binary, "f", 7, i).bytes, MakeInput(seeds, InputKind::Binary, "f", 7, i).bytes);
    EXPECT_EQ(MakeInput(seeds, InputKind::Json, "f", 7, i).bytes, MakeInput(seeds, InputKind::Json, "f", 7, i).bytes);
  }
  int differ = 0;
  for (std::uint64_t i = 1; i < 50; ++i) {
    differ += MakeInput(seeds, InputKind::Json, "f", 7, i).bytes != MakeInput(seeds, InputKind::Json, "f", 8, i).bytes;
  }
  EXPECT_GT(differ, 25);
}

TEST(FuzzHarness, JsonNumbersBecomeExtremes) {
  const std::vector<Seed> seeds = {{"n", R"({"a": 1, "b": [2, 3], "c": {"d": 4}})", 0, 0}};
  bool sawBig = false, sawHuge = false;
  for (std::uint64_t i = 1; i < 400 && !(sawBig && sawHuge); ++i) {
    const std::string text = MakeInput(seeds, InputKind::Json, "f", 1, i).bytes;
    sawBig = sawBig || text.find("2147483648") != std::string::npos;
    sawHuge = sawHuge || text.find("18446744073709551616") != std::string::npos;
  }
  EXPECT_TRUE(sawBig);
  EXPECT_TRUE(sawHuge);
}

class Misbehaving : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 40; }
  std::vector<Seed> seeds() override { return {{"x", "abc", 0, 0}}; }
  std::string run(const Input& input) override {
    if (input.index == 7) {
      volatile bool forever = true;
      while (forever) {
      }
    }
    if (input.index == 13) std::abort();
    if (input.index == 21) return "odd result";
    return {};
  }
};

TEST(FuzzHarness, HangsCrashesAndWrongResultsAreCaughtAndTheRunGoesOn) {
  const Family family{"misbehaving", "", [] { return std::unique_ptr<Driver>(new Misbehaving); }};
  test::TempFolder folder;
  Options options;
  options.timeoutMs = 800;  // generous: only input 7 may come near it
  options.batch = 10;
  options.failureFolder = folder.file("saved");
  const Report report = RunFamily(family, options);
  EXPECT_EQ(report.inputs, 40u);
  EXPECT_EQ(report.hangs, 1u);
  EXPECT_EQ(report.crashes, 1u);
  EXPECT_EQ(report.wrongResults, 1u);
  ASSERT_EQ(report.failures.size(), 3u);
  EXPECT_EQ(report.failures[0].index, 7u);
  EXPECT_EQ(report.failures[1].index, 13u);
  EXPECT_EQ(report.failures[2].index, 21u);
  EXPECT_GE(report.slowestMs, 800.0);
  // Each offending input is saved, with a note of where it came from.
  for (const Failure& f : report.failures) {
    ASSERT_FALSE(f.savedPath.empty());
    EXPECT_EQ(test::ReadFileBytes(f.savedPath), MakeInput({{"x", "abc", 0, 0}}, InputKind::Binary, "misbehaving", 1, f.index).bytes);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(f.savedPath).replace_extension(".txt")));
  }
}

}  // namespace
}  // namespace tq::fuzz
