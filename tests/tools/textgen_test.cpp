#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "support/temp_folder.h"

namespace {

// Runs textgen on one table file; returns its exit status.
int RunTextgen(const tq::test::TempFolder& folder, const std::string& table) {
  tq::test::WriteFileBytes(folder / "table.txt", table);
  const std::string command = std::string("'") + VELMORA_TEXTGEN + "' --header some/header.h --out '" +
                              folder.file("out/tables.cpp") + "' '" + folder.file("table.txt") + "' 2>'" +
                              folder.file("errors.txt") + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Textgen, WritesStringAndClassTables) {
  tq::test::TempFolder folder;
  ASSERT_EQ(RunTextgen(folder,
                       "# a comment\n"
                       "[gLines 4]\n"
                       "  Say \"hi\"?  \n"
                       "\n"
                       "two\\nlines\n"
                       "\\# not a comment\n"
                       "back\\\\slash\n"
                       "[gNames 2 FirstName]\n"
                       "Abele 0\n"
                       "Mary Ann 2\n"),
            0);
  const std::string out = tq::test::ReadFileBytes(folder / "out/tables.cpp");
  EXPECT_NE(out.find("#include \"some/header.h\""), std::string::npos);
  EXPECT_NE(out.find("const char* const gLines[4] = {\n"
                     "    \"Say \\\"hi\\\"\\?\",\n"
                     "    \"two\\nlines\",\n"
                     "    \"# not a comment\",\n"
                     "    \"back\\\\slash\",\n"
                     "};"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("const FirstName gNames[2] = {\n    {\"Abele\", 0},\n    {\"Mary Ann\", 2},\n};"), std::string::npos)
      << out;
}

TEST(Textgen, RejectsBrokenTables) {
  const std::pair<const char*, const char*> cases[] = {
      {"[gLines 3]\na\nb\n", "has 2 entries, expected 3"},
      {"orphan\n[gLines 1]\na\n", "before the first section"},
      {"[gNames 1 FirstName]\nAbele\n", "needs its class number"},
      {"[gNames 1 FirstName]\nAbele x\n", "bad class number"},
      {"[gLines]\n", "a section line reads"},
      {"[gLines 1]\na\n[gLines 1]\nb\n", "defined twice"},
      // The class and width checks of a record table.
      {"[gNames 3 FirstName classes=2,1]\nA 0\nB 1\nC 1\n", "has 1 entries of class 0, expected 2"},
      {"[gNames 2 FirstName classes=1,1]\nA 0\nB 2\n", "class 2 is not one of the 2 classes of gNames"},
      {"[gNames 2 FirstName classes=1,0]\nA 0\nB 0\n", "the class counts add up to 1, not 2"},
      {"[gNames 2 FirstName widths=3,1]\nAbe 0\nBo 1\n", "\"Bo\" has 2 characters, more than the 1 of class 1"},
      {"[gNames 1 FirstName widths=3]\nAbel 0\n", "more than the 3 of class 0"},
      {"[gLines 1 classes=1]\na\n", "a section line reads"},
      {"[gNames 1 FirstName classes=1,]\nA 0\n", "a section line reads"},
      {"[gNames 1 FirstName sizes=1]\nA 0\n", "a section line reads"},
  };
  for (const auto& [table, why] : cases) {
    tq::test::TempFolder folder;
    EXPECT_EQ(RunTextgen(folder, table), 1) << table;
    EXPECT_NE(tq::test::ReadFileBytes(folder / "errors.txt").find(why), std::string::npos) << table;
    EXPECT_FALSE(std::filesystem::exists(folder / "out/tables.cpp")) << table;
  }
}

// A table that meets its class counts and widths; classes past the widths
// list are not capped.
TEST(Textgen, AcceptsTablesWithinTheirChecks) {
  tq::test::TempFolder folder;
  ASSERT_EQ(RunTextgen(folder,
                       "[gNames 4 FirstName classes=2,0,2 widths=4,4]\n"
                       "Abel 0\n"
                       "Bo 0\n"
                       "A much longer entry 2\n"
                       "Cy 2\n"),
            0)
      << tq::test::ReadFileBytes(folder / "errors.txt");
  EXPECT_NE(tq::test::ReadFileBytes(folder / "out/tables.cpp").find("const FirstName gNames[4] = {\n    {\"Abel\", 0},"),
            std::string::npos);
}

// Whole files as one table of {name, text}, a literal per line; no file at
// all gives one blank record and a count of 0.
TEST(Textgen, EmbedsWholeFiles) {
  tq::test::TempFolder folder;
  tq::test::WriteFileBytes(folder / "a.json", "{\n\t\"x\" : 1\n}\n");
  tq::test::WriteFileBytes(folder / "b.json", "no newline");
  const auto run = [&](const std::string& files) {
    const std::string command = std::string("'") + VELMORA_TEXTGEN +
                                "' --header some/files.h --files FileText gFiles --out '" +
                                folder.file("out/files.cpp") + "'" + files + " 2>'" + folder.file("errors.txt") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run(" '" + folder.file("a.json") + "' '" + folder.file("b.json") + "'"), 0)
      << tq::test::ReadFileBytes(folder / "errors.txt");
  const std::string out = tq::test::ReadFileBytes(folder / "out/files.cpp");
  EXPECT_NE(out.find("const FileText gFiles[] = {\n"
                     "    {\"a.json\",\n"
                     "     \"{\\n\"\n"
                     "     \"\\t\\\"x\\\" : 1\\n\"\n"
                     "     \"}\\n\"},\n"
                     "    {\"b.json\",\n"
                     "     \"no newline\"},\n"
                     "};\n"
                     "const std::size_t gFilesCount = 2;"),
            std::string::npos)
      << out;

  ASSERT_EQ(run(""), 0);
  EXPECT_NE(tq::test::ReadFileBytes(folder / "out/files.cpp")
                .find("const FileText gFiles[] = {\n    {nullptr, nullptr},\n};\nconst std::size_t gFilesCount = 0;"),
            std::string::npos);
}

}  // namespace
