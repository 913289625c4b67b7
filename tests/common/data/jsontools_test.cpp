#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"

namespace {

namespace fs = std::filesystem;

using tq::test::TempFolder;

std::string ReadFile(const fs::path& path) { return tq::test::ReadFileBytes(path); }
void WriteFile(const fs::path& path, const std::string& text) { tq::test::WriteFileBytes(path, text); }

TEST(JsonTools, ParseAcceptsOnlyStrictObjects) {
  struct Case {
    const char* text;
    bool ok;
    const char* warning;  // null: no message
  };
  const Case cases[] = {
      {R"({"a": 1})", true, nullptr},
      {R"({"a": 1} x)", false, "Failed to parse resource <no path> \n"},
      {R"({"a": 1}})", false, "Failed to parse resource <no path> \n"},
      {"{\"a\": 1} // note", false, "Failed to parse resource <no path> \n"},
      {"{'a': 1}", false, "Failed to parse resource <no path> \n"},
      {"{1: 1}", false, "Failed to parse resource <no path> \n"},
      {R"({"a": NaN})", false, "Failed to parse resource <no path> \n"},
      {"", false, "Failed to parse resource <no path> \n"},
      {"[1, 2]", false, "Resource <no path> isn't a json object"},
      {"[]", false, "Resource <no path> isn't a json object"},
  };
  for (const Case& c : cases) {
    tq::test::LogCapture log;
    tq::Dictionary d;
    d.set("before", 1);
    EXPECT_EQ(tq::JsonTools::LoadString(&d, c.text), c.ok) << c.text;
    if (c.warning == nullptr) {
      EXPECT_TRUE(log.lines().empty()) << c.text;
    } else {
      ASSERT_EQ(log.lines().size(), 1u) << c.text;
      EXPECT_NE(log.lines()[0].find(c.warning), std::string::npos) << log.lines()[0];
      // A failed load keeps what the dictionary held.
      EXPECT_EQ(d.get<int>("before", 0), 1) << c.text;
    }
  }
}

TEST(JsonTools, RepeatedKeysKeepTheLaterValue) {
  tq::Dictionary d;
  ASSERT_TRUE(tq::JsonTools::LoadString(&d, R"({"a": 1, "a": 2})"));
  EXPECT_EQ(d.get<int>("a", 0), 2);
}

TEST(JsonTools, DeepNestingFailsInsteadOfThrowing) {
  const std::string deep = "{\"a\":" + std::string(2000, '[') + std::string(2000, ']') + "}";
  tq::test::LogCapture log;
  tq::Dictionary d;
  EXPECT_FALSE(tq::JsonTools::LoadString(&d, deep));
  EXPECT_TRUE(log.contains("Failed to parse resource <no path> \n"));
}

TEST(JsonTools, SaveWritesTabIndentedTextThatReadsBack) {
  tq::Dictionary inner;
  inner.set("name", std::string("iron \"sword\"\n"));
  tq::Dictionary d;
  d.set("flag", true);
  d.set("count", 12);
  d.set("ratio", 0.1);
  d.set("seed", std::uint64_t{18446744073709551615u});
  d.set("inner", inner);

  const std::string text = tq::JsonTools::SaveToString(&d);
  EXPECT_NE(text.find("\n\t\"count\" : 12,"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\t\t\"name\""), std::string::npos) << text;
  EXPECT_EQ(text.find("  "), std::string::npos) << text;  // no space indentation

  tq::Dictionary back;
  ASSERT_TRUE(tq::JsonTools::LoadString(&back, text));
  EXPECT_EQ(*back.view(), *d.view());
  EXPECT_DOUBLE_EQ(back.get<double>("ratio", 0), 0.1);
  EXPECT_EQ(back.get<std::uint64_t>("seed", 0), 18446744073709551615u);
  EXPECT_EQ(back.getDictionary("inner").get<std::string>("name", ""), "iron \"sword\"\n");
}

TEST(JsonTools, NumbersThatAreNotFiniteAreWrittenAsNull) {
  // The writer's own text for an infinity (1e+9999) is one the reader refuses.
  Json::Value list(Json::arrayValue);
  list.append(std::numeric_limits<double>::infinity());
  list.append(1.5);
  tq::Dictionary d;
  d.set("up", std::numeric_limits<double>::infinity());
  d.set("down", -std::numeric_limits<double>::infinity());
  d.set("nan", std::numeric_limits<double>::quiet_NaN());
  d.set("largest", std::numeric_limits<double>::max());
  d.set("list", list);
  tq::test::LogCapture log;
  const std::string text = tq::JsonTools::SaveToString(&d);
  EXPECT_TRUE(log.contains("A number that is not finite is written as null."));
  tq::Dictionary back;
  ASSERT_TRUE(tq::JsonTools::LoadString(&back, text)) << text;
  EXPECT_TRUE((*back.view())["up"].isNull());
  EXPECT_TRUE((*back.view())["down"].isNull());
  EXPECT_TRUE((*back.view())["nan"].isNull());
  EXPECT_TRUE((*back.view())["list"][0].isNull());
  EXPECT_EQ((*back.view())["list"][1].asDouble(), 1.5);
  EXPECT_EQ(back.get<double>("largest", 0.0), std::numeric_limits<double>::max());
  // The dictionary itself is left as it was.
  EXPECT_TRUE(std::isinf((*d.view())["up"].asDouble()));
}

TEST(JsonTools, SaveReportsAFailedStream) {
  tq::Dictionary d;
  d.set("a", 1);
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(tq::JsonTools::Save(&d, out));
}

TEST(JsonTools, FilesRoundTripAndAreReplacedWhole) {
  TempFolder folder;
  const std::string path = (folder / "settings.json").string();
  tq::Dictionary d;
  d.set("volume", 0.5);
  ASSERT_TRUE(tq::JsonTools::SaveToFile(&d, path.c_str()));
  d.set("volume", 0.25);
  ASSERT_TRUE(tq::JsonTools::SaveToFile(&d, path.c_str()));

  tq::Dictionary back;
  ASSERT_TRUE(tq::JsonTools::Load(&back, path.c_str()));
  EXPECT_DOUBLE_EQ(back.get<double>("volume", 0), 0.25);
  EXPECT_EQ(ReadFile(path), tq::JsonTools::SaveToString(&d));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(JsonTools, SaveToAMissingFolderFailsAndLeavesNothing) {
  TempFolder folder;
  const std::string path = (folder / "gone" / "settings.json").string();
  tq::Dictionary d;
  d.set("a", 1);
  tq::test::LogCapture log;
  EXPECT_FALSE(tq::JsonTools::SaveToFile(&d, path.c_str()));
  EXPECT_TRUE(log.contains("Couldn't write "));
  EXPECT_FALSE(fs::exists(path));
}

TEST(JsonTools, LoadReportsBadFiles) {
  TempFolder folder;
  WriteFile(folder / "list.json", "[1]");
  WriteFile(folder / "bad.json", "{\"a\": }");
  tq::test::LogCapture log;
  tq::Dictionary d;
  const std::string list = (folder / "list.json").string();
  const std::string bad = (folder / "bad.json").string();
  EXPECT_FALSE(tq::JsonTools::Load(&d, list.c_str()));
  EXPECT_TRUE(log.contains("Resource " + list + " isn't a json object"));
  EXPECT_FALSE(tq::JsonTools::Load(&d, bad.c_str()));
  EXPECT_TRUE(log.contains("Failed to parse resource " + bad + " \n"));
  EXPECT_TRUE(d.keys().empty());
}

TEST(JsonToolsDeathTest, LoadChecksItsPath) {
  EXPECT_DEATH(
      {
        tq::Dictionary d;
        try {
          tq::JsonTools::Load(&d, "/nonexistent/velmora/settings.json");
        } catch (const std::runtime_error&) {
          // Once FATAL has been raised, checks only write: Load still fails.
          if (!tq::JsonTools::Load(&d, nullptr)) std::abort();
        }
      },
      "Check failed: \\(fs::exists\\(path\\)\\): (.|\n)*Check failed: \\(path != nullptr\\): ");
}

TEST(JsonToolsDeathTest, SaveChecksItsDictionary) {
  EXPECT_DEATH(
      {
        std::ostringstream out;
        try {
          tq::JsonTools::Save(nullptr, out);
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(dict != nullptr\\): JsonTools::Save called with nullptr dict");
}

TEST(JsonToolsDeathTest, ParsingIntoAViewFails) {
  EXPECT_DEATH(
      {
        tq::test::LogCapture log;
        tq::Dictionary view(tq::gNullDictionary);
        if (tq::JsonTools::LoadString(&view, "{\"a\": 1}")) std::exit(3);
        // The FATAL line, then the exception's text as a warning.
        if (log.count("Can't populate non-owning dictionary") != 1) std::exit(4);
        if (log.lines().size() != 2 || log.lines()[1].rfind("!WARN", 0) != 0) std::exit(5);
        std::abort();
      },
      "");
}

}  // namespace
